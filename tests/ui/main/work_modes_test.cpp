/*
 * Checks how the six work modes and ClearPanels leave the controls of the main window. Each test
 * opens a new window on a small store in memory, puts controls into a known state, switches the
 * mode or clears a group, and reads the controls back. Modes 3 and 4 form one family and 5 and 6
 * another, while 1 and 2 are update modes standing alone. A switch inside a family keeps what was
 * entered; a change of family, or choosing an update mode, clears the panels and lays the controls
 * out anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::AddHorse;

/// Two stallions, two mares, one source row and two lines, enough to fill every list.
Store SmallStore() {
  // Other tests count on these sizes: two horses a side make horse lists of three items with the
  // leading blank, and the one source row is item 1 of cbo_Uma_i. LineList also starts with a
  // blank that LineCount leaves out, so 2 goes with three entries.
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

// Controls of one name from index first to last, both included. The defaults give the single index
// -1, which stands for a control outside an array, so {"chk_Own_m"} is one control and
// {"cbo_Para_u", 0, 11} is twelve.
struct Range {
  const char* name;
  int first = -1;
  int last = -1;
};

/// Chooses a list item without raising anything, as a state left by earlier actions.
void Choose(Control& list, int item) {
  // The index and the text are set together, as a real choice would leave them. A missing item
  // makes at() throw, so a test cannot go on with a half-made choice.
  list.listIndex = item;
  list.text = list.items.at(item);
}

// The pointers lead to controls the form owns, so the result must not outlive the window it came
// from.
std::vector<Control*> Expand(Form& form, const std::vector<Range>& ranges) {
  std::vector<Control*> out;
  for (const Range& r : ranges) {
    for (int i = r.first; i <= r.last; ++i) {
      out.push_back(&form.Get(r.name, i));
    }
  }
  return out;
}

/// What a switch should leave a control in: enabled and unlocked (kEdit), enabled and locked
/// (kRead), enabled with its lock as it was (kOn), disabled with its lock as it was (kOff), or
/// untouched (kKept).
enum class Want { kEdit, kRead, kOn, kOff, kKept };

struct ControlWant {
  const char* name;
  int index;
  Want want;
};

/// One switch that matters, reached through a change of family, and what it must do to a few
/// controls that show its purpose.
struct FamilyChange {
  // The two modes must belong to different families, or the switch would leave the states alone.
  // The states cover enabled and locked, the ranges only visibility, so a control can be in both:
  // in mode 1 chk_Inb_m is hidden while its enabled and locked flags stay untouched.
  int from;
  int to;
  const char* why;
  std::vector<ControlWant> states;
  std::vector<Range> shown;
  std::vector<Range> hidden;
};

const std::vector<FamilyChange>& FamilyChanges() {
  using enum Want;
  // psh_Upd and psh_Del are expected off even on entering mode 1, because the switch has just
  // emptied the panels.
  static const std::vector<FamilyChange> changes = {
      {3,
       1,
       "updating a stallion: his panel is edited, the mare panel and 登録 are out of reach",
       {{"cbo_Nix_m", -1, kEdit},
        {"txt_Kin_m", -1, kEdit},
        {"cbo_Para_m", 11, kEdit},
        {"txt_Uma_m", 15, kEdit},
        {"cbo_Uma_m", -1, kOn},
        {"cbo_Uma_f", -1, kOff},
        {"txt_Uma_f", 1, kOff},
        {"psh_Add", -1, kOff},
        {"psh_Upd", -1, kOff},
        {"psh_Del", -1, kOff},
        {"chk_Koka_i", 7, kOff},
        {"chk_Inb_m", -1, kKept}},
       {{"chk_Own_m"}},
       {{"chk_Own_f"}, {"txt_Uma_u"}, {"cbo_Para_u", 0, 11}, {"chk_Inb_m"}, {"chk_Otb_m"}}},
      {3,
       2,
       "updating a mare: the same on the other side",
       {{"cbo_Nix_f", -1, kEdit},
        {"cbo_Para_f", 8, kEdit},
        {"txt_Uma_f", 0, kEdit},
        {"cbo_Uma_f", -1, kOn},
        {"cbo_Uma_m", -1, kOff},
        {"cbo_Para_m", 0, kOff},
        {"psh_Add", -1, kOff},
        {"chk_Kis_f", -1, kKept}},
       {{"chk_Own_f"}},
       {{"chk_Own_m"}, {"txt_Kin_u"}, {"chk_Koka_u", 0, 7}}},
      {1,
       3,
       "searching for a stallion's mates: both panels only shown, the conditions offered",
       {{"cbo_Uma_m", -1, kOn},
        {"cbo_Uma_f", -1, kOn},
        {"cbo_Nix_m", -1, kRead},
        {"cbo_Para_m", 0, kRead},
        {"txt_Uma_f", 15, kRead},
        {"chk_Inb_f", -1, kOn},
        {"psh_Add", -1, kOn},
        {"psh_Upd", -1, kOff}},
       {{"chk_Nix_m"}, {"chk_Kis_f"}, {"txt_Uma_u"}, {"cbo_Para_u", 0, 11}, {"chk_Koka_u", 0, 7}},
       {{"chk_Otb_m"}, {"chk_Otb_f"}, {"chk_Own_m"}, {"chk_Own_f"}}},
      {1,
       4,
       "the same registering a mare: no 遺伝, growth, distance or effects to enter",
       {{"txt_Kin_f", -1, kRead}, {"psh_Add", -1, kOn}},
       {{"cbo_Para_u", 0, 8}, {"chk_Inb_m"}},
       {{"cbo_Para_u", 9, 11}, {"chk_Koka_u", 0, 7}}},
      {3,
       5,
       "building a pedigree by hand: lines chosen, boxes filled by picking, no grades",
       {{"cbo_Nix_m", -1, kEdit},
        {"cbo_Nix_f", -1, kEdit},
        {"txt_Uma_m", 0, kRead},
        {"txt_Uma_f", 15, kRead},
        {"txt_Kin_m", -1, kOff},
        {"cbo_Para_m", 0, kOff},
        {"cbo_Para_f", 8, kOff},
        {"txt_Para_f", 0, kOff},
        {"chk_Inb_m", -1, kKept},
        {"chk_Nix_f", -1, kKept},
        {"psh_Add", -1, kOn}},
       {{"cbo_Para_u", 10, 11}, {"chk_Koka_u", 7, 7}},
       {{"chk_Inb_m"}, {"chk_Nix_f"}, {"chk_Own_m"}}},
      {3,
       6,
       "the same for a mare, who may go without a price",
       {{"cbo_Nix_f", -1, kEdit}, {"txt_Kin_f", -1, kOff}},
       {{"txt_Kin_u"}, {"cbo_Para_u", 8, 8}},
       {{"cbo_Para_u", 9, 9}, {"chk_Koka_u", 0, 0}}},
  };
  return changes;
}

TEST(WorkModeTest, FamilyChangesOpenWhatTheModeWorksOnAndCloseTheRest) {
  for (const FamilyChange& change : FamilyChanges()) {
    // Each change runs from both starting states, so that no control passes merely by having
    // started right. For kEdit, the run from false shows that the control gets enabled, and the
    // run from true shows that its lock gets removed.
    for (bool before : {false, true}) {
      SCOPED_TRACE(std::to_string(change.from) + " -> " + std::to_string(change.to) + ": " +
                   change.why + (before ? " (all on and locked before)" : ""));
      OpenWindow w;
      // The window opens in mode 3, so only another starting mode has to be clicked.
      if (change.from != 3) {
        w.ClickMode(change.from);
      }
      // The states are set after reaching the starting mode, since that first switch would
      // overwrite them.
      for (const ControlWant& c : change.states) {
        Control& control = w.form.Get(c.name, c.index);
        control.enabled = before;
        control.locked = before;
      }
      w.ClickMode(change.to);
      ASSERT_EQ(w.window.ScreenMode, change.to);
      for (const ControlWant& c : change.states) {
        const Control& control = w.form.Get(c.name, c.index);
        SCOPED_TRACE(control.FullName());
        // Only kKept looks back at the earlier enabled state. The lock is fixed for kEdit and
        // kRead and otherwise stays as it was: with before true, kOff expects a control that is
        // disabled and still locked.
        const bool enabled = c.want == Want::kKept ? before : c.want != Want::kOff;
        const bool locked = c.want == Want::kEdit ? false : c.want == Want::kRead ? true : before;
        EXPECT_EQ(control.enabled, enabled);
        EXPECT_EQ(control.locked, locked);
      }
      for (Control* c : Expand(w.form, change.shown)) {
        EXPECT_TRUE(c->visible) << c->FullName();
      }
      for (Control* c : Expand(w.form, change.hidden)) {
        EXPECT_FALSE(c->visible) << c->FullName();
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
    // Entering this family from mode 1 would disable psh_Upd and hide chk_Otb_m. Set the opposite
    // way here, they show by surviving that the full layout did not run.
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
    // Modes 3 and 5 register a stallion, 4 and 6 a mare. The two controls checked next belong to
    // the stallion's entry alone, while cbo_Para_u 8 is offered for both.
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
    // The condition box keeps its state in three places: value, caption and this array, with index
    // 0 for the stallion and 1 for the mare. Clearing must reset them together, or the box would
    // show one condition and remember another.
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
    // The flag is -1 while an event is being handled, so it must be back at 0 once the switch is
    // done.
    EXPECT_EQ(w.store.BusyFlag, 0);
  }
}

TEST(WorkModeTest, FocusFollowsTheRequestedMode) {
  const char* expected[] = {"cbo_Uma_m", "cbo_Uma_f", "txt_Uma_u",
                            "txt_Uma_u", "txt_Uma_u", "txt_Uma_u"};
  for (int mode = 1; mode <= 6; ++mode) {
    // A new window for each mode means that mode 3 is clicked while already in force; the focus
    // must still move to txt_Uma_u.
    OpenWindow w;
    w.ClickMode(mode);
    // The form has no focused control after opening, so this guards the read of its name.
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
  // Mode 6 itself puts the focus on txt_Uma_u. Moving it elsewhere first makes any focus change by
  // the next call visible.
  w.form.SetFocus(w.form.Get("cbo_Uma_f"));
  w.store.BusyFlag = -1;
  // The argument 0 asks for no mode: the one in force is laid out again. The hidden effect box
  // shows that this was mode 6, as mode 3 would display it.
  w.window.SwitchWorkMode(0);
  EXPECT_EQ(w.window.ScreenMode, 6);
  EXPECT_EQ(w.form.focus()->name, "cbo_Uma_f");
  EXPECT_FALSE(w.form.Get("chk_Koka_u", 0).visible);
}

// Something is filled in for every group, one selector is cleared, and each flag of the case tells
// whether its group must now be empty. A selector that reaches too far fails as surely as one that
// clears too little.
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
    // Highlights form a group of their own although they lie on the panels' controls: clearing the
    // stallion panel empties his boxes but leaves them cyan, and clearing the marks leaves the
    // entries alone.
    f.Get("txt_Uma_m", 2).back = cyan;
    f.Get("txt_Uma_f", 4).back = cyan;
    f.Get("cbo_Uma_m").back = cyan;
    f.Get("chk_Kis_f").back = cyan;
    f.Get("txt_Kis").text = "奇跡";

    w.store.BusyFlag = -1;  // as inside a dispatched event
    w.window.ClearPanels(c.selector);

    EXPECT_EQ(f.Get("txt_Uma_u").text.empty(), c.entry);
    // A cleared list goes back to item 0, not to -1.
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

// The condition boxes are not part of the panel of their side: clearing the mare panel leaves
// chk_Nix_f and chk_Inb_f as they were, and only All resets them.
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
    // Both lists are emptied first so that a rebuild can be told from a list left alone: 3 items
    // afterwards mean it was filled again, 0 that it was not touched.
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
    // With no source name left after All, there is nothing to update, so the button goes off with
    // the panel.
    EXPECT_EQ(f.Get("psh_Inb").enabled, !all);
  }
}

TEST(ClearPanelsTest, BackgroundsReturnToTheStoresNormalColour) {
  OpenWindow w;
  // A colour unlike the usual one shows that clearing reads the window's current setting instead
  // of a fixed value.
  w.window.NormalBackground = Rgb(1, 2, 3);
  w.form.Get("txt_Uma_f", 15).back = w.window.CyanHighlight;
  w.window.ClearPanels(PanelSelector::EvaluationMarks);
  EXPECT_EQ(w.form.Get("txt_Uma_f", 15).back, Rgb(1, 2, 3));
  // This box was never highlighted, so clearing paints the evaluation boxes whatever colour they
  // had, not just the cyan ones.
  EXPECT_EQ(w.form.Get("chk_Otb_m").back, Rgb(1, 2, 3));
  // Only the evaluation boxes are recoloured; the own-bred box keeps its colour.
  EXPECT_EQ(w.form.Get("chk_Own_m").back, kCaptionTextColour);
}

}  // namespace
}  // namespace stablora
