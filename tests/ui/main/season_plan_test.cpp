#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/lookups.h"
#include "store/plans.h"
#include "store/save_test_support.h"
#include "support/fixture_files.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

/// The stallion ｱｻﾋ (line *ｹｲ; ﾀﾞｲﾁﾉｵｳ three generations back from the foal, ﾎｼ four) and the
/// stallion ｺﾏ; the mares ﾂｷ (a miracle with ｱｻﾋ), ﾕｷ (a nick) and ﾓﾓ (out-bred).
class SeasonPlanTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    reportStoreMessages = true;
    test::SetEnvironment("SOURCE_DATE_EPOCH", "1799020800");  // 2027/01/04
    StartOn({.stallions = Record("ｱｻﾋ", "*ｹｲ", {"", "ﾀﾞｲﾁﾉｵｳ", "ﾎｼ"}, test::kStallionRest) +
                          Record("ｺﾏ", "*ｹｲ", {}, test::kStallionRest),
             .mares = Record("ﾓﾓ", "*ｹｲ", {}, test::kMareRest) +
                      Record("ﾂｷ", "*ｹｲ", {"", "", "", "", "*ﾀﾞｲﾁﾉｵｳ"}, test::kMareRest) +
                      Record("ﾕｷ", "*ｱｵ", {}, test::kMareRest),
             .sources = "ﾀﾞｲﾁﾉｵｳ,スタミナ,持続\r\n",
             .nicks = "*ｹｲ,*ｱｵ\r\n"});
  }
  void TearDown() override {
    test::SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
    std::filesystem::remove_all(dir);
  }
  void Key(const std::string& name, Key key) { window->form().UserKey(C(name), key); }
  /// The place and the name of a ranking row.
  static std::string PlaceAndName(const std::string& row) {
    return row.substr(0, row.find('\t', row.find('\t') + 1));
  }
  std::string PlanFile() { return test::ReadCp932File(dir / kPlanFile); }
  /// Shows ｱｻﾋ and a mare in mode 3.
  void ShowPair(const std::string& mare) {
    Select("cbo_Uma_m", "ｱｻﾋ");
    Select("cbo_Uma_f", mare);
  }
};

TEST_F(SeasonPlanTest, RankingListsThePartnersBestFirstSortsByHeaderAndChoosesOnEnter) {
  EXPECT_FALSE(C("mnu_Plan_Rank").enabled);
  Select("cbo_Uma_m", "ｱｻﾋ");
  ASSERT_TRUE(C("mnu_Plan_Rank").enabled);
  std::vector<std::string> firstOrder;
  std::vector<std::string> byName;
  frontEnd.onModal = [&](Form& rank) {
    ASSERT_EQ(rank.name(), "frm_Stablora_Rank");
    Control& grid = rank.Get("grd_Rank");
    EXPECT_EQ(rank.Get("lbl_Count").caption, "3 頭");
    firstOrder = grid.items.values();
    rank.UserHeaderClick(grid, 1);  // 馬名
    rank.UserHeaderClick(grid, 1);  // again: reversed
    byName = grid.items.values();
    rank.UserKey(grid, Key::CtrlC);
    rank.UserSelect(grid, 0);
    rank.UserKey(grid, Key::Return);
  };
  Key("cbo_Uma_m", Key::CtrlR);
  // The values and price as stored (the mares' grades are alike).
  EXPECT_EQ(firstOrder,
            (std::vector<std::string>{"1\tﾂｷ\t*ｹｲ\t\t3x4\t○\t\t18.75%\tST 持\t50\t40\t42\t42\t200",
                                      "2\tﾕｷ\t*ｱｵ\t○\t\t\t○\t\t\t50\t40\t42\t42\t200",
                                      "3\tﾓﾓ\t*ｹｲ\t\t\t\t○\t\t\t50\t40\t42\t42\t200"}));
  // Reversed name order: ﾕｷ, ﾓﾓ, ﾂｷ; the places stay those of the first order.
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(PlaceAndName(byName[0]), "2\tﾕｷ");
  EXPECT_EQ(PlaceAndName(byName[2]), "1\tﾂｷ");
  ASSERT_EQ(frontEnd.clipboard.size(), 1u);
  EXPECT_EQ(frontEnd.clipboard[0].substr(0, frontEnd.clipboard[0].find('\n') + 1),
            "順位\t馬名\t系統\tﾆｯｸｽ\tｸﾛｽ\t奇跡\tｱｳﾄB\t血量\t効果\tSP値\tST値\t芝値\tダ値\t価格\n");
  EXPECT_NE(frontEnd.clipboard[0].find("\n2\tﾕｷ\t"), std::string::npos);
  EXPECT_LT(frontEnd.clipboard[0].find("\n2\tﾕｷ\t"), frontEnd.clipboard[0].find("\n1\tﾂｷ\t"));
  // Enter on the first row shown chose ﾕｷ in the main window.
  EXPECT_EQ(C("cbo_Uma_f").text, "ﾕｷ");
  EXPECT_EQ(store->CurrentMareRow, 3);
}

