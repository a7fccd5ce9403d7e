#pragma once

#include <filesystem>
#include <memory>

#include "app/session_start.h"
#include "ui/qt/qt_front_end.h"

namespace stablora {

/// A window session of the desktop on one data folder, in its steps: made before Qt starts, it
/// claims the folder it can find without asking and starts reading it (SessionStart); Open, with
/// the application running, settles the folder, ends start-up and shows the main window; Run
/// runs until the person closes it, or until the person opens another folder (ファイル), which
/// the session has claimed for the next session by then (TakeNextStart).
class DesktopSession {
 public:
  /// Finds the folder to open without asking (FolderToOpen of `dataDir`) and claims it. A folder
  /// named on the command line that another session holds ends the session at Open; one found
  /// otherwise lets the person choose again.
  explicit DesktopSession(const std::filesystem::path& dataDir);
  /// A session on a folder claimed already (by the session before it).
  explicit DesktopSession(std::unique_ptr<SessionStart> claimed);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  /// Settles the folder (a folder without data, or one held by another window, lets the person
  /// choose another or try the bundled sample), ends start-up and shows the main window in
  /// `frontEnd`, which must outlive the session. False when the session ends here: the person
  /// has been told why, or chose no folder.
  bool Open(QtFrontEnd& frontEnd);

  /// Runs the application until the main window closes; the window's place is remembered.
  void Run(QtFrontEnd& frontEnd);

  /// The start claimed on the folder the person opened through ファイル, for the session that
  /// follows this one; null when the session ended otherwise.
  std::unique_ptr<SessionStart> TakeNextStart() { return std::move(next_); }

  /// The main window once Open succeeded.
  MainWindow& window() { return *window_; }
  /// The session's data folder (absolute) once it is settled.
  const std::filesystem::path& folder() const { return start_->folder(); }

 private:
  /// Whether a folder is held for the session at last, after the person chose again as often as
  /// a folder lacked data or was held elsewhere; false when no folder was chosen or the one
  /// named on the command line is held elsewhere.
  bool IsFolderSettled(QtFrontEnd& frontEnd);
  /// Shows the main window where it was last closed, titled with its folder, and ends the
  /// application when it closes.
  void ShowMainWindow(QtFrontEnd& frontEnd);
  /// The folder a person chose in ファイル: claimed for the next session, which ends this one.
  void OpenOtherFolder(QtFrontEnd& frontEnd, const std::string& chosen);

  std::unique_ptr<SessionStart> start_;
  bool named_ = false;  ///< the folder was named on the command line
  MainWindow* window_ = nullptr;
  std::unique_ptr<SessionStart> next_;
};

/// Where the bundled sample's copy of the person's own lies: $XDG_DATA_HOME/stablora/sample, on
/// Windows %LOCALAPPDATA%\stablora\sample.
std::filesystem::path OwnSampleFolder();

/// The folder of the person's own copy of the bundled sample, made from `bundled` the first time
/// (its files copied); a copy there already is kept as it is, never overwritten. Empty when
/// there is no copy and none can be made.
std::filesystem::path OwnSampleCopy(const std::filesystem::path& bundled);

}  // namespace stablora
