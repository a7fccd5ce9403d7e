/*
 * Checks how the four values SP, ST, 芝 and ダ are worked out from the grades in the combo boxes,
 * for the stallion panel, the mare panel and the entry row. The tests put grade texts into the
 * combo boxes, call the matching Recalc method of the window and read the four result boxes back.
 * Setting the texts raises no event, so the explicit call is what fills the boxes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using Values = std::array<std::string, 4>;  // SP, ST, 芝, ダ

/// A main window on an empty store, opened.
struct OpenWindow : test::WindowOnStore {
  /// Shows grades in combos of one array without raising anything: texts[i] goes to element i;
  /// nullptr leaves an element as it is.
  void Show(const std::string& combos, const std::vector<const char*>& texts) {
    // A shorter list leaves the remaining elements alone, as nullptr does, while an empty string
    // clears an element.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] != nullptr) {
        form.SetText(form.Get(combos, static_cast<int>(i)), texts[i]);
      }
    }
  }

  // Reads elements 0 to 3 in the order of Values.
  Values Shown(const std::string& boxes) {
    Values v;
    for (int i = 0; i < 4; ++i) {
      v[i] = form.Get(boxes, i).text;
    }
    return v;
  }
};

// Combo order: スピ スタ 根性 気性 パワ 瞬発 芝適 ダ適 体力 遺伝 成長 距離.
struct StallionCase {
  const char* what;
  std::vector<const char*> combos;
  Values expected;
};

// The expected numbers agree with 芝 = (SP/2 + ST/2 + 瞬発 + 芝適) / 3, and with パワ and ダ適 in place of
// the last two for ダ. With 中: (30 + 25 + 70 + 60) / 3 = 61.7, shown as 62. With 短, SP becomes 60 *
// 1.5 = 90 and ST 50 * 0.5 = 25, and 芝 is 62.5, shown as 63.
const std::vector<StallionCase>& StallionCases() {
  static const std::vector<StallionCase> cases = {
      {"distance 中",
       {"Ａ", "Ｂ", "", "", "Ｃ", "Ｓ", "Ａ", "Ｄ", "", "", "", "中"},
       {"60", "50", "62", "42"}},
      {"distance 短: halves go up",
       {"Ａ", "Ｂ", "", "", "Ｃ", "Ｓ", "Ａ", "Ｄ", "", "", "", "短"},
       {"90", "25", "63", "43"}},
      {"SS counts 80; 遺伝 and growth take no part",
       {"SS", "Ｅ", "Ｅ", "？", "Ｅ", "Ｅ", "Ｅ", "Ｅ", "？", "？", "不明", "中"},
       {"80", "20", "30", "30"}},
      {"distance 不明",
       {"Ａ", "Ｂ", "Ｃ", "Ｃ", "Ｃ", "Ｓ", "Ａ", "Ｄ", "Ｃ", "Ｃ", "普通", "不明"},
       {"", "", "", ""}},
      {"no distance",
       {"Ａ", "Ｂ", "Ｃ", "Ｃ", "Ｃ", "Ｓ", "Ａ", "Ｄ", "Ｃ", "Ｃ", "普通", ""},
       {"", "", "", ""}},
      {"スピ unknown",
       {"？", "Ｂ", "Ｃ", "Ｃ", "Ｃ", "Ｓ", "Ａ", "Ｄ", "Ｃ", "Ｃ", "普通", "中"},
       {"", "50", "", ""}},
      {"芝適 empty leaves only 芝 empty",
       {"Ａ", "Ｂ", "", "", "Ｃ", "Ｓ", "", "Ｄ", "", "", "", "中"},
       {"60", "50", "", "42"}},
      {"パワ unknown leaves only ダ empty",
       {"Ａ", "Ｂ", "", "", "？", "Ｓ", "Ａ", "Ｄ", "", "", "", "中"},
       {"60", "50", "62", ""}},
  };
  return cases;
}

TEST(ParameterPanelTest, StallionPanelValues) {
  for (const StallionCase& c : StallionCases()) {
    OpenWindow w;
    w.Show("cbo_Para_m", c.combos);
    w.window.RecalcStallionPanel();
    EXPECT_EQ(w.Shown("txt_Para_m"), c.expected) << c.what;
  }
}

// Runs in three steps on one window, so grades from an earlier step stay in force. The mare has no
// distance grade, and SP and ST appear without one.
TEST(ParameterPanelTest, MarePanelValuesNeedTheirGrades) {
  OpenWindow w;
  w.Show("cbo_Para_f", {"SS", "Ｅ"});
  w.window.RecalcMarePanel();
  EXPECT_EQ(w.Shown("txt_Para_f"), (Values{"80", "20", "", ""}));

  // (40 + 10 + 70 + 60) / 3 and (40 + 10 + 40 + 30) / 3.
  w.Show("cbo_Para_f", {nullptr, nullptr, nullptr, nullptr, "Ｃ", "Ｓ", "Ａ", "Ｄ"});
  // The 40 and 10 in these sums are half of SP 80 and half of ST 20.
  w.window.RecalcMarePanel();
  EXPECT_EQ(w.Shown("txt_Para_f"), (Values{"80", "20", "60", "40"}));

  // Losing スピ empties SP and also 芝 and ダ, which are built on it; ST keeps its 20. The old results
  // must be cleared, not left standing.
  w.Show("cbo_Para_f", {"？"});
  w.window.RecalcMarePanel();
  EXPECT_EQ(w.Shown("txt_Para_f"), (Values{"", "20", "", ""}));
}

TEST(ParameterPanelTest, EntryRowFollowsTheHorseBeingRegistered) {
  // A stallion being registered (modes 3, 5) is weighted by distance 短; a mare (4, 6) is not.
  const std::vector<const char*> grades = {"Ａ", "Ｂ", "", "", "Ｃ", "Ｓ",
                                           "Ａ", "Ｄ", "", "", "",   "短"};
  struct Case {
    int mode;
    Values expected;
  };
  const Values untouched = {"1", "2", "3", "4"};
  for (const Case& c : {Case{1, untouched}, Case{2, untouched}, Case{3, {"90", "25", "63", "43"}},
                        Case{4, {"60", "50", "62", "42"}}, Case{5, {"90", "25", "63", "43"}},
                        Case{6, {"60", "50", "62", "42"}}}) {
    OpenWindow w;
    w.form.UserClick(w.form.Get("opt_Key", c.mode - 1));
    w.Show("cbo_Para_u", grades);
    for (int i = 0; i < 4; ++i) {
      // Marker values that no calculation here gives, so modes 1 and 2 prove that they leave the
      // boxes alone.
      w.form.Get("txt_Para_u", i).text = untouched[i];
    }
    w.window.RecalcEntryRow();
    EXPECT_EQ(w.Shown("txt_Para_u"), c.expected) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace stablora
