/*
 * Converts text between UTF-8, code points, numbers and file-system paths. Decoding goes through
 * NextCodePoint, which turns a malformed byte into U+FFFD, and encoding through AppendUtf8.
 * LeftChars and CharCount do not decode: they look for continuation bytes, so on malformed text
 * their counts can differ from the length DecodeUtf8 gives. The functions share no state.
 */
#include "text/utf8.h"

#include <charconv>
#include <cmath>

namespace stablora {

// Both loops stop where the indices meet, so a text of blanks gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
    ++begin;
  }
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Every byte of a multi-byte character has its high bit set and falls outside a to z, so
    // Japanese text passes unchanged.
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

// The limits are what 7, 11 and 16 payload bits can hold. U+3042 takes three bytes: 0xE0|0x3,
// 0x80|0x01, 0x80|0x02, giving E3 81 82. Surrogates are not checked for, so a caller replaces them
// first.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  // The loop has no step of its own: NextCodePoint moves i by at least one even on a malformed
  // byte, which is what ends it.
  for (std::size_t i = 0; i < text.size();) {
    out.push_back(NextCodePoint(text, i));
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t cp : text) {
    AppendUtf8(out, cp);
  }
  return out;
}

std::string LeftChars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  while (i < text.size() && count > 0) {
    ++i;
    // Takes the rest of the character along, so the cut falls between characters: two characters
    // of "aあb" are 1 + 3 bytes.
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
      ++i;
    }
    --count;
  }
  return std::string(text.substr(0, i));
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) {
      ++n;
    }
  }
  return n;
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  std::size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    ++i;
  }
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++digits;
    }
  }
  // Digits on either side of the point count, so ".5" is 0.5 and "5." is 5, while "-." has none
  // and gives 0.
  if (digits == 0) {
    return 0.0;
  }
  // Passing on just the scanned stretch keeps from_chars from reading an exponent: "1e5" gives 1.
  std::string number(text.substr(start, i - start));
  // from_chars accepts a minus sign but no plus sign.
  if (number[0] == '+') {
    number.erase(0, 1);
  }
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

std::string NumberText(double value) {
  if (value == 0.0 || std::isnan(value)) {
    return "0";
  }
  // A whole number well inside the range where doubles hold every whole number is its digits:
  // the shortest text that reads back as the value.
  if (value > -1e15 && value < 1e15) {
    // The range test has to come first, because converting a double beyond long long's range is
    // undefined. 2.5 becomes 2, differs, and goes on to the general form.
    auto whole = static_cast<long long>(value);
    if (static_cast<double>(whole) == value) {
      char digits[24];
      auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
      return std::string(digits, end);
    }
  }
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, result.ptr);
  // Without a point the zeros at the end are part of the value, as in 1000000000000000.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') {
      text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
      text.pop_back();
    }
  }
  return text == "-0" ? "0" : text;
}

std::filesystem::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
  // Spelled here in UTF-16, so that a byte that is no UTF-8 gives U+FFFD instead of an exception.
  std::wstring wide;
  for (char32_t cp : DecodeUtf8(text)) {
    // NextCodePoint lets a surrogate spelled in three bytes through as its value; left in, it
    // could pair up with a neighbour.
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      wide += static_cast<wchar_t>(0xFFFD);
    } else if (cp >= 0x10000) {
      // U+20BB7 less 0x10000 is 0x10BB7: the upper bits 0x42 give D842, the lower ten bits 0x3B7
      // give DFB7.
      wide += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(cp);
    }
  }
  return std::filesystem::path(wide);
#else
  // The bytes are handed over as they are, malformed ones included.
  return std::filesystem::path(std::string(text));
#endif
}

std::string Utf8FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
  // The system's UTF-16, spelled here so that an unpaired surrogate cannot end the program.
  std::string out;
  const std::wstring& wide = path.native();
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = static_cast<char16_t>(wide[i]);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      // The increment consumes the low half as well, so the loop does not meet it again as a lone
      // surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
#else
  return path.native();
#endif
}

}  // namespace stablora
