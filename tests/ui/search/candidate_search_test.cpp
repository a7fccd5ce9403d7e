#include <gtest/gtest.h>

#include <set>

#include "engine/cells.h"
#include "support/fake_front_end.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_side.h"
#include "ui/search/search_test_support.h"

namespace stablora {
namespace {

using test::Choose;
using test::Click;
using test::FakeFrontEnd;

using Items = std::vector<std::string>;

/// Opens the search window on the loaded data set (slot `slot`, opening mode `mode`) and lets
/// `person` act in it.
void RunSearch(int slot, int mode, std::function<void(Form&)> person) {
  // Store, front end and pick live in this call, so person must not keep the form. onModal is set
  // before the window opens, because it runs while the window is up.
  Store store;
  test::LoadPedigreeDataSet(store);
  FakeFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = slot;
  pick.InitialMode = mode;
  frontEnd.onModal = std::move(person);
  OpenPedigreeSearch(store, frontEnd, pick);
}

// Pedigree boxes hold the name padded with blanks and followed by effect marks, so comparisons on
// the name alone go through NameFromBox.
std::string BoxName(Form& form, std::string_view box, int index) {
  return NameFromBox(form.Get(box, index).text);
}

TEST(CandidateSearchTest, SireCriterionListsTheStallionsWithThatSire) {
  RunSearch(2, 1, [](Form& form) {
    std::vector<MousePointer> pointers;
    form.SetPointerObserver([&] { pointers.push_back(form.mousePointer()); });

    // On but still empty: nothing can match.
    Click(form, "chk_Sel_m", 1);
    EXPECT_FALSE(form.Get("cbo_Uma_m", 1).locked);
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, Items{"該当馬なし"});

    // Drops the pointer changes of the check box click, so the sequence below belongs to this one
    // choice.
    pointers.clear();
    Choose(form, "cbo_Uma_m", 1, "ﾀｲﾖｳ");
    EXPECT_EQ(pointers,
              (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
    // The matches in table order; the first is shown in full.
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, (Items{"", "ｱｶﾂｷ", "ﾎｼﾉｵｳ"}));
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "ｱｶﾂｷ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 2).text, "ﾔﾏ");
    // Box 0 is about ｱｶﾂｷ himself, who has no source row and so gets six blanks; box 1 is about
    // his sire ﾀｲﾖｳ, whose スピード and スタミナ appear as SP and ST.
    EXPECT_EQ(form.Get("txt_Uma_m", 0).text, "      ");
    EXPECT_EQ(form.Get("txt_Uma_m", 1).text, "SP ST ");
    // ｿﾗ takes 2 positions of a 22-wide name slot, leaving 20 blanks before the mark for 根性. Box 9
    // has a 19-wide slot, 2 for ｳﾐ and 17 blanks, then six blanks because ｳﾐ is no source.
    EXPECT_EQ(form.Get("txt_Uma_m", 2).text, "ｿﾗ" + std::string(20, ' ') + "根   ");
    EXPECT_EQ(form.Get("txt_Uma_m", 9).text, "ｳﾐ" + std::string(17 + 6, ' '));
    EXPECT_EQ(BoxName(form, "txt_Uma_m", 15), "ﾊﾔｼ");
  });
}

// A criterion switched on while its list is still empty matches no horse, not the horses whose
// sire or dam's sire is unknown, and not every horse.
TEST(CandidateSearchTest, EmptyCriterionSwitchedOnMatchesNothing) {
  Store store;
  for (HorseGrid* table : {&store.StallionTable, &store.MareTable}) {
    int& count = table == &store.StallionTable ? store.StallionCount : store.MareCount;
    // Row 1 stays without a pedigree while row 2 gets a sire and a dam's sire. Matching empty
    // against empty would bring up ﾅﾅｼ, and ignoring an empty criterion would bring up both, so
    // either wrong reading shows.
    for (const char* name : {"ﾅﾅｼ", "ｱﾘ"}) {
      ++count;
      EnsureRow(*table, count);
      (*table)[count][col::HorseName] = name;
    }
    (*table)[2][col::Pedigree1] = "ｿﾗ";
    (*table)[2][col::Pedigree3] = "ｳﾐ";
  }
  for (const SearchSide* side : {&kStallionSide, &kMareSide}) {
    for (int criterion : {1, 2}) {
      SCOPED_TRACE(std::string(side->criterionBox) + " " + std::to_string(criterion));
      FakeFrontEnd frontEnd;
      AncestorPick pick;
      pick.PickSlot = side->stallion ? 2 : 3;
      pick.InitialMode = side->stallion ? 1 : 2;
      // Checked after the window returns, because a callback that did not run would otherwise pass
      // without testing anything.
      bool opened = false;
      frontEnd.onModal = [&](Form& form) {
        opened = true;
        ASSERT_EQ(form.Get(side->nameList, 0).items, (Items{"", "ｱﾘ", "ﾅﾅｼ"}));
        Click(form, side->criterionBox, criterion);
        EXPECT_EQ(form.Get(side->criterionBox, criterion).value, 1);
        EXPECT_EQ(form.Get(side->nameList, 0).items, Items{"該当馬なし"});
        EXPECT_EQ(form.Get(side->pedigreeBox, 1).text, "");
      };
      OpenPedigreeSearch(store, frontEnd, pick);
      EXPECT_TRUE(opened);
    }
  }
}

TEST(CandidateSearchTest, HorseShownBeforeTheSearchStaysWhenItStillMatches) {
  RunSearch(2, 1, [](Form& form) {
    Choose(form, "cbo_Uma_m", 0, "ﾎｼﾉｵｳ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 1).text, "ﾀｲﾖｳ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 2).text, "ｶﾜ");

    Click(form, "chk_Sel_m", 1);  // the shown sire becomes the criterion
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, (Items{"", "ｱｶﾂｷ", "ﾎｼﾉｵｳ"}));
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "ﾎｼﾉｵｳ");

