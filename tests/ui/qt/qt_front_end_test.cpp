/*
 * Puts a small form on the screen through the Qt front end and checks that model and widgets agree
 * after each kind of change. Actions on real widgets go to the form, which raises named events to
 * a recording handler; changes made by the program go the other way, at SyncAll or when the
 * handler is done. The fixture keeps handled and dropped events apart, so a widget update that
 * came back as a person's action would show up as an extra entry. Further tests cover message
 * boxes, a modal dialog, window placement, the wait cursor and the window picture.
 */
#include "ui/qt/qt_front_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "qt_test_app.h"
#include "support/fixture_files.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_setup.h"
#include "ui/qt/window_image.h"

namespace stablora {
namespace {

// Fills in the fields the tests need and leaves the rest of the control at its defaults. The
// rectangle is in twips, relative to the container, or to the client area if that is empty. For a
// menu item the container is the menu it belongs to. Index -1 marks a control that is not one of a
// numbered group.
Control Make(const std::string& name, int index, ControlKind kind, TwipRect rect,
             const std::string& container = "") {
  Control c;
  c.name = name;
  c.index = index;
  c.kind = kind;
  c.rect = rect;
  c.container = container;
  return c;
}

/// A small window with one control of each kind, a front end that shows it, and the events its
/// handler saw; while `busy` the handler drops events, as the windows' dispatchers do.
struct ShownWindow {
  // Members are built in the order they are declared, and widgets need a QApplication, so this one
  // stands first.
  QApplication& app = test::QtTestApp();
  QtFrontEnd frontEnd;
  Form form{"frm_Test", "テスト窓", 4500, 3000};
  std::vector<std::string> handled;
  std::vector<std::string> dropped;
  std::function<void(const std::string&)> onEvent;
  bool busy = false;

  ShownWindow() {
    form.Add(Make("Frame1", -1, ControlKind::Frame, {150, 150, 3000, 1500})).caption = "処理選択";
    form.Add(Make("opt_Key", 0, ControlKind::OptionButton, {120, 240, 1200, 300}, "Frame1"))
        .caption = "種馬";
    form.Add(Make("opt_Key", 1, ControlKind::OptionButton, {1500, 240, 1200, 300}, "Frame1"))
        .caption = "肌馬";
    Control& name =
        form.Add(Make("txt_Name", -1, ControlKind::TextBox, {120, 900, 1500, 300}, "Frame1"));
    // The limit counts Shift_JIS bytes, not characters: four half-width characters fit, or two
    // full-width ones.
    name.maxLength = 4;
    form.Add(Make("chk_Own", -1, ControlKind::CheckBox, {3300, 150, 900, 300})).caption = "自家";
    Control& combo = form.Add(Make("cbo_Horse", -1, ControlKind::ComboBox, {3300, 600, 1050, 300}));
    combo.items = {"ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ", "ｷﾀﾉﾕｷ"};
    Control& locked =
        form.Add(Make("cbo_Line", -1, ControlKind::ComboBox, {3300, 1050, 1050, 300}));
    locked.items = {"", "ﾉｰｻﾞﾝ系"};
    locked.locked = true;
    Control& list = form.Add(Make("lst_Inb", -1, ControlKind::ListBox, {150, 1800, 1500, 900}));
    list.items = {"ﾊﾔﾃ 3x4", "ﾀﾞｲﾁﾉｵｳ 4x4"};
    Control& push =
        form.Add(Make("psh_Add", -1, ControlKind::CommandButton, {3150, 2250, 1200, 600}));
    push.caption = "登　録";
    push.fontSize = 11.25;
    form.Add(Make("mnu_Sort", -1, ControlKind::Menu, {})).caption = "種馬ｿｰﾄ(&M)";
    form.Add(Make("mnu_Sort_chk1", 0, ControlKind::Menu, {}, "mnu_Sort")).caption = "初期";
    form.Add(Make("mnu_Sort_bar1", -1, ControlKind::Menu, {}, "mnu_Sort")).separator = true;
    form.Add(Make("mnu_Sort_chk1", 1, ControlKind::Menu, {}, "mnu_Sort")).caption = "名前";
    form.Get("mnu_Sort_chk1", 0).value = 1;

    // An event raised while another is being handled lands in `dropped` and goes no further. With
    // busy set around onEvent, a SetValue on chk_Own inside a psh_Add click is recorded as a
    // dropped "chk_Own_Click 0". Controls with index -1 report 0 here, as "psh_Add_Click 0" shows,
    // so the number alone does not tell them from the first of a group.
    form.SetEventHandler([this](const std::string& event, int index) {
      std::string text = event + " " + std::to_string(index);
      if (busy) {
        dropped.push_back(text);
        return;
      }
      busy = true;
      handled.push_back(text);
      if (onEvent) {
        onEvent(event);
      }
      busy = false;
    });
  }

