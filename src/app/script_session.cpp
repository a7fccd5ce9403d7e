// Placeholder: replaced by the real implementation.
#include "app/commands.h"

namespace stablora {

int RunScriptSession(int, char**, const std::string&, const std::string&) { return 0; }

}  // namespace stablora
