// Placeholder: replaced by the real implementation.
#include "store/overlay_save.h"

namespace stablora {

bool SaveOverlay(Store&, int, int) { return false; }

}  // namespace stablora