  // The form is destroyed before the front end, as it is declared after it, so its view has to go
  // first, while the form is still alive.
  ~ShownWindow() { frontEnd.Release(form); }

  FormView& Show() {
    FormView& view = frontEnd.Show(form);
    // Qt gives a widget the keyboard focus only in the active window, and the GotFocus events in
    // the expected lists depend on it.
    QApplication::setActiveWindow(view.window());
    return view;
  }
  FormView& view() { return *frontEnd.ViewOf(form); }
  template <typename W>
  W* Widget(const std::string& name, int index = -1) {
    // The cast yields null if the front end made another kind of widget, so asking for a type also
    // checks which widget stands for the control.
    return qobject_cast<W*>(view().WidgetOf(form.Get(name, index)));
  }
};

// Twips become pixels at 15 to one: the form's 4500 by 3000 gives a client area of 300 by 200, and
// the option at 1500, 240 inside its frame stands at 100, 16. The menu bar lies above the client
// area and takes nothing from its height.
TEST(QtFrontEndTest, ControlsStandAtTheirPixelRectanglesInTheFormsFont) {
  ShownWindow w;
  FormView& view = w.Show();
  EXPECT_EQ(view.window()->windowTitle(), QString::fromUtf8("テスト窓"));
  EXPECT_EQ(view.client()->size(), QSize(300, 200));
  ASSERT_NE(view.menuBar(), nullptr);
  EXPECT_EQ(view.client()->mapTo(view.window(), QPoint(0, 0)).y(), view.menuBar()->height());

  auto* frame = w.Widget<QGroupBox>("Frame1");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), view.client());
  EXPECT_EQ(frame->geometry(), QRect(10, 10, 200, 100));
  auto* option = w.Widget<QRadioButton>("opt_Key", 1);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->parentWidget(), frame);  // inside the frame, relative to it
  EXPECT_EQ(option->geometry(), QRect(100, 16, 80, 20));
  auto* push = w.Widget<QPushButton>("psh_Add");
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->geometry(), QRect(210, 150, 80, 40));
  EXPECT_DOUBLE_EQ(push->font().pointSizeF(), 11.25);

  QFont font = w.Widget<QLineEdit>("txt_Name")->font();
  // QFont answers with the family that was asked for, QFontInfo below with the one really used.
  // The two differ here because the requested name is mapped to an installed font.
  EXPECT_EQ(font.family(), QString::fromUtf8("ＭＳ ゴシック"));
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.0);
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
  // The byte-laid-out boxes need half-width characters at half the width of full-width ones.
  QFontMetrics metrics(font);
  EXPECT_EQ(2 * metrics.horizontalAdvance(QString::fromUtf8("ｱ")),
            metrics.horizontalAdvance(QString::fromUtf8("ア")));
}

