#include "store/source_register.h"

#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"

namespace stablora {

namespace {

/// Carries a name's mark to every pedigree cell and saves the three overlays it may change, each
/// one even when another failed. Returns whether all three were saved.
bool PropagateAndSave(Store& store, const std::string& markedName) {
  PropagateMark(store, markedName);
  const bool stallions = SaveOverlay(store, kStallionKind, 0);
  const bool mares = SaveOverlay(store, kMareKind, 0);
  const bool sources = SaveOverlay(store, kSourceKind, 0);
  return stallions && mares && sources;
}

}  // namespace

int AddSourceRow(Store& store, const std::string& name, const std::string& effect1,
                 const std::string& effect2) {
  ++store.Revision;
  int row = ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, row);
  SourceRow& source = store.InbreedSourceTable[row];
  source = SourceRow{};
  source[col::SourceName] = name;
  source[col::Effect1] = effect1;
  source[col::Effect2] = effect2;
  source[col::SourceRowStatus] = "A";
  source[col::SourceRowNumber] = FormatRowNumber(row);
  return row;
}

void UpdateSourceEffects(Store& store, int row, const std::string& effect1,
                         const std::string& effect2) {
  ++store.Revision;
  SourceRow& source = store.InbreedSourceTable[row];
  source[col::Effect1] = effect1;
  source[col::Effect2] = effect2;
  source[col::SourceRowStatus] = "U";
}

bool RenameSource(Store& store, int row, const std::string& markedName) {
  ++store.Revision;
  SourceRow& source = store.InbreedSourceTable[row];
  source[col::SourceName] = markedName;
  source[col::SourceRowStatus] = "U";
  return PropagateAndSave(store, markedName);
}

SourceRegistration RegisterSourceEffects(Store& store, const std::string& markedName,
                                         const std::string& effect1, const std::string& effect2) {
  int row = FindSource(store, markedName);
  store.CurrentSourceRow = row;
  if (row != 0) {
    store.InbreedSourceTable[row][col::SourceName] = markedName;
    UpdateSourceEffects(store, row, effect1, effect2);
  } else if (effect1.empty() && effect2.empty()) {
    return SourceRegistration::kUnchanged;
  } else {
    if (store.SourceCount >= kMaxRows) {
      if (store.Messages != nullptr) {
        store.Messages->ShowError(kTableFull);
      }
      return SourceRegistration::kUnchanged;
    }
    AddSourceRow(store, markedName, effect1, effect2);
  }
  return PropagateAndSave(store, markedName) ? SourceRegistration::kSaved
                                             : SourceRegistration::kNotSaved;
}

}  // namespace stablora
