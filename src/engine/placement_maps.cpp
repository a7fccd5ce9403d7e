// Placeholder: replaced by the real implementation.
#include "engine/placement_maps.h"

namespace stablora {

std::string_view PlacementMap(bool, int) { return {}; }

}  // namespace stablora
