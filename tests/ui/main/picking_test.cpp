/*
 * Plays a person who double-clicks a pedigree box, answers in the search window and returns to the
 * main window. The fake front end hands the search form to a callback while the double-click is
 * still being handled, so the callback must be set first and the results can be checked as soon as
 * the double-click returns. The tests then read which boxes the answer filled, cleared or left
 * alone, and which line was chosen. Box n has its sire in box 2n and the sire of its mate in box
 * 2n + 1, with the horse itself as 0.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "engine/cells.h"
#include "support/fake_front_end.h"
#include "ui/main/mod_stablora.h"
#include "ui/search/search_test_support.h"

namespace stablora {
namespace {

using test::Choose;
using test::Click;
using test::FakeFrontEnd;
using test::Type;

/// The person in the search window: finds an existing stallion or mare by name and presses 決定.
std::function<void(Form&)> Accept(int option, std::string name) {
  // Captures by value, because the function runs later, when the search window opens and the
  // arguments of Accept are gone.
  return [option, name](Form& form) {
    // The search window may open with this option already chosen; then it is left as it is.
    if (form.Get("opt_Sel", option).value == 0) {
      Click(form, "opt_Sel", option);
    }
    // Option 0 goes with the list of stallions, option 1 with the list of mares.
    Choose(form, option == 0 ? "cbo_Uma_m" : "cbo_Uma_f", 0, name);
    Click(form, "psh_Yes");
  };
}

/// The main window in "種馬(登録)" on the small pedigree data set.
class PickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::LoadPedigreeDataSet(store);
    window = std::make_unique<MainWindow>(store, frontEnd);
    form().Open();
    Click(form(), "opt_Key", 4);
    // The mode is the index of the option button plus one, so element 4 gives mode 5.
    ASSERT_EQ(window->ScreenMode, 5);
  }

  Form& form() { return window->form(); }

  /// Double-clicks a pedigree box and lets the person act in the search window that opens.
  void Pick(std::string_view box, int index, std::function<void(Form&)> person) {
    // Has to come before the double-click, which opens the search window and runs this function
    // before it returns.
    frontEnd.onModal = std::move(person);
    form().UserDblClick(form().Get(box, index));
  }

  std::string Name(std::string_view box, int index) {
    // The box text also holds padding and effect marks, so the name is cut out of it before it is
    // compared.
    return NameFromBox(form().Get(box, index).text);
  }

  /// Every stallion-panel box's name: 0 the name combo box, 1..15 the boxes.
  std::map<int, std::string> StallionPanelNames() {
    std::map<int, std::string> names;
    for (int p = 0; p <= 15; ++p) {
      // The horse's own name stands in the combo box; txt_Uma_m[0] beside it holds no name. Empty
      // boxes are left out of the map, so an expected map also states which boxes are empty.
      std::string name = p == 0 ? form().Get("cbo_Uma_m").text : Name("txt_Uma_m", p);
      if (!name.empty()) {
        names[p] = name;
      }
    }
    return names;
  }

  Store store;
  FakeFrontEnd frontEnd;
  std::unique_ptr<MainWindow> window;
};

// Runs all cases on one window and cancels each search, so the checks afterwards show that a
// cancelled pick leaves the box's text and colour as they were.
TEST_F(PickingTest, ClickedBoxChoosesTheOpeningModeAndIsHighlightedMeanwhile) {
  struct Case {
    const char* box;
    int index;
    bool sireBoxFilled;
    int selected;
    // Indexes of the search options that must be greyed out; the others must be enabled.
    std::set<int> disabled;
    std::vector<const char*> alsoHighlighted;
  };
  const Case cases[] = {
      {"txt_Uma_m", 0, false, 2, {1, 3}, {"cbo_Uma_m"}},
      {"txt_Uma_f", 0, false, 3, {0, 2}, {"cbo_Uma_f"}},
      {"txt_Uma_m", 1, false, 0, {}, {}},
      {"txt_Uma_m", 1, true, 1, {}, {}},
      {"txt_Uma_m", 2, false, 0, {}, {"chk_Nix_m", "chk_Otb_m", "chk_Inb_m", "chk_Kis_m"}},
      {"txt_Uma_f", 2, false, 0, {}, {"chk_Nix_f", "chk_Otb_f", "chk_Inb_f", "chk_Kis_f"}},
      {"txt_Uma_m", 12, false, 0, {1, 3}, {}},
  };
  const Colour former = Rgb(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + "[" + std::to_string(c.index) + "]");
    Control& clicked = form().Get(c.box, c.index);
    // A colour the program has no reason to set itself, so finding it again proves that the former
    // colour was saved and put back.
    clicked.back = former;
    // Boxes 1 to 7 have a box for their sire, at twice the index: box 1 looks to box 2. Box 12 is
    // in the last generation and would need a box 24, and box 0 is left out too.
    const int sireBox = c.index >= 1 && c.index <= 7 ? 2 * c.index : -1;
    if (sireBox > 0) {
      // Whether the sire is known decides the opening option of box 1: 0 when box 2 is empty, 1
      // when it is filled. The text is laid out as the program does it, with the name padded to 19
      // bytes and 5 bytes of effects.
      form().SetText(form().Get(c.box, sireBox),
                     c.sireBoxFilled ? "ｿﾗ" + std::string(17, ' ') + "根   " : "");
    }
    const std::string before = clicked.text;

    bool opened = false;
    Pick(c.box, c.index, [&](Form& search) {
      opened = true;
      EXPECT_EQ(search.Get("opt_Sel", c.selected).value, 1);
      for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(search.Get("opt_Sel", i).enabled, c.disabled.count(i) == 0) << i;
      }
      EXPECT_EQ(clicked.back, window->MagentaHighlight);
      for (const char* other : c.alsoHighlighted) {
        EXPECT_EQ(form().Get(other).back, window->MagentaHighlight) << other;
      }
      Click(search, "psh_Can");
    });
    // Without this, a search window that failed to open would pass, because the expectations
    // inside the callback would not run.
    EXPECT_TRUE(opened);
    EXPECT_EQ(clicked.back, former);
    for (const char* other : c.alsoHighlighted) {
      EXPECT_EQ(form().Get(other).back, former) << other;  // the box's colour, not their own
    }
    EXPECT_EQ(clicked.text, before);
    EXPECT_FALSE(window->pick().Accepted);
    // Puts the box back to its normal state for the next case, which uses the same window.
    clicked.back = window->NormalBackground;
    if (sireBox > 0) {
      form().SetText(form().Get(c.box, sireBox), "");
    }
  }
  // The busy flag must be back at 0 after all the cancelled searches; the next test but one checks
  // the same after an accepted pick.
  EXPECT_EQ(store.BusyFlag, 0);
}

TEST_F(PickingTest, PreviousNameIsTheClickedBoxsName) {
  // Four bytes of name and 15 spaces fill the 19-byte slot, and the rest must not get into
  // PreviousName. The window is closed here without pressing a button.
  form().SetText(form().Get("txt_Uma_m", 1), "ﾀｲﾖｳ" + std::string(15, ' ') + "     SP ST");
  Pick("txt_Uma_m", 1, [](Form& search) { search.Close(); });
  EXPECT_EQ(window->pick().PreviousName, "ﾀｲﾖｳ");
  EXPECT_EQ(window->pick().PickSlot, 2);
}

// The stallion's pedigree is shifted under the clicked box: his positions 1, 2, 3, 4 and 5 go to
// boxes 2, 4, 5, 8 and 9.
TEST_F(PickingTest, StallionAnswerIntoAnEmptyPanelFillsTheSireBranch) {
  Pick("txt_Uma_m", 1, Accept(0, "ﾎｼﾉｵｳ"));
  EXPECT_EQ(StallionPanelNames(),
            (std::map<int, std::string>{
                {1, "ﾎｼﾉｵｳ"}, {2, "ﾀｲﾖｳ"}, {4, "ｿﾗ"}, {5, "ｶﾜ"}, {8, "ｵｵｿﾞﾗ"}, {9, "ｶﾜ"}}));
  // Box 1 has 19 bytes of name, a gap of 5 and 5 bytes of effects, here all blank. Box 2 below has
  // no gap, so its effects follow the name directly.
  EXPECT_EQ(form().Get("txt_Uma_m", 1).text, "ﾎｼﾉｵｳ" + std::string(14 + 10, ' '));
  EXPECT_EQ(form().Get("txt_Uma_m", 2).text, "ﾀｲﾖｳ" + std::string(15, ' ') + "SP ST");
  EXPECT_EQ(form().Get("txt_Uma_m", 4).text, "ｿﾗ" + std::string(17, ' ') + "根   ");
  // ﾎｼﾉｵｳ is stored, so his own line wins over his sire line's.
  EXPECT_EQ(form().Get("cbo_Nix_m").text, "*ﾀｲﾖｳ");
  // In this mode the line of the entry row follows the line chosen for the stallion panel.
  EXPECT_EQ(form().Get("cbo_Nix_u").text, "*ﾀｲﾖｳ");
  EXPECT_EQ(store.BusyFlag, 0);
}

TEST_F(PickingTest, SamePickOverAFilledPanelEmptiesWhatNoLongerFits) {
  Pick("txt_Uma_m", 0, Accept(0, "ｱｶﾂｷ"));
  // All sixteen places are filled, the name and boxes 1 to 15, so whatever is missing later was
  // cleared by the second pick.
  ASSERT_EQ(StallionPanelNames().size(), 16u);
  ASSERT_EQ(form().Get("cbo_Nix_m").text, "*ﾀｲﾖｳ");

  // A new sire makes the old name and the dam's side (3, 6, 7 and 12 to 15) untrue, and they are
  // emptied.
  Pick("txt_Uma_m", 1, Accept(0, "ﾂｷﾐﾁ"));
  // ﾂｷﾐﾁ's positions 6 and 7 are empty: boxes 10 and 11 keep ｱｶﾂｷ's ancestors.
  EXPECT_EQ(StallionPanelNames(), (std::map<int, std::string>{{1, "ﾂｷﾐﾁ"},
                                                              {2, "ｿﾗ"},
                                                              {4, "ｵｵｿﾞﾗ"},
                                                              {5, "ﾔﾏ"},
                                                              {8, "ｱﾏ"},
                                                              {9, "ｳﾐ"},
                                                              {10, "ｲｿ"},
                                                              {11, "ﾊﾏ"}}));
  // The combo box goes back to its first item, which shows no name.
  EXPECT_EQ(form().Get("cbo_Uma_m").listIndex, 0);
  EXPECT_EQ(form().Get("txt_Uma_m", 0).text, "");
  EXPECT_EQ(form().Get("cbo_Nix_m").text, "*ｿﾗ");
}

// A mare has no box of her own, so her ancestors go in from her sire on. Picked at box 1, her
// positions 1, 2 and 3 go to boxes 3, 6 and 7; picked at box 2, they go to 5, 10 and 11, and what
// lies further back has no box.
TEST_F(PickingTest, MareAnswerBecomesTheMateOfTheClickedHorse) {
  struct Case {
    int box;
    std::map<int, std::string> names;
  };
  const Case cases[] = {
      // The dam's sire line of the horse itself; the sire's box is not given the mare.
      {1, {{3, "ﾔﾏ"}, {6, "ﾐﾈ"}, {7, "ｿﾗ"}, {12, "ﾀｷ"}, {13, "ｻﾜ"}, {14, "ｵｵｿﾞﾗ"}, {15, "ｳﾐ"}}},
      // The dam of the sire: her sire becomes the sire's dam's sire.
      {2, {{5, "ﾔﾏ"}, {10, "ﾐﾈ"}, {11, "ｿﾗ"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    Pick("txt_Uma_m", c.box, Accept(1, "ﾊﾅｺ"));
    EXPECT_EQ(window->pick().AnswerKind, 2);
    EXPECT_EQ(StallionPanelNames(), c.names);
    // Empties the panel so that the next case starts without the ancestors of this one.
    for (int p = 0; p <= 15; ++p) {
      form().SetText(form().Get("txt_Uma_m", p), "");
    }
  }
}

// Boxes 8 to 15 are the last generation, so the answer's own ancestors have no place, and the rest
// of the old panel is cleared.
TEST_F(PickingTest, GenerationFiveAnswerOverAFilledPanelKeepsOnlyItsBox) {
  Pick("txt_Uma_m", 0, Accept(0, "ｱｶﾂｷ"));
  Pick("txt_Uma_m", 12, Accept(0, "ﾂｷﾐﾁ"));
  EXPECT_EQ(StallionPanelNames(), (std::map<int, std::string>{{12, "ﾂｷﾐﾁ"}}));
}

// Picking for box 0 writes the new pedigree over the old one without emptying the panel first,
// unlike a pick for an ancestor's box.
TEST_F(PickingTest, OwnBoxReplacesTheWholePanelWithoutClearing) {
  Pick("txt_Uma_m", 0, Accept(0, "ｱｶﾂｷ"));
  Pick("txt_Uma_m", 0, Accept(0, "ﾎｼﾉｵｳ"));
  // ﾎｼﾉｵｳ has no positions 6, 7, 12..15: those boxes keep ｱｶﾂｷ's ancestors.
  EXPECT_EQ(StallionPanelNames(), (std::map<int, std::string>{{0, "ﾎｼﾉｵｳ"},
                                                              {1, "ﾀｲﾖｳ"},
                                                              {2, "ｿﾗ"},
                                                              {3, "ｶﾜ"},
                                                              {4, "ｵｵｿﾞﾗ"},
                                                              {5, "ｶﾜ"},
                                                              {6, "ﾐﾈ"},
                                                              {7, "ﾉﾊﾗ"},
                                                              {8, "ｱﾏ"},
                                                              {9, "ｳﾐ"},
                                                              {10, "ｲｿ"},
                                                              {11, "ﾊﾏ"},
                                                              {12, "ﾀｷ"},
                                                              {13, "ｻﾜ"},
                                                              {14, "ﾓﾘ"},
                                                              {15, "ﾊﾔｼ"}}));
  // The effects part of the horse's own box, blank here; the name went to the combo box.
  EXPECT_EQ(form().Get("txt_Uma_m", 0).text, "      ");
  EXPECT_EQ(form().Get("cbo_Nix_m").text, "*ﾀｲﾖｳ");
}

// Follows the sires through boxes 1, 2, 4 and 8 and stops at the first one that is a stored horse.
TEST_F(PickingTest, LineComesFromTheNearestStoredTailMaleAncestor) {
  Pick("txt_Uma_m", 1, [](Form& search) {
    // Option 2 is used to enter a new ancestor by name, here with a known sire whose pedigree then
    // fills the boxes behind it.
    Click(search, "opt_Sel", 2);
    Type(search, "txt_Uma_u", "ﾆｭｰｽﾀｰ");
    Choose(search, "cbo_Uma_m", 0, "ﾀｲﾖｳ");
    Click(search, "psh_Yes");
  });
  // +ﾆｭｰｽﾀｰ names no line; ﾀｲﾖｳ, one generation up, is stored with "*ｿﾗ", while ｿﾗ and
  // ｵｵｿﾞﾗ further up would give "*ｵｵｿﾞﾗ".
  EXPECT_EQ(Name("txt_Uma_m", 1), "+ﾆｭｰｽﾀｰ");
  EXPECT_EQ(Name("txt_Uma_m", 8), "ｵｵｿﾞﾗ");
  EXPECT_EQ(form().Get("cbo_Nix_m").text, "*ｿﾗ");
  EXPECT_EQ(form().Get("cbo_Nix_u").text, "*ｿﾗ");
}

// Both picks register the same horse, first unmarked as own and then as own, so the second must
// replace the first entry and refresh every place that shows it.
TEST_F(PickingTest, StoredSourceRowRefreshesSourceListAndBothPanels) {
  // From the mare panel: a new ancestor with 根性.
  Pick("txt_Uma_f", 1, [](Form& search) {
    Click(search, "opt_Sel", 2);
    Type(search, "txt_Uma_u", "ﾆｼﾞ");
    Click(search, "chk_Koka_u", 3);
    Click(search, "psh_Yes");
  });
  ASSERT_TRUE(window->pick().SourceRegistered);
  const auto& sources = form().Get("cbo_Uma_i").items;
  EXPECT_NE(std::find(sources.begin(), sources.end(), "+ﾆｼﾞ"), sources.end());
  // The + and the name take 4 bytes, 15 spaces fill the slot, then come the gap of 5 and 根 with 3
  // spaces, which again makes 5 bytes.
  EXPECT_EQ(form().Get("txt_Uma_f", 1).text, "+ﾆｼﾞ" + std::string(15 + 5, ' ') + "根   ");

  // From the stallion panel: the same horse as the user's own, now with スピード.
  Pick("txt_Uma_m", 1, [](Form& search) {
    Click(search, "opt_Sel", 2);
    Type(search, "txt_Uma_u", "ﾆｼﾞ");
    // This check box is what turns the + before the name into a *.
    Click(search, "chk_Own_u");
    Click(search, "chk_Koka_u", 0);
    Click(search, "psh_Yes");
  });
  ASSERT_TRUE(window->pick().SourceRegistered);
  const std::string shown = "*ﾆｼﾞ" + std::string(15 + 5, ' ') + "SP   ";
  EXPECT_EQ(form().Get("txt_Uma_m", 1).text, shown);
  // The mare panel was not clicked this time but shows the same horse, so its box must get the new
  // mark and effects too.
  EXPECT_EQ(form().Get("txt_Uma_f", 1).text, shown);
  const auto& refilled = form().Get("cbo_Uma_i").items;
  EXPECT_NE(std::find(refilled.begin(), refilled.end(), "*ﾆｼﾞ"), refilled.end());
  // The entry with the old mark has to be gone, or the list would offer the same horse twice.
  EXPECT_EQ(std::find(refilled.begin(), refilled.end(), "+ﾆｼﾞ"), refilled.end());
}

}  // namespace
}  // namespace stablora
