#include "ui/script/scripted_session.h"

#include "store/startup.h"
#include "ui/main/mod_stablora.h"
#include "ui/script/script_front_end.h"

namespace stablora {

int RunScriptedSession(std::istream& script, std::ostream& out, std::ostream& err,
                       ScriptViewer* viewer, const std::string& pngPath) {
  ScriptFrontEnd frontEnd(script, out, err);
  frontEnd.SetViewer(viewer, viewer != nullptr ? pngPath : std::string());
  frontEnd.QueueLeadingAnswers();

  FrontEndStoreMessages messages(frontEnd);
  Store store;
  store.Messages = &messages;
  StartUpResult started = StartUp(store, true);
  if (started.status != StartUpResult::kOk) {
    frontEnd.ShowMessage(ErrorMessage("起動エラー", StartUpErrorText(started)));
    return 1;
  }
  MainWindow window(store, frontEnd);
  frontEnd.RunMainWindow(window.form());
  return frontEnd.status();
}

}  // namespace stablora
