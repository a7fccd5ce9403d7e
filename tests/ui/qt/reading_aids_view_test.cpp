#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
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

/// The main window on two stallions and two mares, shown by the Qt front end.
struct ShownWindow : test::ShownMainWindow {
  ShownWindow()
      : test::ShownMainWindow(
            {"ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n"
             "ﾛｯｿﾉｸﾀﾝ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,300,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n",
             "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n"
             "ﾊﾔﾃﾉﾑｽﾒ,*ﾂｷ系,ﾊﾔﾃ,,,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n",
             "ﾊﾔﾃ,スピード,スタミナ\r\n", "*ｿﾗ系,*ﾂｷ系\r\n"}) {}
};

TEST(ReadingAidsViewTest, TooltipsAccessibleNamesAndTabStopsReachTheWidgets) {
  ShownWindow w;
  struct Case {
    const char* name;
    int index;
    const char* tip;
    const char* access;
  };
  const Case cases[] = {
      {"cbo_Para_m", 6, "芝の適性", "種馬 芝適"},
      {"txt_Uma_f", 5, "父母父（父の母の父）", "肌馬 父母父"},
      {"chk_Inb_m", -1, "インブリード（共通の祖先がいる）", "種馬 インブリード"},
      {"txt_Kin_u", -1, "価格（万）", "登録 価格"},
      {"txt_Para_m_h", 7, "ダートの適性", ""},
  };
  for (const Case& c : cases) {
    QWidget* widget = w.Widget(c.name, c.index);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.tip)) << c.name;
    EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(c.access)) << c.name;
  }
  // A caption box and a locked display box take no Tab stop; the stallion list does.
  EXPECT_EQ(w.Widget("txt_Para_m_h", 0)->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(w.Widget("txt_Uma_m", 1)->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(w.Widget("cbo_Uma_m")->focusPolicy(), Qt::StrongFocus);
}

TEST(ReadingAidsViewTest, ModeButtonsAreOneExclusiveGroupOfRadioButtons) {
  ShownWindow w;
  QButtonGroup* group = nullptr;
  for (int i = 0; i < 6; ++i) {
    auto* radio = qobject_cast<QRadioButton*>(w.Widget("opt_Key", i));
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(radio->group(), nullptr);
    if (group == nullptr) {
      group = radio->group();
    }
    EXPECT_EQ(radio->group(), group);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(radio);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::RadioButton);
  }
  EXPECT_TRUE(group->exclusive());
  EXPECT_EQ(group->buttons().size(), 6);

  // The arrow key moves the choice within the group as a click would: 種馬(検索) to 肌馬(検索).
  QWidget* chosen = w.Widget("opt_Key", 2);
  chosen->setFocus(Qt::TabFocusReason);
  QTest::keyClick(chosen, Qt::Key_Right);
  EXPECT_EQ(w.window->ScreenMode, 4);
  EXPECT_TRUE(qobject_cast<QRadioButton*>(w.Widget("opt_Key", 3))->isChecked());
  EXPECT_FALSE(qobject_cast<QRadioButton*>(w.Widget("opt_Key", 2))->isChecked());
}

TEST(ReadingAidsViewTest, FullWidthTypingCompletesAndEnterChoosesTheHorse) {
  ShownWindow w;
  auto* combo = qobject_cast<QComboBox*>(w.Widget("cbo_Uma_m"));
  ASSERT_NE(combo, nullptr);
  QLineEdit* edit = combo->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->setFocus(Qt::TabFocusReason);
  // What an input method commits: full-width katakana.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("ロッ"));
  QApplication::sendEvent(edit, &commit);
  QCompleter* completer = nullptr;
  for (QCompleter* c : w.frontEnd.ViewOf(w.window->form())->findChildren<QCompleter*>()) {
    if (c->widget() == edit) {
      completer = c;
    }
  }
  ASSERT_NE(completer, nullptr);
  EXPECT_TRUE(completer->popup()->isVisible());
  ASSERT_EQ(completer->model()->rowCount(), 1);
  EXPECT_EQ(completer->model()->index(0, 0).data().toString(), QString::fromUtf8("ﾛｯｿﾉｸﾀﾝ"));
  // Nothing is chosen while typing.
  EXPECT_EQ(w.store.CurrentStallionRow, 0);

  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(w.window->form().Get("cbo_Uma_m").text, "ﾛｯｿﾉｸﾀﾝ");
  EXPECT_EQ(w.store.CurrentStallionRow, 2);
  EXPECT_EQ(edit->text(), QString::fromUtf8("ﾛｯｿﾉｸﾀﾝ"));
}

