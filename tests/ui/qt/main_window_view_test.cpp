#include <gtest/gtest.h>

#include <filesystem>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "qt_test_app.h"
#include "shown_main_window.h"
#include "store/startup.h"
#include "support/fixture_files.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_front_end.h"

namespace stablora {
namespace {

/// The main window on a tiny data set, shown by the Qt front end.
struct ShownMainWindow : test::ShownMainWindow {
  // The 400 in the first string is the price that the undo test changes to 650 and expects back in
  // row 1 of StallionTable.
  ShownMainWindow()
      : test::ShownMainWindow(
            {"ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,ｶｾﾞﾉｵｳ,ｷﾝｲﾛ,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n",
             "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,ﾊﾔﾃ,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n",
             "ﾊﾔﾃ,スピード,スタミナ\r\n", "*ｿﾗ系,*ﾂｷ系\r\n"}) {}
};

TEST(MainWindowViewTest, OpensWithItsCaptionMenusAndControlsWhereTheLayoutSays) {
  ShownMainWindow w;
  FormView& view = w.view();
  EXPECT_TRUE(view.window()->isVisible());
  EXPECT_EQ(view.window()->windowTitle(), QString::fromUtf8("Gallopia 配合検索ツール"));
  EXPECT_EQ(view.client()->size(), QSize(762, 594));

  QStringList titles;
  for (QAction* title : view.menuBar()->actions()) {
    titles << title->text();
  }
  EXPECT_EQ(titles,
            (QStringList{QString::fromUtf8("ファイル(&I)"), QString::fromUtf8("種馬ｿｰﾄ(&M)"),
                         QString::fromUtf8("種馬選択(&N)"), QString::fromUtf8("肌馬ｿｰﾄ(&F)"),
                         QString::fromUtf8("肌馬選択(&D)"), QString::fromUtf8("編集(&E)"),
                         QString::fromUtf8("配合(&B)"), QString::fromUtf8("ヘルプ(&H)")}));
  // The edit menu's items show their keys.
  QList<QAction*> editItems = view.menuBar()->actions()[5]->menu()->actions();
  ASSERT_EQ(editItems.size(), 2);
  EXPECT_EQ(editItems[0]->shortcut(), QKeySequence(QKeySequence::Undo));
  EXPECT_EQ(editItems[1]->shortcut(), QKeySequence("Ctrl+Y"));
  EXPECT_FALSE(editItems[0]->isEnabled());

  struct Place {
    const char* name;
    int index;
    QRect pixels;  // relative to the container, 15 twips a pixel
    const char* container;
  };
  const Place places[] = {
      {"Frame2", -1, {12, 64, 738, 448}, nullptr},
      {"psh_Add", -1, {12, 522, 80, 40}, nullptr},
      {"psh_End", -1, {670, 522, 80, 40}, nullptr},
      {"opt_Key", 2, {386, 16, 80, 20}, "Frame1"},
      {"txt_Uma_m", 2, {198, 110, 120, 80}, "Frame2"},
      {"txt_Uma_m", 8, {438, 110, 156, 20}, "Frame2"},
      {"txt_Uma_f", 15, {438, 410, 156, 20}, "Frame2"},
      {"lst_Inb", -1, {600, 138, 120, 292}, "Frame2"},
  };
  for (const Place& p : places) {
    QWidget* widget = w.Widget(p.name, p.index);
    ASSERT_NE(widget, nullptr) << p.name;
    EXPECT_EQ(widget->geometry(), p.pixels) << p.name << "[" << p.index << "]";
    QWidget* container = p.container ? w.Widget(p.container) : view.client();
    EXPECT_EQ(widget->parentWidget(), container) << p.name;
  }
  EXPECT_NE(qobject_cast<QPlainTextEdit*>(w.Widget("txt_Uma_m", 2)), nullptr);
  EXPECT_DOUBLE_EQ(w.Widget("psh_Add")->font().pointSizeF(), 11.25);
  // Mode 3 is laid out when the window opens.
  EXPECT_TRUE(qobject_cast<QRadioButton*>(w.Widget("opt_Key", 2))->isChecked());
}

TEST(MainWindowViewTest, ClickOnARealOptionButtonReachesTheDispatcher) {
  ShownMainWindow w;
  auto* registerStallion = qobject_cast<QRadioButton*>(w.Widget("opt_Key", 4));
  ASSERT_NE(registerStallion, nullptr);
  QTest::mouseClick(registerStallion, Qt::LeftButton);
  // The mode is the button's index plus one: index 4 gives mode 5, as index 2 gives mode 3 at the
  // start.
  EXPECT_EQ(w.window->ScreenMode, 5);
  EXPECT_TRUE(registerStallion->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(w.Widget("opt_Key", 2))->isChecked());
  EXPECT_EQ(w.store.BusyFlag, 0);

  QTest::mouseClick(w.Widget("psh_End"), Qt::LeftButton);
  EXPECT_FALSE(w.window->form().isOpen());
  EXPECT_FALSE(w.view().window()->isVisible());
}

TEST(MainWindowViewTest, ControlZTakesBackTheTypingInABoxAndElsewhereTheLastChange) {
  ShownMainWindow w;
  Form& form = w.window->form();
  form.UserClick(form.Get("opt_Key", 0));
  form.UserSelect(form.Get("cbo_Uma_m"), 1);
  form.UserType(form.Get("txt_Kin_m"), "650");
  form.UserClick(form.Get("psh_Upd"));
  w.view().Sync();  // the change went to the model directly
  ASSERT_EQ(w.store.StallionTable[1][col::Price], "650");
  ASSERT_TRUE(form.Get("mnu_Edit_Undo").enabled);

  w.view().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().window()));
  // Typed into a box: Ctrl+Z and Ctrl+Y are the box's, the change stays.
  auto* price = qobject_cast<QLineEdit*>(w.Widget("txt_Kin_m"));
  ASSERT_NE(price, nullptr);
  QTest::mouseClick(price, Qt::LeftButton);
  price->selectAll();
  QTest::keyClicks(price, QStringLiteral("9"));
  ASSERT_EQ(form.Get("txt_Kin_m").text, "9");
  QTest::keyClick(price, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(price->text(), QStringLiteral("650"));
  EXPECT_EQ(form.Get("txt_Kin_m").text, "650");
  EXPECT_EQ(w.store.StallionTable[1][col::Price], "650");
  QTest::keyClick(price, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(price->text(), QStringLiteral("9"));
  EXPECT_EQ(w.store.StallionTable[1][col::Price], "650");
  EXPECT_FALSE(form.Get("mnu_Edit_Redo").enabled);

  // On a button they are the 編集 menu's.
  QTest::keyClick(w.Widget("psh_Upd"), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.store.StallionTable[1][col::Price], "400");
  EXPECT_FALSE(form.Get("mnu_Edit_Undo").enabled);
  EXPECT_TRUE(form.Get("mnu_Edit_Redo").enabled);
  EXPECT_EQ(w.window->StatusText(), "元に戻しました: 更新しました: ｱｵｲｿﾗ");
}

}  // namespace
}  // namespace stablora