// Comparing the model pointers tells sharing from two models that merely hold equal texts. Sharing
// must end as soon as one list changes: after the added item one box counts four entries and the
// other still three.
TEST(QtFrontEndTest, CombosWithTheSameItemsShareOneModelAndAChangedListIsShownAnew) {
  ShownWindow w;
  Control& horse = w.form.Get("cbo_Horse");
  Control& line = w.form.Get("cbo_Line");
  w.form.SetItems(line, horse.items);  // the same list, shared
  w.Show();
  auto* horseBox = w.Widget<QComboBox>("cbo_Horse");
  auto* lineBox = w.Widget<QComboBox>("cbo_Line");
  ASSERT_NE(horseBox, nullptr);
  ASSERT_NE(lineBox, nullptr);
  EXPECT_EQ(horseBox->model(), lineBox->model());
  EXPECT_EQ(lineBox->count(), 3);
  EXPECT_EQ(lineBox->itemText(1), QString::fromUtf8("ﾐﾅﾐﾉﾊﾅ"));

  // Rebuilt with the same texts: nothing to show anew. Changed: the one box follows alone.
  w.form.SetItems(horse, ItemList{"ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ", "ｷﾀﾉﾕｷ"});
  w.frontEnd.SyncAll();
  EXPECT_EQ(horseBox->model(), lineBox->model());
  w.form.AddItem(horse, "ﾊﾔﾃ");
  // Index 3 is the item just added, so the box can show this choice only if the longer list
  // reaches it before the index does.
  w.form.SetListIndex(horse, 3);
  w.frontEnd.SyncAll();
  EXPECT_NE(horseBox->model(), lineBox->model());
  EXPECT_EQ(horseBox->count(), 4);
  EXPECT_EQ(horseBox->currentText(), QString::fromUtf8("ﾊﾔﾃ"));
  EXPECT_EQ(lineBox->count(), 3);
}

// A list still empty when the window is first shown keeps the box's own empty model; its items
// show when they come, shared with a box of the same list, and it empties again.
TEST(QtFrontEndTest, AComboEmptyAtFirstShowsItsItemsWhenTheyComeAndWhenTheyGo) {
  ShownWindow w;
  Control& horse = w.form.Get("cbo_Horse");
  Control& line = w.form.Get("cbo_Line");
  w.form.SetItems(line, ItemList{});
  w.form.SetListIndex(line, -1);
  // A text without a chosen item: a combo box that takes no typing has no text of its own at index
  // -1, so the text is shown as its placeholder.
  line.text = "ﾉｰｻﾞﾝ系";
  w.Show();
  auto* lineBox = w.Widget<QComboBox>("cbo_Line");
  ASSERT_NE(lineBox, nullptr);
  EXPECT_EQ(lineBox->count(), 0);
  EXPECT_EQ(lineBox->currentIndex(), -1);
  EXPECT_EQ(lineBox->placeholderText(), QString::fromUtf8("ﾉｰｻﾞﾝ系"));

  w.form.SetItems(line, horse.items);
  w.form.SetListIndex(line, 2);
  w.frontEnd.SyncAll();
  EXPECT_EQ(lineBox->model(), w.Widget<QComboBox>("cbo_Horse")->model());
  EXPECT_EQ(lineBox->count(), 3);
  EXPECT_EQ(lineBox->currentText(), QString::fromUtf8("ｷﾀﾉﾕｷ"));

  w.form.SetItems(line, ItemList{});
  w.form.SetListIndex(line, -1);
  w.frontEnd.SyncAll();
  EXPECT_EQ(lineBox->count(), 0);
  EXPECT_EQ(lineBox->currentIndex(), -1);
  // The two boxes shared a model until now. Emptying one must detach it from that model, not clear
  // the model under the other box.
  EXPECT_EQ(w.Widget<QComboBox>("cbo_Horse")->count(), 3);
}

// A click goes from the widget to the form, which sets the value and raises the event, and the
// widget then shows what the model holds. The event list is compared whole, so a doubled or
// missing event fails the test as well as a wrong order.
TEST(QtFrontEndTest, RealClicksReachTheHandlerAndTheWidgetsFollowTheModel) {
  ShownWindow w;
  w.Show();
  auto* option = w.Widget<QRadioButton>("opt_Key", 1);
  QTest::mouseClick(option, Qt::LeftButton);
  EXPECT_EQ(w.form.Get("opt_Key", 1).value, 1);
  EXPECT_TRUE(option->isChecked());

  // A grayed box shows partly checked; a click on it clears it.
  w.form.Get("chk_Own").value = 2;
  // The value was written straight to the field, so this call has to carry it to the widget.
  w.frontEnd.SyncAll();
  auto* check = w.Widget<QCheckBox>("chk_Own");
  EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
  QTest::mouseClick(check, Qt::LeftButton);
  // The model decides the outcome, 2 to 0. A three-state QCheckBox left to itself would go from
  // partly checked to checked.
  EXPECT_EQ(w.form.Get("chk_Own").value, 0);
  EXPECT_EQ(check->checkState(), Qt::Unchecked);

  auto* push = w.Widget<QPushButton>("psh_Add");
  QTest::mouseClick(push, Qt::LeftButton);
  // A click moves the focus first, as it does for a person.
  EXPECT_EQ(w.handled,
            (std::vector<std::string>{"Form_Load 0", "opt_Key_GotFocus 1", "opt_Key_Click 1",
                                      "chk_Own_GotFocus 0", "chk_Own_Click 0", "psh_Add_GotFocus 0",
                                      "psh_Add_Click 0"}));
}

