/*
 * Turns row numbers into fixed-width text and gives shared code one view of either horse table.
 */
#include "store/store.h"

namespace stablora {

std::string FormatRowNumber(int n) {
  // 7 becomes "00007" and is cut to "0007"; 12345 keeps only "2345".
  std::string digits = "0000" + std::to_string(n < 0 ? -n : n);
  return digits.substr(digits.size() - 4);
}

HorseTableRef HorseTableOf(Store& store, int kind) {
  if (kind == kMareKind) {
    return {store.MareTable,       store.MareCount,   store.CurrentMareRow, store.MareMasterCopy,
            store.MasterMareCount, store.MareSortKey, store.MareFilter,     kMareFields};
  }
  // Every kind other than kMareKind ends here, kSourceKind included.
  return {store.StallionTable,       store.StallionCount,
          store.CurrentStallionRow,  store.StallionMasterCopy,
          store.MasterStallionCount, store.StallionSortKey,
          store.StallionFilter,      kStallionFields};
}

}  // namespace stablora
