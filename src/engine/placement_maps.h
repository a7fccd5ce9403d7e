#pragma once

#include <string_view>

namespace stablora {

/// The placement map of a pick slot (1..16): 32 characters, sixteen two-character codes, code k
/// for panel position k - 1: "01".."16" an Answer entry, "**" a descendant of the clicked box,
/// "++" the other parent's branch, "00" any other position. Set A for a stallion answer, set B for
/// a mare answer. Empty for a slot outside 1..16.
std::string_view PlacementMap(bool stallionAnswer, int slot);

}  // namespace stablora
