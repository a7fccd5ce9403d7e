/*
 * Clicks the condition boxes and the origin menu beside the stallion and mare lists and checks
 * which names stay in the list. A test first chooses a partner, since a condition is judged
 * against the horse shown on the other side, then clicks the boxes and reads the items, the shown
 * name and the count label. The tests also follow the state behind the boxes: the remembered
 * inbreeding state, index 0 for stallions and 1 for mares, and the current stallion row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRest;
using test::kStallionRest;
using Items = std::vector<std::string>;

// With the mare ﾐﾅﾐﾉﾊﾅ (line *ｻﾝﾗｲｽﾞ; ﾀｲﾖｳ at position 1, ｸﾞﾚｲﾄｷﾝｸﾞ at 4):
//   ｱｵｲｶｾﾞ   nick, 3x4 through ｸﾞﾚｲﾄｷﾝｸﾞ (a miracle)
//   ﾍｲﾜﾉｶﾈ   nick, out-breeding
//   ｸﾛｶﾞﾈ    no nick, 2x2 through ﾀｲﾖｳ
//   +ﾀｹﾉｵｰ   nick, out-breeding (another breeder's horse)
// ｷﾀﾉﾊﾅ shares nothing with ｱｵｲｶｾﾞ.
class CandidateListsTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ", "ｸﾞﾚｲﾄｷﾝｸﾞ"}, kStallionRest) +
                          Record("ﾍｲﾜﾉｶﾈ", "*ﾉｰｻﾞﾝ", {"ｵｵｿﾞﾗ"}, kStallionRest) +
                          Record("ｸﾛｶﾞﾈ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ"}, kStallionRest),
             .stallionOverlay = Record("+ﾀｹﾉｵｰ", "*ﾉｰｻﾞﾝ", {"ﾐﾈ"}, kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ", "ﾕｳﾋ", "ﾂｷ", "ｸﾞﾚｲﾄｷﾝｸﾞ"}, kMareRest) +
                      Record("ｷﾀﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾐﾈ"}, kMareRest),
             .sources = "ｸﾞﾚｲﾄｷﾝｸﾞ,スピード,スタミナ\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }
};

TEST_F(CandidateListsTest, InbreedingBoxCyclesThroughInbreedingAndOutbreeding) {
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  struct Step {
    int value;
    const char* caption;
    Items items;
    const char* shown;
    const char* count;  ///< beside the status line: the partners while a condition is ticked
  };
  const Step steps[] = {
      {1, "ｲﾝ B", {"", "ｱｵｲｶｾﾞ", "ｸﾛｶﾞﾈ"}, "ｱｵｲｶｾﾞ", "相手 2 頭"},
      {2, "ｱｳﾄB", {"", "ﾍｲﾜﾉｶﾈ", "+ﾀｹﾉｵｰ"}, "ﾍｲﾜﾉｶﾈ", "相手 2 頭"},
      {0, "ｲﾝ B", {"", "ｱｵｲｶｾﾞ", "ﾍｲﾜﾉｶﾈ", "ｸﾛｶﾞﾈ", "+ﾀｹﾉｵｰ"}, "ﾍｲﾜﾉｶﾈ", ""},
  };
  // The steps form one chain: each click starts from the box state and the shown horse that the
  // step before left. ｱｵｲｶｾﾞ fails the out-breeding condition of step 2, so the first candidate
  // ﾍｲﾜﾉｶﾈ replaces him. In step 3 every stallion is back, and ﾍｲﾜﾉｶﾈ stays because he is still in
  // the list.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.value);
    Click("chk_Inb_m");
    EXPECT_EQ(C("chk_Inb_m").value, step.value);
    EXPECT_EQ(C("chk_Inb_m").caption, step.caption);
    EXPECT_EQ(window->RememberedInbreedState[0], step.value);
    EXPECT_EQ(C("chk_Kis_m").value, 0);
    EXPECT_EQ(C("cbo_Uma_m").items, step.items);
    EXPECT_EQ(C("cbo_Uma_m").text, step.shown);
    EXPECT_EQ(C("sts_Count").caption, step.count);
  }
  EXPECT_EQ(store->BusyFlag, 0);
}

TEST_F(CandidateListsTest, MiracleBoxAsksForInbreedingToo) {
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Click("chk_Kis_m");
  EXPECT_EQ(C("chk_Inb_m").value, 1);
  EXPECT_EQ(C("chk_Inb_m").caption, "ｲﾝ B");
  // The tick came from the miracle box and not from a click on the inbreeding box, so the
  // remembered state does not move with the box's value.
  EXPECT_EQ(window->RememberedInbreedState[0], 0);
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "ｱｵｲｶｾﾞ"}));

  // The inbreeding box goes by its remembered state, still 0: it stays not ticked.
  Click("chk_Inb_m");
  EXPECT_EQ(C("chk_Inb_m").value, 0);
  EXPECT_EQ(C("chk_Kis_m").value, 0);
  EXPECT_EQ(C("cbo_Uma_m").items.size(), 5u);
}

TEST_F(CandidateListsTest, ConditionWithoutAChosenPartnerFindsNoCandidate) {
  Click("chk_Nix_m");
  // Without a mare no stallion can qualify. The notice is then the sole entry, with no blank line
  // above it, and row 0 stands for no horse.
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"該当馬なし"}));
  EXPECT_EQ(C("cbo_Uma_m").text, "該当馬なし");
  EXPECT_EQ(C("sts_Count").caption, "相手 0 頭");
  EXPECT_EQ(store->CurrentStallionRow, 0);
  EXPECT_EQ(C("txt_Uma_m", 1).text, "");
}

TEST_F(CandidateListsTest, ShownHorseStaysWhileItStillQualifies) {
  Select("cbo_Uma_m", "ﾍｲﾜﾉｶﾈ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Click("chk_Nix_m");
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "ｱｵｲｶｾﾞ", "ﾍｲﾜﾉｶﾈ", "+ﾀｹﾉｵｰ"}));
  EXPECT_EQ(C("cbo_Uma_m").text, "ﾍｲﾜﾉｶﾈ");

  // Both conditions must hold now. ﾍｲﾜﾉｶﾈ has the nick but no inbreeding and ｸﾛｶﾞﾈ the reverse,
  // which leaves ｱｵｲｶｾﾞ alone.
  Click("chk_Inb_m");
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "ｱｵｲｶｾﾞ"}));
  EXPECT_EQ(C("cbo_Uma_m").text, "ｱｵｲｶｾﾞ");
  EXPECT_EQ(store->CurrentStallionRow, 1);
  EXPECT_EQ(C("txt_Inb").text, "ｲﾝ B");  // the panel and the display show the new pair
}

TEST_F(CandidateListsTest, ConditionOnOneSideDropsTheOtherSidesConditions) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Click("chk_Inb_f");
  EXPECT_EQ(C("cbo_Uma_f").items, (Items{"", "ﾐﾅﾐﾉﾊﾅ"}));
  Click("chk_Inb_f");
  EXPECT_EQ(C("chk_Inb_f").value, 2);
  EXPECT_EQ(C("cbo_Uma_f").items, (Items{"", "ｷﾀﾉﾊﾅ"}));

  // The nick is judged against ｷﾀﾉﾊﾅ, whom the out-breeding condition left as the shown mare. Her
  // line is *ｻﾝﾗｲｽﾞ too, so the same three stallions qualify as with ﾐﾅﾐﾉﾊﾅ.
  Click("chk_Nix_m");
  EXPECT_EQ(C("chk_Inb_f").value, 0);
  EXPECT_EQ(C("chk_Inb_f").caption, "ｲﾝ B");
  EXPECT_EQ(window->RememberedInbreedState[1], 0);
  EXPECT_EQ(C("cbo_Uma_f").items, (Items{"", "ﾐﾅﾐﾉﾊﾅ", "ｷﾀﾉﾊﾅ"}));
  EXPECT_EQ(C("cbo_Uma_f").text, "ｷﾀﾉﾊﾅ");
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "ｱｵｲｶｾﾞ", "ﾍｲﾜﾉｶﾈ", "+ﾀｹﾉｵｰ"}));
  EXPECT_EQ(C("cbo_Uma_m").text, "ｱｵｲｶｾﾞ");
  // The mare list rebuilt without conditions leaves the stallions' count standing.
  EXPECT_EQ(C("sts_Count").caption, "相手 3 頭");
}

TEST_F(CandidateListsTest, OriginFilterNarrowsTheCandidates) {
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Click("mnu_Sel_m_chk1", 2);  // 他家
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "+ﾀｹﾉｵｰ"}));
  Click("chk_Nix_m");
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "+ﾀｹﾉｵｰ"}));
  // +ﾀｹﾉｵｰ passes the origin filter and the nick but is out-breeding, so nobody is left. The
  // ticked conditions outlive the change of filter below, which is why only ｱｵｲｶｾﾞ comes back.
  Click("chk_Inb_m");
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"該当馬なし"}));
  Click("mnu_Sel_m_chk1", 0);  // 全部
  EXPECT_EQ(C("cbo_Uma_m").items, (Items{"", "ｱｵｲｶｾﾞ"}));
}

}  // namespace
}  // namespace stablora
