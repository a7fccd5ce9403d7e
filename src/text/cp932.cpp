#include "text/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "text/utf8.h"

namespace stablora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

/// Both directions of glibc's CP932 mapping, tabulated once: iconv is the truth, the tables make
/// the per-character cost a lookup. iconv is asked in blocks (a few hundred calls in all instead
/// of one per character), and a block whose answer cannot be split up safely is asked again one
/// character at a time.
struct Cp932Tables {
  // Encoding: for each BMP code point its CP932 bytes (big-endian) and their number (0: no CP932
  // form), and whether decoding those bytes gives the code point back.
  std::array<std::uint16_t, 0x10000> encodeBytes{};
  std::array<std::uint8_t, 0x10000> encodeLength{};
  std::array<bool, 0x10000> roundTrips{};
  // For a code point that comes back unchanged, its CP932 width (1 or 2); else 0.
  std::array<std::uint8_t, 0x10000> roundTripWidth{};
  // Decoding: a single byte's code point where singleValid; a lead byte begins a double-byte
  // sequence, looked up by lead * 256 + trail (0: invalid).
  std::array<char32_t, 256> single{};
  std::array<bool, 256> singleValid{};
  std::array<bool, 256> isLead{};
  std::unique_ptr<std::array<char16_t, 0x10000>> dbcs =
      std::make_unique<std::array<char16_t, 0x10000>>();
  // Whether every ASCII byte stands for itself, so that ASCII texts may skip the tables.
  bool asciiIdentity = false;
  // Whether the bytes that split a data file into fields come out of decoding as themselves and
  // nothing else decodes to an ASCII character (see Cp932KeepsSeparators).
  bool keepsSeparators = false;
  // The other codes of a double-byte character that has more than one (the NEC and IBM rows
  // hold characters of the JIS rows and of each other a second time); encoding gives the first.
  std::unordered_map<char16_t, std::vector<std::uint16_t>> otherCodes;

  Cp932Tables() {
    iconv_t fromCp932 = iconv_open("WCHAR_T", "CP932");
    iconv_t toCp932 = iconv_open("CP932", "WCHAR_T");
    iconv_t toCp932Skipping = iconv_open("CP932//IGNORE", "WCHAR_T");
    if (fromCp932 != kNoConverter && toCp932 != kNoConverter) {
      FillDecoding(fromCp932);
      FillEncoding(toCp932, toCp932Skipping);
    } else {
      // Without the converter every non-ASCII character has no form; ASCII still works.
      for (int c = 0; c < 0x80; ++c) {
        encodeBytes[c] = static_cast<std::uint16_t>(c);
        encodeLength[c] = 1;
        single[c] = static_cast<char32_t>(c);
        singleValid[c] = true;
      }
    }
    if (fromCp932 != kNoConverter) {
      iconv_close(fromCp932);
    }
    if (toCp932 != kNoConverter) {
      iconv_close(toCp932);
    }
    if (toCp932Skipping != kNoConverter) {
      iconv_close(toCp932Skipping);
    }
    FillRoundTrips();
    FillOtherCodes();
  }

  void FillOtherCodes() {
    for (int lead = 0; lead < 256; ++lead) {
      if (!isLead[lead]) {
        continue;
      }
      for (int trail = 0; trail < 256; ++trail) {
        char16_t cp = (*dbcs)[lead * 256 + trail];
        auto code = static_cast<std::uint16_t>(lead * 256 + trail);
        if (cp != 0 && encodeLength[cp] == 2 && encodeBytes[cp] != code) {
          otherCodes[cp].push_back(code);
        }
      }
    }
  }

  /// Whether a lone lead byte followed by `byte` reads as one double-byte character.
  bool Pairs(unsigned char lead, unsigned char byte) const {
    return isLead[lead] && (*dbcs)[lead * 256 + byte] != 0;
  }