TEST_F(SeasonPlanTest, RankingFollowsTheTickedConditionsOfThePartnerList) {
  Select("cbo_Uma_m", "ｱｻﾋ");
  Click("chk_Nix_f");  // only the mares that make a nick with him
  std::vector<std::string> rows;
  frontEnd.onModal = [&](Form& rank) { rows = rank.Get("grd_Rank").items.values(); };
  Key("cbo_Uma_m", Key::CtrlR);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(PlaceAndName(rows[0]), "1\tﾕｷ");
}

TEST_F(SeasonPlanTest, AddingAPairSavesItAtOnceAndIsUndoneLikeAnyChange) {
  EXPECT_FALSE(C("mnu_Plan_Add").enabled);
  ShowPair("ﾂｷ");
  ASSERT_TRUE(C("mnu_Plan_Add").enabled);
  Key("cbo_Uma_f", Key::CtrlD);
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,ﾂｷ,,2027/01/04\r\n");
  EXPECT_EQ(window->StatusText(), "配合予定に追加しました: ｱｻﾋ × ﾂｷ");
  // The same pair again is refused and writes nothing.
  Click("mnu_Plan_Add");
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, "この配合はすでに予定にあります");
  EXPECT_EQ(frontEnd.messages[0].title, "入力エラー");
  EXPECT_EQ(store->Plans.size(), 1u);

  Click("mnu_Edit_Undo");
  EXPECT_FALSE(std::filesystem::exists(dir / kPlanFile));
  EXPECT_TRUE(store->Plans.empty());
  EXPECT_EQ(window->StatusText(), "元に戻しました: 配合予定に追加しました: ｱｻﾋ × ﾂｷ");
  Click("mnu_Edit_Redo");
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,ﾂｷ,,2027/01/04\r\n");
  EXPECT_EQ(store->Plans.size(), 1u);
}

TEST_F(SeasonPlanTest, AFailedPlanSaveLeavesThePlanAndItsFileAsTheyWere) {
  // 配合予定に追加 writes inside the menu's change, a note in the plan window as a change of its
  // own: either way the failed write takes the change out of the plan in memory as well.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a pair added", [this] { Click("mnu_Plan_Add"); }},
      {"a note kept",
       [this] {
         frontEnd.onModal = [](Form& plan) {
           plan.UserSelect(plan.Get("grd_Plan"), 0);
           plan.UserType(plan.Get("txt_Note"), "早め");
           plan.UserKey(plan.Get("txt_Note"), Key::Return);
         };
         Click("mnu_Plan_List");
         frontEnd.onModal = nullptr;
       }},
  };
  ShowPair("ﾂｷ");
  Click("mnu_Plan_Add");
  Select("cbo_Uma_f", "ﾕｷ");
  const std::string file = PlanFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frontEnd.messages.clear();
    FaultingFileSystem files;
    files.fault = {.failAt = 1, .kind = kRenameCall};
    store->Files = &files;
    c.change();
    store->Files = &SystemFileSystem();
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, "保存できませんでした: Stablora_plan.txt");
    EXPECT_EQ(PlanFile(), file);
    ASSERT_EQ(store->Plans.size(), 1u);
    EXPECT_EQ(store->Plans[0].note, "");
    EXPECT_EQ(window->StatusText(), "配合予定に追加しました: ｱｻﾋ × ﾂｷ");
  }
  // A later change writes only itself, and the failed ones are no changes to take back.
  Click("mnu_Plan_Add");
  EXPECT_EQ(PlanFile(), file + "ｱｻﾋ,ﾕｷ,,2027/01/04\r\n");
  Click("mnu_Edit_Undo");
  EXPECT_EQ(PlanFile(), file);
  Click("mnu_Edit_Undo");
  EXPECT_FALSE(std::filesystem::exists(dir / kPlanFile));
}

