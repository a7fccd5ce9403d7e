/*
 * Checks that a narrow combo box looks the same whether it is painted at once or in two strips, as
 * happens when a window repaints only part of itself. Each state is drawn whole, then cut at each
 * inner row, put together again and compared pixel by pixel.
 */
#include "ui/qt/narrow_combo_style.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "qt_test_app.h"

namespace stablora {
namespace {

/// The rows of a narrow box from `top` up to `bottom` as the style draws them into a picture of
/// just those rows, as a window drawn in parts has it.
QImage Drawn(const QStyleOptionComboBox& option, const QComboBox& box, int top, int bottom) {
  QImage picture(option.rect.width(), bottom - top, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  // Moves row `top` of the box to row 0 of the picture: with a cut at 5, the lower picture is 15
  // rows high and starts with row 5.
  painter.translate(0, -top);
  NarrowComboStyle::Instance()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &box);
  return picture;
}

TEST(NarrowComboStyleTest, DrawnInTwoPartsItLooksAsDrawnWhole) {
  test::QtTestApp();
  NarrowComboBox box;
  box.addItems({"SS", "A"});
  box.resize(36, 20);
  struct Case {
    const char* what;
    QStyle::State on;
    QStyle::State off;
    QStyle::SubControls active;
  };
  const Case cases[] = {
      {"raised", QStyle::State_None, QStyle::State_None, QStyle::SC_None},
      {"pressed", QStyle::State_Sunken, QStyle::State_None, QStyle::SC_ComboBoxArrow},
      {"with the focus", QStyle::State_HasFocus, QStyle::State_None, QStyle::SC_None},
      {"disabled", QStyle::State_None, QStyle::State_Enabled, QStyle::SC_None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.rect = QRect(0, 0, 36, 20);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = c.active;
    // initFrom sets State_Enabled for an enabled box, so the disabled case has to take a flag
    // away, not add one.
    option.state = (option.state | c.on) & ~c.off;
    option.currentText = "SS";
    const int height = option.rect.height();
    const QImage whole = Drawn(option, box, 0, height);
    for (int cut = 1; cut < height; ++cut) {
      SCOPED_TRACE(cut);
      QImage parts(whole.size(), QImage::Format_RGB32);
      {
        // The painter ends with this block, before `parts` is compared.
        QPainter painter(&parts);
        painter.drawImage(0, 0, Drawn(option, box, 0, cut));
        painter.drawImage(0, cut, Drawn(option, box, cut, height));
      }
      EXPECT_EQ(test::DifferingPixels(parts, whole), 0);
    }
  }
}

}  // namespace
}  // namespace stablora
