/*
 * Builds the main form, and for the typing limits the search form too, and compares the controls
 * with literal positions, captions, byte limits and menu entries. Most tests share a fixture
 * holding a bare form with no store or window behind it, so they see the layout before data or a
 * mode has changed it. Some look controls up by name and index, while others walk the whole
 * control list to catch duplicates, overflow, unlisted typing boxes and a changed menu order. The
 * last test constructs a complete window to check that it carries the same caption and size.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "support/fake_front_end.h"
#include "ui/controls/colour.h"
#include "ui/main/mod_stablora.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {
namespace {

// One row of the layout table. An index of -1 marks a control that is not an array element, and an
// empty container means the form itself. The rectangle is in twips, measured from the container's
// corner.
struct Expected {
  const char* name;
  int index;
  ControlKind kind;
  const char* container;
  TwipRect rect;
  const char* label;  ///< caption, or the fixed text of a label box
  int maxLength;
  bool locked;
  Colour back;
};

class LayoutTest : public ::testing::Test {
 protected:
  // The height is 8610 plus the 300 twips of the status line. The containment test takes this size
  // as the limit for controls outside a frame, so it has to agree with the size the real window
  // uses.
  Form form{"frm_Stablora", "Gallopia 配合検索ツール", 11430, 8910};
  void SetUp() override { BuildMainForm(form); }
};

// Checks a sample of controls from the different panels and kinds. Array order is not screen
// order: opt_Key[4] stands at left 3030 and opt_Key[3] at left 7170 in the same row, so an index
// says nothing about a control's place.
TEST_F(LayoutTest, RepresentativeControlsStandWhereTheLayoutSays) {
  constexpr Colour normal = kWindowBackgroundColour;
  const Expected cases[] = {
      {"Frame1", -1, ControlKind::Frame, "", {180, 150, 11070, 660}, "処理選択", 0, false, normal},
      {"opt_Key",
       4,
       ControlKind::OptionButton,
       "Frame1",
       {3030, 240, 1200, 300},
       "種馬(登録)",
       0,
       false,
       normal},
      {"opt_Key",
       3,
       ControlKind::OptionButton,
       "Frame1",
       {7170, 240, 1200, 300},
       "肌馬(検索)",
       0,
       false,
       normal},
      {"txt_Uma_u",
       -1,
       ControlKind::TextBox,
       "Frame2",
       {270, 360, 2070, 300},
       "",
       18,
       false,
       normal},
      {"txt_Kin_u_f",
       -1,
       ControlKind::TextBox,
       "Frame2",
       {2970, 360, 270, 300},
       "万",
       2,
       false,
       kButtonFaceColour},
      {"chk_Koka_u",
       5,
       ControlKind::CheckBox,
       "Frame2",
       {1310, 1260, 510, 300},
       "瞬発",
       0,
       false,
       normal},
      {"txt_Para_u_h",
       9,
       ControlKind::TextBox,
       "Frame2",
       {5400, 960, 540, 300},
       "遺伝",
       4,
       false,
       kButtonFaceColour},
      {"txt_Para_u_h",
       12,
       ControlKind::TextBox,
       "Frame2",
       {6390, 360, 450, 300},
       "芝値",
       4,
       true,
       kButtonFaceColour},
      {"cbo_Para_u",
       7,
       ControlKind::ComboBox,
       "Frame2",
       {4860, 1260, 540, 300},
       "",
       0,
       false,
       normal},
      {"chk_Koka_i",
       6,
       ControlKind::CheckBox,
       "Frame2",
       {10290, 960, 510, 300},
       "気難",
       0,
       false,
       normal},
      {"txt_Kis",
       -1,
       ControlKind::TextBox,
       "Frame2",
       {10350, 1650, 450, 300},
       "",
       38,
       true,
       kButtonFaceColour},
      {"lst_Inb",
       -1,
       ControlKind::ListBox,
       "Frame2",
       {9000, 2070, 1800, 4380},
       "",
       0,
       false,
       kButtonFaceColour},
      {"txt_Uma_m", 0, ControlKind::TextBox, "Frame2", {2340, 1950, 630, 600}, "", 6, true, normal},
      {"chk_Inb_m",
       -1,
       ControlKind::CheckBox,
       "Frame2",
       {3950, 2280, 660, 240},
       "ｲﾝ B",
       0,
       false,
       kCaptionTextColour},
      {"cbo_Para_m",
       11,
       ControlKind::ComboBox,
       "Frame2",
       {2070, 2550, 900, 300},
       "",
       0,
       true,
       normal},
      {"txt_Uma_m",
       13,
       ControlKind::TextBox,
       "Frame2",
       {6570, 3150, 2340, 300},
       "",
       25,
       true,
       normal},
      // The mare panel: 2400 twips lower, value labels 9..12, two empty boxes in the gaps.
      {"txt_Uma_f",
       6,
       ControlKind::TextBox,
       "Frame2",
       {4770, 5250, 1800, 600},
       "",
       38,
       true,
       normal},
      {"txt_Para_f_h",
       9,
       ControlKind::TextBox,
       "Frame2",
       {2970, 5850, 450, 300},
       "SP値",
       4,
       true,
       kButtonFaceColour},
      {"txt_Para_f",
       3,
       ControlKind::TextBox,
       "Frame2",
       {4320, 6150, 450, 300},
       "",
       6,
       true,
       normal},
      {"Text1", -1, ControlKind::TextBox, "Frame2", {1170, 4950, 1800, 300}, "", 6, true, normal},
      {"Text2", -1, ControlKind::TextBox, "Frame2", {2430, 5850, 540, 600}, "", 6, true, normal},
      {"chk_Own_f",
       -1,
       ControlKind::CheckBox,
       "Frame2",
       {2430, 4680, 480, 240},
       "自",
       0,
       false,
       kCaptionTextColour},
      {"psh_Del",
       -1,
       ControlKind::CommandButton,
       "",
       {2880, 7830, 1200, 600},
       "削　除",
       0,
       false,
       normal},
  };
  for (const Expected& e : cases) {
    // Names the table row in each failure below, since the expectations themselves show only the
    // two values.
    SCOPED_TRACE(std::string(e.name) + "[" + std::to_string(e.index) + "]");
    const Control* c = form.Find(e.name, e.index);
    // Has to stop the test, because the next lines dereference the pointer.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->container, e.container);
    EXPECT_EQ(c->rect.left, e.rect.left);
    EXPECT_EQ(c->rect.top, e.rect.top);
    EXPECT_EQ(c->rect.width, e.rect.width);
    EXPECT_EQ(c->rect.height, e.rect.height);
    // A text box shows its fixed label as text, the other kinds as caption: txt_Kin_u_f holds 万 in
    // text, chk_Koka_u[5] holds 瞬発 in caption.
    EXPECT_EQ(c->kind == ControlKind::TextBox ? c->text : c->caption, e.label);
    EXPECT_EQ(c->maxLength, e.maxLength);
    EXPECT_EQ(c->locked, e.locked);
    EXPECT_EQ(c->back, e.back);
  }
}

// Covers properties that the layout table has no column for. The allowTyping flag also matters to
// the typing limit test, which uses it to tell combo boxes a person types into from those that
// only offer a list.
TEST_F(LayoutTest, ControlPropertiesFollowTheirKind) {
  EXPECT_TRUE(form.Get("cbo_Uma_m").allowTyping);
  EXPECT_TRUE(form.Get("cbo_Uma_f").allowTyping);
  EXPECT_TRUE(form.Get("cbo_Uma_i").allowTyping);
  EXPECT_FALSE(form.Get("cbo_Nix_u").allowTyping);
  EXPECT_FALSE(form.Get("cbo_Para_f", 8).allowTyping);
  EXPECT_FALSE(form.Get("chk_Own_i").visible);
  for (const char* name : {"chk_Koka_u", "chk_Koka_i"}) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_TRUE(form.Get(name, i).graphical) << name << i;
      EXPECT_EQ(form.Get(name, i).fore, Rgb(0, 0, 0)) << name << i;
    }
  }
  EXPECT_TRUE(form.Get("txt_Uma_m", 2).multiLine);
  EXPECT_FALSE(form.Get("txt_Uma_m", 8).multiLine);
  EXPECT_TRUE(form.Get("txt_Para_m", 1).rightAlign);
  EXPECT_TRUE(form.Get("txt_Kin_f").rightAlign);
  for (const char* name : {"psh_Add", "psh_Upd", "psh_Del", "psh_End"}) {
    // Both 11.25 and 9.0 have exact binary values, so rounding plays no part in these comparisons.
    EXPECT_DOUBLE_EQ(form.Get(name).fontSize, 11.25) << name;
  }
  EXPECT_DOUBLE_EQ(form.Get("psh_Inb").fontSize, 9.0);
  EXPECT_EQ(form.Get("psh_Inb").caption, "更　新");
}

// Works in both directions. Each box that passes the filters must be listed as a name or a price,
// and the final comparison fails if a listed box was never reached. A new typing box therefore has
// to be added to one of the two sets, with a limit that fits.
TEST(TypedBoxLimitTest, EveryBoxOfBothWindowsThatAPersonTypesIntoCountsShiftJisBytes) {
  Form mainForm{"frm_Stablora", "", 11430, 8910};
  BuildMainForm(mainForm);
  Form searchForm{"frm_Stablora_Sel", "", 9180, 7530};
  BuildSearchForm(searchForm);
  // A name: 18 bytes, with its mark the 19-byte name slot of a pedigree box. A price: six
  // digits, typed half- or full-width.
  const std::set<std::pair<std::string, std::string>> names = {{"frm_Stablora", "txt_Uma_u"},
                                                               {"frm_Stablora", "cbo_Uma_m"},
                                                               {"frm_Stablora", "cbo_Uma_f"},
                                                               {"frm_Stablora", "cbo_Uma_i"},
                                                               {"frm_Stablora_Sel", "txt_Uma_u"}};
  const std::set<std::pair<std::string, std::string>> prices = {
      {"frm_Stablora", "txt_Kin_u"}, {"frm_Stablora", "txt_Kin_m"}, {"frm_Stablora", "txt_Kin_f"}};
  // Keys join form and control name because txt_Uma_u stands on both forms. The index is left out,
  // so the elements of an array would count as one key.
  std::set<std::pair<std::string, std::string>> seen;
  for (Form* form : {&mainForm, &searchForm}) {
    for (const auto& owned : form->controls()) {
      Control& c = *owned;
      // A fixed text (a label box's caption) fits its box's limit in bytes.
      EXPECT_EQ(CutToMaxLength(c, c.text), c.text) << c.FullName();
      // The colour decides here, not the lock: txt_Para_u_h[9] is a label box although it is not
      // locked.
      if (c.back == kButtonFaceColour) {
        continue;  // label boxes and the evaluation marks: the program's own texts
      }
      bool typed =
          c.kind == ControlKind::TextBox || (c.kind == ControlKind::ComboBox && c.allowTyping);
      // A locked price box is unlocked in the update modes.
      if (!typed || (c.locked && !prices.contains({form->name(), c.name}))) {
        // Leaves out lists that only offer choices, and locked boxes such as the pedigree boxes
        // txt_Uma_m.
        continue;
      }
      std::pair<std::string, std::string> key{form->name(), c.name};
      seen.insert(key);
      SCOPED_TRACE(form->name() + " " + c.FullName());
      if (names.contains(key)) {
        EXPECT_EQ(c.maxLength, 18);
        form->UserType(c, "一二三四五六七八九十");  // ten kanji: 20 bytes
        EXPECT_EQ(c.text, "一二三四五六七八九");
        // The one-byte kana in front shifts the kanji, so the 18-byte limit falls in the middle of
        // the ninth one. The cut must drop that kanji whole and not leave half of a two-byte
        // character.
        form->UserType(c, "ｱ一二三四五六七八九十");
        EXPECT_EQ(c.text, "ｱ一二三四五六七八");  // 17 bytes: the next kanji would pass 18
      } else if (prices.contains(key)) {
        EXPECT_EQ(c.maxLength, 12);
        // Six full-width digits take 6 x 2 = 12 bytes, so the half-width 7 would be byte 13 and is
        // dropped.
        form->UserType(c, "１２３４５６7");
        EXPECT_EQ(c.text, "１２３４５６");
      } else {
        // Does not end the test, so the walk goes on and reports further unlisted boxes in the
        // same run.
        ADD_FAILURE() << "a box a person types into that is neither a name nor a price";
      }
    }
  }
  std::set<std::pair<std::string, std::string>> expected = names;
  expected.insert(prices.begin(), prices.end());
  // Catches a listed box that the filters skipped, for example after a rename, a new lock or a
  // change to the label colour.
  EXPECT_EQ(seen, expected);
}

TEST_F(LayoutTest, ControlsAreUniqueAndFitInsideTheirContainer) {
  std::set<std::pair<std::string, int>> seen;
  for (const auto& c : form.controls()) {
    // The index belongs to the key because array elements share one name. The insertion reports
    // false when the pair is already there.
    EXPECT_TRUE(seen.insert({c->name, c->index}).second) << "twice: " << c->FullName();
    // Menu entries have no rectangle to check; for them only the uniqueness above counts.
    if (c->kind == ControlKind::Menu) {
      continue;
    }
    int width = form.width;
    int height = form.height;
    if (!c->container.empty()) {
      // The container must be a frame that exists on the form, since its size replaces the form's
      // as the limit. The assertions stop the test before a missing frame is dereferenced.
      const Control* frame = form.Find(c->container);
      ASSERT_NE(frame, nullptr) << c->FullName();
      ASSERT_EQ(frame->kind, ControlKind::Frame) << c->FullName();
      width = frame->rect.width;
      height = frame->rect.height;
    }
    EXPECT_GT(c->rect.width, 0) << c->FullName();
    EXPECT_GT(c->rect.height, 0) << c->FullName();
    // Frame1 itself is measured against the form: 180 + 11070 = 11250 within 11430, and below 150
    // + 660 = 810 within 8910. Its buttons are then measured against 11070 by 660.
    EXPECT_LE(c->rect.left + c->rect.width, width) << c->FullName();
    EXPECT_LE(c->rect.top + c->rect.height, height) << c->FullName();
  }
}

// Fixes the exact size of each control array as well as its presence. The counts differ between
// similar panels: cbo_Para_m has 12 elements and cbo_Para_f has 9.
TEST_F(LayoutTest, EveryControlTheDispatcherHandlesExists) {
  const std::pair<const char*, int> arrays[] = {
      {"opt_Key", 6},         {"chk_Koka_u", 8},       {"chk_Koka_i", 8},
      {"cbo_Para_u", 12},     {"cbo_Para_m", 12},      {"cbo_Para_f", 9},
      {"txt_Uma_m", 16},      {"txt_Uma_f", 16},       {"txt_Para_u_h", 14},
      {"txt_Para_m_h", 14},   {"txt_Para_f_h", 13},    {"txt_Para_u", 4},
      {"txt_Para_m", 4},      {"txt_Para_f", 4},       {"mnu_Sort_m_chk1", 3},
      {"mnu_Sort_m_chk2", 4}, {"mnu_Sort_m_chk3", 12}, {"mnu_Sel_m_chk1", 4},
      {"mnu_Sort_f_chk1", 3}, {"mnu_Sort_f_chk2", 4},  {"mnu_Sort_f_chk3", 9},
      {"mnu_Sel_f_chk1", 4},
  };
  for (const auto& [name, count] : arrays) {
    for (int i = 0; i < count; ++i) {
      EXPECT_NE(form.Find(name, i), nullptr) << name << "[" << i << "]";
    }
    // Elements run from 0 to count - 1, so the one at count must be missing. An element appended
    // to the layout fails here until its count is raised.
    EXPECT_EQ(form.Find(name, count), nullptr) << name << " has too many elements";
    // A lookup without an index finds only a control that stands alone, so it must come back empty
    // for an array.
    EXPECT_EQ(form.Find(name), nullptr) << name << " is an array";
  }
  for (const char* name :
       {"cbo_Uma_i", "cbo_Uma_m", "cbo_Uma_f", "cbo_Nix_m",   "cbo_Nix_f",   "cbo_Nix_u",
        "chk_Nix_m", "chk_Otb_m", "chk_Inb_m", "chk_Kis_m",   "chk_Nix_f",   "chk_Otb_f",
        "chk_Inb_f", "chk_Kis_f", "chk_Own_m", "chk_Own_f",   "chk_Own_u",   "chk_Own_i",
        "psh_Add",   "psh_Upd",   "psh_Del",   "psh_Inb",     "psh_End",     "txt_Uma_u",
        "txt_Kin_u", "txt_Kin_m", "txt_Kin_f", "txt_Kin_m_f", "txt_Kin_f_f", "txt_Nix",
        "txt_Otb",   "txt_Inb",   "txt_Kis",   "lst_Inb",     "Frame2"}) {
    // The reverse of the array check: these are looked up without an index, so turning one into an
    // array fails here.
    EXPECT_NE(form.Find(name), nullptr) << name;
  }
}

TEST_F(LayoutTest, MenusCarryTheirGroupsSeparatorsAndFirstCheckMarks) {
  struct Title {
    const char* name;
    const char* caption;
  };
  for (const Title& t : {Title{"mnu_Sort_m", "種馬ｿｰﾄ(&M)"}, Title{"mnu_Sel_m", "種馬選択(&N)"},
                         Title{"mnu_Sort_f", "肌馬ｿｰﾄ(&F)"}, Title{"mnu_Sel_f", "肌馬選択(&D)"}}) {
    const Control* c = form.Find(t.name);
    ASSERT_NE(c, nullptr) << t.name;
    EXPECT_EQ(c->kind, ControlKind::Menu);
    EXPECT_EQ(c->container, "");
    EXPECT_EQ(c->caption, t.caption);
  }
  EXPECT_EQ(form.Get("mnu_Sort_m_chk3", 11).caption, "距離");
  EXPECT_EQ(form.Get("mnu_Sort_f_chk3", 8).caption, "体力");
  EXPECT_EQ(form.Get("mnu_Sel_f_chk1", 2).caption, "他家");
  EXPECT_EQ(form.Get("mnu_Sort_f_chk2", 3).container, "mnu_Sort_f");
  for (const char* bar :
       {"mnu_Sort_m_bar1", "mnu_Sort_m_bar2", "mnu_Sort_f_bar1", "mnu_Sort_f_bar2"}) {
    ASSERT_NE(form.Find(bar), nullptr) << bar;
    EXPECT_TRUE(form.Get(bar).separator) << bar;
  }

  // One check mark per menu: the order and the filter in force, 初期 and 全部.
  std::set<std::string> checked;
  for (const auto& c : form.controls()) {
    // For a menu item a value other than 0 is its check mark. FullName adds the index in brackets,
    // which gives the names compared below.
    if (c->kind == ControlKind::Menu && c->value != 0) {
      checked.insert(c->FullName());
    }
  }
  EXPECT_EQ(checked, (std::set<std::string>{"mnu_Sort_m_chk1[0]", "mnu_Sel_m_chk1[0]",
                                            "mnu_Sort_f_chk1[0]", "mnu_Sel_f_chk1[0]"}));

  // The menu bar shows the titles in the order they were added.
  std::string order;
  // Relies on controls() keeping the order of insertion. A menu entry with an empty container is a
  // title on the bar, and each name is followed by a blank, hence the blank at the end of the
  // expected text.
  for (const auto& c : form.controls()) {
    if (c->kind == ControlKind::Menu && c->container.empty()) {
      order += c->name + " ";
    }
  }
  EXPECT_EQ(order,
            "mnu_File mnu_Sort_m mnu_Sel_m mnu_Sort_f mnu_Sel_f mnu_Edit mnu_Plan mnu_Help ");

  // ファイル and ヘルプ: their items in order with their keys; the recent folders wait hidden
  // in their submenu until a folder is put there.
  std::vector<std::string> items;
  for (const auto& c : form.controls()) {
    if (c->container == "mnu_File" || c->container == "mnu_File_RecentList" ||
        c->container == "mnu_Help") {
      // Joins name, caption and shortcut with blanks, and empty parts keep theirs. A separator
      // thus ends in two blanks, and a recent item without caption or shortcut has three blanks
      // before "hidden".
      items.push_back(c->FullName() + " " + c->caption + " " + c->shortcut +
                      (c->visible ? "" : " hidden"));
    }
  }
  std::vector<std::string> expected = {"mnu_File_Open データフォルダを開く…(&O) Ctrl+O",
                                       "mnu_File_RecentList 最近使ったフォルダ(&R) "};
  // The number of items comes from the program's own constant, so the expectation follows when
  // that changes.
  for (int i = 0; i < kRecentFolderItems; ++i) {
    expected.push_back("mnu_File_Recent[" + std::to_string(i) + "]   hidden");
  }
  expected.insert(expected.end(),
                  {"mnu_File_bar1  ", "mnu_File_Exit 終了(&X) Ctrl+Q",
                   "mnu_Help_Usage 使い方(&U) F1", "mnu_Help_About バージョン情報(&A) "});
  EXPECT_EQ(items, expected);
  EXPECT_EQ(form.Get("mnu_File").caption, "ファイル(&I)");
  EXPECT_EQ(form.Get("mnu_Help").caption, "ヘルプ(&H)");
  // Disabled as built; SetRecentFolders enables it once it is given a folder.
  EXPECT_FALSE(form.Get("mnu_File_RecentList").enabled);

  // 編集, its two items disabled while there is nothing to take back or redo.
  EXPECT_EQ(form.Get("mnu_Edit").caption, "編集(&E)");
  const Control& undo = form.Get("mnu_Edit_Undo");
  const Control& redo = form.Get("mnu_Edit_Redo");
  EXPECT_EQ(undo.container, "mnu_Edit");
  EXPECT_EQ(redo.container, "mnu_Edit");
  EXPECT_EQ(undo.caption, "元に戻す");
  EXPECT_EQ(redo.caption, "やり直し");
  EXPECT_EQ(undo.shortcut, "Ctrl+Z");
  EXPECT_EQ(redo.shortcut, "Ctrl+Y");
  EXPECT_FALSE(undo.enabled);
  EXPECT_FALSE(redo.enabled);
}

TEST(MainWindowLayoutTest, WindowCarriesItsCaptionAndSize) {
  // Store and front end are declared before the window, so they are destroyed after it and still
  // exist while it shuts down.
  Store store;
  test::FakeFrontEnd frontEnd;
  MainWindow window(store, frontEnd);
  EXPECT_EQ(window.form().name(), "frm_Stablora");
  EXPECT_EQ(window.form().caption, "Gallopia 配合検索ツール");
  EXPECT_EQ(window.form().width, 11430);
  // The client area of the documented size, grown by the status line under the button row.
  EXPECT_EQ(window.form().height, 8610 + 300);
  const Control& status = window.form().Get("sts_Status");
  EXPECT_EQ(status.kind, ControlKind::Label);
  // The status line starts where the 8610 twips of the client area end and fills the last 300.
  EXPECT_EQ(status.rect.top, 8610);
  // The status line only shows text, so the Tab key must pass it by.
  EXPECT_FALSE(window.form().IsTabStopNow(status));
  // Shows that constructing the window has also built the layout, with no separate call to
  // BuildMainForm.
  EXPECT_NE(window.form().Find("psh_End"), nullptr);
}

}  // namespace
}  // namespace stablora
