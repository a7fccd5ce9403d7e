// Placeholder: replaced by the real implementation.
#include "app/commands.h"

namespace stablora {

int RunDesktopSession(int, char**) { return 0; }

}  // namespace stablora
