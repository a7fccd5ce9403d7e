#include <algorithm>
#include <array>
#include <string>

#include "engine/cells.h"
#include "engine/evaluation.h"
#include "engine/pedigree.h"
#include "store/lookups.h"
#include "store/names.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

// One side of the pair as the panel shows it in the register modes: the name in the list box at
// position 0, the names in the pedigree boxes after it. Returns whether any name is shown.
bool SideFromPanel(Form& form, const PanelSide& side,
                   std::array<std::string, kPedigreePositions>& names) {
  bool any = false;
  for (int k = 0; k < kPedigreePositions; ++k) {
    std::string shown = k == 0 ? Trim(form.Get(side.nameList).text)
                               : NameFromBox(form.Get(side.pedigreeBox, k).text);
    any = any || !shown.empty();
    names[k] = std::string(BareName(shown));
  }
  return any;
}

void SideFromRow(const HorseRow& row, std::array<std::string, kPedigreePositions>& names) {
  for (int k = 0; k < kPedigreePositions; ++k) {
    names[k] = std::string(BareName(row[ColumnOfPosition(k)]));
  }
}

// What the tooltips say of a cross: the ancestor, its label, its share of the foal's blood and
// where it stands on each side, the stallion's boxes before the mare's.
std::string CrossTip(const Cross& cross) {
  return cross.name + " " + cross.label + "（血量 " + CrossShare(cross) +
         "）: " + CrossPaths(cross, 1, "、") + " × " + CrossPaths(cross, 2, "、");
}

}  // namespace

void MainWindow::MarkCrossBox(Control& box, const std::string& crossTip) {
  box.back = CyanHighlight;
  auto marked = std::find_if(crossTipBases_.begin(), crossTipBases_.end(),
                             [&box](const auto& entry) { return entry.first == &box; });
  if (marked == crossTipBases_.end()) {
    crossTipBases_.emplace_back(&box, box.tip);
    box.tip = box.tip.empty() ? crossTip : box.tip + "\n" + crossTip;
  } else {
    box.tip += "\n" + crossTip;
  }
}

void MainWindow::RestoreCrossTips() {
  for (auto& [box, base] : crossTipBases_) {
    box->tip = base;
  }
  crossTipBases_.clear();
}

// Colours one occurrence of a shared ancestor and tells its cross in the tooltip. The four mark
// boxes of a panel stand inside its tall box of position 2, so they take that box's colour; only
// the stallion's name list is coloured for position 0.
void MainWindow::HighlightOccurrence(const Occurrence& at, const std::string& crossTip) {
  const PanelSide& side = SideOfNumber(at.side);
  MarkCrossBox(form_.Get(side.pedigreeBox, at.position), crossTip);
  if (side.stallion && at.position == 0) {
    MarkCrossBox(form_.Get(side.nameList), crossTip);
  }
  if (at.position == 2) {
    for (std::string_view box : side.markBoxes) {
      MarkCrossBox(form_.Get(box), crossTip);
    }
  }
}

void MainWindow::ShowEvaluation() {
  ClearPanels(PanelSelector::EvaluationMarks);
  Form& form = form_;

  EvalPedigrees pair;
  std::string stallionLine;
  std::string mareLine;
  if (ScreenMode == 3 || ScreenMode == 4) {
    store_.CurrentStallionRow = FindStallion(store_, Trim(form.Get("cbo_Uma_m").text), 0);
    store_.CurrentMareRow = FindMare(store_, Trim(form.Get("cbo_Uma_f").text), 0);
    if (store_.CurrentStallionRow == 0 || store_.CurrentMareRow == 0) {
      return;
    }
    const HorseRow& stallion = store_.StallionTable[store_.CurrentStallionRow];
    const HorseRow& mare = store_.MareTable[store_.CurrentMareRow];
    SideFromRow(stallion, pair.name[0]);
    SideFromRow(mare, pair.name[1]);
    stallionLine = stallion[col::LineName];
    mareLine = mare[col::LineName];
  } else if (ScreenMode == 5 || ScreenMode == 6) {
    bool stallionShown = SideFromPanel(form, kStallionSide, pair.name[0]);
    bool mareShown = SideFromPanel(form, kMareSide, pair.name[1]);
    if (!stallionShown || !mareShown) {
      return;
    }
    stallionLine = Trim(form.Get("cbo_Nix_m").text);
    mareLine = Trim(form.Get("cbo_Nix_f").text);
  } else {
    return;
  }

  int nickRow = FindNick(store_, stallionLine, mareLine);
  if (nickRow > 0) {
    form.SetText(form.Get("txt_Nix"), "ﾆｯｸｽ");
    store_.CurrentNickRow = nickRow;
  }

  std::vector<Cross> crosses = FindCrosses(pair);
  Control& crossList = form.Get("lst_Inb");
  bool miracle = false;
  std::vector<std::string> itemTips;
  for (const Cross& cross : crosses) {
    std::string tip = CrossTip(cross);
    for (const Occurrence& at : cross.occurrences) {
      HighlightOccurrence(at, tip);
    }
    form.AddItem(crossList, cross.name);
    form.AddItem(crossList, " " + PadLeft(EffectCode(store_, cross.name), 6) + cross.label);
    itemTips.insert(itemTips.end(), 2, tip);
    miracle = miracle || IsMiracleLabel(cross.label);
  }
  crossList.itemTips = std::move(itemTips);
  form.SetText(form.Get("txt_Inb"),
               std::string(crosses.empty() ? kOutbreedCaption : kInbreedCaption));
  if (miracle) {
    form.SetText(form.Get("txt_Kis"), "奇跡");
  }
}

}  // namespace stablora
