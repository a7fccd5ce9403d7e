/*
 * Drives the main window over a small store and checks that loading fills its lists and resets its
 * mode and codes, and that sorting and filtering then act on the right table and list. A sort
 * reorders the rows of a table in the store, while a list on the form is a copy of names that
 * changes only when it is rebuilt, so the tests read both sides separately. To show that a rebuild
 * was skipped, they first empty the list or change the table directly and then look for that trace
 * afterwards. The horses are unmarked or marked "+" or "*", which lets the filters tell them
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using Items = std::vector<std::string>;

using test::AddHorse;

/// Stallions loaded in an order that neither name nor line follows; one mare of each origin.
Store SmallStore() {
  Store s;
  AddHorse(s.StallionTable, s.StallionCount, "ﾕｳｼｮｳﾊﾞ", "ﾍﾛﾄﾞ系");
  AddHorse(s.StallionTable, s.StallionCount, "+ﾎｶﾉｵｳ", "ｴｸﾘﾌﾟｽ系");
  AddHorse(s.StallionTable, s.StallionCount, "*ｼﾞｶｾｲｻﾝ", "ﾏｯﾁｪﾑ系");
  AddHorse(s.MareTable, s.MareCount, "ﾐﾅﾐﾉﾊﾅ", "ﾍﾛﾄﾞ系");
  AddHorse(s.MareTable, s.MareCount, "+ﾎｶﾉﾋﾒ", "ｴｸﾘﾌﾟｽ系");
  AddHorse(s.MareTable, s.MareCount, "*ｼﾞｶﾋﾝﾊﾞ", "ﾏｯﾁｪﾑ系");
  test::AddSource(s, "ﾕｳｼｮｳﾊﾞ");
  // Entry 0 is the blank choice and is not counted, so four strings go with a LineCount of 3.
  s.LineList = {"", "ｴｸﾘﾌﾟｽ系", "ﾍﾛﾄﾞ系", "ﾏｯﾁｪﾑ系"};
  s.LineCount = 3;
  return s;
}

// The form is already open when a test body starts, so the lists are filled and the sort and
// filter codes stand at 101. Codes that must be in place before loading need a window built by
// hand, as in the load test.
struct OpenWindow : test::WindowOnStore {
  OpenWindow() : WindowOnStore(SmallStore()) {}

  /// The names of the stallion rows in table order.
  Items StallionRows() const {
    Items names;
    // Horses occupy rows 1 to StallionCount inclusive; starting at 0 would add a row that holds no
    // horse.
    for (int r = 1; r <= store.StallionCount; ++r) {
      names.push_back(store.StallionTable[r][col::HorseName]);
    }
    return names;
  }

  /// Every checked item of the menus named, as "name[index]".
  Items Checked(const std::string& prefix) const {
    Items checked;
    for (const auto& c : form.controls()) {
      // rfind with position 0 is a prefix test, so "mnu_Sort_m" gathers the marks of its chk1,
      // chk2 and chk3 groups together. A mark left behind in another group therefore shows up in
      // the result.
      if (c->kind == ControlKind::Menu && c->name.rfind(prefix, 0) == 0 && c->value != 0) {
        checked.push_back(c->FullName());
      }
    }
    return checked;
  }
};

TEST(FillHorseListsTest, LoadFillsEveryListAndSetsTheStartState) {
  Store store = SmallStore();
  // These codes and the ScreenMode below are set to values that differ from the start state, so
  // the final checks pass only if loading overwrites them.
  store.StallionSortKey = 0;
  store.MareFilter = 0;
  test::FakeFrontEnd frontEnd;
  MainWindow window(store, frontEnd);
  window.ScreenMode = 5;
  Form& f = window.form();
  f.Open();

  EXPECT_EQ(f.Get("cbo_Uma_m").items, (Items{"", "ﾕｳｼｮｳﾊﾞ", "+ﾎｶﾉｵｳ", "*ｼﾞｶｾｲｻﾝ"}));
  EXPECT_EQ(f.Get("cbo_Uma_f").items, (Items{"", "ﾐﾅﾐﾉﾊﾅ", "+ﾎｶﾉﾋﾒ", "*ｼﾞｶﾋﾝﾊﾞ"}));
  EXPECT_EQ(f.Get("cbo_Uma_i").items, (Items{"", "ﾕｳｼｮｳﾊﾞ"}));
  const Items lines = {"", "ｴｸﾘﾌﾟｽ系", "ﾍﾛﾄﾞ系", "ﾏｯﾁｪﾑ系"};
  for (const char* name : {"cbo_Nix_m", "cbo_Nix_f", "cbo_Nix_u"}) {
    EXPECT_EQ(f.Get(name).items, lines) << name;
  }

  const Items grades = {"", "SS", "Ｓ", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "？"};
  const Items growths = {"",     "超早", "早熟", "稍早", "普早",
                         "普通", "稍晩", "晩成", "超晩", "不明"};
  const Items distances = {"", "短", "短中", "中", "中長", "長", "不明"};
  for (const char* name : {"cbo_Para_m", "cbo_Para_u"}) {
    // Combos 0 to 9 hold grades, 10 the growth type and 11 the distance. The mare panel is checked
    // for grades 0 to 8 only.
    for (int i = 0; i <= 9; ++i) {
      EXPECT_EQ(f.Get(name, i).items, grades) << name << i;
    }
    EXPECT_EQ(f.Get(name, 10).items, growths) << name;
    EXPECT_EQ(f.Get(name, 11).items, distances) << name;
  }
  for (int i = 0; i <= 8; ++i) {
    EXPECT_EQ(f.Get("cbo_Para_f", i).items, grades) << i;
  }

  // Option indexes count from 0 and modes from 1, so option 2 goes with mode 3.
  EXPECT_EQ(f.Get("opt_Key", 2).value, 1);
  EXPECT_EQ(window.ScreenMode, 3);
  EXPECT_EQ(store.StallionSortKey, 101);
  EXPECT_EQ(store.MareSortKey, 101);
  EXPECT_EQ(store.StallionFilter, 101);
  EXPECT_EQ(store.MareFilter, 101);
}

TEST(FillHorseListsTest, SourceListAloneLeavesModeCodesAndHorseListsAlone) {
  OpenWindow w;
  test::AddSource(w.store, "ﾐﾅﾐﾉﾊﾅ");
  // Cutting the count to 1 makes an unwanted rebuild visible: the stallion list would shrink to
  // the blank and one name instead of keeping its 4 items.
  w.store.StallionCount = 1;
  w.store.StallionSortKey = 203;
  w.store.MareFilter = 104;
  w.window.ScreenMode = 6;

  w.window.FillHorseLists(ListSelector::Sources);

  EXPECT_EQ(w.form.Get("cbo_Uma_i").items, (Items{"", "ﾕｳｼｮｳﾊﾞ", "ﾐﾅﾐﾉﾊﾅ"}));
  EXPECT_EQ(w.form.Get("cbo_Uma_m").items.size(), 4u);
  EXPECT_EQ(w.store.StallionSortKey, 203);
  EXPECT_EQ(w.store.MareFilter, 104);
  EXPECT_EQ(w.window.ScreenMode, 6);
}

TEST(SortMenuTest, CheckMarkMovesToTheChosenItemOnEveryClick) {
  struct Case {
    bool stallions;
    int code;
    const char* checked;
  };
  // The hundreds of a code choose the menu group and the remainder, less one, the item: 312 gives
  // chk3 and 12 - 1 = 11. Code 204 comes twice in a row to check that choosing the sort in force
  // keeps its mark rather than toggling it off.
  const Case sequence[] = {
      {true, 312, "mnu_Sort_m_chk3[11]"}, {true, 204, "mnu_Sort_m_chk2[3]"},
      {true, 204, "mnu_Sort_m_chk2[3]"},  {true, 101, "mnu_Sort_m_chk1[0]"},
      {false, 309, "mnu_Sort_f_chk3[8]"}, {false, 103, "mnu_Sort_f_chk1[2]"},
  };
  OpenWindow w;
  for (const Case& c : sequence) {
    SCOPED_TRACE(c.code);
    if (c.stallions) {
      w.window.SortStallions(SortCode::Of(c.code), true);
    } else {
      w.window.SortMares(SortCode::Of(c.code), true);
    }
    EXPECT_EQ(w.Checked(c.stallions ? "mnu_Sort_m" : "mnu_Sort_f"), Items{c.checked});
  }
  // The other menus keep their own marks.
  EXPECT_EQ(w.Checked("mnu_Sel"), (Items{"mnu_Sel_m_chk1[0]", "mnu_Sel_f_chk1[0]"}));
}

TEST(SortMenuTest, NewOrderReachesTheListOnlyWithRefresh) {
  OpenWindow w;
  // Code 102 orders by the name with its mark, and in byte order "*" comes before "+", which comes
  // before the kana. Code 101 further down brings back the order of loading.
  w.window.SortStallions(SortCode::Of(102), true);
  const Items byName = {"*ｼﾞｶｾｲｻﾝ", "+ﾎｶﾉｵｳ", "ﾕｳｼｮｳﾊﾞ"};
  EXPECT_EQ(w.StallionRows(), byName);
  EXPECT_EQ(w.form.Get("cbo_Uma_m").items, (Items{"", "*ｼﾞｶｾｲｻﾝ", "+ﾎｶﾉｵｳ", "ﾕｳｼｮｳﾊﾞ"}));

  // As saving calls it: the table is reordered, the list stays as it is.
  w.window.SortStallions(SortCode::Of(101), false);
  EXPECT_EQ(w.StallionRows(), (Items{"ﾕｳｼｮｳﾊﾞ", "+ﾎｶﾉｵｳ", "*ｼﾞｶｾｲｻﾝ"}));
  EXPECT_EQ(w.form.Get("cbo_Uma_m").items, (Items{"", "*ｼﾞｶｾｲｻﾝ", "+ﾎｶﾉｵｳ", "ﾕｳｼｮｳﾊﾞ"}));
  EXPECT_EQ(w.store.StallionSortKey, 101);
}

TEST(SortMenuTest, SortInForceReordersNothing) {
  OpenWindow w;
  // Code 103 follows the lines in LineList order, which puts the "+" mare first and the "*" mare
  // last. The asserts confirm this before the two rows are swapped.
  w.window.SortMares(SortCode::Of(103), true);
  ASSERT_EQ(w.store.MareTable[1][col::HorseName], "+ﾎｶﾉﾋﾒ");
  ASSERT_EQ(w.store.MareTable[3][col::HorseName], "*ｼﾞｶﾋﾝﾊﾞ");
  // A row moved behind the sort's back stays where it is when the same order is chosen again.
  std::swap(w.store.MareTable[1], w.store.MareTable[3]);
  // The emptied list is a probe: a rebuild would fill it again.
  w.form.ClearItems(w.form.Get("cbo_Uma_f"));
  w.window.SortMares(SortCode::Of(103), true);
  EXPECT_EQ(w.store.MareTable[1][col::HorseName], "*ｼﾞｶﾋﾝﾊﾞ");
  EXPECT_EQ(w.store.MareTable[3][col::HorseName], "+ﾎｶﾉﾋﾒ");
  EXPECT_TRUE(w.form.Get("cbo_Uma_f").items.empty()) << "no rebuild";
  EXPECT_EQ(w.Checked("mnu_Sort_f"), Items{"mnu_Sort_f_chk1[2]"});
}

TEST(FilterMenuTest, FilterRebuildsTheListUnlessItIsInForce) {
  OpenWindow w;
  // Code 103 keeps the "+" horses, 104 the "*" horses and 102 the unmarked ones, while 101 lets
  // all through. The item index is the code less 101, so 103 marks item 2.
  w.window.SetStallionFilter(103);
  EXPECT_EQ(w.store.StallionFilter, 103);
  EXPECT_EQ(w.Checked("mnu_Sel_m"), Items{"mnu_Sel_m_chk1[2]"});
  EXPECT_EQ(w.form.Get("cbo_Uma_m").items, (Items{"", "+ﾎｶﾉｵｳ"}));

  w.window.SetMareFilter(104);
  EXPECT_EQ(w.form.Get("cbo_Uma_f").items, (Items{"", "*ｼﾞｶﾋﾝﾊﾞ"}));
  EXPECT_EQ(w.Checked("mnu_Sel_f"), Items{"mnu_Sel_f_chk1[3]"});

  // The filter in force again: the mark stays, the list is not rebuilt.
  w.form.ClearItems(w.form.Get("cbo_Uma_f"));
  w.window.SetMareFilter(104);
  EXPECT_TRUE(w.form.Get("cbo_Uma_f").items.empty());
  EXPECT_EQ(w.Checked("mnu_Sel_f"), Items{"mnu_Sel_f_chk1[3]"});

  w.window.SetStallionFilter(101);
  EXPECT_EQ(w.form.Get("cbo_Uma_m").items.size(), 4u);
  EXPECT_EQ(w.Checked("mnu_Sel_m"), Items{"mnu_Sel_m_chk1[0]"});
}

// The filter-in-force rule on each side, with the other side's filter set to the same code
// first, so that a rule that looked at the wrong side's code would skip the rebuild.
TEST(FilterMenuTest, OnlyTheFilterInForceOnTheSameSideSkipsTheRebuild) {
  for (const PanelSide* side : {&kStallionSide, &kMareSide}) {
    SCOPED_TRACE(side->nameList);
    OpenWindow w;
    w.window.SetFilter(OtherSide(*side), 104);
    Control& list = w.form.Get(side->nameList);
    // Four items are the blank and all three horses, so this side still has its start filter.
    ASSERT_EQ(list.items.size(), 4u) << "the other side's filter leaves this list alone";

    w.window.SetFilter(*side, 104);
    EXPECT_EQ(TableOf(w.store, *side).filter, 104);
    ASSERT_EQ(list.items.size(), 2u) << "own-bred only";

    // A horse added behind the list's back shows only when the list is rebuilt.
    HorseTableRef table = TableOf(w.store, *side);
    test::AddHorse(table.table, table.count, "*ｱﾄｶﾗｷﾀｳﾏ", "ﾍﾛﾄﾞ系");
    w.window.SetFilter(*side, 104);
    EXPECT_EQ(list.items.size(), 2u) << "the filter in force: no rebuild";
    // Going through 102 takes 104 out of force, so choosing 104 again has to rebuild. The new
    // horse is marked "*" and stays hidden under 102, where row 1, the only unmarked horse, is
    // left.
    w.window.SetFilter(*side, 102);
    EXPECT_EQ(TableOf(w.store, *side).filter, 102);
    EXPECT_EQ(list.items, (Items{"", TableOfSide(w.store, *side)[1][col::HorseName]}))
        << "system horses only, rebuilt";
    w.window.SetFilter(*side, 104);
    EXPECT_EQ(list.items.size(), 3u) << "rebuilt with the new own-bred horse";
  }
}

}  // namespace
}  // namespace stablora
