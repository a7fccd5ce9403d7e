#include "text/cp932.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>

#include "text/utf8.h"

namespace stablora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Both directions of glibc's CP932 mapping, tabulated once: iconv is the truth, the tables make
/// the per-character cost a lookup.
struct Cp932Tables {
  // Encoding: for each BMP code point its CP932 bytes (big-endian in `bytes`) and their number
  // (0: no CP932 form).
  std::array<std::uint16_t, 0x10000> encodeBytes{};
  std::array<std::uint8_t, 0x10000> encodeLength{};
  // Decoding: a single byte's code point, or 0 with isLead set for a lead byte; double-byte
  // sequences by lead * 256 + trail (0: invalid).
  std::array<char32_t, 256> single{};
  std::array<bool, 256> isLead{};
  std::array<bool, 256> singleValid{};
  std::unique_ptr<std::array<char32_t, 0x10000>> dbcs = std::make_unique<std::array<char32_t, 0x10000>>();

  Cp932Tables() {
    iconv_t toCp932 = iconv_open("CP932", "UTF-8");
    iconv_t fromCp932 = iconv_open("UTF-8", "CP932");
    if (toCp932 == reinterpret_cast<iconv_t>(-1) || fromCp932 == reinterpret_cast<iconv_t>(-1)) {
      // Without the converter every non-ASCII character has no form; ASCII still works.
      for (int c = 0; c < 0x80; ++c) {
        encodeBytes[c] = static_cast<std::uint16_t>(c);
        encodeLength[c] = 1;
        single[c] = static_cast<char32_t>(c);
        singleValid[c] = true;
      }
      return;
    }
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) {
        continue;
      }
      std::string in = EncodeUtf8(std::u32string(1, cp));
      char out[8];
      char* inPtr = in.data();
      std::size_t inLeft = in.size();
      char* outPtr = out;
      std::size_t outLeft = sizeof out;
      iconv(toCp932, nullptr, nullptr, nullptr, nullptr);
      if (iconv(toCp932, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        continue;
      }
      std::size_t n = sizeof out - outLeft;
      if (n == 1) {
        encodeBytes[cp] = static_cast<unsigned char>(out[0]);
        encodeLength[cp] = 1;
      } else if (n == 2) {
        encodeBytes[cp] = static_cast<std::uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                                     static_cast<unsigned char>(out[1]));
        encodeLength[cp] = 2;
      }
    }
    auto decodeOne = [&](const char* bytes, std::size_t n, char32_t& cp) {
      char buf[8];
      char* inPtr = const_cast<char*>(bytes);
      std::size_t inLeft = n;
      char* outPtr = buf;
      std::size_t outLeft = sizeof buf;
      iconv(fromCp932, nullptr, nullptr, nullptr, nullptr);
      if (iconv(fromCp932, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
          inLeft != 0) {
        return false;
      }
      std::u32string decoded = DecodeUtf8(std::string_view(buf, sizeof buf - outLeft));
      if (decoded.size() != 1) {
        return false;
      }
      cp = decoded[0];
      return true;
    };
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      char32_t cp = 0;
      if (decodeOne(&byte, 1, cp)) {
        single[b] = cp;
        singleValid[b] = true;
      }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (singleValid[lead]) {
        continue;
      }
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char32_t cp = 0;
        if (decodeOne(pair, 2, cp)) {
          (*dbcs)[lead * 256 + trail] = cp;
          isLead[lead] = true;
        }
      }
    }
    iconv_close(toCp932);
    iconv_close(fromCp932);
  }
};

const Cp932Tables& Tables() {
  static const Cp932Tables tables;
  return tables;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string EncodeCp932(std::string_view utf8) {
  if (IsAscii(utf8)) {
    return std::string(utf8);
  }
  const Cp932Tables& t = Tables();
  std::string out;
  out.reserve(utf8.size());
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp < 0x10000 && t.encodeLength[cp] == 1) {
      out.push_back(static_cast<char>(t.encodeBytes[cp]));
    } else if (cp < 0x10000 && t.encodeLength[cp] == 2) {
      out.push_back(static_cast<char>(t.encodeBytes[cp] >> 8));
      out.push_back(static_cast<char>(t.encodeBytes[cp] & 0xFF));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::string DecodeCp932(std::string_view bytes) {
  if (IsAscii(bytes)) {
    return std::string(bytes);
  }
  const Cp932Tables& t = Tables();
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (t.singleValid[b]) {
      out.push_back(t.single[b]);
      continue;
    }
    if (t.isLead[b] && i + 1 < bytes.size()) {
      char32_t cp = (*t.dbcs)[b * 256 + static_cast<unsigned char>(bytes[i + 1])];
      if (cp != 0) {
        out.push_back(cp);
        ++i;
        continue;
      }
    }
    out.push_back(kReplacement);
  }
  return EncodeUtf8(out);
}

std::size_t Cp932Length(std::string_view utf8) {
  if (IsAscii(utf8)) {
    return utf8.size();
  }
  const Cp932Tables& t = Tables();
  std::size_t n = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    n += (cp < 0x10000 && t.encodeLength[cp] != 0) ? t.encodeLength[cp] : 1;
  }
  return n;
}

bool IsCp932LeadByte(unsigned char byte) { return Tables().isLead[byte]; }

bool IsCp932Encodable(std::string_view utf8) {
  if (IsAscii(utf8)) {
    return true;
  }
  const Cp932Tables& t = Tables();
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp >= 0x10000 || t.encodeLength[cp] == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace stablora
