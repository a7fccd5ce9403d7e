#pragma once

#include <string>

#include "store/store.h"

namespace stablora {

/// Appends a source row with a name (mark included), its effects and status "A", numbered by its
/// row; returns the row. Expects SourceCount below kMaxRows.
int AddSourceRow(Store& store, const std::string& name, const std::string& effect1,
                 const std::string& effect2);

/// Gives source row `row` (1..SourceCount) new effects and status "U"; its name stays as stored.
void UpdateSourceEffects(Store& store, int row, const std::string& effect1,
                         const std::string& effect2);

/// Renames source row `row` (1..SourceCount) to a horse's newly marked name, status "U", when it
/// is a row the person added (a master row keeps its name), then carries the mark to every
/// pedigree cell naming the horse and saves the stallion, mare and source overlays, in that order,
/// as one change of the files.
void RenameSource(Store& store, int row, const std::string& markedName);

/// Stores a stallion's inbreeding effects under its marked name: a source row found by name gets
/// the name (mark included; a master row keeps its own), the effects (empty when not given) and
/// status "U"; without a row and with no effect nothing happens; otherwise a row is appended with
/// status "A". After a change the mark is propagated and the stallion, mare and source overlays are
/// saved, in that order. Returns whether a row was changed or added.
bool RegisterSourceEffects(Store& store, const std::string& markedName, const std::string& effect1,
                           const std::string& effect2);

}  // namespace stablora
