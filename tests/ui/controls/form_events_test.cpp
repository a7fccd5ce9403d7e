#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/form.h"

namespace stablora {
namespace {

/// A form that records every event it raises as "name_Event index".
struct RecordingForm {
  Form form{"frm_Test", "テスト", 3000, 2000};
  std::vector<std::string> events;

  RecordingForm() {
    form.SetEventHandler([this](const std::string& name, int index) {
      events.push_back(name + " " + std::to_string(index));
    });
  }

  Control& Add(const std::string& name, int index, ControlKind kind,
               const std::string& container = "") {
    Control c;
    c.name = name;
    c.index = index;
    c.kind = kind;
    c.container = container;
    return form.Add(c);
  }
};

TEST(ItemListTest, SharedItemsAreCopiedOnChangeAndStampsFollowTheTexts) {
  ItemList shared{"", "ｱｵｲｿﾗ"};
  ItemList copy = shared;
  EXPECT_EQ(copy.stamp(), shared.stamp());
  EXPECT_NE(shared.stamp(), 0u);

  copy.push_back("ﾐﾅﾐﾉﾊﾅ");  // the other holder keeps its texts and its stamp
  EXPECT_EQ(shared, (std::vector<std::string>{"", "ｱｵｲｿﾗ"}));
  EXPECT_EQ(copy, (std::vector<std::string>{"", "ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ"}));
  EXPECT_NE(copy.stamp(), shared.stamp());

  const std::uint64_t before = copy.stamp();
  copy.push_back("ｷﾀﾉﾕｷ");  // changed in place, under a new stamp
  EXPECT_NE(copy.stamp(), before);
  EXPECT_EQ(copy.size(), 4u);

  ItemList rebuilt{"", "ｱｵｲｿﾗ"};  // the same texts made again: equal, another stamp
  EXPECT_EQ(rebuilt, shared);
  EXPECT_NE(rebuilt.stamp(), shared.stamp());
  EXPECT_EQ(ItemList().stamp(), 0u);
}

TEST(ItemListTest, KeptTextsAreReadInPlaceAndACopyOnChangeKeepsEveryText) {
  // Texts that outlive the lists, as table cells' texts do.
  static const std::vector<std::string> kept = {"", "ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ"};
  const std::vector<const std::string*> places = {&kept[0], &kept[1], &kept[2]};
  ItemList list = ItemList::KeptTexts(places);
  EXPECT_EQ(&list[1], &kept[1]);  // not copied
  EXPECT_TRUE(list.HoldsTexts(places));
  EXPECT_FALSE(ItemList(kept).HoldsTexts(places));  // equal texts, but copies
  EXPECT_EQ(ItemList(kept), list);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), kept);
  EXPECT_EQ(list.end() - list.begin(), 3);

  // A shared list that mixes kept texts and its own copies, changed by one holder: both keep
  // every text they had, and the changed one reads its own copies, never the other's.
  list.push_back("ｷﾀﾉﾕｷ");
  ItemList other = list;
  other.push_back("ﾊﾙｶｾﾞ");
  list.clear();
  EXPECT_EQ(other, (std::vector<std::string>{"", "ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ", "ｷﾀﾉﾕｷ", "ﾊﾙｶｾﾞ"}));
  EXPECT_EQ(&other[2], &kept[2]);
  EXPECT_TRUE(ItemList::KeptTexts({}).empty());
}

TEST(ItemListTest, SetItemsSharesTheListAndEmptiesTheChoiceAsARefillDoes) {
  Form form("frm", "", 1000, 1000);
  Control& list = form.Add(MakeControl("cbo", -1, ControlKind::ComboBox, "", {}));
  int clicks = 0;
  form.SetEventHandler([&](const std::string&, int) { ++clicks; });
  form.AddItem(list, "ｱ");
  form.SetListIndex(list, 0);
  list.itemTips = {"tip"};
  list.typedText = "ｲ";
  clicks = 0;

  const ItemList items{"", "ｶ", "ｷ"};
  form.SetItems(list, items);
  EXPECT_EQ(list.items.stamp(), items.stamp());
  EXPECT_EQ(list.listIndex, -1);
  EXPECT_EQ(list.text, "");
  EXPECT_TRUE(list.itemTips.empty());
  EXPECT_TRUE(list.typedText.empty());
  EXPECT_EQ(clicks, 0);

  form.AddItem(list, "ｸ");  // the window's own list changes; the shared one stays
  EXPECT_EQ(items.size(), 3u);
  EXPECT_EQ(list.items.size(), 4u);
}

