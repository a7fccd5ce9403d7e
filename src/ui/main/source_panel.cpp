#include <string>
#include <string_view>
#include <vector>

#include "engine/cells.h"
#include "store/lookups.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "text/cp932.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/controls/effect_boxes.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

constexpr int kEffectBoxes = 8;
/// The two-byte abbreviation of each effect box, as effect codes write them.
constexpr const char* kEffectAbbreviations = "SPST持根PW瞬難？";

void EnablePanel(Form& form, bool enabled) {
  form.Get("psh_Inb").enabled = enabled;
  for (int i = 0; i < kEffectBoxes; ++i) {
    form.Get("chk_Koka_i", i).enabled = enabled;
  }
}

}  // namespace

void MainWindow::ShowInbreedSource(const std::string& name) {
  Form& form = form_;
  Control& ownBox = form.Get("chk_Own_i");
  if (!name.empty() && name != "該当馬なし") {
    Control& nameBox = form.Get("cbo_Uma_i");
    form.SetText(nameBox, name);
    bool ownBred = nameBox.text.front() == '*';
    form.SetValue(ownBox, ownBred ? 1 : 0);
    ownBox.enabled = HasOriginMark(nameBox.text);
    EnablePanel(form, true);
  } else {
    form.SetListIndex(form.Get("cbo_Uma_i"), 0);
    form.SetValue(ownBox, 0);
    ownBox.enabled = false;
    EnablePanel(form, false);
  }

  std::string code = EffectCode(store_, name);
  std::string first = MidBytes(code, 1, 2);
  std::string second = MidBytes(code, 4, 2);
  for (int i = 0; i < kEffectBoxes; ++i) {
    std::string abbreviation = MidBytes(kEffectAbbreviations, 2 * i + 1, 2);
    bool checked = first == abbreviation || second == abbreviation;
    form.SetValue(form.Get("chk_Koka_i", i), checked ? 1 : 0);
  }
}

void MainWindow::SaveInbreedSource() {
  Form& form = form_;
  std::string name = Trim(form.Get("cbo_Uma_i").text);
  if (IsBlankInput(BareName(name))) {
    // A source row without a name would lend its effects to every empty pedigree box.
    frontEnd_.ShowMessage(ErrorMessage("入力エラー", "未入力の項目があります"));
    return;
  }
  if (!IsStorableName(name)) {
    frontEnd_.ShowMessage(ErrorMessage("入力エラー", "使用できない文字が含まれています"));
    return;
  }

  std::vector<std::string> effects = CheckedEffectNames(form, "chk_Koka_i");
  std::string effect1 = effects.size() > 0 ? effects[0] : std::string();
  std::string effect2 = effects.size() > 1 ? effects[1] : std::string();
  int row = FindSource(store_, name);
  store_.CurrentSourceRow = row;
  if (row > 0) {
    // The row keeps its name as stored, mark included; the boxes are refreshed with that name,
    // so a mark typed the other way round never spreads into them.
    SourceRow& cells = store_.InbreedSourceTable[row];
    name = cells[col::SourceName];
    cells[col::Effect1] = effect1;
    cells[col::Effect2] = effect2;
    cells[col::SourceRowStatus] = "U";
  } else {
    if (effects.empty()) {
      return;
    }
    if (store_.SourceCount >= kMaxRows) {
      frontEnd_.ShowMessage(ErrorMessage("登録エラー", "これ以上登録できません（上限 9999 件）"));
      return;
    }
    row = store_.SourceCount + 1;
    EnsureRow(store_.InbreedSourceTable, row);
    store_.SourceCount = row;
    SourceRow& cells = store_.InbreedSourceTable[row];
    cells = SourceRow{};
    cells[col::SourceName] = name;
    cells[col::Effect1] = effect1;
    cells[col::Effect2] = effect2;
    cells[col::SourceRowStatus] = "A";
    cells[col::SourceRowNumber] = FormatRowNumber(row);
  }

  SaveOverlay(store_, kSourceKind, 0);
  FillHorseLists(3);
  ShowInbreedSource(name);
  RefreshHorseInPanels(name);
}

}  // namespace stablora