// Setting a widget from code makes many Qt widgets send the same signals as a person's action.
// Such an echo would be recorded in `handled` if it came after the handler had returned, and in
// `dropped` if it came during it, which is why both lists are compared in full.
TEST(QtFrontEndTest, ProgramChangesInsideAHandlerDoNotComeBackAsPersonActions) {
  ShownWindow w;
  w.onEvent = [&w](const std::string& event) {
    if (event != "psh_Add_Click") {
      return;
    }
    w.form.SetListIndex(w.form.Get("lst_Inb"), 1);
    w.form.SetValue(w.form.Get("chk_Own"), 1);
    w.form.SetListIndex(w.form.Get("cbo_Horse"), 2);
    w.form.SetValue(w.form.Get("opt_Key", 0), 1);
    w.form.SetText(w.form.Get("txt_Name"), "ﾃｽﾄ");
    w.form.SetFocus(w.form.Get("txt_Name"));
  };
  FormView& view = w.Show();
  QTest::mouseClick(w.Widget<QPushButton>("psh_Add"), Qt::LeftButton);

  // The program's own changes raised their events once, inside the handler, where they were
  // dropped; bringing the widgets in line added nothing.
  EXPECT_EQ(w.handled,
            (std::vector<std::string>{"Form_Load 0", "psh_Add_GotFocus 0", "psh_Add_Click 0"}));
  // Six changes, five events: SetText raises none that the handler sees, while the new choices,
  // the new values and the focus raise one each.
  EXPECT_EQ(w.dropped,
            (std::vector<std::string>{"lst_Inb_Click 0", "chk_Own_Click 0", "cbo_Horse_Click 0",
                                      "opt_Key_Click 0", "txt_Name_GotFocus 0"}));
  EXPECT_EQ(w.Widget<QListWidget>("lst_Inb")->currentRow(), 1);
  EXPECT_TRUE(w.Widget<QCheckBox>("chk_Own")->isChecked());
  EXPECT_EQ(w.Widget<QComboBox>("cbo_Horse")->currentText(), QString::fromUtf8("ｷﾀﾉﾕｷ"));
  EXPECT_TRUE(w.Widget<QRadioButton>("opt_Key", 0)->isChecked());
  EXPECT_EQ(w.Widget<QLineEdit>("txt_Name")->text(), QString::fromUtf8("ﾃｽﾄ"));
  EXPECT_EQ(view.window()->focusWidget(), w.Widget<QLineEdit>("txt_Name"));
}

// Of the six letters typed, the four-byte limit keeps "Hors", and the model holds the cut text at
// once, without a SyncAll. Typing itself adds nothing to the event list; the focus and the double
// click do.
TEST(QtFrontEndTest, TypingFocusAndDoubleClicksGoToTheModel) {
  ShownWindow w;
  w.Show();
  auto* name = w.Widget<QLineEdit>("txt_Name");
  QTest::mouseClick(name, Qt::LeftButton);  // the focus arrives by the mouse
  QTest::keyClicks(name, QStringLiteral("Horses"));
  EXPECT_EQ(w.form.Get("txt_Name").text, "Hors");
  EXPECT_EQ(w.form.focus(), &w.form.Get("txt_Name"));
  QTest::mouseDClick(name, Qt::LeftButton);

  auto* combo = w.Widget<QComboBox>("cbo_Horse");
  combo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(w.handled, (std::vector<std::string>{"Form_Load 0", "txt_Name_GotFocus 0",
                                                 "txt_Name_DblClick 0", "cbo_Horse_GotFocus 0"}));
}