  /// The code to write for a double-byte character right after the lone lead byte `lead`: its
  /// own when the two do not pair up, else one of its other codes that does not (a character
  /// with two codes that stood after a stray lead byte in a file is written as it stood there).
  std::uint16_t CodeAfterLoneLead(char32_t cp, unsigned char lead) const {
    std::uint16_t code = encodeBytes[cp];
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

  /// Converts `inBytes` bytes at `in`; returns the bytes of input consumed and sets `outBytes`.
  /// `error` is 0, or iconv's errno when it stopped early (EILSEQ: at a sequence it cannot take).
  static std::size_t Convert(iconv_t cd, const char* in, std::size_t inBytes, char* out,
                             std::size_t outCapacity, std::size_t& outBytes, int& error) {
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = inBytes;
    char* outPtr = out;
    std::size_t outLeft = outCapacity;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool failed = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1);
    error = failed ? errno : 0;
    outBytes = outCapacity - outLeft;
    return inBytes - inLeft;
  }

  /// The code point of one CP932 sequence, or 0 when it is not one valid character.
  static char32_t DecodeOne(iconv_t cd, const char* bytes, std::size_t n) {
    wchar_t out[4];
    std::size_t outBytes = 0;
    int error = 0;
    std::size_t used =
        Convert(cd, bytes, n, reinterpret_cast<char*>(out), sizeof out, outBytes, error);
    if (error != 0 || used != n || outBytes != sizeof(wchar_t) || out[0] <= 0 || out[0] > 0xFFFF) {
      return 0;
    }
    return static_cast<char32_t>(out[0]);
  }