TEST(FormEventsTest, PersonsClickOnCheckBoxCyclesAndRaisesClick) {
  struct Case {
    int before;
    int after;
  };
  for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
    RecordingForm f;
    Control& box = f.Add("chk_Own", 3, ControlKind::CheckBox);
    box.value = c.before;
    f.form.UserClick(box);
    EXPECT_EQ(box.value, c.after) << "from " << c.before;
    EXPECT_EQ(f.events, std::vector<std::string>{"chk_Own_Click 3"}) << "from " << c.before;
  }
}

TEST(FormEventsTest, PersonsClickOnOptionSelectsItOnlyInItsContainer) {
  RecordingForm f;
  Control& a = f.Add("opt_Key", 0, ControlKind::OptionButton, "Frame1");
  Control& b = f.Add("opt_Key", 1, ControlKind::OptionButton, "Frame1");
  Control& other = f.Add("opt_Sel", 0, ControlKind::OptionButton, "Frame2");
  a.value = 1;
  other.value = 1;
  f.form.UserClick(b);
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(b.value, 1);
  EXPECT_EQ(other.value, 1);
  EXPECT_EQ(f.events, std::vector<std::string>{"opt_Key_Click 1"});
}

TEST(FormEventsTest, ProgramValueChangesRaiseClickLikeTheToolkit) {
  RecordingForm f;
  Control& box = f.Add("chk_Nix_m", -1, ControlKind::CheckBox);
  Control& a = f.Add("opt_Key", 0, ControlKind::OptionButton);
  Control& b = f.Add("opt_Key", 1, ControlKind::OptionButton);
  Control& menu = f.Add("mnu_Sort_m_chk1", 0, ControlKind::Menu, "mnu_Sort_m");
  a.value = 1;

  f.form.SetValue(box, 2);   // changed: Click, index 0 for a control that is no array element
  f.form.SetValue(box, 2);   // unchanged: nothing
  f.form.SetValue(b, 1);     // selected: Click on b only, a cleared silently
  f.form.SetValue(b, 0);     // an option that is cleared raises nothing
  f.form.SetValue(menu, 1);  // a check mark raises nothing
  EXPECT_EQ(f.events, (std::vector<std::string>{"chk_Nix_m_Click 0", "opt_Key_Click 1"}));
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(menu.value, 1);
}

TEST(FormEventsTest, ListChoiceRaisesClickButTextDoesNot) {
  RecordingForm f;
  Control& combo = f.Add("cbo_Uma_m", -1, ControlKind::ComboBox);
  Control& text = f.Add("txt_Uma_u", -1, ControlKind::TextBox);
  f.form.AddItem(combo, "ｱｵｲｿﾗ");
  f.form.AddItem(combo, "ﾐﾅﾐﾉﾊﾅ");

  f.form.SetListIndex(combo, 1);
  EXPECT_EQ(combo.text, "ﾐﾅﾐﾉﾊﾅ");
  f.form.SetListIndex(combo, 1);   // the same choice again raises nothing
  f.form.SetText(combo, "ｱｵｲｿﾗ");  // chooses the equal item, silently
  EXPECT_EQ(combo.listIndex, 0);
  f.form.SetText(combo, "ないよ");
  EXPECT_EQ(combo.listIndex, -1);
  EXPECT_EQ(combo.text, "ないよ");
  f.form.SetText(text, "テキスト");
  EXPECT_EQ(f.events, std::vector<std::string>{"cbo_Uma_m_Click 0"});
}

TEST(FormEventsTest, FocusRaisesGotFocusFromProgramAndPerson) {
  RecordingForm f;
  Control& a = f.Add("txt_Uma_m", 0, ControlKind::TextBox);
  Control& b = f.Add("txt_Uma_m", 5, ControlKind::TextBox);
  f.form.SetFocus(a);
  EXPECT_EQ(f.form.focus(), &a);
  f.form.UserFocus(b);
  EXPECT_EQ(f.form.focus(), &b);
  EXPECT_EQ(f.events, (std::vector<std::string>{"txt_Uma_m_GotFocus 0", "txt_Uma_m_GotFocus 5"}));
}

