#include "store/source_register.h"

#include "store/file_change.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "text/utf8.h"

namespace stablora {

namespace {

/// Carries a name's mark to every pedigree cell and saves the three overlays it may change.
void PropagateAndSave(Store& store, const std::string& markedName) {
  PropagateMark(store, markedName);
  OpenFileChange(store);
  SaveOverlay(store, kStallionKind, 0);
  SaveOverlay(store, kMareKind, 0);
  SaveOverlay(store, kSourceKind, 0);
  CloseFileChange(store);
}

/// Gives a source row a horse's marked name, when it is a row the person added: a master row keeps
/// its name (lookups ignore the mark), so that the next start does not find it again beside a
/// renamed copy. Returns whether the name changed.
bool NameSourceRow(Store& store, int row, const std::string& markedName) {
  SourceRow& source = store.InbreedSourceTable[row];
  if (LeadingNumber(source[col::SourceRowNumber]) <= store.MasterSourceCount ||
      source[col::SourceName] == markedName) {
    return false;
  }
  source[col::SourceName] = markedName;
  return true;
}

}  // namespace

int AddSourceRow(Store& store, const std::string& name, const std::string& effect1,
                 const std::string& effect2) {
  ++store.Revision;
  int row = ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, row);
  // Taken only after EnsureRow, whose resize may move the rows.
  SourceRow& source = store.InbreedSourceTable[row];
  // EnsureRow leaves a row that already exists as it is, so cells from earlier use are cleared
  // here.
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

void RenameSource(Store& store, int row, const std::string& markedName) {
  ++store.Revision;
  if (NameSourceRow(store, row, markedName)) {
    store.InbreedSourceTable[row][col::SourceRowStatus] = "U";
  }
  PropagateAndSave(store, markedName);
}

bool RegisterSourceEffects(Store& store, const std::string& markedName, const std::string& effect1,
                           const std::string& effect2) {
  int row = FindSource(store, markedName);
  store.CurrentSourceRow = row;
  if (row != 0) {
    NameSourceRow(store, row, markedName);
    UpdateSourceEffects(store, row, effect1, effect2);
  } else if (effect1.empty() && effect2.empty()) {
    return false;
  } else {
    if (store.SourceCount >= kMaxRows) {
      if (store.Messages != nullptr) {
        store.Messages->ShowError(kTableFull);
      }
      return false;
    }
    AddSourceRow(store, markedName, effect1, effect2);
  }
  PropagateAndSave(store, markedName);
  return true;
}

}  // namespace stablora