TEST_F(SeasonPlanTest, PlanWindowKeepsNotesRemovesPairsAndShowsTheChosenOne) {
  ShowPair("ﾂｷ");
  Click("mnu_Plan_Add");
  Select("cbo_Uma_f", "ﾕｷ");
  Click("mnu_Plan_Add");
  Click("opt_Key", 0);  // mode 1: choosing a plan goes back to mode 3
  std::vector<std::string> rows;
  frontEnd.onModal = [&](Form& plan) {
    ASSERT_EQ(plan.name(), "frm_Stablora_Plan");
    Control& grid = plan.Get("grd_Plan");
    rows = grid.items.values();
    plan.UserType(plan.Get("txt_Note"), "早め, \"芝\"");
    plan.UserKey(plan.Get("txt_Note"), Key::Return);  // one change
    plan.UserSelect(grid, 1);
    plan.UserClick(plan.Get("psh_Remove"));  // a second one
    plan.UserSelect(grid, 0);
    plan.UserKey(grid, Key::Return);
  };
  Click("mnu_Plan_List");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "ｱｻﾋ\tﾂｷ\t\t2027/01/04\t\t3x4\t○\t18.75%");
  EXPECT_EQ(rows[1], "ｱｻﾋ\tﾕｷ\t\t2027/01/04\t○\t\t\t");
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,ﾂｷ,\"早め, \"\"芝\"\"\",2027/01/04\r\n");
  EXPECT_EQ(window->StatusText(), "配合予定から外しました: ｱｻﾋ × ﾕｷ");
  // The chosen pair is shown in mode 3.
  EXPECT_EQ(C("opt_Key", 2).value, 1);
  EXPECT_EQ(C("cbo_Uma_m").text, "ｱｻﾋ");
  EXPECT_EQ(C("cbo_Uma_f").text, "ﾂｷ");
  // Each was a change of its own: undo takes back the removal alone, then the note.
  Click("mnu_Edit_Undo");
  EXPECT_EQ(store->Plans.size(), 2u);
  EXPECT_EQ(store->Plans[0].note, "早め, \"芝\"");
  Click("mnu_Edit_Undo");
  EXPECT_EQ(store->Plans[0].note, "");
}

TEST_F(SeasonPlanTest, NoteWithATabIsRefusedAndAPairWhoseHorseHasGoneStaysShownAsSuch) {
  test::WriteCp932File(dir / kPlanFile, "ｱｻﾋ,ﾉｺﾗﾅｲ,ﾒﾓ,2027/01/02\r\n");
  Start();
  std::vector<std::string> rows;
  frontEnd.onModal = [&](Form& plan) {
    rows = plan.Get("grd_Plan").items.values();
    plan.UserType(plan.Get("txt_Note"), "タブ\tあり");
    plan.UserClick(plan.Get("psh_Show"));
  };
  Click("mnu_Plan_List");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "ｱｻﾋ\tﾉｺﾗﾅｲ\tﾒﾓ\t2027/01/02\t\t（該当馬なし）\t\t");
  ASSERT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(frontEnd.messages[0].text, "使用できない文字が含まれています");
  EXPECT_EQ(frontEnd.messages[1].text, "該当馬が見つかりません");
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,ﾉｺﾗﾅｲ,ﾒﾓ,2027/01/02\r\n");
}

TEST_F(SeasonPlanTest, PairWhoseMareIsDeletedAfterPlanningStaysInThePlan) {
  test::WriteCp932File(dir / kMareOverlayFile, Record("*ﾊﾙ", "*ｱｵ", {}, test::kMareRest));
  Start();
  ShowPair("*ﾊﾙ");
  Click("mnu_Plan_Add");
  Click("opt_Key", 1);  // 肌馬(更新)
  Select("cbo_Uma_f", "*ﾊﾙ");
  Click("psh_Del");
  ASSERT_EQ(FindMare(*store, "ﾊﾙ", 0), 0);
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,*ﾊﾙ,,2027/01/04\r\n");
  std::vector<std::string> rows;
  frontEnd.onModal = [&](Form& plan) {
    rows = plan.Get("grd_Plan").items.values();
    plan.UserClick(plan.Get("psh_Show"));
  };
  Click("mnu_Plan_List");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "ｱｻﾋ\t*ﾊﾙ\t\t2027/01/04\t\t（該当馬なし）\t\t");
  ASSERT_FALSE(frontEnd.messages.empty());
  EXPECT_EQ(frontEnd.messages.back().text, "該当馬が見つかりません");
  EXPECT_EQ(C("opt_Key", 1).value, 1);  // nothing changed
  // Undoing the deletion brings the pair back to life.
  Click("mnu_Edit_Undo");
  rows.clear();
  frontEnd.onModal = [&](Form& plan) { rows = plan.Get("grd_Plan").items.values(); };
  Click("mnu_Plan_List");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "ｱｻﾋ\t*ﾊﾙ\t\t2027/01/04\t○\t\t\t");  // a nick again
}

