#pragma once

#include "store/store.h"

namespace stablora {

/// Rewrites the overlay file of a table (1 stallions, 2 mares, 3 sources; any other kind does
/// nothing) with every row that differs from its master row. With keep order 0 the table is put
/// into initial order for writing and the order in force is restored afterwards; keep order 1
/// writes in the current order. The file is replaced safely: the old overlay stays whole when any
/// step fails, and the failure is reported through store.Messages as "保存できませんでした: FILE".
/// Returns whether the file was written.
bool SaveOverlay(Store& store, int kind, int keepOrder);

}  // namespace stablora
