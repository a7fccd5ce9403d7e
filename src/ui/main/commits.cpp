#include <string>
#include <string_view>
#include <vector>

#include "engine/cells.h"
#include "engine/pedigree.h"
#include "store/horse_rows.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/source_register.h"
#include "text/cp932.h"
#include "text/narrow_text.h"
#include "text/utf8.h"
#include "ui/main/effect_boxes.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/status_texts.h"

namespace stablora {
namespace {

std::string TrimmedText(Form& form, std::string_view name, int index = -1) {
  return Trim(form.Get(name, index).text);
}

// A control and the range of its array elements (first == last == -1 for a single control).
struct Field {
  const char* name;
  int first = -1;
  int last = -1;
};

// The fields each mode needs filled before its button may act.
std::vector<Field> RequiredFields(int mode) {
  switch (mode) {
    case 1:
      return {{"cbo_Uma_m"}, {"cbo_Nix_m"}, {"txt_Kin_m"}, {"cbo_Para_m", 0, 11}};
    case 2:
      return {{"cbo_Uma_f"}, {"cbo_Nix_f"}, {"txt_Kin_f"}, {"cbo_Para_f", 0, 8}};
    case 3:
      return {{"txt_Uma_u"},         {"cbo_Nix_u"}, {"txt_Kin_u"},
              {"cbo_Para_u", 0, 11}, {"cbo_Uma_m"}, {"cbo_Uma_f"}};
    case 4:
      return {{"txt_Uma_u"},        {"cbo_Nix_u"}, {"txt_Kin_u"},
              {"cbo_Para_u", 0, 8}, {"cbo_Uma_m"}, {"cbo_Uma_f"}};
    case 5:
      return {{"txt_Uma_u"}, {"cbo_Nix_u"},       {"txt_Kin_u"},      {"cbo_Para_u", 0, 11},
              {"cbo_Uma_m"}, {"txt_Uma_m", 1, 7}, {"txt_Uma_f", 1, 7}};
    case 6:
      // A mare may be registered without a price.
      return {{"txt_Uma_u"}, {"cbo_Nix_u"},       {"cbo_Para_u", 0, 8},
              {"cbo_Uma_m"}, {"txt_Uma_m", 1, 7}, {"txt_Uma_f", 1, 7}};
    default:
      return {};
  }
}

// The first required field of the mode that is empty, in the order they are checked; null when
// every one is filled.
Control* FirstEmptyRequiredField(Form& form, int mode) {
  for (const Field& field : RequiredFields(mode)) {
    for (int i = field.first; i <= field.last; ++i) {
      Control& c = form.Get(field.name, i);
      if (IsBlankInput(c.text)) {
        return &c;
      }
    }
  }
  return nullptr;
}

// The number text of a control: its leading number, written back plainly ("0" for none).
std::string NumberTextOf(Form& form, std::string_view name, int index = -1) {
  return NumberText(LeadingNumber(TrimmedText(form, name, index)));
}

/// The price box of a mode: the stallion's or mare's in the update modes, the entry row's else.
std::string PriceBoxOf(int mode) {
  return mode == 1 ? "txt_Kin_m" : mode == 2 ? "txt_Kin_f" : "txt_Kin_u";
}

/// The price of a price box as stored; every price box is read by this one rule, which the input
/// checks have applied before.
std::string PriceOf(Form& form, const std::string& box) {
  std::string price = "0";
  ReadTypedPrice(form.Get(box).text, price);
  return price;
}

// The name a new horse gets: its origin mark and the typed name in half-width form.
std::string RegisteredName(Form& form) {
  std::string mark = form.Get("chk_Own_u").value != 0 ? "*" : "+";
  return mark + NarrowText(TrimmedText(form, "txt_Uma_u"));
}

// What a panel (its line list, price box, grade combos and value boxes) or the entry row holds
// for a horse, as the table keeps it.
HorseEntry EntryOf(Form& form, std::string_view lineList, std::string_view priceBox,
                   std::string_view gradeCombo, int lastGradeCombo, std::string_view valueBox) {
  HorseEntry entry;
  entry.line = TrimmedText(form, lineList);
  entry.price = PriceOf(form, std::string(priceBox));
  for (int i = 0; i <= lastGradeCombo; ++i) {
    // Growth and distance are kept as chosen; grades in their half-width form.
    std::string text = TrimmedText(form, gradeCombo, i);
    entry.grades[i] = i <= 9 ? NarrowText(text) : text;
  }
  for (int i = 0; i <= 3; ++i) {
    entry.values[i] = NumberTextOf(form, valueBox, i);
  }
  return entry;
}

// The pedigree a panel shows in the register modes: the name in its list at position 0, the
// names of its boxes after it.
Pedigree PedigreeOfPanel(Form& form, const PanelSide& side) {
  Pedigree pedigree;
  pedigree[0] = TrimmedText(form, side.nameList);
  for (int k = 1; k < kPedigreePositions; ++k) {
    pedigree[k] = NameFromBox(form.Get(side.pedigreeBox, k).text);
  }
  return pedigree;
}

}  // namespace

bool MainWindow::ValidateInput() {
  Form& form = form_;
  auto refuse = [this](const MessageText& message) {
    frontEnd_.ShowMessage(ErrorMessage(message.title, message.text));
    return false;
  };
  if (Control* empty = FirstEmptyRequiredField(form, ScreenMode)) {
    refuse(kMissingInput);
    // The person is led to what is missing.
    form.SetFocus(*empty);
    return false;
  }

  bool registering = ScreenMode >= 3 && ScreenMode <= 6;
  std::string typedName = NarrowText(TrimmedText(form, "txt_Uma_u"));
  // The program puts the origin mark in front of the typed name; a typed mark would make two.
  if (registering && (!IsStorableName(typedName) || HasOriginMark(typedName))) {
    return refuse(kBadCharacters);
  }
  std::string price;
  if (ScreenMode >= 1 && ScreenMode <= 6 &&
      !ReadTypedPrice(form.Get(PriceBoxOf(ScreenMode)).text, price)) {
    return refuse(kPriceNotANumber);
  }

  // The horse to change, or the pair a foal is taken from, must be rows of the tables.
  bool stallionMissing = FindStallion(store_, TrimmedText(form, "cbo_Uma_m"), 0) == 0;
  bool mareMissing = FindMare(store_, TrimmedText(form, "cbo_Uma_f"), 0) == 0;
  if ((ScreenMode == 1 && stallionMissing) || (ScreenMode == 2 && mareMissing) ||
      ((ScreenMode == 3 || ScreenMode == 4) && (stallionMissing || mareMissing))) {
    return refuse(kHorseNotFound);
  }
  if (!registering) {
    return true;
  }

  if (IsNameInUse(store_, typedName) > 0) {
    return refuse(kNameTaken);
  }
  bool newStallion = ScreenMode == 3 || ScreenMode == 5;
  int count = newStallion ? store_.StallionCount : store_.MareCount;
  if (count >= kMaxRows) {
    return refuse(kTableFull);
  }
  if (newStallion && !CheckedEffectNames(form, "chk_Koka_u").empty() &&
      FindSource(store_, RegisteredName(form)) == 0 && store_.SourceCount >= kMaxRows) {
    return refuse(kTableFull);
  }
  return true;
}

void MainWindow::CommitHorse(bool deleting) {
  if (ScreenMode == kStallionSide.updateMode || ScreenMode == kMareSide.updateMode) {
    UpdateOrDeleteHorse(ScreenMode == kStallionSide.updateMode ? kStallionSide : kMareSide,
                        deleting);
  } else if (RegisteredSide() != nullptr) {
    RegisterHorse();
  }
}

void MainWindow::UpdateOrDeleteHorse(const PanelSide& side, bool deleting) {
  Form& form = form_;
  HorseTableRef table = TableOf(store_, side);
  int row = FindOnSide(store_, side, TrimmedText(form, side.nameList), 0);
  if (row == 0) {
    table.currentRow = 0;
    return;  // never write into the scratch row
  }

  // Both refusals leave the current row alone: it is the horse the panel shows.
  if (deleting && !HasOriginMark(table.table[row][col::HorseName])) {
    // 削除 follows the mark of the chosen horse; a system horse's name typed into the list
    // afterwards must not delete it (its own changes would be lost for good).
    frontEnd_.ShowMessage(ErrorMessage(kSystemHorseKept.title, kSystemHorseKept.text));
    return;
  }
  if (row != table.currentRow) {
    // Typing into the list changes no row: the panel's values belong to the horse it shows,
    // and written onto another horse they would replace its own for good.
    frontEnd_.ShowMessage(ErrorMessage(kListNamesAnotherHorse.title, kListNamesAnotherHorse.text));
    return;
  }
  std::string status;
  if (deleting) {
    status = kDeletedStatus + table.table[row][col::HorseName] + kDeletedStatusHint;
    RemoveHorse(store_, side.kind, row);
    table.currentRow = 0;
  } else {
    // A system horse keeps its stored name; a user horse takes the mark of its own-bred box.
    std::string name = table.table[row][col::HorseName];
    if (HasOriginMark(name)) {
      std::string mark = form.Get(side.ownBox).value != 0 ? "*" : "+";
      name = mark + name.substr(1);
      int sourceRow = side.stallion ? FindSource(store_, name) : 0;
      if (sourceRow > 0) {
        store_.CurrentSourceRow = sourceRow;
        RenameSource(store_, sourceRow, name);
        FillHorseLists(ListSelector::Sources);
        ShowInbreedSource(name);
        // Saving put the table back into the user's order: find the row again.
        row = FindStallion(store_, name, 0);
        table.currentRow = row;
        if (row == 0) {
          return;
        }
      }
    }
    status = kUpdatedStatus + name;
    UpdateHorse(store_, side.kind, row, name,
                EntryOf(form, side.lineList, side.priceBox, side.gradeCombo, side.lastGradeCombo,
                        side.valueBox));
  }
  if (SaveOverlay(store_, side.kind, 0)) {
    NoteChange(status);
  }
  RebuildStallionList(true);
  RebuildMareList(true);
  form.SetFocus(form.Get(side.nameList));
}

void MainWindow::RegisterHorse() {
  Form& form = form_;
  const PanelSide& side = *RegisteredSide();
  bool fromRows = ScreenMode == 3 || ScreenMode == 4;
  store_.CurrentStallionRow = FindStallion(store_, TrimmedText(form, "cbo_Uma_m"), 0);
  store_.CurrentMareRow = FindMare(store_, TrimmedText(form, "cbo_Uma_f"), 0);
  if (fromRows && (store_.CurrentStallionRow == 0 || store_.CurrentMareRow == 0)) {
    return;  // a foal's pedigree never comes from the scratch row
  }

  Pedigree sire;
  Pedigree dam;
  if (fromRows) {
    sire = PedigreeOfRow(store_.StallionTable[store_.CurrentStallionRow]);
    dam = PedigreeOfRow(store_.MareTable[store_.CurrentMareRow]);
  } else {
    sire = PedigreeOfPanel(form, kStallionSide);
    dam = PedigreeOfPanel(form, kMareSide);
  }
  std::string name = RegisteredName(form);
  Pedigree foal = FoalPedigree(name, sire, dam);

  const HorseEntry entry =
      EntryOf(form, "cbo_Nix_u", "txt_Kin_u", "cbo_Para_u", side.lastGradeCombo, "txt_Para_u");
  if (AddHorse(store_, side.kind, name, foal, entry) == 0) {
    return;  // the table is full
  }

  if (SaveOverlay(store_, side.kind, 0)) {
    NoteChange(kRegisteredStatus + name);
  }
  ClearPanels(PanelSelector::All);
  form.SetFocus(form.Get("txt_Uma_u"));
}

void MainWindow::RegisterStallionEffects() {
  if (ScreenMode != 3 && ScreenMode != 5) {
    return;
  }
  std::string name = RegisteredName(form_);
  std::vector<std::string> effects = CheckedEffectNames(form_, "chk_Koka_u");
  std::string first = effects.size() > 0 ? effects[0] : std::string();
  std::string second = effects.size() > 1 ? effects[1] : std::string();
  if (!RegisterSourceEffects(store_, name, first, second)) {
    return;
  }
  FillHorseLists(ListSelector::Sources);
  ShowInbreedSource(name);
}

}  // namespace stablora
