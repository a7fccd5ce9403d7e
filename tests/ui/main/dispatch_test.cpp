#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::AddHorse;

Store SmallStore() {
  Store s;
  AddHorse(s.StallionTable, s.StallionCount, "ｻﾝﾌﾟﾙｽﾀｰ", "ｴｸﾘﾌﾟｽ系");
  AddHorse(s.StallionTable, s.StallionCount, "*ｼﾞｶｾｲｻﾝ", "ﾍﾛﾄﾞ系");
  AddHorse(s.MareTable, s.MareCount, "ﾐﾅﾐﾉﾊﾅ", "ﾍﾛﾄﾞ系");
  s.LineList = {"", "ｴｸﾘﾌﾟｽ系", "ﾍﾛﾄﾞ系"};
  s.LineCount = 2;
  return s;
}

/// A main window on a small store whose events pass through a recorder before they reach the
/// dispatcher: each event is noted with the busy flag it met, and `onNested` (if set) runs once
/// when the first event arrives while another is being handled.
struct RecordedWindow : test::WindowOnStore {
  std::vector<std::pair<std::string, int>> events;  // name, BusyFlag on arrival
  std::function<void()> onNested;

  RecordedWindow() : WindowOnStore(SmallStore(), /*open=*/false) {
    form.SetEventHandler([this](const std::string& name, int index) {
      events.emplace_back(name, store.BusyFlag);
      if (store.BusyFlag != 0 && onNested) {
        auto action = std::move(onNested);
        onNested = nullptr;
        action();
      }
      window.DispatchMainEvent(name, index);
    });
    form.Open();
  }

  /// The events that arrived while the busy flag was set.
  std::vector<std::string> NestedEvents() const {
    std::vector<std::string> nested;
    for (const auto& [name, busy] : events) {
      if (busy != 0) {
        nested.push_back(name);
      }
    }
    return nested;
  }
};

TEST(MainDispatchTest, EventNamesAreTrimmedAndUpperCased) {
  for (const char* name :
       {"opt_Key_Click", "  opt_Key_Click ", "OPT_KEY_CLICK", "Opt_key_click\t"}) {
    RecordedWindow w;
    w.window.DispatchMainEvent(name, 0);
    EXPECT_EQ(w.window.ScreenMode, 1) << '"' << name << '"';
    EXPECT_EQ(w.store.BusyFlag, 0);
  }
  RecordedWindow w;
  w.window.DispatchMainEvent("txt_Kin_u_Change", 0);
  EXPECT_EQ(w.window.ScreenMode, 3);
  EXPECT_EQ(w.store.BusyFlag, 0);
}

TEST(MainDispatchTest, EventsRaisedByTheProgramAreDropped) {
  RecordedWindow w;
  // Filling the lists at load selects opt_Key 2 from code; were that click handled, the switch
  // to mode 3 would have moved the focus to the entry row.
  EXPECT_EQ(w.events.front().first, "Form_Load");
  const std::vector<std::string> atLoad = w.NestedEvents();
  EXPECT_NE(std::find(atLoad.begin(), atLoad.end(), "opt_Key_Click"), atLoad.end());
  EXPECT_EQ(w.form.focus(), nullptr);
  EXPECT_EQ(w.store.BusyFlag, 0);

  // Switching to mode 1 moves the focus to the stallion list from code. A person's click on
  // another mode that arrives meanwhile is dropped as well.
  w.events.clear();
  w.onNested = [&w] { w.form.UserClick(w.form.Get("opt_Key", 3)); };
  w.ClickMode(1);
  const std::vector<std::string> nested = w.NestedEvents();
  EXPECT_NE(std::find(nested.begin(), nested.end(), "cbo_Uma_m_GotFocus"), nested.end());
  EXPECT_NE(std::find(nested.begin(), nested.end(), "opt_Key_Click"), nested.end());
  EXPECT_EQ(w.window.ScreenMode, 1);
  EXPECT_FALSE(w.form.Get("cbo_Uma_f").enabled) << "mode 4 would have enabled the mare list";
  EXPECT_EQ(w.store.BusyFlag, 0);
}

