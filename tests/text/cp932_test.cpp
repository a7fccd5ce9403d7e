#include "text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

TEST(Cp932Test, JapaneseTextRoundTrips) {
  const std::string text = "ﾀﾞｲﾁﾉｵｳ系 超早・短中 ＳＳ？";
  std::string bytes = EncodeCp932(text);
  EXPECT_EQ(EncodeCp932("あ"), "\x82\xa0");
  EXPECT_EQ(EncodeCp932("ｱ"), "\xb1");
  EXPECT_EQ(bytes.size(), Cp932Length(text));
  EXPECT_EQ(DecodeCp932(bytes), text);
  EXPECT_TRUE(IsCp932RoundTrip(text));
}

// ASCII texts skip the tables; every ASCII character must come out the same either way.
TEST(Cp932Test, AsciiShortcutAgreesWithTables) {
  for (int c = 0; c < 0x80; ++c) {
    std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(EncodeCp932(ascii + "あ"), ascii + "\x82\xa0") << c;
    EXPECT_EQ(DecodeCp932(ascii + "\x82\xa0"), ascii + "あ") << c;
  }
}

TEST(Cp932Test, InvalidBytesDecodeToReplacementCharacter) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\x80", "\uFFFD"},
      {"\xa0", "\uFFFD"},
      {"a\xfd\xfe\xff", "a\uFFFD\uFFFD\uFFFD"},
      {"\x82", "\uFFFD"},              // lead byte at the end
      {"\x82,b", "\uFFFD,b"},          // a broken lead byte does not swallow the comma
      {"\x82\x0d\x0a", "\uFFFD\r\n"},  // nor the line end
      {"\x82\xa0\x82", "あ\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.text;
  }
}

TEST(Cp932Test, CharacterWithoutCp932FormEncodesAsQuestionMark) {
  EXPECT_EQ(EncodeCp932("a한b"), "a?b");
  EXPECT_EQ(EncodeCp932("\U0001F600"), "?");  // outside the Basic Multilingual Plane
  EXPECT_EQ(EncodeCp932("\uFFFD"), "?");
  EXPECT_EQ(EncodeCp932("\xff"), "?");  // not UTF-8 at all
  EXPECT_EQ(Cp932Length("한あ"), 3u);
  EXPECT_FALSE(IsCp932Encodable("馬한"));
  EXPECT_TRUE(IsCp932Encodable("馬ｳﾏ"));
}

// U+00A5 has a CP932 form, but that byte reads back as a backslash.
TEST(Cp932Test, EncodableIsNotAlwaysRoundTrip) {
  EXPECT_TRUE(IsCp932Encodable("¥"));
  EXPECT_EQ(DecodeCp932(EncodeCp932("¥")), "\\");
  EXPECT_FALSE(IsCp932RoundTrip("¥"));
  EXPECT_FALSE(IsCp932RoundTrip("\uFFFD"));
}

TEST(Cp932Test, LeadBytes) {
  EXPECT_TRUE(IsCp932LeadByte(0x82));
  EXPECT_TRUE(IsCp932LeadByte(0xe0));
  EXPECT_FALSE(IsCp932LeadByte('A'));
  EXPECT_FALSE(IsCp932LeadByte(0xb1));  // half-width katakana
}

}  // namespace
}  // namespace stablora
