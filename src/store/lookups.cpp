// Placeholder: replaced by the real implementation.
#include "store/lookups.h"

namespace stablora {

int FindStallion(const Store&, std::string_view, int) { return 0; }
int FindMare(const Store&, std::string_view, int) { return 0; }
int FindSource(const Store&, std::string_view) { return 0; }

}  // namespace stablora
