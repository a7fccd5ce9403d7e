#include "ui/qt/focus_frame.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "shown_main_window.h"

namespace stablora {
namespace {

struct ShownMainWindow : test::ShownMainWindow {
  ShownMainWindow()
      : test::ShownMainWindow(
            {"ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,ｶｾﾞﾉｵｳ,ｷﾝｲﾛ,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n",
             "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,ﾊﾔﾃ,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n",
             "ﾊﾔﾃ,スピード,スタミナ\r\n", "*ｿﾗ系,*ﾂｷ系\r\n"}) {}
};

// Every kind of control that takes the focus shows it with the same frame, which follows the
// focus and stands around the whole control.
TEST(FocusFrameTest, EveryFocusableKindIsFramedWhereItStands) {
  ShownMainWindow w;
  w.view().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().window()));
  FocusFrame* frame = w.view().focusFrame();
  ASSERT_NE(frame, nullptr);
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {
      {"txt_Uma_u", -1},  // a text box
      {"cbo_Para_u", 0},  // a fixed combo box
      {"cbo_Uma_m", -1},  // a typing combo box: its line edit has the focus
      {"chk_Own_u", -1},  // a check box
      {"chk_Koka_u", 0},  // an effect toggle
      {"opt_Key", 0},     // an option button
      {"psh_End", -1},    // a command button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* widget = w.Widget(c.name, c.index);
    ASSERT_NE(widget, nullptr);
    auto* combo = qobject_cast<QComboBox*>(widget);
    QWidget* focused =
        combo != nullptr && combo->lineEdit() != nullptr ? combo->lineEdit() : widget;
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focused->hasFocus());
    EXPECT_EQ(frame->target(), widget);
    EXPECT_TRUE(frame->isVisible());
    const QRect around(widget->mapTo(w.view().client(), QPoint(0, 0)), widget->size());
    EXPECT_TRUE(frame->geometry().contains(around))
        << "frame " << frame->geometry().x() << "," << frame->geometry().y();
    EXPECT_GT(frame->geometry().width(), around.width());
  }
  // The focus outside the controls (on the menu bar) shows no frame.
  w.view().menuBar()->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(frame->isVisible());
}

// Down on a focused fixed combo box changes its choice where the person sees it, the frame
// staying around it.
TEST(FocusFrameTest, DownOnAFocusedFixedComboBoxIsSeenChangingIt) {
  ShownMainWindow w;
  w.view().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().window()));
  auto* grade = qobject_cast<QComboBox*>(w.Widget("cbo_Para_u", 0));
  ASSERT_NE(grade, nullptr);
  grade->setFocus(Qt::TabFocusReason);
  const int before = grade->currentIndex();
  QTest::keyClick(grade, Qt::Key_Down);
  EXPECT_EQ(grade->currentIndex(), before + 1);
  EXPECT_EQ(w.window->form().Get("cbo_Para_u", 0).listIndex, before + 1);
  EXPECT_EQ(grade->currentText().toStdString(), w.window->form().Get("cbo_Para_u", 0).text);
  EXPECT_EQ(w.view().focusFrame()->target(), grade);
  EXPECT_TRUE(w.view().focusFrame()->isVisible());
}

}  // namespace
}  // namespace stablora
