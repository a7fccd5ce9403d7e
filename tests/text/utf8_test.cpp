#include "text/utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace stablora {
namespace {

TEST(NumberTextTest, TrimmedDecimalText) {
  struct Case {
    double value;
    std::string text;
  };
  // Negative zero must lose its sign. 9007199254740993 is 2^53 + 1, which no double holds: the
  // literal itself rounds to the even neighbour, hence the 2 at the end.
  const Case cases[] = {{0, "0"},
                        {-0.0, "0"},
                        {350, "350"},
                        {-5, "-5"},
                        {2.5, "2.5"},
                        {0.75, "0.75"},
                        {90, "90"},
                        {-7, "-7"},
                        {1e6, "1000000"},
                        // Whole numbers up to where doubles stop holding every one of them.
                        {123456789012345, "123456789012345"},
                        {-999999999999999, "-999999999999999"},
                        {1e15, "1000000000000000"},
                        {9007199254740993.0, "9007199254740992"},
                        {1e20, "100000000000000000000"},
                        {-44.5, "-44.5"},
                        {12345678901234.5, "12345678901234.5"}};
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

TEST(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string text;
    double value;
  };
  // Leading blanks and a sign are accepted, reading stops where the number ends, and a text
  // without digits gives 0.
  const Case cases[] = {{"350", 350}, {"  12.5万", 12.5}, {"-3", -3}, {"+4", 4},
                        {"", 0},      {"abc", 0},         {"-", 0},   {"0012", 12}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
  }
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  // E3 opens a three-byte character but only 81 follows, so each of the two bytes gives its own
  // U+FFFD.
  EXPECT_EQ(DecodeUtf8("a\xe3\x81"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("ﾊﾔﾃ系")), "ﾊﾔﾃ系");
  EXPECT_EQ(CharCount("ﾊﾔﾃ系"), 4u);
  EXPECT_EQ(LeftChars("ﾊﾔﾃ系", 2), "ﾊﾔ");
  EXPECT_EQ(Trim(" \t馬 \t"), "馬");
}

// A folder or file name in UTF-8 names the same path on every system (on Windows the narrow
// code page would turn Japanese into question marks), and comes back as the same text; a path
// built from parts is written with the system's own separator.
TEST(Utf8PathTest, JapaneseNamesRoundTripThroughPaths) {
  struct Case {
    const char* text;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"Stablora_m.txt", std::filesystem::path(u8"Stablora_m.txt")},
      {"配合データ", std::filesystem::path(u8"配合データ")},
      {"ﾃﾞｰﾀ 2027", std::filesystem::path(u8"ﾃﾞｰﾀ 2027")},
      {"\xf0\xa0\xae\xb7野家", std::filesystem::path(u8"\U00020BB7野家")},
  };
  for (const Case& c : cases) {
    std::filesystem::path path = PathFromUtf8(c.text);
    EXPECT_EQ(path, c.expected) << c.text;
    EXPECT_EQ(Utf8FromPath(path), c.text);
  }
  std::filesystem::path joined = PathFromUtf8("配合データ") / PathFromUtf8("Stablora_m.txt");
  EXPECT_EQ(Utf8FromPath(joined),
            std::string("配合データ") +
                static_cast<char>(std::filesystem::path::preferred_separator) + "Stablora_m.txt");
  EXPECT_EQ(Utf8FromPath(joined.filename()), "Stablora_m.txt");
}

}  // namespace
}  // namespace stablora