// The row that looks chosen in the completion list is the one Enter chooses: the horse typed in
// full when there is one, else the first; Down goes on from there.
TEST(ReadingAidsViewTest, TheCompletionShownAsCurrentIsTheOneEnterChooses) {
  test::ShownMainWindow w(
      {"ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n"
       "ｱｵ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,300,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n"
       "ｱｵﾊﾞ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,300,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n",
       "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n", "ﾊﾔﾃ,スピード,スタミナ\r\n",
       "*ｿﾗ系,*ﾂｷ系\r\n"});
  w.view().window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.view().window()));
  auto* combo = qobject_cast<QComboBox*>(w.Widget("cbo_Uma_m"));
  QLineEdit* edit = combo->lineEdit();
  edit->setFocus(Qt::TabFocusReason);
  auto type = [edit](const char* text) {
    edit->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(edit, &commit);
  };
  auto popup = [&w, edit]() -> QAbstractItemView* {
    for (QCompleter* c : w.frontEnd.ViewOf(w.window->form())->findChildren<QCompleter*>()) {
      if (c->widget() == edit) {
        return c->popup();
      }
    }
    return nullptr;
  };
  Form& form = w.window->form();

  type("ｱｵ");  // completes to all three; the second is the horse typed in full
  ASSERT_NE(popup(), nullptr);
  ASSERT_TRUE(popup()->isVisible());
  EXPECT_EQ(popup()->currentIndex().row(), 1);
  QTest::keyClick(popup(), Qt::Key_Return);
  EXPECT_EQ(form.Get("cbo_Uma_m").text, "ｱｵ");

  type("ｱ");  // none typed in full: the first, and Down the next
  ASSERT_TRUE(popup()->isVisible());
  EXPECT_EQ(popup()->currentIndex().row(), 0);
  QTest::keyClick(popup(), Qt::Key_Down);
  EXPECT_EQ(popup()->currentIndex().row(), 1);
  QTest::keyClick(popup(), Qt::Key_Return);
  EXPECT_EQ(form.Get("cbo_Uma_m").text, "ｱｵ");
}

// The lines of a cross in lst_Inb carry its tooltip into the real list widget, and lose it
// when the pair has no cross.
TEST(ReadingAidsViewTest, CrossTooltipsReachTheListItems) {
  ShownWindow w;
  Form& form = w.window->form();
  form.UserSelect(form.Get("cbo_Uma_m"), 2);  // ﾛｯｿﾉｸﾀﾝ
  form.UserSelect(form.Get("cbo_Uma_f"), 1);  // ﾐﾅﾐﾉﾊﾅ: no shared ancestor
  w.frontEnd.ViewOf(form)->Sync();
  auto* list = qobject_cast<QListWidget*>(w.Widget("lst_Inb"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 0);

  form.UserSelect(form.Get("cbo_Uma_f"), 2);  // ﾊﾔﾃﾉﾑｽﾒ: by the stallion's sire
  w.frontEnd.ViewOf(form)->Sync();
  ASSERT_EQ(list->count(), 2);
  const QString tip = QString::fromUtf8("ﾊﾔﾃ 2x2（血量 50%）: 父父 × 母父");
  EXPECT_EQ(list->item(0)->toolTip(), tip);
  EXPECT_EQ(list->item(1)->toolTip(), tip);
  // The coloured boxes tell it too, after their own tooltip.
  EXPECT_EQ(w.Widget("txt_Uma_m", 1)->toolTip(), QString::fromUtf8("父\n") + tip);

  form.UserSelect(form.Get("cbo_Uma_f"), 1);
  w.frontEnd.ViewOf(form)->Sync();
  EXPECT_EQ(w.Widget("txt_Uma_m", 1)->toolTip(), QString::fromUtf8("父"));
}

}  // namespace
}  // namespace stablora
