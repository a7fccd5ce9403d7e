#include "app/desktop_session.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include "app/process_end.h"
#include "app/session_folder.h"
#include "app/sessions.h"
#include "app/version.h"
#include "store/startup.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr const char* kNoDisplayText =
    "stablora: ウィンドウを開く画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていませ"
    "ん）。画面なしで使えるのは --script、--export、--evaluate、--candidates です / no display "
    "for the window";

// The place of the main window's client area (below the title bar the window manager adds), so
// that it comes back exactly whatever the frame.
constexpr const char* kMainPlaceKey = "window/mainClientPlace";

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
  QVariant saved = UserSettings().value(kMainPlaceKey);
  if (saved.isValid()) {
    window.setGeometry(QRect(WindowPlace(saved.toPoint(), window.size()), window.size()));
  }
}

/// Remembers where the main window's client area stands.
void RememberMainWindowPlace(const QWidget& window) {
  QSettings settings = UserSettings();
  settings.setValue(kMainPlaceKey, window.geometry().topLeft());
}

/// The title of the main window: the program and its data folder.
QString MainWindowTitle(const std::filesystem::path& folder) {
  std::filesystem::path name = folder.filename();
  if (name.empty()) {
    name = folder;
  }
  return QString::fromUtf8("Gallopia 配合検索ツール - ") +
         QString::fromStdString(Utf8FromPath(name));
}

/// The bundled sample: beside the program as installed (share/stablora/sample), among the
/// system's data folders, or in the source tree of a build that was never installed.
std::filesystem::path BundledSample() {
  const std::filesystem::path program =
      PathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
  std::vector<std::filesystem::path> places = {program / ".." / "share" / "stablora" / "sample"};
#ifdef Q_OS_WIN
  // The Windows program's folder, unpacked or installed, has the sample beside the program.
  places.insert(places.begin(), program / "sample");
#endif
  for (const QString& dir :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    places.push_back(PathFromUtf8(dir.toStdString()) / "stablora" / "sample");
  }
#ifdef STABLORA_SOURCE_SAMPLE_DIR
  places.emplace_back(STABLORA_SOURCE_SAMPLE_DIR);
#endif
  for (const std::filesystem::path& place : places) {
    if (MissingMasterFile(place).empty()) {
      return place;
    }
  }
  return {};
}

/// What the person does when no folder holds data.
enum class FolderChoice { Choose, Sample, Quit };

/// Asks the person, when no folder holds data, to choose a folder or to try the bundled sample.
FolderChoice AskFolderChoice(QtFrontEnd& frontEnd) {
  QMessageBox box;
  box.setWindowTitle(QString::fromUtf8("データフォルダ"));
  box.setIcon(QMessageBox::Question);
  box.setText(QString::fromUtf8("データのあるフォルダを選んでください。"));
  box.setInformativeText(QString::fromUtf8(
      "種馬・肌馬のデータファイル（Stablora_m.txt, Stablora_f.txt, Stablora_i.txt, "
      "Stablora_n.txt）のあるフォルダを開きます。\n"
      "まず試すときは、付属のサンプルデータを自分用のフォルダにコピーして開きます。"));
  QPushButton* choose =
      box.addButton(QString::fromUtf8("フォルダを選ぶ(&F)…"), QMessageBox::AcceptRole);
  choose->setObjectName(QStringLiteral("choose"));
  QPushButton* sample =
      box.addButton(QString::fromUtf8("サンプルで試す(&S)"), QMessageBox::ActionRole);
  sample->setObjectName(QStringLiteral("sample"));
  QPushButton* quit = box.addButton(QString::fromUtf8("終了(&X)"), QMessageBox::RejectRole);
  quit->setObjectName(QStringLiteral("quit"));
  box.setDefaultButton(choose);
  box.setEscapeButton(quit);
  frontEnd.RunMessageBox(box);
  if (box.clickedButton() == choose) {
    return FolderChoice::Choose;
  }
  return box.clickedButton() == sample ? FolderChoice::Sample : FolderChoice::Quit;
}

/// The folder the person settles on when none holds data: one chosen in the folder dialog
/// (starting in `from`), or the copy of the sample; empty when the person quits.
std::filesystem::path ChooseFolder(QtFrontEnd& frontEnd, const std::filesystem::path& from) {
  for (;;) {
    switch (AskFolderChoice(frontEnd)) {
      case FolderChoice::Quit:
        return {};
      case FolderChoice::Sample: {
        std::filesystem::path copy = OwnSampleCopy(BundledSample());
        if (!copy.empty()) {
          return copy;
        }
        frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, "サンプルデータを用意できません: " +
                                                                  Utf8FromPath(OwnSampleFolder())));
        continue;
      }
      case FolderChoice::Choose: {
        std::optional<std::string> chosen = frontEnd.AskPath(
            {PathKind::OpenFolder, "データフォルダを選択", "", Utf8FromPath(from)});
        if (chosen && !chosen->empty()) {
          return PathFromUtf8(*chosen);
        }
        continue;  // the dialog cancelled: the choice again
      }
    }
  }
}

}  // namespace

