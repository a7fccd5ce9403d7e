#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "qt_test_app.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

// The windows carry the horse: every size a window manager asks for is drawn, the field green
// at its edge and the head pale in its middle.
TEST(ProgramIconTest, TheWindowsCarryTheHorseAtEverySize) {
  test::QtTestApp();
  PrepareQtApplication();
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const QImage image = icon.pixmap(size, size).toImage();
    ASSERT_EQ(image.width(), size);
    const QColor field = image.pixelColor(size / 10, size / 2);
    EXPECT_GT(field.green(), field.red() + 40);
    const QColor head = image.pixelColor(size * 30 / 64, size * 40 / 64);
    EXPECT_GT(head.red(), 200);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the rounded corner
  }
}

}  // namespace
}  // namespace stablora
