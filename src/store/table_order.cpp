// Placeholder: replaced by the real implementation.
#include "store/table_order.h"

namespace stablora {

std::string PrimarySortKey(const HorseRow&, int) { return {}; }
bool OrderHorseTable(Store&, int, int) { return false; }

}  // namespace stablora
