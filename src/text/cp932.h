#pragma once

#include <string>
#include <string_view>

namespace stablora {

// Bytes that are no CP932 character (a byte 0x80..0xFF that neither is a character of its own nor
// begins a valid double-byte character) are kept, not replaced: each decodes to a code point of
// its own in the private use area, U+F700 plus the byte (U+F780..U+F7FF, which CP932 never maps
// to or from), and that code point encodes back to the same single byte. So a text read from a
// data file is written back byte for byte, and stays valid UTF-8 in memory. A person cannot type
// these code points: the name checks refuse them (HasCp932ByteEscape).

/// The first and last code points that stand for a byte that is no CP932 character.
inline constexpr char32_t kByteEscapeFirst = 0xF780;
inline constexpr char32_t kByteEscapeLast = 0xF7FF;

/// Whether a code point stands for a byte that is no CP932 character.
constexpr bool IsCp932ByteEscape(char32_t cp) {
  return cp >= kByteEscapeFirst && cp <= kByteEscapeLast;
}

/// Whether a UTF-8 text holds a code point that stands for a byte that is no CP932 character.
bool HasCp932ByteEscape(std::string_view utf8);

/// The CP932 (Shift-JIS) form of a UTF-8 text. Never fails: a character with no CP932 form
/// becomes "?"; a byte escape becomes its byte. The mapping is glibc's iconv "CP932", tabulated
/// when the program is built.
std::string EncodeCp932(std::string_view utf8);

/// Writes the CP932 form of a UTF-8 text (what EncodeCp932 gives) at `out`, which has room for
/// twice as many bytes as the text has; returns the end.
char* WriteEncodedCp932(std::string_view utf8, char* out);

/// The UTF-8 text of CP932 bytes. Never fails: a byte that does not begin a valid CP932
/// character becomes its byte escape (U+F700 plus the byte).
std::string DecodeCp932(std::string_view bytes);

/// DecodeCp932 into an existing text, reusing its storage (which keeps room for three bytes a
/// byte of the longest text decoded into it: meant for a buffer used again and again).
void AssignDecodedCp932(std::string& out, std::string_view bytes);

/// The number of CP932 bytes of a UTF-8 text (what EncodeCp932 would give), without building it.
std::size_t Cp932Length(std::string_view utf8);

/// Whether the commas, double quotes, blanks (spaces, tabs) and line ends of CP932 bytes stand
/// where they stood after decoding them: each of those bytes decodes to itself, is never the
/// second byte of a double-byte character, and no other byte decodes to an ASCII character. Then
/// decoding a whole data file and finding its fields in the text gives what finding the fields
/// in the bytes and decoding each one gives.
bool Cp932KeepsSeparators();

/// Whether a byte begins a double-byte CP932 character.
bool IsCp932LeadByte(unsigned char byte);

/// Whether every character of a UTF-8 text has a CP932 form (a byte escape has one).
bool IsCp932Encodable(std::string_view utf8);

/// Whether decoding the CP932 form of a UTF-8 text gives the same text back (false for a
/// character with no form, or one whose form stands for another character, such as U+00A5).
bool IsCp932RoundTrip(std::string_view utf8);

/// The CP932 length of a text that comes back unchanged from its CP932 form (IsCp932RoundTrip),
/// or -1 for one that does not; one pass over the text.
long Cp932RoundTripLength(std::string_view utf8);

/// Bytes [from, to) of the CP932 form of a text whose characters all come back unchanged from
/// their CP932 form, taken on the UTF-8 text itself (no encoding, no decoding) into `cut`: a
/// double-byte character that an edge of the slice cuts in two leaves one half-width blank.
/// False when some character does not come back unchanged; `cut` is then unspecified.
bool Cp932RoundTripSlice(std::string_view utf8, long from, long to, std::string& cut);

/// The CP932 width (1 or 2 bytes) of a character that comes back unchanged from its CP932 form;
/// 0 for any other character.
int Cp932RoundTripWidth(char32_t cp);

}  // namespace stablora
