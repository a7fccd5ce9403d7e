#include <string>
#include <string_view>

#include "engine/cells.h"
#include "engine/pedigree.h"
#include "store/names.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

// The own-bred box of a panel follows the mark of the name in the panel's list: ticked for an
// own-bred horse, unticked for another breeder's, and disabled for a system horse, whose origin
// cannot change.
void ShowOwnBox(Form& form, Control& ownBox, std::string_view shownName) {
  bool ownBred = !shownName.empty() && shownName.front() == '*';
  bool otherBred = !shownName.empty() && shownName.front() == '+';
  form.SetValue(ownBox, ownBred ? 1 : 0);
  ownBox.enabled = ownBred || otherBred;
}

bool InUpdateMode(int mode) {
  return mode == 1 || mode == 2;
}
bool ShowsOwnValues(int mode) {
  return mode >= 1 && mode <= 4;
}
bool FeedsEntryRow(int mode) {
  return mode >= 3 && mode <= 6;
}

// Rewrites every pedigree box of one panel (and, on the stallion panel, the name at position 0)
// that shows the same horse as `bareName`, whatever its mark, with the stored name and its code.
void RefreshPanel(Form& form, const PanelSide& side, const std::string& name,
                  std::string_view bareName, const std::string& code) {
  Control& names = form.Get(side.nameList);
  for (int k = side.firstWrittenBox; k < kPedigreePositions; ++k) {
    Control& box = form.Get(side.pedigreeBox, k);
    std::string shown = NameFromBox(k == 0 ? names.text : box.text);
    if (BareName(shown) != bareName) {
      continue;
    }
    if (k == 0) {
      form.SetText(names, name);
    }
    form.SetText(box, MainBoxText(k, name, code));
  }
}

}  // namespace

void MainWindow::ShowHorse(const PanelSide& side, int row) {
  Form& form = form_;
  Control& ownBox = form.Get(side.ownBox);
  Control& names = form.Get(side.nameList);
  if (row < 1) {
    ClearPanels(side.panel);
    ownBox.enabled = false;
    if (side.stallion) {
      form.SetListIndex(form.Get("cbo_Nix_u"), 0);
    }
    // The update buttons stay while the other side's update mode still shows its horse.
    const PanelSide& other = OtherSide(side);
    bool otherEmpty = Trim(form.Get(other.nameList).text).empty();
    if (ScreenMode == side.updateMode || (ScreenMode == other.updateMode && otherEmpty)) {
      form.Get("psh_Upd").enabled = false;
      form.Get("psh_Del").enabled = false;
    }
    ShowEvaluation();
    return;
  }

  const HorseRow& cells = TableOfSide(store_, side)[row];
  form.SetText(names, cells[col::HorseName]);
  form.SetText(form.Get(side.lineList), cells[col::LineName]);
  ShowOwnBox(form, ownBox, names.text);

  auto grade = [&](int i) {
    return FormatCell(store_, side.stallion, row, col::GradeSpeed + i, kStoredText);
  };
  if (ShowsOwnValues(ScreenMode)) {
    form.SetText(form.Get(side.priceBox), cells[col::Price]);
    for (int i = 0; i <= side.lastGradeCombo; ++i) {
      form.SetText(form.Get(side.gradeCombo, i), grade(i));
    }
  }
  const auto boxes = FormatPedigreeCells(store_, side.stallion, row, kMainWindowBox);
  for (int k = side.firstWrittenBox; k < kPedigreePositions; ++k) {
    form.SetText(form.Get(side.pedigreeBox, k), boxes[k]);
  }
  if (FeedsEntryRow(ScreenMode)) {
    // A foal takes over its sire's line, heredity, growth and distance, and its dam's nine
    // grades.
    if (side.stallion) {
      form.SetText(form.Get("cbo_Nix_u"), cells[col::LineName]);
    }
    for (int i = side.firstEntryGrade; i <= side.lastEntryGrade; ++i) {
      form.SetText(form.Get("cbo_Para_u", i), grade(i));
    }
    RecalcEntryRow();
  }
  if (ShowsOwnValues(ScreenMode)) {
    RecalcPanel(side);
  }
  if (InUpdateMode(ScreenMode)) {
    form.Get("psh_Upd").enabled = true;
    form.Get("psh_Del").enabled = HasOriginMark(names.text);
  }
  ShowEvaluation();
}

void MainWindow::RefreshHorseInPanels(const std::string& name) {
  std::string bareName = Trim(BareName(name));
  if (bareName.empty()) {
    return;  // an empty name would stand for every empty box
  }
  std::string code = EffectCode(store_, name);
  RefreshPanel(form_, kStallionSide, name, bareName, code);
  RefreshPanel(form_, kMareSide, name, bareName, code);
}

}  // namespace stablora
