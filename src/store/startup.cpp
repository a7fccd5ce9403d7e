// Placeholder: replaced by the real implementation.
#include "store/startup.h"

namespace stablora {

StartUpResult StartUp(Store&, bool) { return {}; }
std::string StartUpErrorText(const StartUpResult&) { return {}; }

}  // namespace stablora
