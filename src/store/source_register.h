#pragma once

#include <string>

#include "store/store.h"

namespace stablora {

/// Stores a stallion's inbreeding effects under its marked name: a source row found by name gets
/// the name (mark included), the effects (empty when not given) and status "U"; without a row and
/// with no effect nothing happens; otherwise a row is appended with status "A". After a change the
/// mark is propagated and the stallion, mare and source overlays are saved, in that order.
/// Returns whether a row was changed or added.
bool RegisterSourceEffects(Store& store, const std::string& markedName, const std::string& effect1,
                           const std::string& effect2);

}  // namespace stablora
