#include "ui/qt/qt_setup.h"

#include <system_error>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

#include "ui/qt/program_icon.h"
#include "ui/qt/system_fonts.h"

namespace stablora {
namespace {

const QString& FormFontFamily() {
  static const QString family = QString::fromUtf8("ＭＳ ゴシック");
  return family;
}

}  // namespace

void SubstituteFormFont() {
  // IPAGothic draws half-width characters at exactly half the width of full-width ones, which the
  // byte-laid-out pedigree boxes need.
  QFont::insertSubstitution(FormFontFamily(), QStringLiteral("IPAGothic"));
}

void PrepareQtApplication() {
  SubstituteFormFont();
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  // Qt's own dialogs (the folder chooser) speak Japanese as the windows do, with Qt's Japanese
  // translation where it is installed (Debian's qt6-translations-l10n).
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  QApplication::setWindowIcon(ProgramIcon());
  auto* translator = new QTranslator(qApp);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : kProgramIconSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawProgramIcon(painter, size);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

FontPreload::FontPreload() {
  if (!FontsMayBeLookedUpAhead()) {
    return;  // the first window looks the fonts up itself
  }
  try {
    worker_ = std::thread([ready = ready_.get_future()]() mutable {
      ReadSystemFontConfiguration();
      if (!ready.get()) {
        return;
      }
      QFontDatabase::families();
      // The image readers, which the first window's menu bar asks for its icon: first, since the
      // menu bar is the first thing the window builds, and loading them is quick.
      QImageReader::supportedImageFormats();
      // Latin, digits, hiragana, katakana (full and half width), kanji and a symbol: Qt looks up
      // the fonts of each script of a text on its own.
      const QString sample = QString::fromUtf8("Aa1 あア漢ｱﾞ◎");
      for (double size : {9.0, 11.25}) {
        QFontMetrics(FormFont(size)).boundingRect(sample);
      }
    });
  } catch (const std::system_error&) {
    // No thread: the first window looks the fonts up itself.
  }
}

FontPreload::~FontPreload() {
  Wait();
}

void FontPreload::ApplicationReady() {
  if (!told_) {
    told_ = true;
    ready_.set_value(true);
  }
}

void FontPreload::Wait() {
  if (!told_) {
    told_ = true;
    ready_.set_value(false);
  }
  if (worker_.joinable()) {
    worker_.join();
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