TEST(FormEventsTest, TypingIsCutToMaximumLengthInShiftJisBytesAndRaisesNothing) {
  RecordingForm f;
  Control& name = f.Add("txt_Uma_u", -1, ControlKind::TextBox);
  name.maxLength = 5;
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {"ﾃｽﾄﾎｰｽ", "ﾃｽﾄﾎｰ"},       // half-width: one byte each
      {"全角文字です", "全角"},  // full-width: two bytes each; the third would pass the limit
      {"ｱ全角文字", "ｱ全角"},    // mixed: fills the five bytes exactly
      {"全ｱ角文字", "全ｱ角"},
      {"全角", "全角"},  // shorter than the limit: kept whole
      {"", ""},
  };
  for (const Case& c : cases) {
    f.form.UserType(name, c.typed);
    EXPECT_EQ(name.text, c.kept) << c.typed;
    EXPECT_EQ(CutToMaxLength(name, c.typed), c.kept) << c.typed;
  }
  name.maxLength = 0;
  f.form.UserType(name, "限りのない長い名前です");
  EXPECT_EQ(name.text, "限りのない長い名前です");

  // A text the program sets is never cut.
  name.maxLength = 2;
  f.form.SetText(name, "全角文字");
  EXPECT_EQ(name.text, "全角文字");

  Control& combo = f.Add("cbo_Uma_i", -1, ControlKind::ComboBox);
  combo.allowTyping = true;
  f.form.AddItem(combo, "ﾊﾔﾃ");
  f.form.UserType(combo, "ﾊﾔﾃ");
  EXPECT_EQ(combo.listIndex, 0);
  f.form.UserType(combo, "ﾊﾔ");
  EXPECT_EQ(combo.listIndex, -1);
  EXPECT_TRUE(f.events.empty());
}

TEST(FormEventsTest, PersonsChoiceRaisesClickEvenForTheSameItemButNotOutsideTheList) {
  RecordingForm f;
  Control& list = f.Add("lst_Inb", -1, ControlKind::ListBox);
  f.form.AddItem(list, "3x4");
  f.form.UserSelect(list, 0);
  f.form.UserSelect(list, 0);
  f.form.UserSelect(list, 1);
  EXPECT_EQ(list.listIndex, 0);
  EXPECT_EQ(f.events, (std::vector<std::string>{"lst_Inb_Click 0", "lst_Inb_Click 0"}));
}

// The windows rely on events raised by their own changes arriving while their dispatcher is
// busy, and being dropped there.
TEST(FormEventsTest, ProgramChangesInsideAHandlerArriveNestedAndABusyHandlerDropsThem) {
  Form form("frm_Test", "テスト", 3000, 2000);
  Control c;
  c.kind = ControlKind::CheckBox;
  c.name = "chk_Nix_m";
  Control& nick = form.Add(c);
  c.name = "chk_Inb_m";
  Control& inbreed = form.Add(c);
  bool busy = false;
  std::vector<std::string> handled;
  std::vector<std::string> dropped;
  form.SetEventHandler([&](const std::string& name, int) {
    if (busy) {
      dropped.push_back(name);
      return;
    }
    busy = true;
    handled.push_back(name);
    form.SetValue(inbreed, 1);
    form.SetFocus(inbreed);
    busy = false;
  });
  form.UserClick(nick);
  EXPECT_EQ(handled, std::vector<std::string>{"chk_Nix_m_Click"});
  EXPECT_EQ(dropped, (std::vector<std::string>{"chk_Inb_m_Click", "chk_Inb_m_GotFocus"}));
  EXPECT_EQ(inbreed.value, 1);
}

TEST(FormEventsTest, LoadRaisesFormLoadAndCloseTellsTheObserverOnce) {
  RecordingForm f;
  int closed = 0;
  f.form.SetCloseObserver([&] { ++closed; });
  f.form.Open();
  EXPECT_TRUE(f.form.isOpen());
  f.form.Close();
  f.form.Close();
  EXPECT_FALSE(f.form.isOpen());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(f.events, std::vector<std::string>{"Form_Load 0"});
}

