#include "ui/qt/qt_setup.h"

#include <QApplication>
#include <QStyleFactory>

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
}

QFont FormFont(double pointSize) {
  QFont font(FormFontFamily());
  font.setPointSizeF(pointSize);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace stablora
