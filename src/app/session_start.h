#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>

#include "store/folder_lock.h"
#include "store/startup_reading.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_setup.h"

namespace stablora {

/// The start of a window or a scripted session on one data folder, in the one order both keep:
///
///  1. Claim: the folder is checked and held, and its tables are read on a worker thread;
///  2. meanwhile the caller starts Qt (SessionApplication) and makes its front end, touching
///     neither the store nor a cell, then TidyFolder;
///  3. OpenMainWindow: the reading is joined, start-up ends with its questions asked through the
///     front end, and the main window is made, noting every change from then on.
///
/// Another session on another folder is another SessionStart; the main window, the store and the
/// folder's hold go with this one, in that order.
class SessionStart {
 public:
  SessionStart() = default;
  SessionStart(const SessionStart&) = delete;
  SessionStart& operator=(const SessionStart&) = delete;

  /// Checks that `folder` holds data, holds it, and starts reading its tables. Empty when the
  /// session may start there; otherwise the message that refuses it (no data, or the folder held
  /// by another session), and nothing is held: Claim may be called again on another folder.
  const std::string& Claim(const std::filesystem::path& folder);

  /// Whether a Claim has held its folder (a file system that keeps no locks holds it too).
  bool claimed() const { return reading_.Started(); }
  /// The folder of the last Claim.
  const std::filesystem::path& folder() const { return folder_; }
  /// The refusal of the last Claim, empty when it held its folder or none was made.
  const std::string& refusal() const { return refusal_; }

  /// Removes the temporary files of broken saves from the folder just held (none when another
  /// session held it already). Call once Qt has started, so that a display that cannot be opened
  /// leaves the folder as it was; the reading never opens those files.
  void TidyFolder();

  /// Ends the start: a refused or missing claim is shown as a start-up error; otherwise the
  /// reading is joined, the rest of start-up runs (the take-over of old data, whose questions go
  /// through `frontEnd`) and the main window is made on the store. Null when the session cannot
  /// start (the person has been told, nothing was written). `frontEnd` must outlive the window.
  MainWindow* OpenMainWindow(FrontEnd& frontEnd);

 private:
  FolderLock lock_;
  std::filesystem::path folder_;
  std::string refusal_;
  bool tidy_ = false;
  StartUpReading reading_;
  std::unique_ptr<FrontEndStoreMessages> messages_;
  std::unique_ptr<MainWindow> window_;
};

/// What came of a folder chosen in a running session's window (ファイル > データフォルダを開く…
/// or a recent folder).
struct OtherFolder {
  /// The start claimed on the folder: the session ends and one on it begins. Null when nothing
  /// is to happen: the folder is the session's own, or it was refused and the person told why.
  std::unique_ptr<SessionStart> start;
  /// The refused folder holds no data (it has gone, say), as opposed to being held elsewhere.
  bool withoutData = false;
};

/// Checks and holds `chosen` (a data file named stands for its folder) for a session after the
/// one on `current`; a refusal is shown through `frontEnd` ("起動エラー": every master file that
/// is missing, one that cannot be read, or the folder held elsewhere) and the running session
/// goes on.
OtherFolder ClaimOtherFolder(const std::filesystem::path& current, const std::string& chosen,
                             FrontEnd& frontEnd);

/// Qt's part of a session's start: the application, prepared for the windows, with the fonts'
/// lookups going on beside it until it ends. A display that cannot be opened ends the program
/// with a clear message and status 1, instead of Qt's abort.
class SessionApplication {
 public:
  /// `argc` and `argv` must outlive the application; `fonts` was made before it.
  SessionApplication(int& argc, char** argv, FontPreload& fonts);
  ~SessionApplication();
  SessionApplication(const SessionApplication&) = delete;
  SessionApplication& operator=(const SessionApplication&) = delete;

 private:
  FontPreload& fonts_;
  std::unique_ptr<QApplication> app_;
};

}  // namespace stablora
