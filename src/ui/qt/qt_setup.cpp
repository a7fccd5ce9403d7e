#include "ui/qt/qt_setup.h"

#include <system_error>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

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
  QPainterPath head;
  head.moveTo(33, 5);
  head.lineTo(38, 14);
  head.cubicTo(47, 18, 53, 28, 55, 41);
  head.lineTo(56, 62);
  head.lineTo(30, 62);
  head.cubicTo(30, 53, 31, 48, 28, 44);
  head.lineTo(17, 48);
  head.cubicTo(12, 50, 7, 47, 8.5, 42);
  head.lineTo(10, 38);
  head.cubicTo(13, 31, 19, 22, 25, 15);
  head.lineTo(28, 9);
  head.closeSubpath();
  QPainterPath mane;
  mane.moveTo(38, 14);
  mane.cubicTo(47, 18, 53, 28, 55, 41);
  mane.lineTo(56, 62);
  mane.lineTo(50, 62);
  mane.lineTo(49, 42);
  mane.cubicTo(47, 30, 43, 22, 36, 17);
  mane.closeSubpath();
  const QColor dark(0x3b, 0x24, 0x12);
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);  // drawn on a 64-unit grid
    painter.setPen(QPen(QColor(0x1b, 0x4d, 0x23), 2));
    painter.setBrush(QColor(0x2f, 0x7d, 0x3a));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(QPen(dark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xf3, 0xe3, 0xc3));
    painter.drawPath(head);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawPath(mane);
    painter.drawEllipse(QPointF(25.5, 24.5), 2.6, 2.6);
    painter.drawEllipse(QPointF(12.5, 42), 1.6, 1.6);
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
