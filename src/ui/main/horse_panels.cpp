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
void RefreshPanel(Form& form, std::string_view suffix, bool withHorse, const std::string& name,
                  std::string_view bareName, const std::string& code) {
  std::string boxName = "txt_Uma" + std::string(suffix);
  for (int k = withHorse ? 0 : 1; k < kPedigreePositions; ++k) {
    Control& box = form.Get(boxName, k);
    const std::string& shownText =
        k == 0 ? form.Get("cbo_Uma" + std::string(suffix)).text : box.text;
    std::string shown = NameFromBox(shownText);
    if (BareName(shown) != bareName) {
      continue;
    }
    if (k == 0) {
      form.SetText(form.Get("cbo_Uma" + std::string(suffix)), name);
    }
    form.SetText(box, MainBoxText(k, name, code));
  }
}

}  // namespace

void MainWindow::ShowStallion(int row) {
  Form& form = form_;
  Control& ownBox = form.Get("chk_Own_m");
  if (row < 1) {
    ClearPanels(PanelSelector::StallionPanel);
    ownBox.enabled = false;
    form.SetListIndex(form.Get("cbo_Nix_u"), 0);
    bool noMare = Trim(form.Get("cbo_Uma_f").text).empty();
    if (ScreenMode == 1 || (ScreenMode == 2 && noMare)) {
      form.Get("psh_Upd").enabled = false;
      form.Get("psh_Del").enabled = false;
    }
    ShowEvaluation();
    return;
  }

  const HorseRow& cells = store_.StallionTable[row];
  const std::string name = cells[col::HorseName];
  form.SetText(form.Get("cbo_Uma_m"), name);
  form.SetText(form.Get("cbo_Nix_m"), cells[col::LineName]);
  ShowOwnBox(form, ownBox, form.Get("cbo_Uma_m").text);

  if (ShowsOwnValues(ScreenMode)) {
    form.SetText(form.Get("txt_Kin_m"), cells[col::Price]);
    for (int i = 0; i <= 11; ++i) {
      form.SetText(form.Get("cbo_Para_m", i),
                   FormatCell(store_, true, row, col::GradeSpeed + i, kStoredText));
    }
  }
  for (int k = 0; k < kPedigreePositions; ++k) {
    form.SetText(form.Get("txt_Uma_m", k),
                 FormatCell(store_, true, row, ColumnOfPosition(k), kMainWindowBox));
  }
  if (FeedsEntryRow(ScreenMode)) {
    // A foal takes over its sire's line, heredity, growth and distance.
    form.SetText(form.Get("cbo_Nix_u"), cells[col::LineName]);
    for (int i = 9; i <= 11; ++i) {
      form.SetText(form.Get("cbo_Para_u", i),
                   FormatCell(store_, true, row, col::GradeSpeed + i, kStoredText));
    }
    RecalcEntryRow();
  }
  if (ShowsOwnValues(ScreenMode)) {
    RecalcStallionPanel();
  }
  if (InUpdateMode(ScreenMode)) {
    form.Get("psh_Upd").enabled = true;
    form.Get("psh_Del").enabled = HasOriginMark(form.Get("cbo_Uma_m").text);
  }
  ShowEvaluation();
}

void MainWindow::ShowMare(int row) {
  Form& form = form_;
  Control& ownBox = form.Get("chk_Own_f");
  if (row < 1) {
    ClearPanels(PanelSelector::MarePanel);
    ownBox.enabled = false;
    bool noStallion = Trim(form.Get("cbo_Uma_m").text).empty();
    if ((ScreenMode == 1 && noStallion) || ScreenMode == 2) {
      form.Get("psh_Upd").enabled = false;
      form.Get("psh_Del").enabled = false;
    }
    ShowEvaluation();
    return;
  }

  const HorseRow& cells = store_.MareTable[row];
  form.SetText(form.Get("cbo_Uma_f"), cells[col::HorseName]);
  form.SetText(form.Get("cbo_Nix_f"), cells[col::LineName]);
  ShowOwnBox(form, ownBox, form.Get("cbo_Uma_f").text);

  if (ShowsOwnValues(ScreenMode)) {
    form.SetText(form.Get("txt_Kin_f"), cells[col::Price]);
    for (int i = 0; i <= 8; ++i) {
      form.SetText(form.Get("cbo_Para_f", i),
                   FormatCell(store_, false, row, col::GradeSpeed + i, kStoredText));
    }
  }
  // Box 0 keeps its text: a mare's own code is never shown there.
  for (int k = 1; k < kPedigreePositions; ++k) {
    form.SetText(form.Get("txt_Uma_f", k),
                 FormatCell(store_, false, row, ColumnOfPosition(k), kMainWindowBox));
  }
  if (FeedsEntryRow(ScreenMode)) {
    // A foal takes over its dam's nine grades; its line comes from the sire.
    for (int i = 0; i <= 8; ++i) {
      form.SetText(form.Get("cbo_Para_u", i),
                   FormatCell(store_, false, row, col::GradeSpeed + i, kStoredText));
    }
    RecalcEntryRow();
  }
  if (ShowsOwnValues(ScreenMode)) {
    RecalcMarePanel();
  }
  if (InUpdateMode(ScreenMode)) {
    form.Get("psh_Upd").enabled = true;
    form.Get("psh_Del").enabled = HasOriginMark(form.Get("cbo_Uma_f").text);
  }
  ShowEvaluation();
}

void MainWindow::RefreshHorseInPanels(const std::string& name) {
  std::string bareName = Trim(BareName(name));
  if (bareName.empty()) {
    return;  // an empty name would stand for every empty box
  }
  std::string code = EffectCode(store_, name);
  RefreshPanel(form_, "_m", true, name, bareName, code);
  RefreshPanel(form_, "_f", false, name, bareName, code);
}

}  // namespace stablora
