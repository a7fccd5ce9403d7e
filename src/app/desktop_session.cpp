#include <QApplication>

#include "app/commands.h"
#include "store/startup.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_setup.h"

namespace stablora {

int RunDesktopSession(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("stablora");
  PrepareQtApplication();
  // The program ends with its main window, never because some other window was the last one.
  QApplication::setQuitOnLastWindowClosed(false);

  QtFrontEnd frontEnd;
  FrontEndStoreMessages messages(frontEnd);
  Store store;
  if (!StartUpWithFrontEnd(store, messages, frontEnd)) {
    return 1;
  }

  MainWindow window(store, frontEnd);
  frontEnd.SetWindowClosedHandler([&window](Form& form) {
    if (&form == &window.form()) {
      QCoreApplication::quit();
    }
  });
  frontEnd.Show(window.form());
  if (window.form().isOpen()) {
    app.exec();
  }
  frontEnd.Release(window.form());
  return 0;
}

}  // namespace stablora
