// Placeholder: replaced by the real implementation.
#include "store/source_register.h"

namespace stablora {

bool RegisterSourceEffects(Store&, const std::string&, const std::string&, const std::string&) { return false; }

}  // namespace stablora