/// Text that an input method commits into a widget, as it arrives from a Japanese keyboard.
void Commit(QWidget& widget, const char* text) {
  QInputMethodEvent event;
  // The whole text arrives in one piece, not key by key, so a limit has to cut it after the fact.
  // sendEvent returns when the widget has dealt with it, and callers can check the result straight
  // away.
  event.setCommitString(QString::fromUtf8(text));
  QApplication::sendEvent(&widget, &event);
}

// Full-width characters take two bytes and half-width ones take one. Of the eight bytes of 全角文字
// the first four stay, which leaves 全角. Typing ｱ after 全 makes 2 + 1 + 2 = 5 bytes, so 角 falls off
// the end and 全ｱ remains at three. In the combo box the six bytes of ﾐﾅﾐﾉﾊﾅ are cut to four.
TEST(QtFrontEndTest, TypingStopsAtTheLimitInShiftJisBytesInLinesAndEditableLists) {
  ShownWindow w;
  Control& horse = w.form.Get("cbo_Horse");
  // Set before the window is shown, since this flag decides whether the combo box gets a line edit
  // to type into.
  horse.allowTyping = true;
  horse.maxLength = 4;
  w.Show();
  auto* name = w.Widget<QLineEdit>("txt_Name");  // four bytes: two full-width characters
  QTest::mouseClick(name, Qt::LeftButton);
  Commit(*name, "全角文字");
  EXPECT_EQ(w.form.Get("txt_Name").text, "全角");
  EXPECT_EQ(name->text(), QString::fromUtf8("全角"));

  // A character typed inside a full line pushes the last one out; the cursor stays behind it.
  name->setCursorPosition(1);
  Commit(*name, "ｱ");
  EXPECT_EQ(w.form.Get("txt_Name").text, "全ｱ");
  EXPECT_EQ(name->text(), QString::fromUtf8("全ｱ"));
  EXPECT_EQ(name->cursorPosition(), 2);

  auto* combo = w.Widget<QComboBox>("cbo_Horse");
  ASSERT_NE(combo->lineEdit(), nullptr);
  // In a combo box with typing the inner line edit takes the focus and the text, not the box
  // around it.
  combo->lineEdit()->setFocus(Qt::MouseFocusReason);
  Commit(*combo->lineEdit(), "ﾐﾅﾐﾉﾊﾅ");
  EXPECT_EQ(horse.text, "ﾐﾅﾐﾉ");
  EXPECT_EQ(combo->lineEdit()->text(), QString::fromUtf8("ﾐﾅﾐﾉ"));
}

TEST(QtFrontEndTest, ChoosingAnItemReachesTheModelButALockedComboKeepsItsChoice) {
  ShownWindow w;
  w.Show();
  auto* combo = w.Widget<QComboBox>("cbo_Horse");
  // Setting an index from code does not send this signal, so it stands for a person's choice
  // alone. The signal by itself moves nothing in the box; the test looks at what the model makes
  // of it.
  emit combo->activated(1);  // what the combo box signals when a person chooses an item
  EXPECT_EQ(w.form.Get("cbo_Horse").listIndex, 1);
  EXPECT_EQ(w.form.Get("cbo_Horse").text, "ﾐﾅﾐﾉﾊﾅ");

  auto* locked = w.Widget<QComboBox>("cbo_Line");
  // On an ordinary combo box the click would open the list and Down would move on to an item.
  // Locked, the box takes neither, and the index stays at -1, where it began.
  QTest::mouseClick(locked, Qt::LeftButton);
  QTest::keyClick(locked, Qt::Key_Down);
  EXPECT_FALSE(locked->view()->isVisible());
  EXPECT_EQ(locked->currentIndex(), -1);
  EXPECT_EQ(w.form.Get("cbo_Line").listIndex, -1);
  // The focus may arrive; the choice does not change.
  EXPECT_EQ(w.handled,
            (std::vector<std::string>{"Form_Load 0", "cbo_Horse_Click 0", "cbo_Line_GotFocus 0"}));
}

