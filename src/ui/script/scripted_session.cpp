#include "ui/script/scripted_session.h"

#include "store/startup.h"
#include "ui/main/mod_stablora.h"
#include "ui/script/script_front_end.h"

namespace stablora {

int RunScriptedSession(std::istream& script, std::ostream& out, std::ostream& err,
                       ScriptViewer* viewer, const std::string& pngPath,
                       const ScriptedSessionFolder& where) {
  ScriptFrontEnd frontEnd(script, out, err);
  frontEnd.SetViewer(viewer, viewer != nullptr ? pngPath : std::string());
  frontEnd.QueueLeadingAnswers();

  if (!where.refusal.empty()) {
    frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, where.refusal));
    return 1;
  }
  FrontEndStoreMessages messages(frontEnd);
  Store store;
  store.Directory = where.folder;
  if (!StartUpWithFrontEnd(store, messages, frontEnd)) {
    return 1;
  }
  MainWindow window(store, frontEnd);
  frontEnd.RunMainWindow(window.form());
  return frontEnd.status();
}

}  // namespace stablora
