// Placeholder: replaced by the real implementation.
#include "store/names.h"

namespace stablora {

std::string_view BareName(std::string_view name) { return name; }
bool HasOriginMark(std::string_view) { return false; }
bool PassesOriginFilter(int, std::string_view) { return true; }
int IsNameInUse(const Store&, std::string_view) { return 0; }
void PropagateMark(Store&, std::string_view) {}
int FindLineOfSire(const Store&, std::string_view) { return 0; }

}  // namespace stablora
