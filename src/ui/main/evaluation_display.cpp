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

// Colours one occurrence of a shared ancestor. The four mark boxes of a panel stand inside its
// tall box of position 2, so they take that box's colour; only the stallion's name list is
// coloured for position 0.
void HighlightOccurrence(Form& form, const Occurrence& at, Colour colour) {
  const PanelSide& side = SideOfNumber(at.side);
  form.Get(side.pedigreeBox, at.position).back = colour;
  if (side.stallion && at.position == 0) {
    form.Get(side.nameList).back = colour;
  }
  if (at.position == 2) {
    for (std::string_view box : side.markBoxes) {
      form.Get(box).back = colour;
    }
  }
}

}  // namespace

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
  for (const Cross& cross : crosses) {
    for (const Occurrence& at : cross.occurrences) {
      HighlightOccurrence(form, at, CyanHighlight);
    }
    form.AddItem(crossList, cross.name);
    form.AddItem(crossList, " " + PadLeft(EffectCode(store_, cross.name), 6) + cross.label);
    miracle = miracle || IsMiracleLabel(cross.label);
  }
  form.SetText(form.Get("txt_Inb"),
               std::string(crosses.empty() ? kOutbreedCaption : kInbreedCaption));
  if (miracle) {
    form.SetText(form.Get("txt_Kis"), "奇跡");
  }
}

}  // namespace stablora
