#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::AddHorse;

/// Two stallions, two mares, one source row and two lines, enough to fill every list.
Store SmallStore() {
  Store s;
  AddHorse(s.StallionTable, s.StallionCount, "ｻﾝﾌﾟﾙｽﾀｰ", "ｴｸﾘﾌﾟｽ系");
  AddHorse(s.StallionTable, s.StallionCount, "*ｼﾞｶｾｲｻﾝ", "ﾍﾛﾄﾞ系");
  AddHorse(s.MareTable, s.MareCount, "ﾐﾅﾐﾉﾊﾅ", "ﾍﾛﾄﾞ系");
  AddHorse(s.MareTable, s.MareCount, "+ﾎｶﾉﾋﾒ", "ｴｸﾘﾌﾟｽ系");
  test::AddSource(s, "ｻﾝﾌﾟﾙｽﾀｰ");
  s.LineList = {"", "ｴｸﾘﾌﾟｽ系", "ﾍﾛﾄﾞ系"};
  s.LineCount = 2;
  return s;
}

/// A main window on a small store, opened (its load event has run: mode 3).
struct OpenWindow : test::WindowOnStore {
  OpenWindow() : WindowOnStore(SmallStore()) {}
};

struct Range {
  const char* name;
  int first = -1;
  int last = -1;
};

/// Chooses a list item without raising anything, as a state left by earlier actions.
void Choose(Control& list, int item) {
  list.listIndex = item;
  list.text = list.items.at(item);
}

std::vector<Control*> Expand(Form& form, const std::vector<Range>& ranges) {
  std::vector<Control*> out;
  for (const Range& r : ranges) {
    for (int i = r.first; i <= r.last; ++i) {
      out.push_back(&form.Get(r.name, i));
    }
  }
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) {
    words.push_back(w);
  }
  return words;
}

/// The enabled and locked states of the control groups in modes 1..6 (edit, read, on, off, or
/// "-" for untouched).
struct AccessRow {
  std::vector<Range> controls;
  const char* byMode;
};

const std::vector<AccessRow>& AccessTable() {
  static const std::vector<AccessRow> rows = {
      {{{"chk_Own_i"}, {"psh_Inb"}, {"chk_Koka_i", 0, 7}}, "off  off  off  off  off  off"},
      {{{"cbo_Uma_m"}}, "on   off  on   on   on   on"},
      {{{"cbo_Nix_m"}}, "edit off  read read edit edit"},
      {{{"txt_Kin_m"}}, "edit off  read read off  off"},
      {{{"txt_Kin_m_f"}, {"txt_Para_m_h", 0, 13}}, "on   off  on   on   off  off"},
      {{{"cbo_Para_m", 0, 11}}, "edit off  read read off  off"},
      {{{"txt_Para_m", 0, 3}}, "on   off  on   on   off  off"},
      {{{"txt_Uma_m", 0, 15}}, "edit off  read read read read"},
      {{{"chk_Nix_m"}, {"chk_Otb_m"}, {"chk_Inb_m"}, {"chk_Kis_m"}}, "-    -    on   on   -    -"},
      {{{"cbo_Uma_f"}}, "off  on   on   on   on   on"},
      {{{"cbo_Nix_f"}}, "off  edit read read edit edit"},
      {{{"txt_Kin_f"}}, "off  edit read read off  off"},
      {{{"txt_Kin_f_f"}, {"txt_Para_f_h", 0, 12}}, "off  on   on   on   off  off"},
      {{{"cbo_Para_f", 0, 8}}, "off  edit read read off  off"},
      {{{"txt_Para_f", 0, 3}}, "off  on   on   on   off  off"},
      {{{"txt_Uma_f", 0, 15}}, "off  edit read read read read"},
      {{{"chk_Nix_f"}, {"chk_Otb_f"}, {"chk_Inb_f"}, {"chk_Kis_f"}}, "-    -    on   on   -    -"},
      {{{"psh_Add"}}, "off  off  on   on   on   on"},
      {{{"psh_Upd"}, {"psh_Del"}}, "off  off  off  off  off  off"},
  };
  return rows;
}

