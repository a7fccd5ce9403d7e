#include "store/data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/fixture_files.h"
#include "text/cp932.h"

namespace stablora {
namespace {

using Records = std::vector<std::vector<std::string>>;

/// Every record of a file written in CP932 from `text`, `fields` fields a record.
Records ReadAll(const std::string& text, int fields) {
  DataFileReader reader(EncodeCp932(text));
  Records records;
  while (!reader.AtEnd() && records.size() < 100) {
    records.push_back(reader.ReadRecord(fields));
  }
  return records;
}

TEST(DataFileReaderTest, ReadsFieldsByTheFormatRules) {
  struct Case {
    const char* what;
    std::string text;
    int fields;
    Records records;
  };
  const Case cases[] = {
      {"one record a line",
       "ﾀﾞｲﾁﾉｵｳ,ﾀﾞｲﾁ系\r\nﾊﾔﾃ,ﾊﾔﾃ系\r\n",
       2,
       {{"ﾀﾞｲﾁﾉｵｳ", "ﾀﾞｲﾁ系"}, {"ﾊﾔﾃ", "ﾊﾔﾃ系"}}},
      {"records shift across lines",
       "a,b,c\r\nd\r\ne,f\r\n",
       2,
       {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"blanks before a field skipped, after it kept", "  a  ,\tb \r\n", 2, {{"a  ", "b "}}},
      {"quoted field keeps its comma", "\"ﾀﾞｲﾁ,ｵｳ\",c\r\n", 2, {{"ﾀﾞｲﾁ,ｵｳ", "c"}}},
      {"after the closing quote skipped", "  \"q\"xyz  ,r\r\n", 2, {{"q", "r"}}},
      {"quote inside an unquoted field", "a\"b,c\r\n", 2, {{"a\"b", "c"}}},
      {"lone CR, lone LF, CR LF", "a\rb\nc\r\nd", 1, {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"blank lines after the last record", "a,b\r\n\r\n  \r\n\n", 2, {{"a", "b"}}},
      {"empty file", "", 3, {}},
      {"only blank lines", "\r\n \r\n", 3, {}},
      {"file ends inside a record", "a,b\r\nc", 2, {{"a", "b"}, {"c", ""}}},
      {"quote left open ends at the line end", "\"abc\r\nd,e\r\n", 2, {{"abc", "d"}, {"e", ""}}},
      {"quote left open at the end", "a,\"bc  ", 2, {{"a", "bc  "}}},
      {"blank line inside the data is an empty field", "a\r\n\r\nb\r\n", 1, {{"a"}, {""}, {"b"}}},
      {"trailing comma adds a field", "a,b,\r\nc\r\n", 2, {{"a", "b"}, {"", "c"}}},
      {"full-width comma is text", "ﾀﾞｲﾁ，ｵｳ,x\r\n", 2, {{"ﾀﾞｲﾁ，ｵｳ", "x"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.text, c.fields), c.records) << c.what;
  }
}

TEST(DataFileReaderTest, BytesThatAreNotCp932ReadAsReplacementCharacter) {
  DataFileReader reader(std::string("\x82,x\xff\r\n\x83\x41\x82\r\n", 11));
  EXPECT_EQ(reader.ReadRecord(2), (std::vector<std::string>{"\uFFFD", "x\uFFFD"}));
  EXPECT_EQ(reader.ReadRecord(1), (std::vector<std::string>{"ア\uFFFD"}));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(DataFileReaderTest, ReadsIntoGivenCells) {
  DataFileReader reader(EncodeCp932("ﾊﾔﾃ,ﾊﾔﾃ系,x\r\n"));
  std::vector<std::string> cells = {"old", "old"};
  reader.ReadRecord(std::span<std::string>(cells));
  EXPECT_EQ(cells, (std::vector<std::string>{"ﾊﾔﾃ", "ﾊﾔﾃ系"}));
  EXPECT_FALSE(reader.AtEnd());
}

TEST(DataFileTest, ReadWholeFileGivesExactBytes) {
  std::filesystem::path dir = test::MakeTempDir();
  std::string bytes("a\0b\r\n\x82\xa0", 7);
  {
    std::ofstream out(dir / "f.txt", std::ios::binary);
    out << bytes;
  }
  std::string read = "stale";
  EXPECT_TRUE(ReadWholeFile(dir / "f.txt", read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(ReadWholeFile(dir / "missing.txt", read));
  EXPECT_FALSE(ReadWholeFile(dir, read));  // a folder
  EXPECT_TRUE(IsNormalFile(dir / "f.txt"));
  EXPECT_FALSE(IsNormalFile(dir / "missing.txt"));
  EXPECT_FALSE(IsNormalFile(dir));
}

TEST(DataFileTest, RecordLineIsCp932WithCommasAndCrLf) {
  EXPECT_EQ(FormatRecordLine({"ﾀﾞｲﾁ", "", "系"}), EncodeCp932("ﾀﾞｲﾁ,,系\r\n"));
  EXPECT_EQ(FormatRecordLine({}), "\r\n");
}

}  // namespace
}  // namespace stablora
