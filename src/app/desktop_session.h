#pragma once

#include <filesystem>

#include "app/session_start.h"
#include "ui/qt/qt_front_end.h"

namespace stablora {

/// A window session of the desktop on one data folder, in its steps: made before Qt starts, it
/// claims the folder it can find without asking and starts reading it (SessionStart); Open, with
/// the application running, settles the folder, ends start-up and shows the main window; Run
/// runs until the person closes it. Opening another folder is another DesktopSession.
class DesktopSession {
 public:
  /// Finds the folder to open without asking (FolderToOpen of `dataDir`) and claims it.
  explicit DesktopSession(const std::filesystem::path& dataDir);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Settles the folder (a folder without data, or none found, lets the person choose another),
  /// ends start-up and shows the main window in `frontEnd`, which must outlive the session. False
  /// when the session ends here: the person has been told why, or chose no folder.
  bool Open(QtFrontEnd& frontEnd);

  /// Runs the application until the main window closes; the window's place is remembered.
  void Run(QtFrontEnd& frontEnd);

  /// The main window once Open succeeded.
  MainWindow& window() { return *window_; }
  /// The session's data folder (absolute) once it is settled.
  const std::filesystem::path& folder() const { return start_.folder(); }

 private:
  /// Whether a folder is held for the session at last, after the person chose again as often as
  /// a folder lacked data; false when no folder was chosen or the one named is held elsewhere.
  bool IsFolderSettled(QtFrontEnd& frontEnd);
  /// Shows the main window where it was last closed, and ends the application when it closes.
  void ShowMainWindow(QtFrontEnd& frontEnd);

  SessionStart start_;
  MainWindow* window_ = nullptr;
};

}  // namespace stablora
