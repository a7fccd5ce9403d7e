#include "ui/qt/window_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>

#include "qt_test_app.h"
#include "support/fixture_files.h"
#include "ui/qt/narrow_combo_style.h"

namespace stablora {
namespace {

/// Places a widget in a window at the given rectangle.
template <typename Widget, typename... Args>
Widget* Place(QWidget& parent, QRect where, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., &parent);
  widget->setGeometry(where);
  return widget;
}

// The picture of a window is drawn in parts; it must come out as the window drawn whole does,
// whatever the parts' edges cut: frames, antialiased buttons, the narrow boxes, text, a table.
// The widgets stand at a few rows apart, so that over the window every row of them meets an edge.
TEST(WindowImageTest, PictureIsTheWindowDrawnWhole) {
  test::QtTestApp();
  QWidget window;
  window.resize(420, 700);
  auto* group = Place<QGroupBox>(window, QRect(4, 2, 200, 690), QString::fromUtf8("種牡馬"));
  for (int i = 0; i < 27; ++i) {
    const int y = 20 + i * 25 + i % 7;
    Place<QPushButton>(*group, QRect(6, y, 60, 22), QString::fromUtf8("検索"));
    auto* narrow = Place<NarrowComboBox>(*group, QRect(70, y + 1, 36, 20));
    narrow->addItems({"SS", "A"});
    narrow->setEnabled(i % 3 != 0);
    Place<QCheckBox>(*group, QRect(110, y, 40, 20), "x")->setChecked(i % 2 == 0);
    Place<QRadioButton>(*group, QRect(152, y, 40, 20), "y")->setChecked(i % 2 != 0);
  }
  for (int i = 0; i < 9; ++i) {
    const int y = 4 + i * 37 + i % 5;
    Place<QLineEdit>(window, QRect(210, y, 90, 22), QString::fromUtf8("ｸﾞﾗｽﾜﾝﾀﾞｰ"));
    auto* typing = Place<QComboBox>(window, QRect(304, y, 36, 22));
    typing->setStyle(NarrowComboStyle::Instance());
    typing->setEditable(true);
    typing->addItem("B");
    Place<QComboBox>(window, QRect(344, y, 70, 22))->addItem(QString::fromUtf8("父系"));
  }
  Place<QLabel>(window, QRect(210, 340, 200, 40), QString::fromUtf8("血量 37.5%\n3x4"));
  auto* table = Place<QTableWidget>(window, QRect(210, 384, 204, 306), 14, 3);
  for (int row = 0; row < table->rowCount(); ++row) {
    table->setItem(row, 0, new QTableWidgetItem(QString::number(row * 7)));
  }
  window.show();

  const std::string png = (test::MakeTempDir() / "window.png").string();
  ASSERT_TRUE(SaveWindowImage(window, png));
  const QImage saved(QString::fromStdString(png));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(test::DifferingPixels(saved, window.grab().toImage()), 0);
}

}  // namespace
}  // namespace stablora
