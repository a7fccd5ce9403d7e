#pragma once

#include <array>
#include <string_view>

namespace stablora {

/// The placement map of a pick slot (1..16) as written: 32 characters, sixteen two-character codes,
/// code k for panel position k - 1: "01".."16" an Answer entry, "**" a descendant of the clicked
/// box,
/// "++" the other parent's branch, "00" any other position. Set A for a stallion answer, set B for
/// a mare answer. Empty for a slot outside 1..16.
std::string_view PlacementMapText(bool stallionAnswer, int slot);

/// What a placement map says of one panel position.
struct Placement {
  enum Kind { kKeep, kAnswer, kDescendant, kOtherBranch } kind = kKeep;
  int entry = 0;  ///< for kAnswer: the Answer entry (1..16) placed there
};
/// A placement map read into its sixteen positions.
using Placements = std::array<Placement, 16>;

/// The placement map of a pick slot (1..16) by position (PlacementMapText, read when the program
/// is built); every position kKeep for a slot outside 1..16.
const Placements& PlacementMap(bool stallionAnswer, int slot);

}  // namespace stablora