    // Unchecked: locked again, and the name list is the full sorted list.
    Click(form, "chk_Sel_m", 1);
    EXPECT_TRUE(form.Get("cbo_Uma_m", 1).locked);
    // Eight stallions, the user's +ｼﾝｾｲ included, plus the leading empty item.
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items.size(), 9u);
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "ﾎｼﾉｵｳ");
    EXPECT_EQ(BoxName(form, "txt_Uma_m", 2), "ｿﾗ");
  });
}

TEST(CandidateSearchTest, BothCriteriaWithoutACommonRowKeepOnlyTheBranches) {
  RunSearch(2, 1, [](Form& form) {
    Click(form, "chk_Sel_m", 1);
    Click(form, "chk_Sel_m", 2);
    Choose(form, "cbo_Uma_m", 1, "ｿﾗ");
    Choose(form, "cbo_Uma_m", 2, "ｶﾜ");
    // ﾂｷﾐﾁ is also by ｿﾗ but out of a ﾔﾏ mare, so the second criterion drops him.
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, (Items{"", "ﾀｲﾖｳ"}));
    EXPECT_EQ(BoxName(form, "txt_Uma_m", 7), "ﾊﾏ");

    // ｶｾﾞ sires only ﾁｮｳﾒｲ, out of a ﾔﾏ mare.
    Choose(form, "cbo_Uma_m", 1, "ｶｾﾞ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, Items{"該当馬なし"});
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "該当馬なし");
    EXPECT_EQ(form.Get("cbo_Uma_m", 1).text, "ｶｾﾞ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 2).text, "ｶﾜ");
    // The sire branch of ﾁｮｳﾒｲ (its 21-byte sire's sire whole in the 22-byte slot) ...
    EXPECT_EQ(form.Get("txt_Uma_m", 2).text, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ ");
    // ... beside the dam's-sire branch of ﾀｲﾖｳ; the boxes of neither are emptied.
    EXPECT_EQ(BoxName(form, "txt_Uma_m", 6), "ｲｿ");
    // Box 0 belongs to the horse itself and 7, 14 and 15 to the dam's dam, so neither branch fills
    // them.
    for (int p : {0, 7, 14, 15}) {
      EXPECT_EQ(form.Get("txt_Uma_m", p).text, "") << p;
    }
  });
}

// One criterion alone, its horses listed and then none chosen: the boxes of that criterion's
// branch keep what the first horse showed, every one of them, and every other box is emptied.
TEST(CandidateSearchTest, OneCriterionAloneKeepsItsWholeBranch) {
  struct Case {
    int criterion;
    const char* ancestor;  // the first horse it lists is ｱｶﾂｷ, of a full pedigree
    std::set<int> branch;
  };
  const Case cases[] = {
      {1, "ﾀｲﾖｳ", {1, 2, 4, 5, 8, 9, 10, 11}},
      {2, "ﾔﾏ", {3, 6, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterion);
    RunSearch(2, 1, [&c](Form& form) {
      Click(form, "chk_Sel_m", c.criterion);
      Choose(form, "cbo_Uma_m", c.criterion, c.ancestor);
      ASSERT_EQ(form.Get("cbo_Uma_m", 0).text, "ｱｶﾂｷ");
      std::vector<std::string> shown;
      for (int p = 0; p <= 15; ++p) {
        shown.push_back(form.Get("txt_Uma_m", p).text);
      }
      Choose(form, "cbo_Uma_m", 0, "");
      for (int p = 0; p <= 15; ++p) {
        const bool kept = c.branch.contains(p);
        if (kept) {
          EXPECT_NE(shown[p], "") << "box " << p;  // the fixture fills every box
        }
        EXPECT_EQ(form.Get("txt_Uma_m", p).text, kept ? shown[p] : "") << "box " << p;
      }
    });
  }
}

TEST(CandidateSearchTest, MarkedCriterionMatchesOnlyCellsWithThatMark) {
  RunSearch(2, 1, [](Form& form) {
    Click(form, "chk_Sel_m", 1);
    // +ﾎｼﾉｵｳ and ﾎｼﾉｵｳ are separate list items: the first is the sire of +ｼﾝｾｲ, the second of ﾕｳﾋ,
    // and neither choice may bring up the other's foal.
    Choose(form, "cbo_Uma_m", 1, "+ﾎｼﾉｵｳ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, (Items{"", "+ｼﾝｾｲ"}));
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "+ｼﾝｾｲ");
    Choose(form, "cbo_Uma_m", 1, "ﾎｼﾉｵｳ");
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).items, (Items{"", "ﾕｳﾋ"}));
  });
}

