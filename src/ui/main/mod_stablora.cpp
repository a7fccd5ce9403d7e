/*
 * Finishes start-up and ties a main window to its store, with message boxes going through the
 * front end. StartUpWithFrontEnd comes first, because MainWindow expects a store that is ready.
 * The window then builds its form, routes the form's events to itself and lends its change history
 * to the store until it is destroyed.
 */
#include "ui/main/mod_stablora.h"

#include "store/startup.h"

namespace stablora {

void FrontEndStoreMessages::ShowError(const std::string& title, const std::string& text) {
  frontEnd_.ShowMessage(ErrorMessage(title, text));
}

bool FrontEndStoreMessages::AskYesNo(const std::string& title, const std::string& text) {
  return frontEnd_.ShowMessage(YesNoQuestion(title, text)) == MsgAnswer::Yes;
}

bool StartUpWithFrontEnd(StartUpReading& reading, FrontEndStoreMessages& messages,
                         FrontEnd& frontEnd) {
  StartUpResult started = reading.Wait();
  Store& store = reading.store();
  store.Messages = &messages;
  if (started.status == StartUpResult::kOk) {
    FinishStartUp(store, true);
    for (std::string& kept : UnmatchedRecordsTexts(store)) {
      frontEnd.ShowMessage(
          {kReadNoticeTitle, std::move(kept), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok});
    }
    return true;
  }
  frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, StartUpErrorText(started)));
  return false;
}

MainWindow::MainWindow(Store& store, FrontEnd& frontEnd)
    : store_(store),
      frontEnd_(frontEnd),
      form_("frm_Stablora", "Gallopia 配合検索ツール", 11430, 8910) {
  BuildMainForm(form_);
  form_.SetEventHandler(
      [this](const std::string& name, int index) { DispatchMainEvent(name, index); });
  UpdateEditMenu();
  store_.Changes = &history_;
}

MainWindow::~MainWindow() {
  // Only this window's own history is detached, since its pointer is about to dangle; a history
  // set by someone else stays.
  if (store_.Changes == &history_) {
    store_.Changes = nullptr;
  }
}

}  // namespace stablora
