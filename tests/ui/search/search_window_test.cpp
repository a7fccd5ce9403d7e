/*
 * Exercises the pedigree search window through its controls, without a screen: layout, opening
 * state, list contents, mode changes and event dispatch. Most tests load the small related-horse
 * data set into a store, describe the request in an AncestorPick, and act as the person from a
 * callback that runs while the window is open. The layout tests need no data, and two tests build
 * a SearchWindow directly to reach its form before opening or its dispatcher and flags. Expected
 * names and counts come straight from the data set's rows, so a change to those rows changes the
 * results here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/horse_rows.h"
#include "support/fake_front_end.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_test_support.h"

namespace stablora {
namespace {

using test::Choose;
using test::Click;
using test::FakeFrontEnd;
using test::Type;

/// Opens the search window for a pick and lets `person` act in it while it is open.
void RunSearch(Store& store, AncestorPick& pick, std::function<void(Form&)> person) {
  // The callback runs inside OpenPedigreeSearch, so every check on the form belongs in `person`,
  // while checks on `pick` can follow once this helper has returned.
  FakeFrontEnd frontEnd;
  frontEnd.onModal = std::move(person);
  OpenPedigreeSearch(store, frontEnd, pick);
}

// Collects indices rather than a count, so a mismatch shows which option is wrong. The pointer
// from Find is used at once, which means all four options have to exist on the form.
std::set<int> DisabledOptions(const Form& form) {
  std::set<int> disabled;
  for (int i = 0; i <= 3; ++i) {
    if (!form.Find("opt_Sel", i)->enabled) {
      disabled.insert(i);
    }
  }
  return disabled;
}

// The window is constructed but never opened, so these values are the design state, before slot
// and mode have enabled, hidden or selected anything.
TEST(SearchWindowLayoutTest, DesignStateMatchesTheLayout) {
  Store store;
  FakeFrontEnd frontEnd;
  AncestorPick pick;
  SearchWindow window(store, frontEnd, pick);
  Form& form = window.form();

  EXPECT_EQ(form.caption, "Gallopia 配合検索ツール（血統検索）");
  EXPECT_EQ(form.width, 10140);  // the first two columns hold their inputs' labels
  EXPECT_EQ(form.height, 7530);
  EXPECT_EQ(form.Get("opt_Sel", 0).value, 1);
  EXPECT_EQ(form.Get("opt_Sel", 0).container, "Frame2");
  EXPECT_EQ(form.Get("Frame2").container, "Frame1");
  EXPECT_EQ(form.Get("txt_Uma_u").maxLength, 18);
  EXPECT_TRUE(form.Get("chk_Koka_u", 5).graphical);
  EXPECT_EQ(form.Get("chk_Koka_u", 5).rect.left, 1790);
  EXPECT_EQ(form.Get("chk_Koka_u", 5).rect.top, 960);
  EXPECT_FALSE(form.Get("cbo_Uma_f", 2).allowTyping);
  EXPECT_EQ(form.Get("cbo_Uma_f", 1).rect.top, 3750);
  EXPECT_EQ(form.Get("cbo_Uma_f", 1).rect.left, 750);
  EXPECT_EQ(form.Get("txt_Uma_f", 15).rect.left, 7170);
  EXPECT_EQ(form.Get("txt_Uma_f", 15).rect.top, 5850);
  EXPECT_EQ(form.Get("txt_Uma_m", 0).maxLength, 29);
  EXPECT_TRUE(form.Get("txt_Uma_m", 3).multiLine);
  EXPECT_TRUE(form.Get("txt_Uma_m", 9).locked);
  EXPECT_EQ(form.Get("chk_Sel_f", 0).value, 1);
  EXPECT_FALSE(form.Get("chk_Sel_f", 0).visible);
  EXPECT_EQ(form.Get("chk_Sel_m", 2).back, kCaptionTextColour);
  EXPECT_EQ(form.Get("psh_Yes").caption, "決　定");
  EXPECT_DOUBLE_EQ(form.Get("psh_Can").fontSize, 11.25);
  EXPECT_EQ(form.Get("psh_Can").container, "");
}

// The edge is exclusive: a control at 100 with width 50 gives 150, and a neighbour starting at 150
// touches it without overlapping. The grid and overlap checks below both rely on this.
int Right(const TwipRect& r) {
  return r.left + r.width;
}
int Bottom(const TwipRect& r) {
  return r.top + r.height;
}

// BuildSearchForm fills a bare form, so the geometry is checked without a store, a front end or a
// pick.
TEST(SearchWindowLayoutTest, EveryInputHasItsLabelOnItsLeftAndNothingOverlaps) {
  Form form{"frm_Stablora_Sel", "", 0, 0};
  BuildSearchForm(form);
  struct Labelled {
    const char* label;
    int index;
    const char* input;
    int inputIndex;
    const char* caption;
  };
  // An index of -1 names a control that stands alone instead of in an indexed group. The effect
  // label is paired only with button 0, the first of its group.
  for (const Labelled& l : {Labelled{"lbl_Uma_u", -1, "txt_Uma_u", -1, "馬名"},
                            Labelled{"lbl_Koka_u", -1, "chk_Koka_u", 0, "効果"},
                            Labelled{"lbl_Uma_m", 0, "cbo_Uma_m", 0, "種馬"},
                            Labelled{"lbl_Uma_m", 1, "cbo_Uma_m", 1, "父"},
                            Labelled{"lbl_Uma_m", 2, "cbo_Uma_m", 2, "母父"},
                            Labelled{"lbl_Uma_f", 0, "cbo_Uma_f", 0, "肌馬"},
                            Labelled{"lbl_Uma_f", 1, "cbo_Uma_f", 1, "父"},
                            Labelled{"lbl_Uma_f", 2, "cbo_Uma_f", 2, "母父"}}) {
    SCOPED_TRACE(l.label + std::to_string(l.index));
    const Control& label = form.Get(l.label, l.index);
    const Control& input = form.Get(l.input, l.inputIndex);
    EXPECT_EQ(label.kind, ControlKind::Label);
    EXPECT_EQ(label.caption, l.caption);
    EXPECT_FALSE(label.tabStop);
    // Positions are comparable only within one container, so this has to hold for the edge
    // comparisons that follow to mean anything.
    EXPECT_EQ(label.container, input.container);
    EXPECT_EQ(label.rect.top, input.rect.top);
    EXPECT_LE(Right(label.rect), input.rect.left);
    // Together with the line above, this allows a gap of 0 to 60 twips, which is at most 4 pixels
    // at 96 dots an inch.
    EXPECT_LE(input.rect.left - Right(label.rect), 60);  // right beside it
  }

  // The pedigree stays a grid: each list stands on its box and ends with it, the columns touch,
  // and every side's rows end together.
  for (const char* side : {"_m", "_f"}) {
    SCOPED_TRACE(side);
    auto list = [&](int i) { return form.Get(std::string("cbo_Uma") + side, i).rect; };
    auto box = [&](int i) { return form.Get(std::string("txt_Uma") + side, i).rect; };
    // Each pair is a list and the box it stands on. The numbers differ for the last one: list 2
    // picks the dam's sire, which is pedigree position 3, since position 2 is the sire's sire.
    for (auto [l, b] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{2, 3}}) {
      EXPECT_EQ(Bottom(list(l)), box(b).top) << l;
      EXPECT_EQ(Right(list(l)), Right(box(b))) << l;
    }
    // List 2 is wedged between boxes 2 and 3: box 2 ends where the list starts, and the list ends
    // where box 3 starts.
    EXPECT_EQ(Bottom(box(2)), list(2).top);
    // Boxes 1, 2, 4 and 8 are the first of their generations, as each generation back doubles the
    // number of positions. Comparing these is enough to show that the columns touch.
    EXPECT_EQ(Right(box(1)), box(2).left);
    EXPECT_EQ(Right(box(2)), box(4).left);
    EXPECT_EQ(Right(box(4)), box(8).left);
    // Boxes 3, 7 and 15 are the last of their generations, and box 0 gives the bottom edge they
    // must share.
    for (int i : {0, 3, 7, 15}) {
      EXPECT_EQ(Bottom(box(i)), Bottom(box(0))) << i;
    }
  }

  // No two controls of the frame overlap, but for a 検索 box on the box it belongs to; all of
  // them, and the buttons, lie inside the frame or the window.
  const Control& frame = form.Get("Frame1");
  std::vector<const Control*> inFrame;
  for (const auto& owned : form.controls()) {
    const Control& c = *owned;
    // Only direct, visible children of Frame1 are gathered. Controls inside Frame2 count their
    // positions from another corner, and hidden ones cannot cover anything on screen.
    if (c.container == "Frame1" && c.visible) {
      inFrame.push_back(&c);
      // The limit is the frame's width, not its right edge, because a child's position counts from
      // the frame's own corner.
      EXPECT_LE(Right(c.rect), frame.rect.width) << c.FullName();
      EXPECT_LE(Bottom(c.rect), frame.rect.height) << c.FullName();
    }
  }
  // Starting b at a + 1 tests each pair once and never a control against itself.
  for (std::size_t a = 0; a < inFrame.size(); ++a) {
    for (std::size_t b = a + 1; b < inFrame.size(); ++b) {
      const Control& x = *inFrame[a];
      const Control& y = *inFrame[b];
      // Both orders are tried, because either control of the pair may come first in the form's
      // list.
      const bool checkOnBox = (x.name.starts_with("chk_Sel") && y.name.starts_with("txt_Uma")) ||
                              (y.name.starts_with("chk_Sel") && x.name.starts_with("txt_Uma"));
      // Two rectangles overlap only when they do so on both axes. The comparisons are strict, so a
      // box ending at 300 and one starting at 300 pass, as the touching grid columns require.
      const bool overlap = x.rect.left < Right(y.rect) && y.rect.left < Right(x.rect) &&
                           x.rect.top < Bottom(y.rect) && y.rect.top < Bottom(x.rect);
      EXPECT_TRUE(!overlap || checkOnBox) << x.FullName() << " " << y.FullName();
    }
  }
  EXPECT_LE(Right(frame.rect), form.width);
  EXPECT_EQ(Right(form.Get("psh_Can").rect), Right(frame.rect));
  EXPECT_LE(Right(form.Get("psh_Yes").rect), form.Get("psh_Can").rect.left);
  EXPECT_EQ(Right(form.Get("Frame2").rect), Right(form.Get("txt_Uma_m", 8).rect));
}

TEST(SearchWindowOpenTest, OpeningStateFollowsModeAndSlot) {
  struct Case {
    int slot;
    int initialMode;
    int selected;
    std::set<int> disabled;
    bool stallionSide;
    bool mareSide;
    bool nameFields;
    bool effects;
  };
  // InitialMode counts from 1 and opt_Sel from 0, so mode 3 selects option 2. In slot 1 the
  // options for the other sex are disabled, and in the generation-5 slots options 1 and 3 are. The
  // name fields show only for slot 1 here, and the effects only when option 2 is selected there as
  // well.
  const Case cases[] = {
      {1, 3, 2, {1, 3}, true, true, true, true},      // the stallion panel's own box
      {1, 4, 3, {0, 2}, true, true, true, false},     // the mare panel's own box
      {13, 1, 0, {1, 3}, true, false, false, false},  // a generation-5 box
      {3, 2, 1, {}, false, true, false, false},       // a box whose sire box is filled
      {2, 1, 0, {}, true, false, false, false},       // a box whose sire box is empty
      {8, 1, 0, {}, true, false, false, false},       // the last box before generation 5
      {8, 2, 1, {}, false, true, false, false},       // the same with its sire box filled
      {9, 1, 0, {1, 3}, true, false, false, false},   // the first generation-5 box
  };
  Store store;
  test::LoadPedigreeDataSet(store);
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " mode " + std::to_string(c.initialMode));
    AncestorPick pick;
    pick.PickSlot = c.slot;
    pick.InitialMode = c.initialMode;
    // The checks sit in the callback, so without this flag a window that never opened would let
    // the case pass with nothing tested.
    bool opened = false;
    RunSearch(store, pick, [&](Form& form) {
      opened = true;
      for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(form.Get("opt_Sel", i).value, i == c.selected ? 1 : 0) << i;
      }
      EXPECT_EQ(DisabledOptions(form), c.disabled);
      EXPECT_EQ(form.Get("cbo_Uma_m", 0).enabled, c.stallionSide);
      EXPECT_EQ(form.Get("txt_Uma_m", 9).enabled, c.stallionSide);
      EXPECT_EQ(form.Get("cbo_Uma_f", 0).enabled, c.mareSide);
      EXPECT_EQ(form.Get("chk_Sel_f", 2).enabled, c.mareSide);
      EXPECT_FALSE(form.Get("chk_Sel_m", 0).enabled);
      EXPECT_EQ(form.Get("txt_Uma_u").visible, c.nameFields);
      EXPECT_EQ(form.Get("chk_Own_u").visible, c.nameFields);
      EXPECT_EQ(form.Get("chk_Koka_u", 7).visible, c.effects);
      // A label is shown and greyed with what it names.
      EXPECT_EQ(form.Get("lbl_Uma_u").visible, c.nameFields);
      EXPECT_EQ(form.Get("lbl_Koka_u").visible, c.effects);
      for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(form.Get("lbl_Uma_m", i).enabled, c.stallionSide) << i;
        EXPECT_EQ(form.Get("lbl_Uma_f", i).enabled, c.mareSide) << i;
      }
      EXPECT_EQ(form.focus(), nullptr);
      // Every list opens on its empty item; the criterion lists are locked.
      for (const char* list : {"cbo_Uma_m", "cbo_Uma_f"}) {
        for (int i = 0; i <= 2; ++i) {
          // Index 0 is the blank first item, which is a real selection and not the absence of one.
          EXPECT_EQ(form.Get(list, i).listIndex, 0);
          EXPECT_EQ(form.Get(list, i).items.front(), "");
        }
        EXPECT_TRUE(form.Get(list, 1).locked);
        EXPECT_TRUE(form.Get(list, 2).locked);
      }
    });
    EXPECT_TRUE(opened);
    // The callback presses no button, so the pick must come back unaccepted.
    EXPECT_FALSE(pick.Accepted);
  }
}

TEST(SearchWindowOpenTest, ListsAreSortedAndSireListsHoldEachNameOnce) {
  Store store;
  test::LoadPedigreeDataSet(store);
  AncestorPick pick;
  pick.PickSlot = 2;
  RunSearch(store, pick, [&](Form& form) {
    // The eight stallions follow the blank item. The user's horse comes first because its "+"
    // sorts before the kana.
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items,
              (std::vector<std::string>{"", "+ｼﾝｾｲ", "ｱｶﾂｷ", "ｿﾗ", "ﾀｲﾖｳ", "ﾁｮｳﾒｲ", "ﾂｷﾐﾁ", "ﾎｼﾉｵｳ",
                                        "ﾕｳﾋ"}));
    // The sire list is made from pedigree position 1 of each stallion. ﾀｲﾖｳ sired two of them and
    // appears once, while "+ﾎｼﾉｵｳ" and "ﾎｼﾉｵｳ" both stay, because the mark is part of the name.
    EXPECT_EQ(form.Get("cbo_Uma_m", 1).items,
              (std::vector<std::string>{"", "+ﾎｼﾉｵｳ", "ｵｵｿﾞﾗ", "ｶｾﾞ", "ｿﾗ", "ﾀｲﾖｳ", "ﾎｼﾉｵｳ"}));
    // This list comes from position 3. The eight stallions hold only four different names there,
    // with ﾔﾏ standing in four of the rows.
    EXPECT_EQ(form.Get("cbo_Uma_m", 2).items,
              (std::vector<std::string>{"", "ｳﾐ", "ｶﾜ", "ﾐﾈ", "ﾔﾏ"}));
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).items, (std::vector<std::string>{"", "ﾊﾅｺ", "ﾓﾓ", "ﾕｷﾉ"}));
    EXPECT_EQ(form.Get("cbo_Uma_f", 1).items, (std::vector<std::string>{"", "ﾀｲﾖｳ", "ﾔﾏ"}));
  });
}

TEST(SearchWindowOpenTest, DuplicateNamesStayAndEmptySiresDrop) {
  Store store;
  store.Directory = test::MakeTempDir();
  test::WriteDataFiles(store.Directory, {.stallions = test::HorseRecord(true, "ﾀﾞﾌﾞﾙ", "", {"ｵﾔ"}) +
                                                      test::HorseRecord(true, "ﾀﾞﾌﾞﾙ", "", {"ｵﾔ"}) +
                                                      test::HorseRecord(true, "ﾋﾄﾘ", "", {}),
                                         .mares = test::HorseRecord(false, "ﾒｽ", "", {}),
                                         .sources = "",
                                         .nicks = ""});
  // StartUp loads from the store's Directory, so both the folder and its files must be in place
  // before this call.
  StartUp(store, false);

  AncestorPick pick;
  pick.PickSlot = 2;
  RunSearch(store, pick, [&](Form& form) {
    // Horses are listed by row, so two with one name give two items, unlike the sire list below,
    // which holds ｵﾔ once. ﾋﾄﾘ has no sire and adds nothing there, not even a second blank.
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items,
              (std::vector<std::string>{"", "ﾀﾞﾌﾞﾙ", "ﾀﾞﾌﾞﾙ", "ﾋﾄﾘ"}));
    EXPECT_EQ(form.Get("cbo_Uma_m", 1).items, (std::vector<std::string>{"", "ｵﾔ"}));
    EXPECT_EQ(form.Get("cbo_Uma_m", 2).items, (std::vector<std::string>{""}));
    EXPECT_EQ(form.Get("cbo_Uma_f", 1).items, (std::vector<std::string>{""}));
  });
}

TEST(SearchWindowOpenTest, KeptListsServeTheNextOpeningUntilATableChanges) {
  Store store;
  test::LoadPedigreeDataSet(store);
  // Declared outside `open` so that it outlives each window. Every opening gets a new front end
  // and pick, which leaves this as the only thing besides the store that carries over.
  SearchLists kept;
  auto open = [&] {
    std::vector<std::string> names;
    std::uint64_t stamp = 0;
    FakeFrontEnd frontEnd;
    AncestorPick pick;
    pick.PickSlot = 2;
    // Names and stamp are copied while the window is open, so later comparisons do not depend on
    // its form. Equal stamps mean the same built list, which equal names alone could not prove.
    frontEnd.onModal = [&](Form& form) {
      const ItemList& items = form.Get("cbo_Uma_m", 0).items;
      names = items.values();
      stamp = items.stamp();
    };
    OpenPedigreeSearch(store, frontEnd, pick, &kept);
    return std::make_pair(names, stamp);
  };

  const auto first = open();
  const auto second = open();
  EXPECT_EQ(second.first, first.first);
  EXPECT_EQ(second.second, first.second) << "nothing changed: the same lists, not rebuilt";

  // A horse added, then a name changed in place: each shows at the next opening.
  ASSERT_GT(AddHorse(store, kStallionKind, "ｱｻﾋ", {}, {}), 0);
  const auto added = open();
  EXPECT_NE(added.second, first.second);
  EXPECT_EQ(added.first.size(), first.first.size() + 1);
  // After the blank item and the user's +ｼﾝｾｲ, ｱｶﾂｷ stands at index 2, and ｱｻﾋ follows it because
  // ｶ sorts before ｻ.
  EXPECT_EQ(added.first[2], "ｱｶﾂｷ");
  EXPECT_EQ(added.first[3], "ｱｻﾋ");

  // A rename leaves the number of rows as it was, so lists checked only by row count would go
  // stale here. ﾝ is the last kana, which puts the new name at the end.
  UpdateHorse(store, kStallionKind, 1, "ﾝﾝﾝ", {});
  const auto renamed = open();
  EXPECT_EQ(renamed.first.back(), "ﾝﾝﾝ");
  EXPECT_EQ(renamed.first.size(), added.first.size());
}

TEST(SearchWindowModeTest, SwitchingModesResetsWhatTheNewModeLeaves) {
  Store store;
  test::LoadPedigreeDataSet(store);
  AncestorPick pick;
  pick.PickSlot = 3;
  pick.InitialMode = 1;
  RunSearch(store, pick, [&](Form& form) {
    Click(form, "opt_Sel", 2);  // 種馬(登録)
    EXPECT_EQ(form.focus(), &form.Get("txt_Uma_u"));
    Type(form, "txt_Uma_u", "ﾆｭｰｽﾀｰ");
    Click(form, "chk_Koka_u", 0);
    Choose(form, "cbo_Uma_f", 0, "ﾕｷﾉ");

    Click(form, "opt_Sel", 3);  // 肌馬(登録): the name stays, the effects are released
    // The text survives although its box is now hidden: moving between the two registering modes
    // keeps the name, and only the switch to searching below clears it.
    EXPECT_EQ(form.Get("txt_Uma_u").text, "ﾆｭｰｽﾀｰ");
    EXPECT_EQ(form.Get("chk_Koka_u", 0).value, 0);
    EXPECT_FALSE(form.Get("chk_Koka_u", 0).visible);
    EXPECT_FALSE(form.Get("txt_Uma_u").visible);  // not the horse's own box
    EXPECT_EQ(form.focus(), &form.Get("cbo_Uma_m", 0));
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).text, "ﾕｷﾉ");

    Click(form, "opt_Sel", 0);  // 種馬(検索): the name and the whole mare side go
    EXPECT_EQ(form.Get("txt_Uma_u").text, "");
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).text, "");
    EXPECT_EQ(form.Get("txt_Uma_f", 1).text, "");
    // The blank item and the three mares make four.
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).items.size(), 4u);  // every mare again
    EXPECT_FALSE(form.Get("cbo_Uma_f", 0).enabled);
    EXPECT_EQ(form.focus(), &form.Get("cbo_Uma_m", 0));
  });
}

// Enabled and locked are separate states. A mode change that enables a side again must not also
// unlock criterion lists whose boxes are unchecked.
TEST(SearchWindowModeTest, UncheckedCriterionListStaysLockedAcrossModeChanges) {
  Store store;
  test::LoadPedigreeDataSet(store);
  AncestorPick pick;
  pick.PickSlot = 3;
  pick.InitialMode = 1;
  RunSearch(store, pick, [&](Form& form) {
    Click(form, "chk_Sel_m", 1);
    EXPECT_FALSE(form.Get("cbo_Uma_m", 1).locked);
    Click(form, "opt_Sel", 2);
    // Mode 2 still uses the stallion side, so the box stays checked and its list stays unlocked,
    // while list 2, never checked, stays locked.
    EXPECT_FALSE(form.Get("cbo_Uma_m", 1).locked);
    EXPECT_TRUE(form.Get("cbo_Uma_m", 2).locked);
    Click(form, "opt_Sel", 1);  // the stallion side is reset (its box unchecked) and disabled
    EXPECT_EQ(form.Get("chk_Sel_m", 1).value, 0);
    Click(form, "opt_Sel", 0);
    EXPECT_TRUE(form.Get("cbo_Uma_m", 1).locked);
    EXPECT_TRUE(form.Get("cbo_Uma_m", 2).locked);
    EXPECT_TRUE(form.Get("cbo_Uma_m", 1).enabled);
  });
}

TEST(SearchWindowDispatchTest, EventsWhileBusyAreDroppedAndNamesAreNormalised) {
  Store store;
  test::LoadPedigreeDataSet(store);
  FakeFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = 2;
  SearchWindow window(store, frontEnd, pick);
  // The window is driven by hand here, without OpenPedigreeSearch, so the lists are built before
  // the form is opened.
  window.BuildSearchLists();
  window.form().Open();
  EXPECT_EQ(window.SearchBusyFlag, 0);
  EXPECT_EQ(window.CurrentSearchMode, 1);

  // Any event arriving while the flag is set is to be ignored, so the cancel click leaves the form
  // open.
  window.SearchBusyFlag = -1;
  window.SearchDispatch("psh_Can_Click", 0);
  EXPECT_TRUE(window.form().isOpen());

  window.SearchBusyFlag = 0;
  // Stray blanks and mixed case must still reach the psh_Can_Click handler, which closes the form.
  // The flag has to be 0 again afterwards, or later events would be dropped.
  window.SearchDispatch("  PSH_can_click ", 0);
  EXPECT_FALSE(window.form().isOpen());
  EXPECT_EQ(window.SearchBusyFlag, 0);
}

TEST(SearchWindowDispatchTest, EffectButtonsKeepAtMostTwoNamedEffects) {
  struct Case {
    std::vector<int> clicks;
    std::set<int> pressed;
  };
  // Button 7 is 不明 and 0 to 6 are the named effects. In the first case 0 and 3 stay pressed and
  // the click on 4 is undone, so the earlier choices win over the newest.
  const Case cases[] = {
      {{0, 3, 4}, {0, 3}},  // a third named effect is released again
      {{0, 1, 7}, {7}},     // 不明 releases every named effect
      {{7, 1}, {1}},        // a named effect releases 不明
      {{0, 0}, {}},         // a click that releases changes nothing else
  };
  Store store;
  test::LoadPedigreeDataSet(store);
  for (const Case& c : cases) {
    // Each case opens its own window, so no pressed button carries over. Slot 1 with mode 3 is the
    // combination in which the effect buttons are shown.
    AncestorPick pick;
    pick.PickSlot = 1;
    pick.InitialMode = 3;
    RunSearch(store, pick, [&](Form& form) {
      for (int i : c.clicks) {
        Click(form, "chk_Koka_u", i);
      }
      std::set<int> pressed;
      // All eight buttons are read, not just the clicked ones, so a button pressed by mistake also
      // fails the case.
      for (int i = 0; i <= 7; ++i) {
        if (form.Get("chk_Koka_u", i).value != 0) {
          pressed.insert(i);
        }
      }
      EXPECT_EQ(pressed, c.pressed);
    });
  }
}

}  // namespace
}  // namespace stablora