  void FillDecoding(iconv_t cd) {
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      char32_t cp = DecodeOne(cd, &byte, 1);
      if (cp != 0 || b == 0) {
        single[b] = cp;
        singleValid[b] = true;
      }
    }
    // Each lead byte with every possible trail byte, as one block of pairs.
    constexpr int kFirstTrail = 0x40;
    constexpr int kTrails = 0xFC - kFirstTrail + 1;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (singleValid[lead]) {
        continue;
      }
      char pairs[2 * kTrails];
      for (int t = 0; t < kTrails; ++t) {
        pairs[2 * t] = static_cast<char>(lead);
        pairs[2 * t + 1] = static_cast<char>(kFirstTrail + t);
      }
      int t = 0;
      while (t < kTrails) {
        wchar_t out[kTrails];
        std::size_t outBytes = 0;
        int error = 0;
        std::size_t used = Convert(cd, pairs + 2 * t, 2 * (kTrails - t),
                                   reinterpret_cast<char*>(out), sizeof out, outBytes, error);
        int done = static_cast<int>(used / 2);
        bool split = used % 2 == 0 && outBytes == done * sizeof(wchar_t);
        for (int k = 0; k < done; ++k) {
          int trail = kFirstTrail + t + k;
          char32_t cp =
              split ? static_cast<char32_t>(out[k]) : DecodeOne(cd, pairs + 2 * (t + k), 2);
          SetPair(lead, trail, cp);
        }
        if (!split && used % 2 != 0) {
          // The answer cannot be cut into pairs: ask the rest of this lead pair by pair.
          for (int k = done; k < kTrails - t; ++k) {
            SetPair(lead, kFirstTrail + t + k, DecodeOne(cd, pairs + 2 * (t + k), 2));
          }
          break;
        }
        t += done;
        if (error != 0 && t < kTrails) {
          SetPair(lead, kFirstTrail + t, DecodeOne(cd, pairs + 2 * t, 2));
          ++t;
        }
      }
    }
  }

  void SetPair(int lead, int trail, char32_t cp) {
    if (cp == 0 || cp > 0xFFFF) {
      return;
    }
    (*dbcs)[lead * 256 + trail] = static_cast<char16_t>(cp);
    isLead[lead] = true;
  }

  void EncodeOne(iconv_t cd, char32_t cp) {
    wchar_t in = static_cast<wchar_t>(cp);
    char out[8];
    std::size_t outBytes = 0;
    int error = 0;
    Convert(cd, reinterpret_cast<const char*>(&in), sizeof in, out, sizeof out, outBytes, error);
    if (error != 0) {
      return;
    }
    SetEncoding(cp, out, outBytes);
  }

  void SetEncoding(char32_t cp, const char* bytes, std::size_t n) {
    if (n == 1) {
      encodeBytes[cp] = static_cast<unsigned char>(bytes[0]);
      encodeLength[cp] = 1;
    } else if (n == 2) {
      encodeBytes[cp] = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                   static_cast<unsigned char>(bytes[1]));
      encodeLength[cp] = 2;
    }
  }

  void FillEncoding(iconv_t cd, iconv_t skipping) {
    for (int high = 0; high < 256; ++high) {
      if (high >= 0xD8 && high <= 0xDF) {
        continue;  // surrogates
      }
      // Block 0 holds the line feed that the skipping converter uses as a separator.
      if (high == 0 || skipping == kNoConverter || !FillBlockSkipping(skipping, high)) {
        FillBlock(cd, high);
      }
    }
  }

  /// One block of 256 code points through the converter that skips what has no form, each code
  /// point followed by a line feed: the bytes between two line feeds are that code point's form
  /// (none when it has no form). CP932 never uses the line feed's byte inside another character.
  /// False (nothing stored) when the answer does not cut into 256 such pieces.
  bool FillBlockSkipping(iconv_t cd, int high) {
    wchar_t block[512];
    for (int k = 0; k < 256; ++k) {
      block[2 * k] = static_cast<wchar_t>((high << 8) | k);
      block[2 * k + 1] = L'\n';
    }
    char out[2048];
    char* inPtr = reinterpret_cast<char*>(block);
    std::size_t inLeft = sizeof block;
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A skipping converter may stop early to report what it skipped; go on from where it stopped.
    while (inLeft > 0) {
      std::size_t before = inLeft;
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
        break;
      }
      if (errno != EILSEQ || inLeft == before) {
        return false;
      }
    }
    if (inLeft != 0) {
      return false;
    }
    std::size_t n = sizeof out - outLeft;
    std::array<std::size_t, 257> starts{};
    int pieces = 0;
    for (std::size_t pos = 0; pos < n; ++pos) {
      if (out[pos] == '\n') {
        if (pieces == 256) {
          return false;
        }
        std::size_t length = pos - starts[pieces];
        if (length > 2 || (length == 2 && !isLead[static_cast<unsigned char>(out[pos - 2])])) {
          return false;
        }
        starts[++pieces] = pos + 1;
      }
    }
    if (pieces != 256 || starts[256] != n) {
      return false;
    }
    for (int k = 0; k < 256; ++k) {
      SetEncoding(static_cast<char32_t>((high << 8) | k), out + starts[k],
                  starts[k + 1] - 1 - starts[k]);
    }
    return true;
  }

  /// One block of 256 code points through the plain converter: the bytes that come back are cut
  /// into characters by their lead bytes, and a run whose bytes do not cut into exactly its
  /// characters is asked one by one.
  void FillBlock(iconv_t cd, int high) {
    wchar_t block[256];
    for (int k = 0; k < 256; ++k) {
      block[k] = static_cast<wchar_t>((high << 8) | k);
    }
    int k = 0;
    while (k < 256) {
      char out[1024];
      std::size_t outBytes = 0;
      int error = 0;
      std::size_t used = Convert(cd, reinterpret_cast<const char*>(block + k),
                                 (256 - k) * sizeof(wchar_t), out, sizeof out, outBytes, error);
      int done = static_cast<int>(used / sizeof(wchar_t));
      if (!SplitEncoded(out, outBytes, (high << 8) | k, done)) {
        for (int j = 0; j < done; ++j) {
          EncodeOne(cd, static_cast<char32_t>((high << 8) | (k + j)));
        }
      }
      k += done;
      if (error != 0 && k < 256) {
        if (error != EILSEQ) {
          EncodeOne(cd, static_cast<char32_t>((high << 8) | k));
        }
        ++k;  // EILSEQ: this code point has no CP932 form
      }
    }
  }

  /// Cuts the CP932 bytes of `count` consecutive code points from `first` into characters;
  /// false (nothing stored) when they do not cut into exactly that many.
  bool SplitEncoded(const char* bytes, std::size_t n, int first, int count) {
    std::array<std::uint8_t, 256> lengths{};
    std::size_t pos = 0;
    int pieces = 0;
    while (pos < n && pieces < count) {
      std::uint8_t length = isLead[static_cast<unsigned char>(bytes[pos])] ? 2 : 1;
      if (pos + length > n) {
        return false;
      }
      lengths[pieces++] = length;
      pos += length;
    }
    if (pos != n || pieces != count) {
      return false;
    }
    pos = 0;
    for (int j = 0; j < count; ++j) {
      SetEncoding(static_cast<char32_t>(first + j), bytes + pos, lengths[j]);
      pos += lengths[j];
    }
    return true;
  }

  void FillRoundTrips() {
    // A byte that is no CP932 character has a code point of its own, which encodes back to it.
    for (int b = 0x80; b < 0x100; ++b) {
      encodeBytes[kByteEscapeFirst + b - 0x80] = static_cast<std::uint16_t>(b);
      encodeLength[kByteEscapeFirst + b - 0x80] = 1;
    }
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
      std::uint16_t bytes = encodeBytes[cp];
      if (IsCp932ByteEscape(cp)) {
        roundTrips[cp] = !singleValid[bytes];
      } else if (encodeLength[cp] == 1) {
        roundTrips[cp] = singleValid[bytes] && single[bytes] == cp;
      } else if (encodeLength[cp] == 2) {
        roundTrips[cp] = isLead[bytes >> 8] && (*dbcs)[bytes] == cp;
      }
      roundTripWidth[cp] = roundTrips[cp] ? encodeLength[cp] : 0;
    }
    asciiIdentity = true;
    for (char32_t c = 0; c < 0x80; ++c) {
      asciiIdentity = asciiIdentity && encodeLength[c] == 1 && encodeBytes[c] == c &&
                      singleValid[c] && single[c] == c;
    }
    keepsSeparators = asciiIdentity && KeepsSeparators();
  }

  /// No byte from 0x80 up decodes to an ASCII character, alone or with the byte after it, and no
  /// comma, double quote, blank or line end is the second byte of a double-byte character.
  bool KeepsSeparators() const {
    for (int b = 0x80; b < 256; ++b) {
      if (singleValid[b] && single[b] < 0x80) {
        return false;
      }
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (!isLead[lead]) {
        continue;
      }
      for (int trail = 0; trail < 256; ++trail) {
        char16_t cp = (*dbcs)[lead * 256 + trail];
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
      std::uint16_t code = loneLead < 0
                               ? t.encodeBytes[cp]
                               : t.CodeAfterLoneLead(cp, static_cast<unsigned char>(loneLead));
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
/// character decodes to a code point of the Basic Multilingual Plane); returns the end.
char* WriteDecoded(const Cp932Tables& t, std::string_view bytes, char* out) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && t.asciiIdentity) {
      *out++ = static_cast<char>(b);
      continue;
    }
    char32_t cp = b < 0x80 ? kReplacement : kByteEscapeFirst + (b - 0x80);
    if (t.singleValid[b]) {
      cp = t.single[b];
    } else if (t.isLead[b] && i + 1 < n &&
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
  if (t.asciiIdentity && IsAscii(bytes)) {
    out.assign(bytes);
    return;
  }
  out.resize(bytes.size() * 3);
  char* end = WriteDecoded(t, bytes, out.data());
  out.resize(static_cast<std::size_t>(end - out.data()));
}

void AssignDecodedCp932(std::string& out, std::string_view bytes, std::string& scratch) {
  const Cp932Tables& t = Tables();
  if (t.asciiIdentity && IsAscii(bytes)) {
    out.assign(bytes);
    return;
  }
  if (scratch.size() < bytes.size() * 3) {
    scratch.resize(bytes.size() * 3);
  }
  char* end = WriteDecoded(t, bytes, scratch.data());
  out.assign(scratch.data(), static_cast<std::size_t>(end - scratch.data()));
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
  return Tables().keepsSeparators;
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
    if (cp >= 0x10000 || !t.roundTrips[cp]) {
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
  if (cp >= 0x10000 || !t.roundTrips[cp]) {
    return 0;
  }
  return t.encodeLength[cp];
}

}  // namespace stablora
