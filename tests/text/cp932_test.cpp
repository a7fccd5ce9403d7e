#include "text/cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/cp932_mapping.h"
#include "text/utf8.h"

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

// Runs of half-width katakana decode eight bytes at a time where the processor can; every run,
// of every length and at every offset, with other bytes around it (a lead byte just before or
// after a run, ASCII, two-byte characters), decodes as its bytes one by one do.
TEST(Cp932Test, KatakanaRunsDecodeAsTheirBytesOneByOne) {
  std::mt19937 random(1220);
  const std::vector<std::string> around = {"",     "A",    ",",    "\x82\xa0",
                                           "\x81", "\xe0", "\xff", "\x80"};
  // The decoding read off the tables byte by byte: a byte that stands alone, else a lead byte and
  // the byte after it where the two make a character, else the byte's escape.
  auto oneByOne = [](const std::string& bytes) {
    const Cp932Mapping& m = kCp932Mapping;
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (m.singleValid[b]) {
        text += m.single[b];
      } else if (m.isLead[b] && i + 1 < bytes.size() &&
                 m.dbcs[b * 256 + static_cast<unsigned char>(bytes[i + 1])] != 0) {
        text += m.dbcs[b * 256 + static_cast<unsigned char>(bytes[++i])];
      } else {
        text += b < 0x80 ? char32_t{0xFFFD} : kByteEscapeFirst + (b - 0x80);
      }
    }
    return EncodeUtf8(text);
  };
  for (int length = 0; length <= 40; ++length) {
    for (const std::string& before : around) {
      for (const std::string& after : around) {
        std::string run;
        for (int k = 0; k < length; ++k) {
          // Both halves of the range and its ends: A1, BF, C0, DF.
          int pick = static_cast<int>(random() % 66);
          run += static_cast<char>(pick < 63 ? 0xa1 + pick : (pick == 63 ? 0xbf : 0xc0));
        }
        const std::string bytes = before + run + after;
        EXPECT_EQ(DecodeCp932(bytes), oneByOne(bytes)) << length << " " << before.size();
        EXPECT_EQ(EncodeCp932(DecodeCp932(run)), run) << length;
      }
    }
  }
}

// ASCII texts skip the tables; every ASCII character must come out the same either way.
TEST(Cp932Test, AsciiShortcutAgreesWithTables) {
  for (int c = 0; c < 0x80; ++c) {
    std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(EncodeCp932(ascii + "あ"), ascii + "\x82\xa0") << c;
    EXPECT_EQ(DecodeCp932(ascii + "\x82\xa0"), ascii + "あ") << c;
  }
}

TEST(Cp932Test, BytesThatAreNotCp932KeepACodePointOfTheirOwn) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\x80", "\uF780"},
      {"\xa0", "\uF7A0"},
      {"a\xfd\xfe\xff", "a\uF7FD\uF7FE\uF7FF"},
      {"\x82", "\uF782"},              // lead byte at the end
      {"\x82,b", "\uF782,b"},          // a broken lead byte does not swallow the comma
      {"\x82\x0d\x0a", "\uF782\r\n"},  // nor the line end
      {"\x82\xa0\x82", "あ\uF782"},
      {"\x81\x7f", "\uF781\x7f"},  // a byte that is no second byte
      // A character with two codes after a stray lead byte keeps the code it had: its first
      // code (0xFA7E) would pair up with the stray byte.
      {"\xee\xee\x62", "\uF7EE\uFA19"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.text;
    EXPECT_EQ(EncodeCp932(c.text), c.bytes) << c.text;
    EXPECT_EQ(Cp932Length(c.text), c.bytes.size()) << c.text;
    EXPECT_TRUE(HasCp932ByteEscape(c.text)) << c.text;
    EXPECT_TRUE(IsCp932RoundTrip(c.text)) << c.text;
  }
  EXPECT_FALSE(HasCp932ByteEscape("ダイチ\uF77F\uF800\uFFFD"));
}

// Whatever bytes a data file holds, decoding them, encoding the text and decoding again gives
// the same text, and the same bytes unless they were one double-byte character that has a
// second code of its own (such as 0x8790 for U+2252, written back as 0x81E0). So no CP932
// character decodes to a code point that stands for a byte.
TEST(Cp932Test, EveryOneAndTwoByteSequenceComesBackByteForByte) {
  int failures = 0;
  for (int first = 0; first < 256 && failures < 10; ++first) {
    for (int second = -1; second < 256 && failures < 10; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) {
        bytes += static_cast<char>(second);
      }
      std::string text = DecodeCp932(bytes);
      std::u32string points = DecodeUtf8(text);
      bool oneDoubleByte = bytes.size() == 2 && points.size() == 1;
      bool same =
          DecodeCp932(EncodeCp932(text)) == text &&
          (oneDoubleByte || (EncodeCp932(text) == bytes && Cp932Length(text) == bytes.size()));
      if (!same) {
        ADD_FAILURE() << "bytes " << first << " " << second;
        ++failures;
      }
    }
  }
}

