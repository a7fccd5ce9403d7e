#include "store/source_register.h"

#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"

namespace stablora {

bool RegisterSourceEffects(Store& store, const std::string& markedName, const std::string& effect1,
                           const std::string& effect2) {
  int row = FindSource(store, markedName);
  store.CurrentSourceRow = row;
  if (row != 0) {
    SourceRow& source = store.InbreedSourceTable[row];
    source[col::SourceName] = markedName;
    source[col::Effect1] = effect1;
    source[col::Effect2] = effect2;
    source[col::SourceRowStatus] = "U";
  } else if (effect1.empty() && effect2.empty()) {
    return false;
  } else {
    if (store.SourceCount >= kMaxRows) {
      if (store.Messages != nullptr) {
        store.Messages->ShowError("登録エラー", "これ以上登録できません（上限 9999 件）");
      }
      return false;
    }
    ++store.SourceCount;
    EnsureRow(store.InbreedSourceTable, store.SourceCount);
    SourceRow& source = store.InbreedSourceTable[store.SourceCount];
    source = SourceRow{};
    source[col::SourceName] = markedName;
    source[col::Effect1] = effect1;
    source[col::Effect2] = effect2;
    source[col::SourceRowStatus] = "A";
    source[col::SourceRowNumber] = FormatRowNumber(store.SourceCount);
  }
  PropagateMark(store, markedName);
  SaveOverlay(store, kStallionKind, 0);
  SaveOverlay(store, kMareKind, 0);
  SaveOverlay(store, kSourceKind, 0);
  return true;
}

}  // namespace stablora