struct VisibilityRow {
  std::vector<Range> controls;
  const char* byMode;
  bool everySwitch;
};

const std::vector<VisibilityRow>& VisibilityTable() {
  static const std::vector<VisibilityRow> rows = {
      {{{"txt_Uma_u"}, {"cbo_Nix_u"}, {"chk_Own_u"}, {"txt_Kin_u"}, {"txt_Kin_u_f"}},
       "hide hide show show show show",
       true},
      {{{"txt_Para_u_h", 0, 8},
        {"txt_Para_u_h", 10, 13},
        {"cbo_Para_u", 0, 8},
        {"txt_Para_u", 0, 3}},
       "hide hide show show show show",
       true},
      {{{"txt_Para_u_h", 9, 9}, {"cbo_Para_u", 9, 11}, {"chk_Koka_u", 0, 7}},
       "hide hide show hide show hide",
       true},
      {{{"chk_Own_m"}}, "show hide hide hide hide hide", false},
      {{{"chk_Nix_m"}, {"chk_Inb_m"}, {"chk_Kis_m"}}, "hide hide show show hide hide", false},
      {{{"chk_Otb_m"}}, "hide hide hide hide hide hide", false},
      {{{"chk_Own_f"}}, "hide show hide hide hide hide", false},
      {{{"chk_Nix_f"}, {"chk_Inb_f"}, {"chk_Kis_f"}}, "hide hide show show hide hide", false},
      {{{"chk_Otb_f"}}, "hide hide hide hide hide hide", false},
  };
  return rows;
}

/// Reaches `mode` through a change of family: modes 3 and 4 by way of mode 1, the others from the
/// start-up mode 3. Right before the last click every control of the access table gets the given
/// enabled and locked states, so that what the switch leaves alone shows.
std::unique_ptr<OpenWindow> EnterModeByFamilyChange(int mode, bool enabledBefore,
                                                    bool lockedBefore) {
  auto w = std::make_unique<OpenWindow>();
  if (mode == 3 || mode == 4) {
    w->ClickMode(1);
  }
  for (const AccessRow& row : AccessTable()) {
    for (Control* c : Expand(w->form, row.controls)) {
      c->enabled = enabledBefore;
      c->locked = lockedBefore;
    }
  }
  w->ClickMode(mode);
  return w;
}

TEST(WorkModeTest, FamilyChangeSetsEveryStateOfTheTable) {
  for (int mode = 1; mode <= 6; ++mode) {
    for (bool before : {false, true}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (before ? ", all on and locked before" : ""));
      auto w = EnterModeByFamilyChange(mode, before, before);
      ASSERT_EQ(w->window.ScreenMode, mode);
      for (const AccessRow& row : AccessTable()) {
        const std::string state = Words(row.byMode)[mode - 1];
        for (Control* c : Expand(w->form, row.controls)) {
          SCOPED_TRACE(c->FullName() + " " + state);
          if (state == "edit") {
            EXPECT_TRUE(c->enabled);
            EXPECT_FALSE(c->locked);
          } else if (state == "read") {
            EXPECT_TRUE(c->enabled);
            EXPECT_TRUE(c->locked);
          } else if (state == "on") {
            EXPECT_TRUE(c->enabled);
            EXPECT_EQ(c->locked, before);
          } else if (state == "off") {
            EXPECT_FALSE(c->enabled);
            EXPECT_EQ(c->locked, before);
          } else {
            EXPECT_EQ(c->enabled, before);
            EXPECT_EQ(c->locked, before);
          }
        }
      }
      for (const VisibilityRow& row : VisibilityTable()) {
        const bool shown = Words(row.byMode)[mode - 1] == "show";
        for (Control* c : Expand(w->form, row.controls)) {
          EXPECT_EQ(c->visible, shown) << c->FullName();
        }
      }
    }
  }
}

