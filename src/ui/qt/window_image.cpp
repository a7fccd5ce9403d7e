#include "ui/qt/window_image.h"

#include <QCoreApplication>
#include <QPixmap>

namespace stablora {

bool SaveWindowImage(QWidget& window, const std::string& pngPath) {
  // Layouts and style changes wait in posted events; the picture must show them done. Only
  // posted events are delivered here, never input from the window system.
  QCoreApplication::sendPostedEvents();
  QPixmap picture = window.grab();
  return !picture.isNull() && picture.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace stablora
