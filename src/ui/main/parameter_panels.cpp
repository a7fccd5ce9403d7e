#include <array>
#include <string>

#include "store/grades.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// The panels' own grade scale: "？" 10, "Ｅ" 20 ... "SS" 80 (ten times the character position).
constexpr std::string_view kPanelGradeScale = "？ＥＤＣＢＡＳSS";

/// The grade number a panel counts for a combo text; 0 for a text not on the scale.
int PanelGradeNumber(std::string_view comboText) {
  const std::string grade = Trim(comboText);
  std::size_t at = grade.empty() ? 0 : kPanelGradeScale.find(grade);
  if (at == std::string_view::npos) {
    return 0;
  }
  return 10 * static_cast<int>(CharCount(kPanelGradeScale.substr(0, at)) + 1);
}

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
  std::array<double, 10> g{};  // g[k]: grade k = 1..9; 遺伝 takes no part in any value
  for (int k = 1; k <= 9; ++k) {
    g[k] = PanelGradeNumber(text(k - 1));
  }

  double sp = g[1];
  double st = g[2];
  bool distanceKnown = true;
  if (distanceCombo >= 0) {
    const std::string distance = Trim(text(distanceCombo));
    distanceKnown = !distance.empty() && distance != "不明";
    const double d = CodeIndex(distance, kDistanceCodes);
    sp = 2 * g[1] * (SpWeight(d) / 8.0);
    st = 2 * g[2] * (StWeight(d) / 8.0);
  }
  const double turf = (sp / 2 + st / 2 + g[6] + g[7]) / 3;
  const double dirt = (sp / 2 + st / 2 + g[5] + g[8]) / 3;

  // Box: its value and the grade combos it depends on.
  struct Box {
    double value;
    std::array<int, 4> combos;
    int comboCount;
  };
  const std::array<Box, 4> boxes = {
      {{sp, {0}, 1}, {st, {1}, 1}, {turf, {0, 1, 5, 6}, 4}, {dirt, {0, 1, 4, 7}, 4}}};
  for (int b = 0; b < 4; ++b) {
    bool known = distanceKnown;
    for (int i = 0; i < boxes[b].comboCount; ++i) {
      known = known && !IsUnknownGrade(text(boxes[b].combos[i]));
    }
    form.SetText(form.Get(valueName, b), known ? NumberText(RoundTo(boxes[b].value, 0)) : "");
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