TEST(CandidateSearchTest, EmptyNameShowsNoHorse) {
  RunSearch(2, 1, [](Form& form) {
    Choose(form, "cbo_Uma_m", 0, "ｱｶﾂｷ");
    EXPECT_EQ(BoxName(form, "txt_Uma_m", 12), "ﾀｷ");
    Choose(form, "cbo_Uma_m", 0, "");
    EXPECT_EQ(form.Get("cbo_Uma_m", 1).text, "");
    for (int p = 0; p <= 15; ++p) {
      EXPECT_EQ(form.Get("txt_Uma_m", p).text, "") << p;
    }
  });
}

TEST(CandidateSearchTest, MareSideNeverWritesItsCodeBox) {
  RunSearch(3, 2, [](Form& form) {
    Choose(form, "cbo_Uma_f", 0, "ﾕｷﾉ");
    EXPECT_EQ(form.Get("cbo_Uma_f", 1).text, "ﾀｲﾖｳ");
    EXPECT_EQ(form.Get("txt_Uma_f", 1).text, "SP ST ");
    EXPECT_EQ(BoxName(form, "txt_Uma_f", 5), "ｶﾜ");
    // On the stallion side a horse without a source row puts six blanks here; on the mare side box
    // 0 stays empty, after a direct choice and after the search below.
    EXPECT_EQ(form.Get("txt_Uma_f", 0).text, "");

    Click(form, "chk_Sel_f", 1);
    Choose(form, "cbo_Uma_f", 1, "ﾔﾏ");
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).items, (Items{"", "ﾊﾅｺ", "ﾓﾓ"}));
    EXPECT_EQ(form.Get("cbo_Uma_f", 0).text, "ﾊﾅｺ");
    EXPECT_EQ(form.Get("txt_Uma_f", 0).text, "");
  });
}

}  // namespace
}  // namespace stablora
