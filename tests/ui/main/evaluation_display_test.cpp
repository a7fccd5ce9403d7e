#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRest;
using test::kStallionRest;

using Box = std::pair<std::string, int>;

// ｸﾞﾚｲﾄｷﾝｸﾞ stands at position 2 of ｱｵｲｶｾﾞ and at position 4 of ﾐﾅﾐﾉﾊﾅ: a 3x4 cross, and the
// two lines form a nick in that order. ﾍｲﾜﾉｶﾈ and ｷﾀﾉﾊﾅ share nothing, and their lines are the
// nick pair the other way round. ｱｵｲﾑｽﾒ is a daughter of ｱｵｲｶｾﾞ.
class EvaluationDisplayTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ", "ｸﾞﾚｲﾄｷﾝｸﾞ", "ﾊﾔﾃ"}, kStallionRest) +
                          Record("ﾍｲﾜﾉｶﾈ", "*ｻﾝﾗｲｽﾞ", {"ｻﾝﾗｲｽﾞ", "ｵｵｿﾞﾗ"}, kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ", "ﾕｳﾋ", "ﾂｷ", "ｸﾞﾚｲﾄｷﾝｸﾞ"}, kMareRest) +
                      Record("ｷﾀﾉﾊﾅ", "*ﾉｰｻﾞﾝ", {"ﾐﾈ"}, kMareRest) +
                      Record("ｱｵｲﾑｽﾒ", "*ｱｵｲｶｾﾞ", {"ｱｵｲｶｾﾞ", "ﾉｰｻﾞﾝ"}, kMareRest),
             .sources = "ｸﾞﾚｲﾄｷﾝｸﾞ,スピード,スタミナ\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }

  // Every control the display may colour that is cyan now.
  std::set<Box> CyanBoxes() {
    std::vector<Box> candidates = {{"cbo_Uma_m", -1}, {"cbo_Uma_f", -1}};
    for (const char* suffix : {"_m", "_f"}) {
      for (int k = 0; k < 16; ++k) {
        candidates.push_back({std::string("txt_Uma") + suffix, k});
      }
      for (const char* box : {"chk_Nix", "chk_Otb", "chk_Inb", "chk_Kis"}) {
        candidates.push_back({box + std::string(suffix), -1});
      }
    }
    std::set<Box> cyan;
    for (const Box& box : candidates) {
      if (C(box.first, box.second).back == window->CyanHighlight) {
        cyan.insert(box);
      }
    }
    return cyan;
  }
};

TEST_F(EvaluationDisplayTest, ThreeByFourCrossColoursBothBoxesAndListsTheCross) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");

  // The stallion's four mark boxes stand inside its box 2, so they are coloured with it.
  std::set<Box> expected = {{"txt_Uma_m", 2},  {"chk_Nix_m", -1}, {"chk_Otb_m", -1},
                            {"chk_Inb_m", -1}, {"chk_Kis_m", -1}, {"txt_Uma_f", 4}};
  EXPECT_EQ(CyanBoxes(), expected);
  EXPECT_EQ(C("lst_Inb").items, (std::vector<std::string>{"ｸﾞﾚｲﾄｷﾝｸﾞ", " SP ST 3x4"}));
  EXPECT_EQ(C("txt_Nix").text, "ﾆｯｸｽ");
  EXPECT_EQ(C("txt_Inb").text, "ｲﾝ B");
  EXPECT_EQ(C("txt_Kis").text, "奇跡");
  EXPECT_EQ(C("txt_Otb").text, "");
}

TEST_F(EvaluationDisplayTest, PairSharingNothingShowsOutbreedingAndClearsTheLastMarks) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Select("cbo_Uma_m", "ﾍｲﾜﾉｶﾈ");
  Select("cbo_Uma_f", "ｷﾀﾉﾊﾅ");

  EXPECT_TRUE(CyanBoxes().empty());
  EXPECT_TRUE(C("lst_Inb").items.empty());
  EXPECT_EQ(C("txt_Nix").text, "");  // the nick pair holds only in the other order
  EXPECT_EQ(C("txt_Inb").text, "ｱｳﾄB");
  EXPECT_EQ(C("txt_Kis").text, "");
}

TEST_F(EvaluationDisplayTest, StallionItselfInTheMaresPedigreeColoursItsNameList) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ｱｵｲﾑｽﾒ");

  // ﾉｰｻﾞﾝ is shared too: the stallion's sire and the mare's sire's sire.
  std::set<Box> expected = {{"cbo_Uma_m", -1}, {"txt_Uma_m", 0},  {"txt_Uma_m", 1},
                            {"txt_Uma_f", 1},  {"txt_Uma_f", 2},  {"chk_Nix_f", -1},
                            {"chk_Otb_f", -1}, {"chk_Inb_f", -1}, {"chk_Kis_f", -1}};
  EXPECT_EQ(CyanBoxes(), expected);
  EXPECT_EQ(C("lst_Inb").items, (std::vector<std::string>{"ｱｵｲｶｾﾞ", std::string(7, ' ') + "1x2",
                                                          "ﾉｰｻﾞﾝ", std::string(7, ' ') + "2x3"}));
  EXPECT_EQ(C("txt_Kis").text, "");
}

TEST_F(EvaluationDisplayTest, NoDisplayWithoutAPairOrInTheUpdateModes) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  EXPECT_EQ(C("txt_Inb").text, "");
  EXPECT_TRUE(C("lst_Inb").items.empty());

  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  EXPECT_EQ(C("txt_Inb").text, "");
  EXPECT_TRUE(CyanBoxes().empty());
}

