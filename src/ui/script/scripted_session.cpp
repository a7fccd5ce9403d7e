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
  // The main window and the widgets that will show it are made while the tables are read:
  // neither touches the store or a cell (the window's form holds texts of its own, and its lists
  // stay empty until its load event). Its change history notes the overlay writes from the end
  // of start-up on, as when the window is made after it.
  MainWindow window(reading->store(), frontEnd, MainWindow::WhileReading{});
  frontEnd.PrepareWindow(window.form());
  struct ForgetUnopened {
    ScriptFrontEnd& frontEnd;
    ~ForgetUnopened() { frontEnd.ForgetPrepared(); }
  } forget{frontEnd};  // a window that never opens loses its widgets before its form goes
  if (!StartUpWithFrontEnd(*reading, messages, frontEnd)) {
    return 1;
  }
  window.WatchChanges();
  frontEnd.RunMainWindow(window.form());
  return frontEnd.status();
}

}  // namespace stablora