TEST(WorkModeTest, SwitchInsideAFamilyOnlyRedrawsTheEntryRow) {
  struct Case {
    int from;
    int to;
  };
  for (const Case& c : {Case{3, 4}, Case{4, 3}, Case{5, 6}, Case{6, 5}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    OpenWindow w;
    if (c.from != 3) {
      w.ClickMode(c.from);
    }
    // What the person chose and typed, and states that only a family change would reset.
    Form& f = w.form;
    f.Get("cbo_Uma_m").text = "ｻﾝﾌﾟﾙｽﾀｰ";
    f.Get("cbo_Uma_f").text = "ﾐﾅﾐﾉﾊﾅ";
    f.Get("txt_Uma_m", 2).text = "ｿﾌﾌ";
    f.Get("txt_Uma_u").text = "ﾃｽﾄﾎｰｽ";
    Choose(f.Get("cbo_Para_u", 9), 2);
    f.Get("psh_Upd").enabled = true;
    f.Get("chk_Otb_m").visible = true;
    f.Get("txt_Nix").text = "ﾆｯｸｽ";

    w.ClickMode(c.to);

    EXPECT_EQ(w.window.ScreenMode, c.to);
    EXPECT_EQ(f.Get("cbo_Uma_m").text, "ｻﾝﾌﾟﾙｽﾀｰ");
    EXPECT_EQ(f.Get("cbo_Uma_f").text, "ﾐﾅﾐﾉﾊﾅ");
    EXPECT_EQ(f.Get("txt_Uma_m", 2).text, "ｿﾌﾌ");
    EXPECT_EQ(f.Get("txt_Uma_u").text, "ﾃｽﾄﾎｰｽ");
    EXPECT_EQ(f.Get("cbo_Para_u", 9).text, "Ｓ") << "a hidden control keeps its value";
    EXPECT_TRUE(f.Get("psh_Upd").enabled);
    EXPECT_TRUE(f.Get("chk_Otb_m").visible);
    EXPECT_EQ(f.Get("txt_Nix").text, "ﾆｯｸｽ");
    const bool stallionEntry = c.to == 3 || c.to == 5;
    EXPECT_EQ(f.Get("cbo_Para_u", 9).visible, stallionEntry);
    EXPECT_EQ(f.Get("chk_Koka_u", 7).visible, stallionEntry);
    EXPECT_TRUE(f.Get("cbo_Para_u", 8).visible);
  }
}

TEST(WorkModeTest, UpdateModesAndOtherFamiliesClearEveryPanel) {
  struct Case {
    int from;
    int to;
  };
  // Mode 1 chosen again clears too, and so does a switch between the two update modes.
  for (const Case& c : {Case{3, 5}, Case{5, 4}, Case{3, 1}, Case{1, 1}, Case{1, 2}, Case{2, 6}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    OpenWindow w;
    if (c.from != 3) {
      w.ClickMode(c.from);
    }
    Form& f = w.form;
    f.Get("txt_Uma_u").text = "ﾃｽﾄﾎｰｽ";
    f.Get("chk_Koka_u", 0).value = 1;
    f.Get("txt_Uma_m", 5).text = "ｿﾌﾌ";
    f.Get("txt_Uma_f", 15).text = "ﾊﾊﾊﾊ";
    f.Get("chk_Own_f").value = 1;
    f.Get("chk_Inb_m").value = 2;
    f.Get("chk_Inb_m").caption = "ｱｳﾄB";
    w.window.RememberedInbreedState[0] = 2;
    f.Get("txt_Inb").text = "ｲﾝ B";
    f.AddItem(f.Get("lst_Inb"), "ｿﾌﾌ");

    w.ClickMode(c.to);

    EXPECT_EQ(w.window.ScreenMode, c.to);
    EXPECT_EQ(f.Get("txt_Uma_u").text, "");
    EXPECT_EQ(f.Get("chk_Koka_u", 0).value, 0);
    EXPECT_EQ(f.Get("txt_Uma_m", 5).text, "");
    EXPECT_EQ(f.Get("txt_Uma_f", 15).text, "");
    EXPECT_EQ(f.Get("chk_Own_f").value, 0);
    EXPECT_EQ(f.Get("chk_Inb_m").value, 0);
    EXPECT_EQ(f.Get("chk_Inb_m").caption, "ｲﾝ B");
    EXPECT_EQ(w.window.RememberedInbreedState[0], 0);
    EXPECT_EQ(f.Get("txt_Inb").text, "");
    EXPECT_TRUE(f.Get("lst_Inb").items.empty());
    EXPECT_EQ(w.store.BusyFlag, 0);
  }
}

TEST(WorkModeTest, FocusFollowsTheRequestedMode) {
  const char* expected[] = {"cbo_Uma_m", "cbo_Uma_f", "txt_Uma_u",
                            "txt_Uma_u", "txt_Uma_u", "txt_Uma_u"};
  for (int mode = 1; mode <= 6; ++mode) {
    OpenWindow w;
    w.ClickMode(mode);
    ASSERT_NE(w.form.focus(), nullptr) << mode;
    EXPECT_EQ(w.form.focus()->name, expected[mode - 1]) << mode;
  }
}

TEST(WorkModeTest, StartUpLaysOutModeThreeWithoutFocus) {
  OpenWindow w;
  EXPECT_EQ(w.window.ScreenMode, 3);
  EXPECT_EQ(w.form.Get("opt_Key", 2).value, 1);
  EXPECT_EQ(w.form.focus(), nullptr);
  EXPECT_FALSE(w.form.Get("psh_Inb").enabled);
  EXPECT_TRUE(w.form.Get("psh_Add").enabled);
  EXPECT_TRUE(w.form.Get("chk_Koka_u", 0).visible);

  // A later start-up call keeps whatever mode is in force and still moves no focus.
  w.ClickMode(6);
  w.form.SetFocus(w.form.Get("cbo_Uma_f"));
  w.store.BusyFlag = -1;
  w.window.SwitchWorkMode(0);
  EXPECT_EQ(w.window.ScreenMode, 6);
  EXPECT_EQ(w.form.focus()->name, "cbo_Uma_f");
  EXPECT_FALSE(w.form.Get("chk_Koka_u", 0).visible);
}

TEST(ClearPanelsTest, EachSelectorEmptiesOnlyItsGroup) {
  struct Case {
    PanelSelector selector;
    bool entry, source, stallion, mare, marks;
  };
  const Case cases[] = {
      {PanelSelector::EntryRow, true, false, false, false, false},
      {PanelSelector::InbreedSourcePanel, false, true, false, false, false},
      {PanelSelector::StallionPanel, false, false, true, false, false},
      {PanelSelector::MarePanel, false, false, false, true, false},
      {PanelSelector::EvaluationMarks, false, false, false, false, true},
      {PanelSelector::All, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.selector));
    OpenWindow w;
    Form& f = w.form;
    const Colour cyan = w.window.CyanHighlight;
    f.Get("txt_Uma_u").text = "ﾃｽﾄﾎｰｽ";
    Choose(f.Get("cbo_Para_u", 11), 3);
    f.Get("chk_Koka_i", 4).value = 1;
    Choose(f.Get("cbo_Para_m", 10), 1);
    f.Get("txt_Para_m", 0).text = "60";
    f.Get("chk_Own_m").value = 1;
    f.Get("txt_Uma_f", 0).text = "SP ST";
    f.Get("txt_Kin_f").text = "300";
    f.Get("txt_Uma_m", 2).back = cyan;
    f.Get("txt_Uma_f", 4).back = cyan;
    f.Get("cbo_Uma_m").back = cyan;
    f.Get("chk_Kis_f").back = cyan;
    f.Get("txt_Kis").text = "奇跡";

    w.store.BusyFlag = -1;  // as inside a dispatched event
    w.window.ClearPanels(c.selector);

    EXPECT_EQ(f.Get("txt_Uma_u").text.empty(), c.entry);
    EXPECT_EQ(f.Get("cbo_Para_u", 11).listIndex, c.entry ? 0 : 3);
    EXPECT_EQ(f.Get("chk_Koka_i", 4).value, c.source ? 0 : 1);
    EXPECT_EQ(f.Get("cbo_Para_m", 10).listIndex, c.stallion ? 0 : 1);
    EXPECT_EQ(f.Get("txt_Para_m", 0).text.empty(), c.stallion);
    EXPECT_EQ(f.Get("chk_Own_m").value, c.stallion ? 0 : 1);
    EXPECT_EQ(f.Get("txt_Uma_f", 0).text.empty(), c.mare);
    EXPECT_EQ(f.Get("txt_Kin_f").text.empty(), c.mare);
    for (Control* box : {&f.Get("txt_Uma_m", 2), &f.Get("txt_Uma_f", 4), &f.Get("cbo_Uma_m"),
                         &f.Get("chk_Kis_f")}) {
      EXPECT_EQ(box->back, c.marks ? w.window.NormalBackground : cyan) << box->FullName();
    }
    EXPECT_EQ(f.Get("txt_Kis").text.empty(), c.marks);
  }
}

TEST(ClearPanelsTest, ConditionBoxesResetOnlyWhenEverythingIsCleared) {
  for (PanelSelector selector : {PanelSelector::MarePanel, PanelSelector::All}) {
    const bool all = selector == PanelSelector::All;
    OpenWindow w;
    Form& f = w.form;
    f.Get("chk_Nix_f").value = 1;
    f.Get("chk_Inb_f").value = 2;
    f.Get("chk_Inb_f").caption = "ｱｳﾄB";
    w.window.RememberedInbreedState[1] = 1;

    w.store.BusyFlag = -1;
    w.window.ClearPanels(selector);

    EXPECT_EQ(f.Get("chk_Nix_f").value, all ? 0 : 1);
    EXPECT_EQ(f.Get("chk_Inb_f").value, all ? 0 : 2);
    EXPECT_EQ(f.Get("chk_Inb_f").caption, all ? "ｲﾝ B" : "ｱｳﾄB");
    EXPECT_EQ(w.window.RememberedInbreedState[1], all ? 0 : 1);
  }
}

TEST(ClearPanelsTest, EverythingClearedRebuildsBothListsAndEmptiesTheSourcePanel) {
  for (PanelSelector selector :
       {PanelSelector::StallionPanel, PanelSelector::MarePanel, PanelSelector::All}) {
    SCOPED_TRACE(static_cast<int>(selector));
    const bool all = selector == PanelSelector::All;
    OpenWindow w;
    Form& f = w.form;
    f.ClearItems(f.Get("cbo_Uma_m"));
    f.ClearItems(f.Get("cbo_Uma_f"));
    Choose(f.Get("cbo_Uma_i"), 1);
    f.Get("psh_Inb").enabled = true;

    w.store.BusyFlag = -1;
    w.window.ClearPanels(selector);

    EXPECT_EQ(f.Get("cbo_Uma_m").items.size(), all ? 3u : 0u);
    EXPECT_EQ(f.Get("cbo_Uma_f").items.size(), all ? 3u : 0u);
    EXPECT_EQ(f.Get("cbo_Uma_m").text, "");
    EXPECT_EQ(f.Get("cbo_Uma_i").listIndex, all ? 0 : 1);
    EXPECT_EQ(f.Get("psh_Inb").enabled, !all);
  }
}

TEST(ClearPanelsTest, BackgroundsReturnToTheStoresNormalColour) {
  OpenWindow w;
  w.window.NormalBackground = Rgb(1, 2, 3);
  w.form.Get("txt_Uma_f", 15).back = w.window.CyanHighlight;
  w.window.ClearPanels(PanelSelector::EvaluationMarks);
  EXPECT_EQ(w.form.Get("txt_Uma_f", 15).back, Rgb(1, 2, 3));
  EXPECT_EQ(w.form.Get("chk_Otb_m").back, Rgb(1, 2, 3));
  // Only the evaluation boxes are recoloured; the own-bred box keeps its colour.
  EXPECT_EQ(w.form.Get("chk_Own_m").back, kCaptionTextColour);
}

}  // namespace
}  // namespace stablora
