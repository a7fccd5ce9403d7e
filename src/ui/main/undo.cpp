#include <utility>

#include "store/file_change.h"
#include "store/plans.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/status_texts.h"

namespace stablora {

bool MainWindow::ReloadTables() {
  Store loaded;
  loaded.Directory = store_.Directory;
  loaded.Folder = store_.Folder;  // the folder this session opened, wherever it stands now
  loaded.Files = store_.Files;
  StartUpResult result = StartUp(loaded, false);
  if (result.status != StartUpResult::kOk) {
    if (store_.Messages != nullptr) {
      store_.Messages->ShowError(kSaveErrorTitle, StartUpErrorText(result));
    }
    return false;
  }
  // The tables come back in their initial order; the person's orders and filters are put back.
  loaded.Messages = store_.Messages;
  loaded.Changes = store_.Changes;
  loaded.Files = store_.Files;
  loaded.Revision = store_.Revision + 1;
  loaded.FileChangeDepth = store_.FileChangeDepth;
  loaded.StagedWrites = std::move(store_.StagedWrites);
  loaded.BusyFlag = store_.BusyFlag;
  loaded.StallionFilter = store_.StallionFilter;
  loaded.MareFilter = store_.MareFilter;
  loaded.StallionSortKey = 101;
  loaded.MareSortKey = 101;
  int stallionOrder = store_.StallionSortKey;
  int mareOrder = store_.MareSortKey;
  store_ = std::move(loaded);
  if (!OrderHorseTable(store_, kStallionKind, stallionOrder)) {
    store_.StallionSortKey = stallionOrder;
  }
  if (!OrderHorseTable(store_, kMareKind, mareOrder)) {
    store_.MareSortKey = mareOrder;
  }
  FillHorseLists(ListSelector::Sources);
  ClearPanels(PanelSelector::All);
  return true;
}

void MainWindow::UndoChange() {
  const std::string text = history_.UndoText();
  if (history_.Undo(store_, [this] { return ReloadTables(); })) {
    ShowStatus(kUndoneStatus + text);
  }
}

void MainWindow::RedoChange() {
  const std::string text = history_.RedoText();
  if (history_.Redo(store_, [this] { return ReloadTables(); })) {
    ShowStatus(kRedoneStatus + text);
  }
}

void MainWindow::UpdateEditMenu() {
  form_.Get("mnu_Edit_Undo").enabled = history_.CanUndo();
  form_.Get("mnu_Edit_Redo").enabled = history_.CanRedo();
}

void MainWindow::OpenChange() {
  if (store_.FileChangeDepth == 0) {
    statusBeforeChange_ = StatusText();
  }
  history_.Open();
  OpenFileChange(store_);
}

bool MainWindow::CloseChange() {
  const FileChangeOutcome outcome = CloseFileChange(store_);
  if (outcome == FileChangeOutcome::kTablesStale || outcome == FileChangeOutcome::kFinishedLater) {
    // A change of several files that failed is taken out of the tables too, so that no later
    // save writes half of it.
    ReloadTables();
  } else if (outcome == FileChangeOutcome::kNotWritten) {
    // The plan in memory goes back to what its file holds (an overlay's table keeps its change
    // for the next save to write).
    ReadPlanFile(store_);
  }
  if (outcome == FileChangeOutcome::kNotWritten || outcome == FileChangeOutcome::kTablesStale) {
    // The change did not happen: the status line goes on telling of the last one that did.
    ShowStatus(statusBeforeChange_);
  }
  history_.Close();
  UpdateEditMenu();
  return outcome == FileChangeOutcome::kWritten;
}

}  // namespace stablora
