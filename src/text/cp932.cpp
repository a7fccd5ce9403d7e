#include "text/cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "text/cp932_mapping.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// glibc's CP932 mapping as made when the program was built (iconv is the truth, see
/// cp932_mapping.h), with what the conversions derive from it: the per-character cost is a lookup.
struct Cp932Tables {
  const std::array<std::uint16_t, 0x10000>& encodeBytes = kCp932Mapping.encodeBytes;
  const std::array<std::uint8_t, 0x10000>& encodeLength = kCp932Mapping.encodeLength;
  const std::array<char32_t, 256>& single = kCp932Mapping.single;
  const std::array<bool, 256>& singleValid = kCp932Mapping.singleValid;
  const std::array<bool, 256>& isLead = kCp932Mapping.isLead;
  const std::array<char16_t, 0x10000>* dbcs = &kCp932Mapping.dbcs;
  // For a code point that comes back unchanged, its CP932 width (1 or 2); else 0.
  const std::array<std::uint8_t, 0x10000>& roundTripWidth = kCp932Mapping.roundTripWidth;
  // Whether every ASCII byte stands for itself, so that ASCII texts may skip the tables.
  bool asciiIdentity = false;

  // For each byte that stands alone as a character, its UTF-8 form (bytes, then zeros) and
  // the form's length; written four bytes at a time.
  std::array<std::uint32_t, 256> singleUtf8{};
  std::array<std::uint8_t, 256> singleUtf8Length{};

  // Whether WriteKanaEight may be used: the bytes A1..DF stand for U+FF61..U+FF9F in order, and
  // the processor has SSSE3.
  bool kanaEightAtOnce = false;

  Cp932Tables() {
#if defined(__x86_64__)
    kanaEightAtOnce = __builtin_cpu_supports("ssse3");
    for (int b = 0xA1; b <= 0xDF; ++b) {
      kanaEightAtOnce = kanaEightAtOnce && singleValid[b] && single[b] == 0xFF61u + (b - 0xA1);
    }
#endif
    asciiIdentity = true;
    for (char32_t c = 0; c < 0x80; ++c) {
      asciiIdentity = asciiIdentity && encodeLength[c] == 1 && encodeBytes[c] == c &&
                      singleValid[c] && single[c] == c;
    }
    FillSingleUtf8();
  }

  void FillSingleUtf8() {
    for (int b = 0; b < 256; ++b) {
      if (!singleValid[b]) {
        continue;
      }
      std::string form = EncodeUtf8(std::u32string_view(&single[b], 1));
      std::memcpy(&singleUtf8[b], form.data(), std::min<std::size_t>(form.size(), 4));
      singleUtf8Length[b] = static_cast<std::uint8_t>(form.size());
    }
  }
};

const Cp932Tables& Tables() {
  static const Cp932Tables tables;
  return tables;
}

/// What the checks of typed texts and the writing of byte escapes need beyond the decoding
/// tables; made the first time one of them is asked for (a command-line run never needs them).
struct Cp932Checks {
  const Cp932Tables& t = Tables();
  // Whether the bytes that split a data file into fields come out of decoding as themselves and
  // nothing else decodes to an ASCII character (see Cp932KeepsSeparators).
  bool keepsSeparators = false;
  // The other codes of a double-byte character that has more than one (the NEC and IBM rows
  // hold characters of the JIS rows and of each other a second time); encoding gives the first.
  std::unordered_map<char16_t, std::vector<std::uint16_t>> otherCodes;

  Cp932Checks() {
    FillKeepsSeparators();
    FillOtherCodes();
  }

  void FillOtherCodes() {
    for (int lead = 0; lead < 256; ++lead) {
      if (!t.isLead[lead]) {
        continue;
      }
      for (int trail = 0; trail < 256; ++trail) {
        char16_t cp = (*t.dbcs)[lead * 256 + trail];
        auto code = static_cast<std::uint16_t>(lead * 256 + trail);
        if (cp != 0 && t.encodeLength[cp] == 2 && t.encodeBytes[cp] != code) {
          otherCodes[cp].push_back(code);
        }
      }
    }
  }

  /// Whether a lone lead byte followed by `byte` reads as one double-byte character.
  bool Pairs(unsigned char lead, unsigned char byte) const {
    return t.isLead[lead] && (*t.dbcs)[lead * 256 + byte] != 0;
  }

  /// The code to write for a double-byte character right after the lone lead byte `lead`: its
  /// own when the two do not pair up, else one of its other codes that does not (a character
  /// with two codes that stood after a stray lead byte in a file is written as it stood there).
  std::uint16_t CodeAfterLoneLead(char32_t cp, unsigned char lead) const {
    std::uint16_t code = t.encodeBytes[cp];
    if (!Pairs(lead, static_cast<unsigned char>(code >> 8))) {
      return code;
    }
    auto found = otherCodes.find(static_cast<char16_t>(cp));
    if (found != otherCodes.end()) {
      for (std::uint16_t other : found->second) {
        if (!Pairs(lead, static_cast<unsigned char>(other >> 8))) {
          return other;
        }
      }
    }
    return code;
  }

