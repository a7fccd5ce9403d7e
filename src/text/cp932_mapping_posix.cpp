#include <iconv.h>

#include <cerrno>
#include <cstddef>

#include "text/cp932.h"
#include "text/cp932_mapping.h"

namespace stablora {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

/// Reads glibc's CP932 mapping into the tables: iconv is asked in blocks (a few hundred calls in
/// all instead of one per character), and a block whose answer cannot be split up safely is asked
/// again one character at a time.
struct MappingReader {
  Cp932Mapping& m;
  std::array<std::uint16_t, 0x10000>& encodeBytes = m.encodeBytes;
  std::array<std::uint8_t, 0x10000>& encodeLength = m.encodeLength;
  std::array<char32_t, 256>& single = m.single;
  std::array<bool, 256>& singleValid = m.singleValid;
  std::array<bool, 256>& isLead = m.isLead;
  std::array<char16_t, 0x10000>& dbcs = m.dbcs;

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
    dbcs[lead * 256 + trail] = static_cast<char16_t>(cp);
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
};

}  // namespace

void ReadCp932Mapping(Cp932Mapping& mapping) {
  MappingReader reader{mapping};
  iconv_t fromCp932 = iconv_open("WCHAR_T", "CP932");
  iconv_t toCp932 = iconv_open("CP932", "WCHAR_T");
  iconv_t toCp932Skipping = iconv_open("CP932//IGNORE", "WCHAR_T");
  if (fromCp932 != kNoConverter && toCp932 != kNoConverter) {
    reader.FillDecoding(fromCp932);
    reader.FillEncoding(toCp932, toCp932Skipping);
  } else {
    // Without the converter every non-ASCII character has no form; ASCII still works.
    for (int c = 0; c < 0x80; ++c) {
      mapping.encodeBytes[c] = static_cast<std::uint16_t>(c);
      mapping.encodeLength[c] = 1;
      mapping.single[c] = static_cast<char32_t>(c);
      mapping.singleValid[c] = true;
    }
  }
  for (iconv_t cd : {fromCp932, toCp932, toCp932Skipping}) {
    if (cd != kNoConverter) {
      iconv_close(cd);
    }
  }
  // A byte that is no CP932 character has a code point of its own, which encodes back to it.
  for (int b = 0x80; b < 0x100; ++b) {
    mapping.encodeBytes[kByteEscapeFirst + b - 0x80] = static_cast<std::uint16_t>(b);
    mapping.encodeLength[kByteEscapeFirst + b - 0x80] = 1;
  }
  for (char32_t cp = 0; cp < 0x10000; ++cp) {
    const std::uint16_t bytes = mapping.encodeBytes[cp];
    bool comesBack = false;
    if (IsCp932ByteEscape(cp)) {
      comesBack = !mapping.singleValid[bytes];
    } else if (mapping.encodeLength[cp] == 1) {
      comesBack = mapping.singleValid[bytes] && mapping.single[bytes] == cp;
    } else if (mapping.encodeLength[cp] == 2) {
      comesBack = mapping.isLead[bytes >> 8] && mapping.dbcs[bytes] == cp;
    }
    mapping.roundTripWidth[cp] = comesBack ? mapping.encodeLength[cp] : 0;
  }
}

}  // namespace stablora
