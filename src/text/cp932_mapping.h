#pragma once

#include <array>
#include <cstdint>

namespace stablora {

/// Both directions of glibc's iconv "CP932" mapping as plain tables. The program's copy is made
/// when the program is built (kCp932Mapping); ReadCp932Mapping makes it from iconv.
struct Cp932Mapping {
  // Encoding: for each BMP code point its CP932 bytes (big-endian) and their number (0: no CP932
  // form). The byte escapes (U+F780..U+F7FF) encode to their bytes.
  std::array<std::uint16_t, 0x10000> encodeBytes;
  std::array<std::uint8_t, 0x10000> encodeLength;
  // Decoding: a single byte's code point where singleValid; a lead byte begins a double-byte
  // sequence, looked up by lead * 256 + trail (0: invalid).
  std::array<char32_t, 256> single;
  std::array<bool, 256> singleValid;
  std::array<bool, 256> isLead;
  std::array<char16_t, 0x10000> dbcs;
  // Derived from the above: for each BMP code point that decoding its CP932 bytes gives back
  // (a byte escape too, when its byte is no character of its own), the width of those bytes
  // (1 or 2); 0 for any other.
  std::array<std::uint8_t, 0x10000> roundTripWidth;
};

/// The mapping as iconv gave it when the program was built.
extern const Cp932Mapping kCp932Mapping;

/// Fills `mapping` (all zero on entry) from iconv as it stands now. Without a CP932 converter
/// only ASCII (and the byte escapes) get a form.
void ReadCp932Mapping(Cp932Mapping& mapping);

}  // namespace stablora
