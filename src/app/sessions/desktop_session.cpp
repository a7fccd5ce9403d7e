#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <QFileDialog>
#include <QScopeGuard>
#include <QSettings>

#include "app/process_end.h"
#include "app/sessions/session_folder.h"
#include "app/sessions/sessions.h"
#include "store/overlay_save.h"
#include "store/startup.h"
#include "store/startup_reading.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

constexpr const char* kDisplayFailedText = "stablora: 画面を開けません / cannot open the display";

constexpr const char* kMainPositionKey = "window/mainPosition";

/// While the application starts, a display that cannot be opened ends the program with the
/// clear message and status 1, instead of Qt's abort.
QtMessageHandler ordinaryHandler = nullptr;

void StartFailureHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type != QtFatalMsg) {
    if (ordinaryHandler != nullptr) {
      ordinaryHandler(type, context, message);
    }
    return;
  }
  std::cerr << kDisplayFailedText << ": " << message.section('\n', 0, 0).toStdString() << "\n";
  std::fflush(stderr);
  std::_Exit(1);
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
      nullptr, QString::fromUtf8("データフォルダを選択"), QString::fromStdString(from.string()),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  return chosen.toStdString();
}

}  // namespace

int RunDesktopSession(int argc, char** argv, const std::filesystem::path& dataDir) {
  // The fonts are looked up while the application and the tables start.
  FontPreload fonts;
  // The folder is held from before start-up (which may take over old data) to the end. A folder
  // that needs no dialog is found and held before the application is made, and its tables are
  // read meanwhile on a worker thread (StartUpReading); start-up waits for them below.
  //
  // While the worker reads, this thread makes the QApplication, prepares it, lets the font
  // lookups go on (Qt's alone, on their thread), makes the front end and tidies the folder: none
  // of that makes, copies or reads a cell or touches the store, whose text pool only the worker
  // uses until it is joined. The folder claim and the settings (QSettings) ran before it started.
  // The tidying removes only the temporary files of broken saves, which the reading never opens,
  // and the reading calls nothing that depends on the locale the application sets meanwhile.
  //
  // What a person sees keeps its order: a refusal found before the application is shown once
  // the application exists, as before, and the leftovers of broken saves are removed only then
  // (a display that cannot be opened leaves the folder as it was).
  FolderLock lock;
  StartUpReading reading;
  std::filesystem::path folder = FolderToOpen(dataDir);
  std::string refusal;
  bool claimed = false;  // `folder` is claimed already and `refusal` tells how it went
  bool tidy = false;
  if (!folder.empty()) {
    folder = AbsoluteFolder(folder);
    refusal = HoldFolder(folder, lock, tidy);
    claimed = true;
    if (refusal.empty()) {
      reading.store().Folder = lock.folder();  // the very folder the lock holds
      reading.Start(folder);
    }
  }

  ordinaryHandler = qInstallMessageHandler(StartFailureHandler);
  QApplication app(argc, argv);
  qInstallMessageHandler(ordinaryHandler);
  QApplication::setApplicationName("stablora");
  PrepareQtApplication();
  fonts.ApplicationReady();
  // The lookups end before the application does, on every way out.
  auto waitForFonts = qScopeGuard([&fonts] { fonts.Wait(); });
  // The program ends with its main window, never because some other window was the last one.
  QApplication::setQuitOnLastWindowClosed(false);

  QtFrontEnd frontEnd;
  FrontEndStoreMessages messages(frontEnd);
  if (tidy) {
    RemoveLeftoverTemporaryFiles(folder);
  }
  std::filesystem::path chooseFrom = folder.empty() ? AbsoluteFolder(".") : folder;
  for (;;) {
    if (folder.empty()) {
      folder = ChooseFolder(chooseFrom);
      if (folder.empty()) {
        return 1;
      }
      folder = AbsoluteFolder(folder);
    }
    if (!claimed) {
      refusal = ClaimFolder(folder, lock);
    }
    claimed = false;
    if (refusal.empty()) {
      break;
    }
    frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, refusal));
    if (!MissingMasterFile(folder).empty()) {
      // A folder without data: the person chooses again. A held folder ends the program.
      chooseFrom = folder;
      folder.clear();
      continue;
    }
    return 1;
  }
  // A folder chosen in the dialog is known only now: its reading starts here.
  if (!reading.Started()) {
    reading.store().Folder = lock.folder();
    reading.Start(folder);
  }
  // The main window and the widgets that will show it are made while the tables are read.
  Store& store = reading.store();
  MainWindow window(store, frontEnd, MainWindow::WhileReading{});
  if (!StartUpWithFrontEnd(reading, messages, frontEnd)) {
    return 1;
  }
  window.WatchChanges();
  RememberFolder(folder);

  frontEnd.SetWindowPlacer([&window](Form& form, QWidget& widget) {
    if (&form == &window.form()) {
      PlaceMainWindow(widget);
    }
  });
  frontEnd.SetWindowClosedHandler([&window, &frontEnd](Form& form) {
    if (&form != &window.form()) {
      return;
    }
    if (FormView* view = frontEnd.ViewOf(form)) {
      QSettings settings = UserSettings();
      settings.setValue(kMainPositionKey, view->window()->pos());
    }
    QCoreApplication::quit();
  });
  frontEnd.Show(window.form());
  if (window.form().isOpen()) {
    app.exec();
  }
  frontEnd.Release(window.form());
  return EndProcess(0);
}

}  // namespace stablora
