#include "ui/script/scripted_session.h"

#include "store/startup.h"
#include "store/startup_reading.h"
#include "ui/main/mod_stablora.h"
#include "ui/script/script_front_end.h"

namespace stablora {

int RunScriptedSession(std::istream& script, std::ostream& out, std::ostream& err,
                       ScriptViewer* viewer, const std::string& pngPath,
                       const ScriptedSessionFolder& where, StartUpReading* reading) {
  // While a reading started by the caller runs, this thread reads the script's leading answers
  // and makes the front end: neither touches a cell or the store.
  ScriptFrontEnd frontEnd(script, out, err);
  frontEnd.SetViewer(viewer, viewer != nullptr ? pngPath : std::string());
  frontEnd.QueueLeadingAnswers();

  if (!where.refusal.empty()) {
    frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, where.refusal));
    return 1;
  }
  FrontEndStoreMessages messages(frontEnd);
  StartUpReading ownReading;
  if (reading == nullptr) {
    ownReading.Start(where.folder);
    reading = &ownReading;
  }
  if (!StartUpWithFrontEnd(*reading, messages, frontEnd)) {
    return 1;
  }
  MainWindow window(reading->store(), frontEnd);
  frontEnd.RunMainWindow(window.form());
  return frontEnd.status();
}

}  // namespace stablora
