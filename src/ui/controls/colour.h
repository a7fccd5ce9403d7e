#pragma once

#include <cstdint>

namespace stablora {

/// A colour as the windows hold it: 0x00BBGGRR for an RGB colour, or a system colour with the
/// high bit set and the system colour's index in the low byte.
using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}

constexpr Colour kSystemColourFlag = 0x80000000u;
/// The system's caption-text colour (system colour index 9).
constexpr Colour kCaptionTextColour = kSystemColourFlag | 9u;
/// The system's colour of window backgrounds (index 5).
constexpr Colour kWindowBackgroundColour = kSystemColourFlag | 5u;
/// The system's button-face colour (index 15).
constexpr Colour kButtonFaceColour = kSystemColourFlag | 15u;
/// The system's colour of window text (index 8).
constexpr Colour kWindowTextColour = kSystemColourFlag | 8u;

constexpr bool IsSystemColour(Colour c) {
  return (c & kSystemColourFlag) != 0;
}

}  // namespace stablora
