#pragma once

#include <string>

#include "store/store.h"
#include "text/kwxcom00.h"

namespace stablora {

/// The primary sort key of one horse row for a sort code 101..312 (before the position text);
/// empty for any other code.
std::string PrimarySortKey(const HorseRow& row, int sortCode);

/// Orders a horse table (kStallionKind or kMareKind) by a sort code: writes every row's key
/// (primary key + position text) into column 0, and, unless the code is already in force, sorts
/// rows 1..count on it with SortRows and makes the code the one in force. Returns whether the
/// table was reordered.
bool OrderHorseTable(Store& store, int kind, int sortCode);

}  // namespace stablora
