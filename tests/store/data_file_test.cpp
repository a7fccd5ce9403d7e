#include "store/data_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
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
  // The cap ends the loop if the reader never reports its end; the cases expect far fewer than 100
  // records.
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
  // A line end separates fields just as a comma does. With two fields a record, "a,b,c", "d" gives
  // {a, b} and then {c, d}; in "a,b," the empty text between the last comma and the line end
  // becomes the first field of the next record.
  const Case cases[] = {
      {"one record a line",
       "ﾀﾞｲﾁﾉｵｳ,ﾀﾞｲﾁ系\r\nﾊﾔﾃ,ﾊﾔﾃ系\r\n",
       2,
       {{"ﾀﾞｲﾁﾉｵｳ", "ﾀﾞｲﾁ系"}, {"ﾊﾔﾃ", "ﾊﾔﾃ系"}}},
      {"records shift across lines",
       "a,b,c\r\nd\r\ne,f\r\n",
       2,
       {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"blanks before a field skipped, after it kept", "  a  ,  b \r\n", 2, {{"a  ", "b "}}},
      {"a tab before a field is text", "\ta,\t\"b\",\t\r\n", 3, {{"\ta", "\t\"b\"", "\t"}}},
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

TEST(DataFileReaderTest, BytesThatAreNotCp932KeepACodePointOfTheirOwn) {
  // A stray byte becomes U+F700 plus its value, so 0x82 gives U+F782. A lead byte must not swallow
  // the comma, quote or line end after it, while the valid pair 0x83 0x41 still decodes to ア.
  DataFileReader reader(std::string("\x82,x\xff\r\n\x83\x41\x82\r\n\"\x81\",\xa0", 16));
  EXPECT_EQ(reader.ReadRecord(2), (std::vector<std::string>{"\uF782", "x\uF7FF"}));
  EXPECT_EQ(reader.ReadRecord(1), (std::vector<std::string>{"ア\uF782"}));
  EXPECT_EQ(reader.ReadRecord(2), (std::vector<std::string>{"\uF781", "\uF7A0"}));
  EXPECT_TRUE(reader.AtEnd());
}

/// The records of a file as the format defines them, found in the raw bytes and each field
/// decoded on its own: what the reader must give, however it finds the fields.
Records ReferenceRecords(const std::string& bytes, int fields) {
  // Searching raw bytes works because a CP932 second byte is 0x40 or higher, so it can't be a
  // space, quote, comma or line end. A tab is not a blank here.
  auto blank = [](char c) { return c == ' '; };
  auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
  std::size_t end = bytes.size();
  // Trailing blanks and line ends start no further record, so a file made up of nothing else gives
  // none.
  while (end > 0 && (blank(bytes[end - 1]) || lineEnd(bytes[end - 1]))) {
    --end;
  }
  Records records;
  std::size_t pos = 0;
  // The trimmed end decides whether a record starts, but its fields may run on to bytes.size().
  // "a,b\r\nc" with two fields thus ends in {c, ""}: at the end of the bytes, each field still due
  // is empty.
  while (pos < end) {
    std::vector<std::string> record;
    for (int f = 0; f < fields; ++f) {
      while (pos < bytes.size() && blank(bytes[pos])) {
        ++pos;
      }
      std::size_t start = pos;
      std::size_t stop = pos;
      std::string quoted;  // a quoted field's value, its doubled quotes made single
      bool isQuoted = pos < bytes.size() && bytes[pos] == '"';
      if (isQuoted) {
        stop = pos + 1;
        // A quote left open stops at the line end, so it can't take in the following lines. For
        // "a""b" in the file, the doubled quote adds one quote and skips two bytes, and the next
        // single quote closes the field, giving a"b.
        while (stop < bytes.size() && !lineEnd(bytes[stop])) {
          if (bytes[stop] == '"') {
            if (stop + 1 < bytes.size() && bytes[stop + 1] == '"') {
              quoted += '"';
              stop += 2;
              continue;
            }
            break;
          }
          quoted += bytes[stop++];
        }
        pos = stop;
        // Text between the closing quote and the separator is dropped. An open quote has stopped
        // at a line end or the end of the bytes, so there is nothing to drop.
        if (pos < bytes.size() && bytes[pos] == '"') {
          while (pos < bytes.size() && bytes[pos] != ',' && !lineEnd(bytes[pos])) {
            ++pos;
          }
        }
      } else {
        while (stop < bytes.size() && bytes[stop] != ',' && !lineEnd(bytes[stop])) {
          ++stop;
        }
        pos = stop;
      }
      // Decoding comes after the split, so a lone lead byte at the end of a field can't pair with
      // the separator.
      record.push_back(DecodeCp932(isQuoted ? quoted : bytes.substr(start, stop - start)));
      if (pos < bytes.size()) {
        // Exactly one separator is consumed, with CR LF counting as one. Taking the CR alone would
        // leave the LF to produce an extra empty field.
        pos += bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
      }
    }
    records.push_back(record);
  }
  return records;
}

Records ReadAllBytes(const std::string& bytes, int fields) {
  // Takes the bytes as given, without encoding, so broken characters can reach the reader.
  DataFileReader reader(bytes);
  Records records;
  while (!reader.AtEnd()) {
    records.push_back(reader.ReadRecord(fields));
  }
  return records;
}

/// The records read into cells through `index`, as texts.
Records ReadAllCells(const std::string& bytes, int fields, Cp932CellIndex& index) {
  DataFileReader reader(bytes);
  reader.UseCellIndex(&index);
  Records records;
  // The same cells serve each record, so the reader must overwrite them all, even with empty
  // fields, or text from the previous record would show up in the comparison.
  std::vector<Cell> cells(static_cast<std::size_t>(fields));
  while (!reader.AtEnd()) {
    reader.ReadRecord(std::span<Cell>(cells));
    // Copies the texts out before the next read replaces the cells.
    records.emplace_back(cells.begin(), cells.end());
  }
  return records;
}

// The reader finds the fields of files of every shape: fields of every length on either side
// of the sizes it scans at once, broken double-byte characters in front of every separator and
// at the very end, quotes open and closed, every kind of line end.
TEST(DataFileReaderTest, SameAsFindingFieldsInTheBytesAndDecodingEach) {
  const std::vector<std::string> pieces = {EncodeCp932("ﾀﾞｲﾁ"),
                                           EncodeCp932("馬"),
                                           "a",
                                           "Z1",
                                           ",",
                                           "\r\n",
                                           "\r",
                                           "\n",
                                           "\"",
                                           " ",
                                           "\t",
                                           "\x82",
                                           "\xff",
                                           "\x81",
                                           "\x83\x41",
                                           "\xee",
                                           "\xee\x62"};
  // A fixed seed gives the same files on each run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(5);
  // One index for every file, as at start-up: bytes it met in earlier files (or that pushed
  // others out of its places) still give their own text.
  Cp932CellIndex index;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // The length may be 0, so empty files are tried too.
    int length = static_cast<int>(random() % 60);
    for (int k = 0; k < length; ++k) {
      // Runs of one piece make long fields as well as short ones.
      const std::string& piece = pieces[random() % pieces.size()];
      // About one piece in four is repeated 1 to 20 times, the others appear once.
      for (int repeat = static_cast<int>(random() % 4) == 0 ? 1 + random() % 20 : 1; repeat > 0;
           --repeat) {
        bytes += piece;
      }
    }
    // With 1 field each separator ends a record; 30 fields often exceed what the file holds, so
    // the last record must be filled up with empty fields.
    for (int fields : {1, 3, 30}) {
      const Records reference = ReferenceRecords(bytes, fields);
      ASSERT_EQ(ReadAllBytes(bytes, fields), reference)
          << "round " << round << ", " << fields << " fields";
      ASSERT_EQ(ReadAllCells(bytes, fields, index), reference)
          << "cells, round " << round << ", " << fields << " fields";
    }
  }
}

TEST(DataFileReaderTest, LinesLeftCountsLineFeedsOrElseCarriageReturns) {
  struct Case {
    std::string text;
    int recordsFirst;
    std::size_t linesLeft;
  };
  // One line feed is enough for carriage returns to be ignored: "a\rb\nc\rd" counts 1, while
  // "a\rb\rc", without any, counts 2. Reading one record first also consumes its line end, which
  // leaves 2 of 3.
  const Case cases[] = {{"a\r\nb\r\nc\r\n", 0, 3},
                        {"a\r\nb\r\nc\r\n", 1, 2},
                        {"a\rb\rc", 0, 2},
                        {"a\rb\nc\rd", 0, 1},
                        {"abc", 0, 0},
                        {"ﾀﾞｲﾁ\r\nﾊﾔﾃ\r\n", 2, 0}};
  for (const Case& c : cases) {
    DataFileReader reader(EncodeCp932(c.text));
    for (int r = 0; r < c.recordsFirst; ++r) {
      reader.ReadRecord(1);
    }
    EXPECT_EQ(reader.LinesLeft(), c.linesLeft) << c.text;
  }
}

TEST(DataFileReaderTest, ReadsIntoGivenCells) {
  DataFileReader reader(EncodeCp932("ﾊﾔﾃ,ﾊﾔﾃ系,x\r\n"));
  std::vector<std::string> cells = {"old", "old"};
  // The size of the span sets the field count. Two of the three fields are read, so x is still
  // waiting and the reader is not at its end.
  reader.ReadRecord(std::span<std::string>(cells));
  EXPECT_EQ(cells, (std::vector<std::string>{"ﾊﾔﾃ", "ﾊﾔﾃ系"}));
  EXPECT_FALSE(reader.AtEnd());
}

TEST(DataFileTest, ReadWholeFileGivesExactBytes) {
  std::filesystem::path dir = test::MakeTempDir();
  // The length is given because the text holds a zero byte, where a plain C string would stop.
  std::string bytes("a\0b\r\n\x82\xa0", 7);
  {
    // The inner block closes the stream, so the bytes are on disk before they are read back.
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
  // A record without fields is still a line of its own.
  EXPECT_EQ(FormatRecordLine({}), "\r\n");
}

// A cell is quoted exactly when it would not read back as it stands; every cell the reader can
// give comes back from the line the writer makes, byte for byte.
TEST(DataFileTest, RecordLineQuotesWhatWouldNotReadBack) {
  struct Case {
    std::string cell;
    std::string written;
  };
  // A comma, a leading blank or a quote brings quoting, and quotes inside are doubled: a cell of
  // two quotes is written as six. Trailing blanks and a leading tab stay bare because the reader
  // keeps them.
  const Case cases[] = {
      {"ﾀﾞｲﾁ,ｵｳ", "\"ﾀﾞｲﾁ,ｵｳ\""},
      {",", "\",\""},
      {"  ﾌﾞﾗﾝｸ", "\"  ﾌﾞﾗﾝｸ\""},
      {" a,b ", "\" a,b \""},
      {"ｸｫｰﾄ\"ｳﾏ", "\"ｸｫｰﾄ\"\"ｳﾏ\""},
      {"\"ﾊｼﾞﾒ", "\"\"\"ﾊｼﾞﾒ\""},
      {"\"\"", "\"\"\"\"\"\""},
      {"ﾌﾞﾗﾝｸ  ", "ﾌﾞﾗﾝｸ  "},
      {"\tﾀﾌﾞ", "\tﾀﾌﾞ"},
      {"ﾊﾞｲﾄ\uF782", "ﾊﾞｲﾄ\uF782"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // The neighbours x and y expose bad quoting: a cell that split or ran on would shift or
    // swallow them.
    std::string line = FormatRecordLine({"x", c.cell, "y"});
    EXPECT_EQ(line, EncodeCp932("x," + c.written + ",y\r\n"));
    EXPECT_EQ(FormatRecordField("x") + "," + FormatRecordField(c.cell) + "," +
                  FormatRecordField("y") + "\r\n",
              line);
    DataFileReader reader(line);
    EXPECT_EQ(reader.ReadRecord(3), (std::vector<std::string>{"x", c.cell, "y"}));
    EXPECT_TRUE(reader.AtEnd());
  }
  // Bytes that are not Shift-JIS go out as they came in.
  std::string bytes("\x82,\" \xff a\",\x81\x7f\r\n", 13);
  DataFileReader reader(bytes);
  std::vector<std::string> record = reader.ReadRecord(3);
  // The middle value starts with a blank, so it is quoted again and the line matches its source.
  // 0x7F can't be a second byte, so 0x81 before it stays a stray byte.
  EXPECT_EQ(FormatRecordLine({record[0], record[1], record[2]}), bytes);
  // Field by field the same bytes: a lone lead byte does not pair across the separator.
  EXPECT_EQ(FormatRecordField(record[0]) + "," + FormatRecordField(record[1]) + "," +
                FormatRecordField(record[2]) + "\r\n",
            bytes);
}

TEST(DataFileTest, ReadPlainFileRefusesWhatIsNotAPlainFileAndTooLargeFiles) {
  std::filesystem::path dir = test::MakeTempDir();
  {
    std::ofstream out(dir / "ten.txt", std::ios::binary);
    out << "0123456789";
  }
  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    bool read;
  };
  std::vector<Case> cases = {
      {dir / "ten.txt", 10, true},
      {dir / "ten.txt", 9, false},
      {dir, 100, false},
      {dir / "missing", 100, false},
  };
#ifndef _WIN32
  // Windows has no named pipes or devices among the files of a folder.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  cases.push_back({dir / "pipe", 100, false});
  cases.push_back({dir / "zero", 100, false});
  cases.push_back({"/dev/null", 100, false});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string() + " limit " + std::to_string(c.limit));
    std::string bytes = "stale";
    std::string reason = "stale";
    EXPECT_EQ(ReadPlainFile(c.path, c.limit, bytes, reason), c.read);
    EXPECT_EQ(bytes, c.read ? "0123456789" : "");
    EXPECT_EQ(reason.empty(), c.read) << reason;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stablora