namespace stablora {
namespace {

// A window larger than the screen's free area scrolls, and Tab brings each control into sight;
// one that fits is left as it is.
TEST(MainWindowViewTest, AWindowLargerThanTheFreeAreaScrollsToTheFocusedControl) {
  ShownMainWindow w;
  FormView& view = w.view();
  view.FitInto(QRect(0, 0, 2000, 2000));
  EXPECT_EQ(view.scrollArea(), nullptr);

  const QRect small(0, 0, 600, 420);
  view.FitInto(small);
  ASSERT_NE(view.scrollArea(), nullptr);
  EXPECT_LE(view.window()->width(), small.width());
  EXPECT_LE(view.window()->height(), small.height());
  // The client area keeps its size but for the status line, which stays in sight beneath it.
  EXPECT_EQ(view.client()->size(), QSize(762, 574));
  QWidget* status = w.Widget("sts_Status");
  EXPECT_FALSE(view.client()->isAncestorOf(status));
  const QRect statusInWindow(status->mapTo(view.window(), QPoint(0, 0)), status->size());
  EXPECT_TRUE(view.window()->rect().contains(statusInWindow.topLeft()));
  EXPECT_LE(statusInWindow.bottom(), view.window()->rect().bottom());
  EXPECT_TRUE(status->isVisibleTo(view.window()));
  EXPECT_EQ(status->size(), QSize(612, 20));
  // The scroll area takes no focus itself: a window that opens gives it to a control, and the
  // Tab counts a person learned hold at every scale.
  EXPECT_EQ(view.scrollArea()->focusPolicy(), Qt::NoFocus);

  view.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.window()));
  QWidget* viewport = view.scrollArea()->viewport();
  for (const char* name : {"psh_End", "opt_Key", "psh_Add"}) {
    QWidget* widget = w.Widget(name, std::string(name) == "opt_Key" ? 0 : -1);
    widget->setFocus(Qt::TabFocusReason);
    const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << name;
  }
}

// Enter on a focused command button presses it, as the person expects of a desktop window.
TEST(MainWindowViewTest, EnterOnAFocusedButtonPressesIt) {
  ShownMainWindow w;
  w.view().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().window()));
  QWidget* end = w.Widget("psh_End");
  end->setFocus();
  // Outside a QDialog a QPushButton is not auto-default by itself, so that Enter presses it cannot
  // be taken for granted here.
  QTest::keyClick(end, Qt::Key_Return);
  EXPECT_FALSE(w.window->form().isOpen());
}

}  // namespace
}  // namespace stablora