  void FillKeepsSeparators() { keepsSeparators = t.asciiIdentity && KeepsSeparators(); }

  /// No byte from 0x80 up decodes to an ASCII character, alone or with the byte after it, and no
  /// comma, double quote, blank or line end is the second byte of a double-byte character.
  bool KeepsSeparators() const {
    for (int b = 0x80; b < 256; ++b) {
      if (t.singleValid[b] && t.single[b] < 0x80) {
        return false;
      }
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (!t.isLead[lead]) {
        continue;
      }
      for (int trail = 0; trail < 256; ++trail) {
        char16_t cp = (*t.dbcs)[lead * 256 + trail];
        if (cp == 0) {
          continue;
        }
        bool separator = trail == ',' || trail == '"' || trail == ' ' || trail == '\t' ||
                         trail == '\r' || trail == '\n';
        if (cp < 0x80 || separator) {
          return false;
        }
      }
    }
    return true;
  }
};

const Cp932Checks& Checks() {
  static const Cp932Checks checks;
  return checks;
}

/// Whether no byte of the text has its high bit set, eight bytes at a time.
bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t high = 0;
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    high |= word;
  }
  for (; n > 0; --n, ++p) {
    high |= static_cast<unsigned char>(*p);
  }
  return (high & 0x8080808080808080ULL) == 0;
}

}  // namespace

std::string EncodeCp932(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  if (t.asciiIdentity && IsAscii(utf8)) {
    return std::string(utf8);
  }
  std::string out(utf8.size() * 2, '\0');
  char* end = WriteEncodedCp932(utf8, out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

char* WriteEncodedCp932(std::string_view utf8, char* out) {
  const Cp932Tables& t = Tables();
  // The byte of a byte escape just written when it is a lead byte, else -1.
  int loneLead = -1;
  for (std::size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80 && t.asciiIdentity) {
      *out++ = static_cast<char>(byte);
      loneLead = -1;
      ++i;
      continue;
    }
    char32_t cp = NextCodePoint(utf8, i);
    std::uint8_t length = cp < 0x10000 ? t.encodeLength[cp] : 0;
    if (length == 1) {
      *out++ = static_cast<char>(t.encodeBytes[cp]);
    } else if (length == 2) {
      std::uint16_t code =
          loneLead < 0 ? t.encodeBytes[cp]
                       : Checks().CodeAfterLoneLead(cp, static_cast<unsigned char>(loneLead));
      *out++ = static_cast<char>(code >> 8);
      *out++ = static_cast<char>(code & 0xFF);
    } else {
      *out++ = '?';
    }
    loneLead = IsCp932ByteEscape(cp) && t.isLead[t.encodeBytes[cp]] ? t.encodeBytes[cp] : -1;
  }
  return out;
}

namespace {

/// Writes the UTF-8 text of CP932 bytes at `out`, which has room for three bytes a byte (every
/// character decodes to a code point of the Basic Multilingual Plane) and one more; returns the
/// end.
#if defined(__x86_64__)
/// Eight bytes A1..DF (half-width katakana, U+FF61..U+FF9F) at `in` as their 24 bytes of UTF-8
/// (EF BD A1..BF, EF BE 80..9F) at `out`; false, writing nothing, when one of the eight is not
/// such a byte. Needs SSSE3 (a byte shuffle).
__attribute__((target("ssse3"))) bool WriteKanaEight(const char* in, char* out) {
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0xA1)));
  const __m128i inRange =
      _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(0x3E)), offset);  // A1..DF
  if ((_mm_movemask_epi8(inRange) & 0xFF) != 0xFF) {
    return false;
  }
  // C0..DF: EF BE (b - 0x40); A1..BF: EF BD b.
  const __m128i high = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xC0))), v);
  const __m128i last = _mm_sub_epi8(v, _mm_and_si128(high, _mm_set1_epi8(0x40)));
  const __m128i middle = _mm_sub_epi8(_mm_set1_epi8(static_cast<char>(0xBD)), high);
  const __m128i pairs = _mm_unpacklo_epi8(middle, last);  // middle0 last0 middle1 last1 ...
  // Output byte j takes pair byte idx[j]; the first byte of each character (-1) is EF.
  const __m128i firstIdx = _mm_setr_epi8(-1, 0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1);
  const __m128i secondIdx =
      _mm_setr_epi8(10, 11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
  const char ef = static_cast<char>(0xEF);
  const __m128i firstLead = _mm_setr_epi8(ef, 0, 0, ef, 0, 0, ef, 0, 0, ef, 0, 0, ef, 0, 0, ef);
  const __m128i secondLead = _mm_setr_epi8(0, 0, ef, 0, 0, ef, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_or_si128(_mm_shuffle_epi8(pairs, firstIdx), firstLead));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16),
                   _mm_or_si128(_mm_shuffle_epi8(pairs, secondIdx), secondLead));
  return true;
}
#endif

