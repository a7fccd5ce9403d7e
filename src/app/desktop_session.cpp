#include "app/desktop_session.h"

#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QFileDialog>
#include <QSettings>

#include "app/process_end.h"
#include "app/session_folder.h"
#include "app/sessions.h"
#include "store/startup.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr const char* kNoDisplayText =
    "stablora: ウィンドウを開く画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていませ"
    "ん）。画面なしで使えるのは --script、--export、--evaluate、--candidates です / no display "
    "for the window";

constexpr const char* kMainPositionKey = "window/mainPosition";

/// Whether Qt can be expected to find a display: a platform chosen by the person (offscreen, vnc,
/// eglfs ...), or an X or Wayland display named in the environment.
bool DisplayNamed() {
#ifdef Q_OS_WIN
  // Windows always has its desktop.
  return true;
#endif
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

/// Puts the main window where it was last closed (WindowPlace: centred when that place is off
/// every screen now). Never closed before: where the window manager puts it.
void PlaceMainWindow(QWidget& window) {
  QVariant saved = UserSettings().value(kMainPositionKey);
  if (saved.isValid()) {
    window.move(WindowPlace(saved.toPoint(), window.size()));
  }
}

/// The person's choice of a data folder, starting in `from`; empty when cancelled.
std::filesystem::path ChooseFolder(const std::filesystem::path& from) {
  QString chosen = QFileDialog::getExistingDirectory(
      nullptr, QString::fromUtf8("データフォルダを選択"),
      QString::fromStdString(Utf8FromPath(from)),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  return PathFromUtf8(chosen.toStdString());
}

}  // namespace

DesktopSession::DesktopSession(const std::filesystem::path& dataDir) {
  std::filesystem::path folder = FolderToOpen(dataDir);
  if (!folder.empty()) {
    start_.Claim(AbsoluteFolder(folder));
  }
}

bool DesktopSession::Open(QtFrontEnd& frontEnd) {
  if (!IsFolderSettled(frontEnd)) {
    return false;
  }
  start_.TidyFolder();
  window_ = start_.OpenMainWindow(frontEnd);
  if (window_ == nullptr) {
    return false;
  }
  RememberFolder(folder());
  ShowMainWindow(frontEnd);
  return true;
}

bool DesktopSession::IsFolderSettled(QtFrontEnd& frontEnd) {
  std::filesystem::path chooseFrom = folder().empty() ? AbsoluteFolder(".") : folder();
  while (!start_.claimed()) {
    if (!folder().empty()) {
      frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, start_.refusal()));
      if (MissingMasterFile(folder()).empty()) {
        return false;  // held by another session
      }
      chooseFrom = folder();
    }
    std::filesystem::path chosen = ChooseFolder(chooseFrom);
    if (chosen.empty()) {
      return false;
    }
    start_.Claim(AbsoluteFolder(chosen));
  }
  return true;
}

void DesktopSession::ShowMainWindow(QtFrontEnd& frontEnd) {
  Form& mainForm = window_->form();
  frontEnd.SetWindowPlacer([&mainForm](Form& form, QWidget& widget) {
    if (&form == &mainForm) {
      PlaceMainWindow(widget);
    }
  });
  frontEnd.SetWindowClosedHandler([&mainForm, &frontEnd](Form& form) {
    if (&form != &mainForm) {
      return;
    }
    if (FormView* view = frontEnd.ViewOf(form)) {
      QSettings settings = UserSettings();
      settings.setValue(kMainPositionKey, view->window()->pos());
    }
    QCoreApplication::quit();
  });
  frontEnd.Show(mainForm);
}

void DesktopSession::Run(QtFrontEnd& frontEnd) {
  if (window_->form().isOpen()) {
    QApplication::exec();
  }
  frontEnd.Release(window_->form());
}

int RunDesktopSession(int argc, char** argv, const std::filesystem::path& dataDir) {
  if (!DisplayNamed()) {
    std::cerr << kNoDisplayText << "\n";
    return 1;
  }
  // The fonts are looked up, and the folder found without a dialog is held and read, while the
  // application starts.
  FontPreload fonts;
  DesktopSession session(dataDir);
  SessionApplication app(argc, argv, fonts);
  // The program ends with its main window, never because some other window was the last one.
  QApplication::setQuitOnLastWindowClosed(false);
  QtFrontEnd frontEnd;
  if (!session.Open(frontEnd)) {
    return 1;
  }
  session.Run(frontEnd);
  return EndProcess(0);
}

}  // namespace stablora
