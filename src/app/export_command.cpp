// Placeholder: replaced by the real implementation.
#include "app/commands.h"

namespace stablora {

int RunExport(const std::string&) { return 0; }

}  // namespace stablora