char* WriteDecoded(const Cp932Tables& t, std::string_view bytes, char* out) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && t.asciiIdentity) {
      *out++ = static_cast<char>(b);
      continue;
    }
#if defined(__x86_64__)
    // Names are runs of half-width katakana: eight at a time where the processor can.
    if (t.kanaEightAtOnce && i + 8 <= n && WriteKanaEight(bytes.data() + i, out)) {
      // A run that ends less than eight bytes later: its last eight bytes at once, written over
      // the end of these (the same bytes give the same characters at the same places).
      const std::size_t left = n - (i + 8);
      if (left > 0 && left < 8 && WriteKanaEight(bytes.data() + n - 8, out + 3 * left)) {
        return out + 3 * (left + 8);
      }
      out += 24;
      i += 7;
      continue;
    }
#endif
    if (t.singleValid[b]) {
      std::memcpy(out, &t.singleUtf8[b], 4);
      out += t.singleUtf8Length[b];
      continue;
    }
    char32_t cp = b < 0x80 ? kReplacement : kByteEscapeFirst + (b - 0x80);
    if (t.isLead[b] && i + 1 < n &&
        (*t.dbcs)[b * 256 + static_cast<unsigned char>(bytes[i + 1])] != 0) {
      cp = (*t.dbcs)[b * 256 + static_cast<unsigned char>(bytes[++i])];
    }
    // Otherwise only this byte becomes its escape; the next one is read afresh (it may be a comma
    // or an ASCII letter that a broken lead byte stands in front of).
    if (cp < 0x80) {
      *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *out++ = static_cast<char>(0xC0 | (cp >> 6));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *out++ = static_cast<char>(0xE0 | (cp >> 12));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  AssignDecodedCp932(out, bytes);
  return out;
}

void AssignDecodedCp932(std::string& out, std::string_view bytes) {
  const Cp932Tables& t = Tables();
  out.resize(bytes.size() * 3 + 1);
  char* end = WriteDecoded(t, bytes, out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::size_t Cp932Length(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  if (t.asciiIdentity && IsAscii(utf8)) {
    return utf8.size();
  }
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    n += (cp < 0x10000 && t.encodeLength[cp] != 0) ? t.encodeLength[cp] : 1;
  }
  return n;
}

bool Cp932KeepsSeparators() {
  return Checks().keepsSeparators;
}

bool IsCp932LeadByte(unsigned char byte) {
  return Tables().isLead[byte];
}

bool IsCp932Encodable(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  if (t.asciiIdentity && IsAscii(utf8)) {
    return true;
  }
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000 || t.encodeLength[cp] == 0) {
      return false;
    }
  }
  return true;
}

bool IsCp932RoundTrip(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  if (t.asciiIdentity && IsAscii(utf8)) {
    return true;
  }
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000 || Tables().roundTripWidth[cp] == 0) {
      return false;
    }
  }
  return true;
}

namespace {

/// The CP932 width of the character at byte i of a UTF-8 text when it comes back unchanged from
/// its CP932 form, else 0; moves i past the character.
int RoundTripWidthAt(const Cp932Tables& t, std::string_view utf8, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(utf8[i]);
  if (b0 < 0x80 && t.asciiIdentity) {
    ++i;
    return 1;
  }
  // The three-byte form that Japanese text mostly takes, read as NextCodePoint reads it.
  if ((b0 & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
    auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
      i += 3;
      return t.roundTripWidth[((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)];
    }
  }
  char32_t cp = NextCodePoint(utf8, i);
  return cp < 0x10000 ? t.roundTripWidth[cp] : 0;
}

}  // namespace

long Cp932RoundTripLength(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  long length = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    int width = RoundTripWidthAt(t, utf8, i);
    if (width == 0) {
      return -1;
    }
    length += width;
  }
  return length;
}

bool Cp932RoundTripSlice(std::string_view utf8, long from, long to, std::string& cut) {
  const Cp932Tables& t = Tables();
  cut.clear();
  long pos = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t start = i;
    int width = RoundTripWidthAt(t, utf8, i);
    if (width == 0) {
      return false;
    }
    long end = pos + width;
    if (end > from && pos < to) {
      if (pos >= from && end <= to) {
        cut.append(utf8.substr(start, i - start));
      } else {
        cut.push_back(' ');
      }
    }
    pos = end;
  }
  return true;
}

bool HasCp932ByteEscape(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
    } else if (IsCp932ByteEscape(NextCodePoint(utf8, i))) {
      return true;
    }
  }
  return false;
}

int Cp932RoundTripWidth(char32_t cp) {
  const Cp932Tables& t = Tables();
  if (cp >= 0x10000 || Tables().roundTripWidth[cp] == 0) {
    return 0;
  }
  return t.encodeLength[cp];
}

}  // namespace stablora