TEST(MainDispatchTest, OnlyTheLoadEventPassesWhileBusy) {
  RecordedWindow w;
  w.store.BusyFlag = -1;
  w.window.DispatchMainEvent("opt_Key_Click", 0);
  EXPECT_EQ(w.window.ScreenMode, 3);
  EXPECT_EQ(w.store.BusyFlag, -1) << "a dropped event leaves the flag alone";

  w.form.ClearItems(w.form.Get("cbo_Uma_f"));
  w.window.DispatchMainEvent(" form_load ", 0);
  EXPECT_EQ(w.form.Get("cbo_Uma_f").items, (std::vector<std::string>{"", "ﾐﾅﾐﾉﾊﾅ"}));
  EXPECT_EQ(w.store.BusyFlag, 0);
}

TEST(MainDispatchTest, MenuClicksReachTheirSortOrFilter) {
  struct Case {
    const char* menu;
    int index;
  };
  for (const Case& c :
       {Case{"mnu_Sort_m_chk3", 11}, Case{"mnu_Sort_m_chk2", 0}, Case{"mnu_Sort_f_chk3", 8},
        Case{"mnu_Sort_f_chk1", 2}, Case{"mnu_Sel_m_chk1", 3}, Case{"mnu_Sel_f_chk1", 1}}) {
    SCOPED_TRACE(std::string(c.menu) + "[" + std::to_string(c.index) + "]");
    RecordedWindow w;
    w.form.UserClick(w.form.Get(c.menu, c.index));
    EXPECT_EQ(w.form.Get(c.menu, c.index).value, 1);
    EXPECT_EQ(w.store.BusyFlag, 0);
  }
  RecordedWindow w;
  w.form.UserClick(w.form.Get("mnu_Sel_m_chk1", 3));
  w.form.UserClick(w.form.Get("mnu_Sel_f_chk1", 1));
  EXPECT_EQ(w.store.StallionFilter, 104);
  EXPECT_EQ(w.store.MareFilter, 102);
}

TEST(MainDispatchTest, EffectBoxClicksFollowTheEffectRule) {
  for (const char* boxes : {"chk_Koka_u", "chk_Koka_i"}) {
    RecordedWindow w;
    Form& f = w.form;
    f.UserClick(f.Get(boxes, 0));
    f.UserClick(f.Get(boxes, 1));
    f.UserClick(f.Get(boxes, 2));
    EXPECT_EQ(f.Get(boxes, 2).value, 0) << boxes << ": a third effect is refused";
    f.UserClick(f.Get(boxes, 7));
    EXPECT_EQ(f.Get(boxes, 0).value, 0) << boxes << ": 不明 clears the named effects";
    EXPECT_EQ(f.Get(boxes, 1).value, 0) << boxes;
    EXPECT_EQ(f.Get(boxes, 7).value, 1) << boxes;
  }
}

TEST(MainDispatchTest, GradeCombosRecomputeWhateverTheirIndex) {
  RecordedWindow w;
  Form& f = w.form;
  // The mare panel: a grade changed without an event shows once any other combo is chosen.
  f.SetText(f.Get("cbo_Para_f", 1), "Ｅ");
  f.UserSelect(f.Get("cbo_Para_f", 8), 1);
  EXPECT_EQ(f.Get("txt_Para_f", 1).text, "20");

  // The stallion panel without a distance leaves every value empty.
  f.Get("txt_Para_m", 0).text = "99";
  f.UserSelect(f.Get("cbo_Para_m", 9), 1);
  EXPECT_EQ(f.Get("txt_Para_m", 0).text, "");

  // The entry row of mode 4 counts as a mare's.
  w.ClickMode(4);
  f.SetText(f.Get("cbo_Para_u", 0), "Ａ");
  f.UserSelect(f.Get("cbo_Para_u", 10), 2);
  EXPECT_EQ(f.Get("txt_Para_u", 0).text, "60");
}

