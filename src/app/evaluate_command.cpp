// Placeholder: replaced by the real implementation.
#include "app/commands.h"

namespace stablora {

int RunEvaluate(const std::string&, const std::string&) { return 0; }
int RunCandidates(const std::string&, const std::string&, const std::string&, const std::string&) { return 0; }

}  // namespace stablora
