#pragma once

#include <string>

#include "store/store.h"
#include "text/kwxcom00.h"

namespace stablora {

/// A sort menu's choice: check group 1..3 (1 name and line, 2 values, 3 grades) and the item's
/// index in it. The stored and saved form is the number group * 100 + item + 1 (101..312).
struct SortCode {
  int group = 1;
  int item = 0;

  /// The choice a stored sort number (101..312) names.
  static constexpr SortCode Of(int number) { return {number / 100, number % 100 - 1}; }
  /// The stored number of the choice.
  constexpr int Number() const { return group * 100 + item + 1; }
};

/// The primary sort key of one horse row for a sort code 101..312 (before the position text);
/// empty for any other code.
std::string PrimarySortKey(const HorseRow& row, int sortCode);

/// Orders a horse table (kStallionKind or kMareKind) by a sort code: writes every row's key
/// (primary key + position text) into column 0, and, unless the code is already in force, sorts
/// rows 1..count on it with SortRows and makes the code the one in force. Returns whether the
/// table was reordered.
bool OrderHorseTable(Store& store, int kind, int sortCode);

}  // namespace stablora
