/*
 * Checks what the stallion panel, the mare panel and the entry row show once a horse is chosen,
 * and how that depends on the screen mode and on the mark before the name. The fixture loads
 * unmarked horses from the master text and "+" or "*" horses from the overlay text. Most tests
 * choose horses through the controls, as a person would; the others call the window's show and
 * refresh methods directly. Box texts are compared with all their padding, because the name and
 * the effect code sit at fixed places.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

// Padding is counted by hand in display bytes, one for each half-width kana, not with the length
// of the literal. A name field is 19 wide, so the five characters of ﾉｰｻﾞﾝ take 14 blanks.
std::string Blanks(int n) {
  return std::string(n, ' ');
}

// ｼｽﾃﾑｵｰ's grades are those of the worked example of the stallion panel (SP 60, ST 50 at 中).
class HorsePanelsTest : public test::MainWindowTest {
 protected:
  // The last argument of a stallion record is the price, ten grades, growth and distance; a mare's
  // is the price and nine grades. ｼｽﾃﾑｵｰ has no source row while +ﾀｹﾉｵｰ has one, so both kinds of
  // box 0 can be tested.
  void SetUp() override {
    StartOn(
        {.stallions = Record("ｼｽﾃﾑｵｰ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ", "ﾀｲｶ", "ﾊﾔﾃ", "ｵｵｿﾞﾗ"},
                             "500,A,B,S,C,C,S,A,D,B,SS,普通,中"),
         .stallionOverlay =
             Record("+ﾀｹﾉｵｰ", "*ｼｽﾃﾑｵｰ", {"ｼｽﾃﾑｵｰ", "ﾉｰｻﾞﾝ"}, "800,B,B,B,B,B,B,B,B,B,B,早熟,短") +
             Record("*ｺﾏﾁ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, "100,C,C,C,C,C,C,C,C,C,C,晩成,長"),
         .mares = Record("ﾊﾅｺ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ", "ｻﾝﾗｲｽﾞ", "ﾊﾔﾃ"}, "200,B,C,A,D,E,?,S,A,B"),
         .mareOverlay = Record("+ﾕｷﾉﾊﾅ", "*ﾉｰｻﾞﾝ", {"+ﾀｹﾉｵｰ", "ｼｽﾃﾑｵｰ"}, "300,A,A,A,A,A,A,A,A,A"),
         .sources = "ﾉｰｻﾞﾝ,スピード,スタミナ\r\nﾊﾔﾃ,持続,\r\n+ﾀｹﾉｵｰ,根性,\r\n",
         .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }
};

TEST_F(HorsePanelsTest, OwnBoxAndDeleteButtonFollowTheMarkInTheUpdateModes) {
  struct Case {
    int option;
    const char* list;
    const char* name;
    int ownValue;
    bool ownEnabled;
    bool deleteEnabled;
  };
  // All cases run on one window, so each must also undo the state left by the one before: ﾊﾅｺ has
  // to disable the delete button that *ｺﾏﾁ enabled.
  const Case cases[] = {
      {0, "cbo_Uma_m", "ｼｽﾃﾑｵｰ", 0, false, false}, {0, "cbo_Uma_m", "+ﾀｹﾉｵｰ", 0, true, true},
      {0, "cbo_Uma_m", "*ｺﾏﾁ", 1, true, true},     {1, "cbo_Uma_f", "ﾊﾅｺ", 0, false, false},
      {1, "cbo_Uma_f", "+ﾕｷﾉﾊﾅ", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click("opt_Key", c.option);
    Select(c.list, c.name);
    std::string own = c.option == 0 ? "chk_Own_m" : "chk_Own_f";
    EXPECT_EQ(C(own).value, c.ownValue);
    EXPECT_EQ(C(own).enabled, c.ownEnabled);
    EXPECT_TRUE(C("psh_Upd").enabled);
    EXPECT_EQ(C("psh_Del").enabled, c.deleteEnabled);
  }
}

TEST_F(HorsePanelsTest, StallionInMode1ShowsPriceGradesValuesAndBoxes) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｼｽﾃﾑｵｰ");

  EXPECT_EQ(C("cbo_Nix_m").text, "*ﾉｰｻﾞﾝ");
  EXPECT_EQ(C("txt_Kin_m").text, "500");
  EXPECT_EQ(C("cbo_Para_m", 0).text, "Ａ");  // one-letter grades in their full-width form
  EXPECT_EQ(C("cbo_Para_m", 9).text, "SS");
  EXPECT_EQ(C("cbo_Para_m", 10).text, "普通");
  EXPECT_EQ(C("cbo_Para_m", 11).text, "中");
  EXPECT_EQ(C("txt_Para_m", 0).text, "60");
  EXPECT_EQ(C("txt_Para_m", 1).text, "50");
  // Box 0 carries the stallion's own code (it has no source row), box 1 the sire and its code.
  EXPECT_EQ(C("txt_Uma_m", 0).text, Blanks(6));
  // After the 19 bytes of the name comes a gap that depends on the box, 5 in box 1 and none in box
  // 3, and then a five-byte effect code. 持 takes two bytes, so three blanks complete it.
  EXPECT_EQ(C("txt_Uma_m", 1).text, "ﾉｰｻﾞﾝ" + Blanks(14) + Blanks(5) + "SP ST");
  EXPECT_EQ(C("txt_Uma_m", 3).text, "ﾊﾔﾃ" + Blanks(16) + "持   ");
  // No ancestor stands at position 5, so the box holds just the blank name field, without a code.
  EXPECT_EQ(C("txt_Uma_m", 5).text, Blanks(19));
}

TEST_F(HorsePanelsTest, StallionInMode5FeedsTheEntryRowButShowsNoOwnValues) {
  Click("opt_Key", 4);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");

  EXPECT_EQ(C("txt_Uma_m", 0).text, Blanks(1) + "根   ");
  // The sire ｼｽﾃﾑｵｰ has no source row, so the gap of 5 is followed by a blank code of 5.
  EXPECT_EQ(C("txt_Uma_m", 1).text, "ｼｽﾃﾑｵｰ" + Blanks(13) + Blanks(10));
  EXPECT_EQ(C("cbo_Nix_u").text, "*ｼｽﾃﾑｵｰ");
  EXPECT_EQ(C("cbo_Para_u", 9).text, "Ｂ");
  EXPECT_EQ(C("cbo_Para_u", 10).text, "早熟");
  EXPECT_EQ(C("cbo_Para_u", 11).text, "短");
  EXPECT_EQ(C("txt_Kin_m").text, "");
  EXPECT_EQ(C("cbo_Para_m", 0).text, "");
  EXPECT_EQ(C("txt_Para_m", 0).text, "");
}

TEST_F(HorsePanelsTest, MareFeedsTheEntryRowGradesAndNeverWritesItsBoxZero) {
  Select("cbo_Uma_m", "ｼｽﾃﾑｵｰ");
  // The window starts in mode 3. The text put here is a probe that any write to box 0 by the
  // mare's display would replace.
  window->form().SetText(C("txt_Uma_f", 0), "kept");
  Select("cbo_Uma_f", "ﾊﾅｺ");

  EXPECT_EQ(C("txt_Uma_f", 0).text, "kept");
  EXPECT_EQ(C("txt_Uma_f", 3).text, "ﾊﾔﾃ" + Blanks(16) + "持   ");
  EXPECT_EQ(C("txt_Kin_f").text, "200");
  EXPECT_EQ(C("cbo_Para_f", 5).text, "？");
  // The stallion chosen first had Ａ here, so Ｂ shows that the mare's grades replaced his in the
  // entry row.
  EXPECT_EQ(C("cbo_Para_u", 0).text, "Ｂ");
  EXPECT_EQ(C("cbo_Para_u", 8).text, "Ｂ");
  // The foal's line and the stallion-only grades still come from the stallion.
  EXPECT_EQ(C("cbo_Nix_u").text, "*ﾉｰｻﾞﾝ");
  EXPECT_EQ(C("cbo_Para_u", 9).text, "SS");
}

TEST_F(HorsePanelsTest, EmptyingOneSideKeepsTheButtonsWhileTheOtherSideShowsAHorse) {
  Click("opt_Key", 1);
  Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
  // With the flag set, events that the direct calls raise are dropped by the dispatcher and cannot
  // change the buttons. Row 0 stands for no horse.
  store->BusyFlag = -1;  // as inside a dispatched event
  window->ShowStallion(0);
  EXPECT_TRUE(C("psh_Upd").enabled);
  EXPECT_TRUE(C("psh_Del").enabled);
  window->ShowMare(0);
  EXPECT_FALSE(C("psh_Upd").enabled);
  EXPECT_FALSE(C("psh_Del").enabled);
  // The flag must be cleared before the next click, which would otherwise be dropped and leave the
  // window in mode 2.
  store->BusyFlag = 0;

  Click("opt_Key", 0);
  Select("cbo_Uma_m", "*ｺﾏﾁ");
  store->BusyFlag = -1;
  window->ShowMare(0);
  EXPECT_TRUE(C("psh_Upd").enabled);
  EXPECT_TRUE(C("psh_Del").enabled);
  window->ShowStallion(0);
  EXPECT_FALSE(C("psh_Upd").enabled);
  EXPECT_FALSE(C("psh_Del").enabled);
}

TEST_F(HorsePanelsTest, RefreshRewritesEveryBoxOfTheSameHorseWhateverItsMark) {
  Form& form = window->form();
  form.SetText(C("cbo_Uma_m"), "+ﾀｹﾉｵｰ");
  form.SetText(C("txt_Uma_m", 1), "ﾀｹﾉｵｰ" + Blanks(14) + Blanks(10));
  form.SetText(C("txt_Uma_m", 2), "*ﾀｹﾉｵｰ" + Blanks(13) + "SP ST");
  // A longer name that begins with the same characters is another horse, so it must survive the
  // refresh. The boxes around it hold the same name with "+", with "*" or unmarked, and one
  // already has the right name but an outdated code.
  form.SetText(C("txt_Uma_m", 9), "ﾀｹﾉｵｰｼﾞｭﾆｱ" + Blanks(9) + Blanks(6));
  form.SetText(C("txt_Uma_m", 12), "+ﾀｹﾉｵｰ" + Blanks(13) + Blanks(6));
  form.SetText(C("cbo_Uma_f"), "ﾀｹﾉｵｰ");
  form.SetText(C("txt_Uma_f", 0), "f0");
  form.SetText(C("txt_Uma_f", 4), "+ﾀｹﾉｵｰ" + Blanks(13));

  window->RefreshHorseInPanels("*ﾀｹﾉｵｰ");

  // The source row +ﾀｹﾉｵｰ (根性) belongs to the same horse.
  EXPECT_EQ(C("cbo_Uma_m").text, "*ﾀｹﾉｵｰ");
  // The test never wrote to box 0; it is filled because the name list above it matched.
  EXPECT_EQ(C("txt_Uma_m", 0).text, Blanks(1) + "根   ");
  EXPECT_EQ(C("txt_Uma_m", 1).text, "*ﾀｹﾉｵｰ" + Blanks(13) + Blanks(5) + "根   ");
  EXPECT_EQ(C("txt_Uma_m", 2).text, "*ﾀｹﾉｵｰ" + Blanks(13) + "根   ");
  EXPECT_EQ(C("txt_Uma_m", 9).text, "ﾀｹﾉｵｰｼﾞｭﾆｱ" + Blanks(9) + Blanks(6));
  EXPECT_EQ(C("txt_Uma_m", 12).text, "*ﾀｹﾉｵｰ" + Blanks(13) + Blanks(1) + "根   ");
  // The mare's box held only its 19-byte name field and gains the code as well.
  EXPECT_EQ(C("txt_Uma_f", 4).text, "*ﾀｹﾉｵｰ" + Blanks(13) + "根   ");
  // The mare's own name and box 0 are not examined.
  EXPECT_EQ(C("cbo_Uma_f").text, "ﾀｹﾉｵｰ");
  EXPECT_EQ(C("txt_Uma_f", 0).text, "f0");
}

}  // namespace
}  // namespace stablora
