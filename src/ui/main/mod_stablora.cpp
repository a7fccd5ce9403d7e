#include "ui/main/mod_stablora.h"

namespace stablora {

void FrontEndStoreMessages::ShowError(const std::string& title, const std::string& text) {
  frontEnd_.ShowMessage(ErrorMessage(title, text));
}

bool FrontEndStoreMessages::AskYesNo(const std::string& title, const std::string& text) {
  return frontEnd_.ShowMessage(YesNoQuestion(title, text)) == MsgAnswer::Yes;
}

MainWindow::MainWindow(Store& store, FrontEnd& frontEnd)
    : store_(store),
      frontEnd_(frontEnd),
      form_("frm_Stablora", "Gallopia 配合検索ツール", 11430, 8610) {
  BuildMainForm(form_);
  form_.SetEventHandler(
      [this](const std::string& name, int index) { DispatchMainEvent(name, index); });
}

}  // namespace stablora