TEST_F(EvaluationDisplayTest, RegisterModesRateTheNamesShownInTheBoxes) {
  Click("opt_Key", 4);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  // A hand-built stallion: the name in the list is no stored horse.
  window->form().UserType(C("cbo_Uma_m"), "ｼﾝｸﾞﾝ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");

  EXPECT_EQ(C("lst_Inb").items, (std::vector<std::string>{"ｸﾞﾚｲﾄｷﾝｸﾞ", " SP ST 3x4"}));
  EXPECT_EQ(C("txt_Nix").text, "ﾆｯｸｽ");
  EXPECT_EQ(C("txt_Kis").text, "奇跡");
  EXPECT_EQ(C("txt_Uma_m", 2).back, window->CyanHighlight);
  EXPECT_EQ(C("txt_Uma_f", 4).back, window->CyanHighlight);
}

TEST_F(EvaluationDisplayTest, EveryCrossTellsItsShareAndPositionsInTheTooltips) {
  // A box keeps its own tooltip (its position) in front of the cross it shows.
  const std::vector<std::pair<std::string, int>> boxes = {
      {"cbo_Uma_m", -1}, {"txt_Uma_m", 0},  {"txt_Uma_f", 1}, {"txt_Uma_m", 1},
      {"txt_Uma_f", 2},  {"chk_Kis_f", -1}, {"txt_Uma_f", 3}};
  std::map<std::pair<std::string, int>, std::string> ownTips;
  for (const auto& [name, index] : boxes) {
    ownTips[{name, index}] = C(name, index).tip;
  }
  auto withCross = [&](const std::string& name, int index, const std::string& cross) {
    const std::string& own = ownTips[{name, index}];
    return own.empty() ? cross : own + "\n" + cross;
  };
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ｱｵｲﾑｽﾒ");

  const std::string stallionTip = "ｱｵｲｶｾﾞ 1x2（血量 75%）: 父 × 母父";
  const std::string sireTip = "ﾉｰｻﾞﾝ 2x3（血量 37.5%）: 父父 × 母父父";
  // Both lines of a cross carry its tooltip.
  EXPECT_EQ(C("lst_Inb").itemTips,
            (std::vector<std::string>{stallionTip, stallionTip, sireTip, sireTip}));
  EXPECT_EQ(C("cbo_Uma_m").tip, withCross("cbo_Uma_m", -1, stallionTip));
  EXPECT_EQ(C("txt_Uma_m", 0).tip, withCross("txt_Uma_m", 0, stallionTip));
  EXPECT_EQ(C("txt_Uma_f", 1).tip, withCross("txt_Uma_f", 1, stallionTip));
  EXPECT_EQ(C("txt_Uma_m", 1).tip, withCross("txt_Uma_m", 1, sireTip));
  EXPECT_EQ(C("txt_Uma_f", 2).tip, withCross("txt_Uma_f", 2, sireTip));
  EXPECT_EQ(C("chk_Kis_f").tip, withCross("chk_Kis_f", -1, sireTip));
  const std::string ownLast = ownTips[{"txt_Uma_f", 3}];
  EXPECT_EQ(C("txt_Uma_f", 3).tip, ownLast);
}

TEST_F(EvaluationDisplayTest, CrossTooltipJoinsTheBoxesOwnTipAndGivesItBack) {
  // A box's own tooltip (its position, say) stays in front of the cross and comes back when the
  // colour goes.
  C("txt_Uma_m", 2).tip = "父父";
  C("txt_Uma_f", 4).tip = "父父父";
  const std::string inbreedBoxTip = C("chk_Inb_m").tip;
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  const std::string crossTip = "ｸﾞﾚｲﾄｷﾝｸﾞ 3x4（血量 18.75%）: 父父父 × 母父父父";
  EXPECT_EQ(C("txt_Uma_m", 2).tip, "父父\n" + crossTip);
  EXPECT_EQ(C("txt_Uma_f", 4).tip, "父父父\n" + crossTip);
  EXPECT_EQ(C("lst_Inb").itemTips, (std::vector<std::string>{crossTip, crossTip}));

  // Another mare: the evaluation is shown afresh, each box tipped once.
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  EXPECT_EQ(C("txt_Uma_m", 2).tip, "父父\n" + crossTip);

  Select("cbo_Uma_f", "ｷﾀﾉﾊﾅ");
  EXPECT_TRUE(CyanBoxes().empty());
  EXPECT_EQ(C("txt_Uma_m", 2).tip, "父父");
  EXPECT_EQ(C("txt_Uma_f", 4).tip, "父父父");
  EXPECT_EQ(C("chk_Inb_m").tip, inbreedBoxTip);
  EXPECT_TRUE(C("lst_Inb").itemTips.empty());
}

TEST_F(EvaluationDisplayTest, ClearingThePanelsGivesTheBoxesTheirTipsBack) {
  C("txt_Uma_m", 2).tip = "父父";
  const std::string mareBoxTip = C("txt_Uma_f", 4).tip;  // its position, from the layout
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  ASSERT_NE(C("txt_Uma_f", 4).tip, mareBoxTip);
  Click("opt_Key", 0);  // another family of modes: every panel is cleared
  EXPECT_EQ(C("txt_Uma_m", 2).tip, "父父");
  EXPECT_EQ(C("txt_Uma_f", 4).tip, mareBoxTip);
}

}  // namespace
}  // namespace stablora
