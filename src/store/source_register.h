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

/// Renames source row `row` (1..SourceCount) to a horse's newly marked name, status "U", then
/// carries the mark to every pedigree cell naming the horse and saves the stallion, mare and
/// source overlays, in that order. Returns whether all three were saved.
bool RenameSource(Store& store, int row, const std::string& markedName);

/// What RegisterSourceEffects did.
enum class SourceRegistration {
  kUnchanged,  ///< no row was changed or added
  kSaved,      ///< a row was changed or added and every overlay was saved
  kNotSaved,   ///< a row was changed or added in memory, but a save failed (and was reported)
};

/// Stores a stallion's inbreeding effects under its marked name: a source row found by name gets
/// the name (mark included), the effects (empty when not given) and status "U"; without a row and
/// with no effect nothing happens; otherwise a row is appended with status "A". After a change the
/// mark is propagated and the stallion, mare and source overlays are saved, in that order.
/// Returns whether a row was changed or added, and if so whether it was saved.
SourceRegistration RegisterSourceEffects(Store& store, const std::string& markedName,
                                         const std::string& effect1, const std::string& effect2);

}  // namespace stablora
