#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stablora {

/// The text without surrounding half-width blanks (spaces and tabs).
std::string Trim(std::string_view text);

/// The text with ASCII letters upper-cased.
std::string UpperAscii(std::string_view text);

/// The code point that starts at byte i of a UTF-8 text, moving i past it. A byte that does not
/// begin a well-formed sequence gives U+FFFD and moves i by one. Expects i < text.size().
inline char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

/// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

/// The Unicode code points of a UTF-8 text; an invalid byte gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

/// The UTF-8 text of code points.
std::string EncodeUtf8(std::u32string_view text);

/// The first `count` characters (code points) of a UTF-8 text.
std::string LeftChars(std::string_view text, std::size_t count);

/// The number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);

/// The leading decimal number of a text (leading blanks skipped, optional sign, digits, optional
/// fraction); 0 when the text does not begin with a number.
double LeadingNumber(std::string_view text);

/// A number as trimmed decimal text: no blanks, "-" for negatives, no separators, no trailing
/// zeros after a point, no point for whole numbers ("0", "350", "2.5", "-5", "0.75").
std::string NumberText(double value);

/// The path that a UTF-8 text names, on every system: a path made from a plain std::string would
/// be read in the system's narrow code page on Windows, which holds few Japanese names.
std::filesystem::path PathFromUtf8(std::string_view text);

/// A path as UTF-8 text, with the separators the system writes. On Windows a name that the
/// system holds and UTF-16 cannot spell (a lone surrogate) gives U+FFFD.
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace stablora