TEST(FormEventsTest, AKeyAMenuItemShowsClicksItWhereAPersonCouldAndOnlyThere) {
  struct Case {
    const char* what;
    bool itemEnabled;
    bool menuVisible;
    bool typed;  ///< the person has typed into the box the key is pressed in
    Key key;
    const char* expected;
  };
  const Case cases[] = {
      {"the menu's key", true, true, false, Key::F1, "mnu_Help_Usage_Click 0"},
      {"Ctrl+Z in a box the program filled", true, true, false, Key::CtrlZ,
       "mnu_Edit_Undo_Click 0"},
      {"Ctrl+Z in a box typed into", true, true, true, Key::CtrlZ, ""},
      {"a key typing does not own", true, true, true, Key::F1, "mnu_Help_Usage_Click 0"},
      {"a disabled item", false, true, false, Key::F1, ""},
      {"an item of a hidden menu", true, false, false, Key::F1, ""},
      {"a key no item shows", true, true, false, Key::CtrlP, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingForm f;
    Control& box = f.Add("txt_Name", -1, ControlKind::TextBox);
    f.form.SetText(box, "ﾊﾔﾃ");
    f.Add("mnu_Edit", -1, ControlKind::Menu).visible = c.menuVisible;
    f.Add("mnu_Edit_Undo", -1, ControlKind::Menu, "mnu_Edit").shortcut = "Ctrl+Z";
    f.Add("mnu_Help", -1, ControlKind::Menu).visible = c.menuVisible;
    Control& usage = f.Add("mnu_Help_Usage", -1, ControlKind::Menu, "mnu_Help");
    usage.shortcut = "F1";
    usage.enabled = c.itemEnabled;
    if (c.typed) {
      f.form.UserType(box, "ﾊﾔﾃｵｰ");
    }
    f.form.UserFocus(box);
    f.events.clear();
    f.form.UserKey(box, c.key);
    EXPECT_EQ(f.events.empty() ? "" : f.events.back(), std::string(c.expected));
  }
}

TEST(FormEventsTest, TypingIsTakenBackToWhatTheProgramLastSetAndBroughtAgain) {
  RecordingForm f;
  Control& box = f.Add("txt_Name", -1, ControlKind::TextBox);
  Control& list = f.Add("cbo_Horse", -1, ControlKind::ComboBox);
  list.allowTyping = true;
  list.items = {"ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ"};
  f.form.SetText(box, "ﾊﾔﾃ");
  f.form.UserType(box, "ﾊ");
  f.form.UserType(box, "ﾊﾔ");  // one run of typing: Ctrl+Z goes back to before all of it
  f.form.UserKey(box, Key::CtrlZ);
  EXPECT_EQ(box.text, "ﾊﾔﾃ");
  f.form.UserKey(box, Key::CtrlY);
  EXPECT_EQ(box.text, "ﾊﾔ");
  f.form.UserKey(box, Key::CtrlY);  // nothing taken back: nothing to bring again
  EXPECT_EQ(box.text, "ﾊﾔ");
  f.form.SetText(box, "ﾂｷ");  // the program sets the text: the typing is no longer the box's
  EXPECT_FALSE(box.typing.since);

  f.form.UserSelect(list, 1);
  f.form.UserType(list, "ｱｵ");
  EXPECT_EQ(list.listIndex, -1);
  f.form.UserKey(list, Key::CtrlZ);
  EXPECT_EQ(list.text, "ﾐﾅﾐﾉﾊﾅ");
  EXPECT_EQ(list.listIndex, 1);  // the item typed over is chosen again
  f.form.UserSelect(list, 0);    // choosing an item is no typing
  EXPECT_FALSE(list.typing.since);
}

TEST(FormEventsTest, FindTellsArrayElementsFromPlainControls) {
  RecordingForm f;
  Control& plain = f.Add("cbo_Uma_m", -1, ControlKind::ComboBox);
  Control& first = f.Add("txt_Uma_m", 0, ControlKind::TextBox);
  Control& last = f.Add("txt_Uma_m", 15, ControlKind::TextBox);
  EXPECT_EQ(f.form.Find("cbo_Uma_m"), &plain);
  EXPECT_EQ(f.form.Find("cbo_Uma_m", 0), nullptr);
  EXPECT_EQ(f.form.Find("txt_Uma_m"), nullptr);
  EXPECT_EQ(f.form.Find("txt_Uma_m", 0), &first);
  EXPECT_EQ(f.form.Find("txt_Uma_m", 15), &last);
  EXPECT_EQ(f.form.Find("txt_Uma"), nullptr);
  EXPECT_EQ(last.FullName(), "txt_Uma_m[15]");
  EXPECT_EQ(plain.FullName(), "cbo_Uma_m");
}

}  // namespace
}  // namespace stablora