TEST(MainDispatchTest, StallionLineFeedsTheEntryRowOnlyWhileRegistering) {
  for (int mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    RecordedWindow w;
    Form& f = w.form;
    w.ClickMode(mode);
    const bool registering = mode >= 5;
    f.UserSelect(f.Get("cbo_Nix_m"), 2);
    EXPECT_EQ(f.Get("cbo_Nix_u").text, registering ? "ﾍﾛﾄﾞ系" : "");
    f.SetText(f.Get("cbo_Nix_u"), "ｴｸﾘﾌﾟｽ系");
    f.UserSelect(f.Get("cbo_Nix_m"), 0);
    EXPECT_EQ(f.Get("cbo_Nix_u").listIndex, registering ? 0 : 1);
  }
}

TEST(MainDispatchTest, WaitCursorSurroundsLongOperations) {
  struct Case {
    int mode;
    const char* list;
    bool waits;
  };
  // Choosing a horse rebuilds the other list only in the search modes.
  for (const Case& c : {Case{3, "cbo_Uma_m", true}, Case{4, "cbo_Uma_f", true},
                        Case{1, "cbo_Uma_m", false}, Case{6, "cbo_Uma_f", false}}) {
    SCOPED_TRACE(std::string(c.list) + " in mode " + std::to_string(c.mode));
    RecordedWindow w;
    w.ClickMode(c.mode);
    std::vector<MousePointer> pointers;
    w.form.SetPointerObserver([&] { pointers.push_back(w.form.mousePointer()); });
    w.form.UserSelect(w.form.Get(c.list), 1);
    const std::vector<MousePointer> wait = {MousePointer::Hourglass, MousePointer::Default};
    EXPECT_EQ(pointers, c.waits ? wait : std::vector<MousePointer>{});
  }
  RecordedWindow w;
  std::vector<MousePointer> pointers;
  w.form.SetPointerObserver([&] { pointers.push_back(w.form.mousePointer()); });
  w.form.UserClick(w.form.Get("psh_Inb"));
  EXPECT_EQ(pointers, (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
  EXPECT_EQ(w.store.BusyFlag, 0);
}

TEST(MainDispatchTest, FocusOnABoxShowsItsSourceEntry) {
  RecordedWindow w;
  Form& f = w.form;
  f.UserSelect(f.Get("cbo_Uma_m"), 1);
  EXPECT_EQ(f.Get("cbo_Uma_i").text, "ｻﾝﾌﾟﾙｽﾀｰ") << "choosing a stallion shows his entry";
  f.UserSelect(f.Get("cbo_Uma_f"), 1);
  EXPECT_EQ(f.Get("cbo_Uma_i").text, "") << "choosing a mare empties the choice";

  f.UserFocus(f.Get("txt_Uma_f", 0));
  EXPECT_EQ(f.Get("cbo_Uma_i").text, "");
  f.UserFocus(f.Get("txt_Uma_m", 0));
  EXPECT_EQ(f.Get("cbo_Uma_i").text, "ｻﾝﾌﾟﾙｽﾀｰ");

  // A box shows its name in 19 bytes, then the effect code.
  f.Get("txt_Uma_f", 6).text = "ﾀﾞｲﾁﾉｵｳ" + std::string(12, ' ') + "SP ST";
  f.UserFocus(f.Get("txt_Uma_f", 6));
  EXPECT_EQ(f.Get("cbo_Uma_i").text, "ﾀﾞｲﾁﾉｵｳ");
}

TEST(MainDispatchTest, DoubleClickPicksAnAncestorOnlyWhileRegistering) {
  for (int mode = 1; mode <= 6; ++mode) {
    RecordedWindow w;
    w.ClickMode(mode);
    w.form.UserDblClick(w.form.Get(mode % 2 == 1 ? "txt_Uma_m" : "txt_Uma_f", 4));
    EXPECT_EQ(w.frontEnd.opened.empty(), mode <= 4) << "mode " << mode;
    EXPECT_EQ(w.store.BusyFlag, 0);
  }
}

TEST(MainDispatchTest, CloseButtonClosesTheWindow) {
  RecordedWindow w;
  ASSERT_TRUE(w.form.isOpen());
  w.form.UserClick(w.form.Get("psh_End"));
  EXPECT_FALSE(w.form.isOpen());
  EXPECT_EQ(w.store.BusyFlag, 0);
}

}  // namespace
}  // namespace stablora