TEST(QtFrontEndTest, HighlightColoursShowInTheRealWidgets) {
  ShownWindow w;
  w.form.Get("chk_Own").back = Rgb(0, 255, 255);
  w.form.Get("cbo_Horse").back = Rgb(255, 0, 255);
  w.form.Get("txt_Name").back = kButtonFaceColour;
  w.Show();
  auto* check = w.Widget<QCheckBox>("chk_Own");
  QImage checkImage = check->grab().toImage();
  // The sample lies near the top right corner, away from the check mark and the caption, where
  // just the background is painted.
  EXPECT_EQ(QColor(checkImage.pixel(checkImage.width() - 2, 1)), QColor(0, 255, 255));

  QImage comboImage = w.Widget<QComboBox>("cbo_Horse")->grab().toImage();
  // A third of the way across at half height is inside the box and clear of the arrow at its right
  // end. The style may shade the colour, so the test asks for strong red and blue with little
  // green and not for an exact value.
  QColor middle(comboImage.pixel(comboImage.width() / 3, comboImage.height() / 2));
  EXPECT_GT(middle.red(), 200);
  EXPECT_GT(middle.blue(), 200);
  EXPECT_LT(middle.green(), middle.red() / 2);

  // This colour stands for a system colour and not for fixed red, green and blue parts, so it is
  // compared with the application's own palette.
  EXPECT_EQ(w.Widget<QLineEdit>("txt_Name")->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Button));

  // Back to the window background: the widget's own colours again.
  w.form.Get("chk_Own").back = kWindowBackgroundColour;
  w.frontEnd.SyncAll();
  // The highlight needed the widget to fill its own background. That has to be switched off again
  // along with the colour, or the box would keep painting over its parent.
  EXPECT_FALSE(check->autoFillBackground());
  EXPECT_EQ(check->palette().color(QPalette::Window),
            check->parentWidget()->palette().color(QPalette::Window));
}

// The check marks belong to the model: the handler clears item 0 and sets item 1, and the actions
// have to follow. The separator counts as an action too, so the second item stands at position 2.
TEST(QtFrontEndTest, MenusShowTheModelsCheckMarksAndReportClicks) {
  ShownWindow w;
  w.onEvent = [&w](const std::string& event) {
    if (event == "mnu_Sort_chk1_Click") {
      w.form.SetValue(w.form.Get("mnu_Sort_chk1", 0), 0);
      w.form.SetValue(w.form.Get("mnu_Sort_chk1", 1), 1);
    }
  };
  FormView& view = w.Show();
  QList<QAction*> titles = view.menuBar()->actions();
  ASSERT_EQ(titles.size(), 1);
  EXPECT_EQ(titles[0]->text(), QString::fromUtf8("種馬ｿｰﾄ(&M)"));
  QList<QAction*> items = titles[0]->menu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_FALSE(items[2]->isChecked());

  // Triggering a checkable action flips its mark in Qt before the handler runs. The marks checked
  // below are those the handler set in the model.
  items[2]->trigger();
  EXPECT_EQ(w.handled, (std::vector<std::string>{"Form_Load 0", "mnu_Sort_chk1_Click 1"}));
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[2]->isChecked());
}