std::filesystem::path OwnSampleFolder() {
  QString data;
#ifdef Q_OS_WIN
  // %LOCALAPPDATA%, as Windows programs name the person's own data (the system's local
  // application data folder when it is not set).
  data = qEnvironmentVariable("LOCALAPPDATA");
#endif
  if (data.isEmpty()) {
    data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  return PathFromUtf8(data.toStdString()) / "stablora" / "sample";
}

std::filesystem::path OwnSampleCopy(const std::filesystem::path& bundled) {
  const std::filesystem::path own = OwnSampleFolder();
  std::error_code error;
  if (std::filesystem::exists(own, error)) {
    return own;  // the person's own copy, whatever it holds now
  }
  if (bundled.empty()) {
    return {};
  }
  // Copied beside the final place and renamed into it, so that a copy cut short is never taken
  // for the person's own.
  std::filesystem::path partial = own;
  partial += ".part";
  std::filesystem::remove_all(partial, error);
  std::filesystem::create_directories(partial, error);
  if (error) {
    return {};
  }
  for (const auto& entry : std::filesystem::directory_iterator(bundled, error)) {
    if (entry.is_regular_file(error)) {
      std::filesystem::copy_file(entry.path(), partial / entry.path().filename(), error);
      if (error) {
        std::filesystem::remove_all(partial, error);
        return {};
      }
    }
  }
  std::filesystem::rename(partial, own, error);
  if (error) {
    std::filesystem::remove_all(partial, error);
    return {};
  }
  return own;
}

DesktopSession::DesktopSession(const std::filesystem::path& dataDir)
    : start_(std::make_unique<SessionStart>()), named_(!dataDir.empty()) {
  std::filesystem::path folder = FolderToOpen(dataDir);
  if (!folder.empty()) {
    start_->Claim(AbsoluteFolder(folder));
  }
}

DesktopSession::DesktopSession(std::unique_ptr<SessionStart> claimed)
    : start_(std::move(claimed)) {}

bool DesktopSession::Open(QtFrontEnd& frontEnd) {
  if (!IsFolderSettled(frontEnd)) {
    return false;
  }
  start_->TidyFolder();
  window_ = start_->OpenMainWindow(frontEnd);
  if (window_ == nullptr) {
    return false;
  }
  RememberFolder(folder());
  window_->SetProgramVersion(STABLORA_VERSION);
  window_->SetRecentFolders(RecentFolders());
  window_->SetFolderOpener(
      [this, &frontEnd](const std::string& chosen) { OpenOtherFolder(frontEnd, chosen); });
  ShowMainWindow(frontEnd);
  return true;
}

bool DesktopSession::IsFolderSettled(QtFrontEnd& frontEnd) {
  std::filesystem::path chooseFrom = folder().empty() ? AbsoluteFolder(".") : folder();
  bool first = true;
  while (!start_->claimed()) {
    if (!folder().empty()) {
      const std::string problem = FolderDataProblem(folder());
      frontEnd.ShowMessage(
          ErrorMessage(kStartUpErrorTitle, problem.empty() ? start_->refusal() : problem));
      if (problem.empty() && named_ && first) {
        return false;  // the folder named on the command line is held by another session
      }
      chooseFrom = folder();
    }
    first = false;
    std::filesystem::path chosen = ChooseFolder(frontEnd, chooseFrom);
    if (chosen.empty()) {
      return false;
    }
    start_->Claim(AbsoluteFolder(chosen));
  }
  return true;
}

void DesktopSession::OpenOtherFolder(QtFrontEnd& frontEnd, const std::string& chosen) {
  OtherFolder other = ClaimOtherFolder(folder(), chosen, frontEnd);
  if (other.withoutData) {
    ForgetRecentFolder(Utf8FromPath(AbsoluteFolder(PathFromUtf8(chosen))));
    window_->SetRecentFolders(RecentFolders());
  }
  if (other.start == nullptr) {
    return;
  }
  next_ = std::move(other.start);
  window_->form().Close();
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
      RememberMainWindowPlace(*view->window());
    }
    QCoreApplication::quit();
  });
  frontEnd.Show(mainForm);
  if (FormView* view = frontEnd.ViewOf(mainForm)) {
    view->SetWindowTitle(MainWindowTitle(folder()));
  }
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
  auto session = std::make_unique<DesktopSession>(dataDir);
  SessionApplication app(argc, argv, fonts);
  // The program ends with its main window, never because some other window was the last one.
  QApplication::setQuitOnLastWindowClosed(false);
  QtFrontEnd frontEnd;
  if (!session->Open(frontEnd)) {
    return 1;
  }
  session->Run(frontEnd);
  // Another folder opened through ファイル: this session ends whole (its window, its history
  // and its folder's hold) before the one on the chosen folder opens.
  while (std::unique_ptr<SessionStart> next = session->TakeNextStart()) {
    session.reset();
    session = std::make_unique<DesktopSession>(std::move(next));
    if (!session->Open(frontEnd)) {
      return 1;
    }
    session->Run(frontEnd);
  }
  return EndProcess(0);
}

}  // namespace stablora
