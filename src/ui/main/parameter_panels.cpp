#include <array>
#include <string>

#include "store/grades.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// A grade that leaves the values depending on it empty: nothing chosen, or unknown.
bool IsUnknownGrade(std::string_view comboText) {
  const std::string grade = Trim(comboText);
  return grade.empty() || grade == "？";
}

/// Recomputes the four value boxes (SP, ST, 芝, ダ) of a panel from its grade combos. With
/// `distanceCombo` >= 0 the stallion rule applies (SP and ST weighted by that combo's distance,
/// every value empty without a known distance); otherwise the mare rule (SP and ST the plain
/// grades).
void RecalcValues(Form& form, std::string_view comboName, std::string_view valueName,
                  int distanceCombo) {
  auto text = [&](int i) -> const std::string& { return form.Get(comboName, i).text; };
  ValueGrades g;  // 遺伝 takes no part in any value
  g.speed = PanelGradeNumber(text(0));
  g.stamina = PanelGradeNumber(text(1));
  g.power = PanelGradeNumber(text(4));
  g.burst = PanelGradeNumber(text(5));
  g.turf = PanelGradeNumber(text(6));
  g.dirt = PanelGradeNumber(text(7));

  const bool stallionRule = distanceCombo >= 0;
  bool distanceKnown = true;
  double d = 0;
  if (stallionRule) {
    const std::string distance = Trim(text(distanceCombo));
    distanceKnown = !distance.empty() && distance != "不明";
    d = CodeIndex(distance, kDistanceCodes);
  }
  const std::array<double, 4> values = HorseValues(g, stallionRule, d);

  // The grade combos each box's value depends on.
  struct Box {
    std::array<int, 4> combos;
    int comboCount;
  };
  const std::array<Box, 4> boxes = {{{{0}, 1}, {{1}, 1}, {{0, 1, 5, 6}, 4}, {{0, 1, 4, 7}, 4}}};
  for (int b = 0; b < 4; ++b) {
    bool known = distanceKnown;
    for (int i = 0; i < boxes[b].comboCount; ++i) {
      known = known && !IsUnknownGrade(text(boxes[b].combos[i]));
    }
    form.SetText(form.Get(valueName, b), known ? NumberText(RoundTo(values[b], 0)) : "");
  }
}

}  // namespace

void MainWindow::RecalcPanel(const PanelSide& side) {
  RecalcValues(form_, side.gradeCombo, side.valueBox, side.distanceCombo);
}

const PanelSide* MainWindow::RegisteredSide() const {
  if (ScreenMode == 3 || ScreenMode == 5) {
    return &kStallionSide;
  }
  if (ScreenMode == 4 || ScreenMode == 6) {
    return &kMareSide;
  }
  return nullptr;
}

void MainWindow::RecalcEntryRow() {
  if (const PanelSide* side = RegisteredSide()) {
    RecalcValues(form_, "cbo_Para_u", "txt_Para_u", side->distanceCombo);
  }
}

}  // namespace stablora