TEST(QtFrontEndTest, MessageBoxesHaveTheRequestedButtonsAndDefault) {
  ShownWindow w;
  w.Show();
  std::vector<std::string> seen;
  // The runner takes the place of the box's own blocking loop, so the test can look at the box and
  // press a button without a person there.
  w.frontEnd.SetMessageBoxRunner([&seen](QMessageBox& box) {
    box.show();
    EXPECT_TRUE(box.isVisible());
    seen.push_back(box.windowTitle().toStdString() + "|" + box.text().toStdString() + "|" +
                   std::to_string(box.icon()) + "|" + std::to_string(box.standardButtons()) + "|" +
                   std::to_string(box.standardButton(box.defaultButton())));
    QAbstractButton* first = box.buttons().front();
    QTest::mouseClick(
        box.button(QMessageBox::Yes) != nullptr ? box.button(QMessageBox::Yes) : first,
        Qt::LeftButton);
    // ShowMessage still answers Yes and Ok below, so the answer comes from the button that was
    // clicked and not from this return value.
    return static_cast<int>(QMessageBox::NoButton);
  });
  EXPECT_EQ(w.frontEnd.ShowMessage(YesNoQuestion("確認", "取り込みますか？")), MsgAnswer::Yes);
  EXPECT_EQ(w.frontEnd.ShowMessage(ErrorMessage("入力エラー", "未入力の項目があります")),
            MsgAnswer::Ok);
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "確認|取り込みますか？|" + std::to_string(QMessageBox::Question) + "|" +
                    std::to_string(QMessageBox::Yes | QMessageBox::No) + "|" +
                    std::to_string(QMessageBox::No),
                "入力エラー|未入力の項目があります|" + std::to_string(QMessageBox::Critical) + "|" +
                    std::to_string(QMessageBox::Ok) + "|" + std::to_string(QMessageBox::Ok)}));
}

TEST(QtFrontEndTest, MessageBoxButtonsAndQtsOwnDialogsSpeakJapanese) {
  ShownWindow w;
  w.Show();
  std::vector<std::string> buttons;
  w.frontEnd.SetMessageBoxRunner([&buttons](QMessageBox& box) {
    std::string texts;
    for (QAbstractButton* button : box.buttons()) {
      texts += button->text().toStdString() + "|";
    }
    buttons.push_back(texts);
    return static_cast<int>(QMessageBox::NoButton);
  });
  w.frontEnd.ShowMessage(YesNoQuestion("確認", "取り込みますか？"));
  w.frontEnd.ShowMessage(ErrorMessage("入力エラー", "未入力の項目があります"));
  EXPECT_EQ(buttons, (std::vector<std::string>{"はい|いいえ|", "OK|"}));

  // The folder chooser is Qt's own dialog, in Japanese where Qt's translation is installed.
  std::filesystem::path translation =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_ja.qm";
  if (!std::filesystem::exists(translation)) {
    GTEST_SKIP() << "Qt's Japanese translation is not installed: " << translation;
  }
  // translate returns its source text when no translation is loaded, so any other result shows
  // that the Japanese one is in use.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST(QtSetupTest, WindowOpensWhereItWasUnlessThatIsOffEveryScreen) {
  test::QtTestApp();
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QSize size(762, 600);
  QPoint centred = screen.center() - QPoint(size.width() / 2, size.height() / 2);
  struct Case {
    QPoint saved;
    QPoint placed;
  };
  // Measured from the screen's top left corner, a left edge at 100 - 762 = -662 leaves 100 pixels
  // of the window in sight, and the place is kept. At 40 - 762 = -722 just 40 remain, too few, so
  // the window is centred. The same happens with about 30 pixels in sight at the right edge, and
  // with a top 25 pixels above the screen, where the title bar could not be reached.
  const Case cases[] = {
      {screen.topLeft() + QPoint(10, 20), screen.topLeft() + QPoint(10, 20)},
      // Mostly off to the left, but the title bar's right end is still there to be grabbed.
      {screen.topLeft() + QPoint(100 - size.width(), 0),
       screen.topLeft() + QPoint(100 - size.width(), 0)},
      {screen.topLeft() + QPoint(40 - size.width(), 0), centred},
      {screen.bottomRight() + QPoint(-30, -100), centred},
      {screen.topLeft() + QPoint(0, -25), centred},
      {QPoint(-20000, -20000), centred},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowPlace(c.saved, size), c.placed) << c.saved.x() << "," << c.saved.y();
  }
}