TEST(Cp932Test, CharacterWithoutCp932FormEncodesAsQuestionMark) {
  EXPECT_EQ(EncodeCp932("a한b"), "a?b");
  EXPECT_EQ(EncodeCp932("\U0001F600"), "?");  // outside the Basic Multilingual Plane
  EXPECT_EQ(EncodeCp932("\uFFFD"), "?");
  EXPECT_EQ(EncodeCp932("\uF77F\uF800"), "??");  // just outside the byte escapes
  EXPECT_EQ(EncodeCp932("\xff"), "?");           // not UTF-8 at all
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

// A data file may be decoded whole and its fields found afterwards only because its separators
// come out of decoding where they stood and nothing else turns into ASCII.
TEST(Cp932Test, SeparatorsStandWhereTheyStoodAfterDecoding) {
  ASSERT_TRUE(Cp932KeepsSeparators());
  auto hasAscii = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  for (int b = 0x80; b < 0x100; ++b) {
    std::string alone(1, static_cast<char>(b));
    EXPECT_FALSE(hasAscii(DecodeCp932(alone))) << b;
    for (char separator : {',', '"', ' ', '\t', '\r', '\n'}) {
      EXPECT_EQ(DecodeCp932(alone + separator), DecodeCp932(alone) + separator) << b;
    }
    for (int trail = 0x40; trail < 0x100; ++trail) {
      std::string pair = alone + static_cast<char>(trail);
      std::string text = DecodeCp932(pair);
      if (hasAscii(text)) {
        // Only a second byte that is not part of a character reads as itself.
        EXPECT_EQ(text, DecodeCp932(alone) + static_cast<char>(trail)) << b << " " << trail;
      }
    }
  }
}

TEST(Cp932Test, WrittenFormIsTheEncodedForm) {
  const std::string texts[] = {"",
                               "abc",
                               "ﾀﾞｲﾁ系",
                               "短  中長",
                               "a한b",
                               "\U0001F600x",
                               "\xff\xe3\x81",
                               "¥\uFFFD",
                               std::string("a\0b", 3)};
  for (const std::string& text : texts) {
    std::vector<char> out(2 * text.size() + 1);
    char* end = WriteEncodedCp932(text, out.data());
    EXPECT_EQ(std::string(out.data(), end), EncodeCp932(text)) << text;
  }
}

/// Cp932RoundTripLength and Cp932RoundTripSlice character by character, as NextCodePoint reads
/// the text: false when a character does not come back unchanged.
bool ReferenceRoundTrip(const std::string& text, long from, long to, long& length,
                        std::string& cut) {
  length = 0;
  cut.clear();
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    int width = Cp932RoundTripWidth(NextCodePoint(text, i));
    if (width == 0) {
      length = -1;
      return false;
    }
    long end = length + width;
    if (end > from && length < to) {
      cut += length >= from && end <= to ? text.substr(start, i - start) : " ";
    }
    length = end;
  }
  return true;
}

TEST(Cp932Test, RoundTripLengthAndSliceReadTheTextCharacterByCharacter) {
  // Whole and broken three-byte forms, two- and four-byte forms, ASCII, a character that reads
  // back as another and stray continuation bytes.
  const std::vector<std::string> pieces = {"ﾀ", "馬", "a",    "¥",    "\xe3\x81", "\xe3\x41\x81",
                                           "😀", "é",  "\x81", "\xc3", "\xef\xbd", " "};
  std::mt19937 random(3);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int k = static_cast<int>(random() % 7); k > 0; --k) {
      text += pieces[random() % pieces.size()];
    }
    long from = static_cast<long>(random() % 6);
    long to = from + static_cast<long>(random() % 6);
    long length = 0;
    std::string expected;
    bool roundTrip = ReferenceRoundTrip(text, from, to, length, expected);
    ASSERT_EQ(Cp932RoundTripLength(text), length) << text;
    std::string cut;
    ASSERT_EQ(Cp932RoundTripSlice(text, from, to, cut), roundTrip) << text;
    if (roundTrip) {
      EXPECT_EQ(cut, expected) << text << " " << from << " " << to;
    }
  }
}

TEST(Cp932Test, LeadBytes) {
  EXPECT_TRUE(IsCp932LeadByte(0x82));
  EXPECT_TRUE(IsCp932LeadByte(0xe0));
  EXPECT_FALSE(IsCp932LeadByte('A'));
  EXPECT_FALSE(IsCp932LeadByte(0xb1));  // half-width katakana
}

}  // namespace
}  // namespace stablora
