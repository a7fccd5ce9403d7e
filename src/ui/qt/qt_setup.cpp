#include "ui/qt/qt_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

namespace stablora {
namespace {

const QString& FormFontFamily() {
  static const QString family = QString::fromUtf8("ＭＳ ゴシック");
  return family;
}

}  // namespace

void PrepareQtApplication() {
  // IPAGothic draws half-width characters at exactly half the width of full-width ones, which the
  // byte-laid-out pedigree boxes need.
  QFont::insertSubstitution(FormFontFamily(), QStringLiteral("IPAGothic"));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  // Qt's own dialogs (the folder chooser) speak Japanese as the windows do, with Qt's Japanese
  // translation where it is installed (Debian's qt6-translations-l10n).
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  auto* translator = new QTranslator(qApp);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

QFont FormFont(double pointSize) {
  QFont font(FormFontFamily());
  font.setPointSizeF(pointSize);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QPoint WindowPlace(const QPoint& saved, const QSize& size) {
  QRect titleBar(saved, QSize(size.width(), 32));
  for (QScreen* screen : QGuiApplication::screens()) {
    QRect shared = screen->availableGeometry().intersected(titleBar);
    if (shared.width() >= 64 && shared.height() >= 16) {
      return saved;
    }
  }
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) {
    return saved;
  }
  QRect area = primary->availableGeometry();
  return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace stablora