TEST(QtFrontEndTest, ModalWindowRunsUntilItsModelClosesThenTheActionGoesOn) {
  ShownWindow w;
  Form dialog("frm_Dialog", "検索", 3000, 1500);
  dialog.Add(Make("psh_Yes", -1, ControlKind::CommandButton, {150, 150, 1200, 600})).caption =
      "決　定";
  std::vector<std::string> dialogEvents;
  // The dialog has a handler of its own, so its events are recorded although the owner is busy
  // with its click all the while. Closing the model here is what ends the dialog's loop.
  dialog.SetEventHandler([&](const std::string& event, int) {
    dialogEvents.push_back(event);
    if (event == "psh_Yes_Click") {
      dialog.Close();
    }
  });
  bool wasModal = false;
  w.onEvent = [&](const std::string& event) {
    if (event != "psh_Add_Click") {
      return;
    }
    w.form.SetValue(w.form.Get("chk_Own"), 1);
    // Runs as soon as the dialog's own event loop starts: the person clicks 決定.
    QMetaObject::invokeMethod(
        &w.app,
        [&] {
          // Queued before RunModal, because that call blocks until the dialog closes. The owner's
          // handler does not return to the event loop first, so this code runs inside the dialog's
          // loop, when its view exists.
          FormView* view = w.frontEnd.ViewOf(dialog);
          ASSERT_NE(view, nullptr);
          wasModal = QApplication::activeModalWidget() == view->window();
          // The owner was brought in line before the dialog opened.
          EXPECT_TRUE(w.Widget<QCheckBox>("chk_Own")->isChecked());
          QTest::mouseClick(view->WidgetOf(dialog.Get("psh_Yes")), Qt::LeftButton);
        },
        Qt::QueuedConnection);
    w.frontEnd.RunModal(dialog);
    // Reached only after the dialog has closed. The text must still get to the owner's widget when
    // the outer handler ends.
    w.form.SetText(w.form.Get("txt_Name"), "戻り");
  };
  w.Show();
  QTest::mouseClick(w.Widget<QPushButton>("psh_Add"), Qt::LeftButton);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(dialogEvents, (std::vector<std::string>{"Form_Load", "psh_Yes_Click"}));
  EXPECT_FALSE(dialog.isOpen());
  // The dialog's view is gone once RunModal has returned, so the test needs no Release for it,
  // unlike the form shown with Show.
  EXPECT_EQ(w.frontEnd.ViewOf(dialog), nullptr);
  EXPECT_EQ(w.Widget<QLineEdit>("txt_Name")->text(), QString::fromUtf8("戻り"));
}

TEST(QtFrontEndTest, CloseBoxClosesTheModelAndTheWaitCursorFollowsThePointer) {
  ShownWindow w;
  w.onEvent = [&w](const std::string& event) {
    if (event != "psh_Add_Click") {
      return;
    }
    // The pointer has to change at once, inside the handler: a wait cursor that waited for the
    // handler to end would come when the work is over.
    w.form.SetMousePointer(MousePointer::Hourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.form.SetMousePointer(MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  };
  std::vector<std::string> closed;
  w.frontEnd.SetWindowClosedHandler([&](Form& form) { closed.push_back(form.name()); });
  FormView& view = w.Show();
  QTest::mouseClick(w.Widget<QPushButton>("psh_Add"), Qt::LeftButton);
  // Makes sure the click really arrived; without it the cursor checks inside the handler could be
  // skipped unnoticed.
  EXPECT_EQ(w.handled.back(), "psh_Add_Click 0");

  // Closing the window goes through the model: the form is no longer open, the window is hidden,
  // and the closed handler is called once with that form.
  view.window()->close();
  EXPECT_FALSE(w.form.isOpen());
  EXPECT_FALSE(view.window()->isVisible());
  EXPECT_EQ(closed, std::vector<std::string>{"frm_Test"});
}

TEST(QtFrontEndTest, WindowPictureIsWrittenAsPng) {
  ShownWindow w;
  FormView& view = w.Show();
  std::filesystem::path png = test::MakeTempDir() / "window.png";
  ASSERT_TRUE(SaveWindowImage(*view.window(), png.string()));
  QImage picture(QString::fromStdString(png.string()));
  ASSERT_FALSE(picture.isNull());
  // The picture is measured in device pixels and the window in logical ones: at a ratio of 2, a
  // window 300 wide gives a picture 600 wide.
  EXPECT_EQ(picture.size(), view.window()->size() * view.window()->devicePixelRatio());
  // A folder that does not exist makes the save report false, with no exception to catch.
  EXPECT_FALSE(SaveWindowImage(*view.window(), "/nonexistent-folder/window.png"));
}

}  // namespace
}  // namespace stablora