TEST_F(SeasonPlanTest, UnreadablePlanFileIsToldOfAndNothingWritesIt) {
  test::WriteCp932File(dir / kPlanFile, "ｱｻﾋ,ﾂｷ\r\n");
  Start();
  ShowPair("ﾂｷ");
  EXPECT_FALSE(C("mnu_Plan_Add").enabled);
  EXPECT_TRUE(C("mnu_Plan_List").enabled);
  Key("cbo_Uma_f", Key::CtrlD);
  EXPECT_EQ(PlanFile(), "ｱｻﾋ,ﾂｷ\r\n");
}

TEST_F(SeasonPlanTest, CopyTextNamesMarksCrossesAndBothPedigreesByPosition) {
  ShowPair("ﾂｷ");
  Click("mnu_Plan_Copy");
  ASSERT_EQ(frontEnd.clipboard.size(), 1u);
  const std::string& text = frontEnd.clipboard[0];
  const std::string head =
      "配合 ｱｻﾋ × ﾂｷ\n"
      "ﾆｯｸｽ -  奇跡 ○  ｱｳﾄB -\n"
      "ｸﾛｽ ﾀﾞｲﾁﾉｵｳ 3x4 18.75% 種馬側=父父父 肌馬側=母父母父 効果=ST 持\n"
      "血量 18.75%\n"
      "種馬 ｱｻﾋ（*ｹｲ）\n"
      "  父 ｱｻﾋ\n"
      "  父父 \n"
      "  父父父 ﾀﾞｲﾁﾉｵｳ [3x4]\n"
      "  父母父 ﾎｼ\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("肌馬 ﾂｷ（*ｹｲ）\n  母 ﾂｷ\n"), std::string::npos);
  EXPECT_NE(text.find("  母父母父 *ﾀﾞｲﾁﾉｵｳ [3x4]\n"), std::string::npos);
  // 32 box lines, two headings, four lines before them.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 2 + 32);
}

TEST_F(SeasonPlanTest, PictureNamesAreCheckedAndGetTheirExtension) {
  ShowPair("ﾂｷ");
  frontEnd.paths = {(dir / "Stablora_f.txt").string(), (dir / "pair").string(),
                    (dir / "pair.PDF").string()};
  Click("mnu_Plan_Image");
  Click("mnu_Plan_Image");
  Click("mnu_Plan_Image");
  EXPECT_EQ(frontEnd.pathRequests.size(), 3u);
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text,
            "この名前には画像を書きません: " + (dir / "Stablora_f.txt").string());
  ASSERT_EQ(frontEnd.sheets.size(), 2u);
  EXPECT_EQ(frontEnd.sheets[0].first, (dir / "pair.png").string());
  EXPECT_EQ(frontEnd.sheets[1].first, (dir / "pair.PDF").string());
  const PairSheet& sheet = frontEnd.sheets[0].second;
  EXPECT_EQ(sheet.title, "ｱｻﾋ × ﾂｷ");
  // ﾀﾞｲﾁﾉｵｳ at his position 2 and her position 5 carry the cross; ﾎｼ beside him does not.
  EXPECT_EQ(sheet.boxes[0][2].name, "ﾀﾞｲﾁﾉｵｳ");
  EXPECT_EQ(sheet.boxes[0][2].cross, 0);
  EXPECT_EQ(sheet.boxes[1][5].cross, 0);
  EXPECT_EQ(sheet.boxes[0][3].cross, -1);
  ASSERT_EQ(sheet.crosses.size(), 1u);
  // A failed write is told of.
  frontEnd.writesSheets = false;
  frontEnd.paths = {(dir / "x.png").string()};
  Click("mnu_Plan_Image");
  ASSERT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(frontEnd.messages[1].text, "保存できませんでした: " + (dir / "x.png").string());
}

}  // namespace
}  // namespace stablora
