/*
 * Shows and saves the effects tied to an inbreeding source. Saving checks the typed name, updates
 * the source's row or adds one, writes the overlay, and then refills the list and shows the source
 * again through ShowInbreedSource, so the panel reflects what the table holds.
 */
#include <string>
#include <string_view>
#include <vector>

#include "engine/cells.h"
#include "engine/effects.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/source_register.h"
#include "text/cp932.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/effect_boxes.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/status_texts.h"

namespace stablora {
namespace {

void EnablePanel(Form& form, bool enabled) {
  form.Get("psh_Inb").enabled = enabled;
  for (int i = 0; i < kEffectBoxes; ++i) {
    form.Get("chk_Koka_i", i).enabled = enabled;
  }
}

}  // namespace

// An empty name or the no-match item resets the panel and disables it; ClearPanels uses this by
// passing "".
void MainWindow::ShowInbreedSource(const std::string& name) {
  Form& form = form_;
  Control& ownBox = form.Get("chk_Own_i");
  if (!name.empty() && name != kNoMatchItem) {
    Control& nameBox = form.Get("cbo_Uma_i");
    form.SetText(nameBox, name);
    bool ownBred = nameBox.text.front() == '*';
    form.SetValue(ownBox, ownBred ? 1 : 0);
    // The own-bred box can be changed only for a name that carries an origin mark.
    ownBox.enabled = HasOriginMark(nameBox.text);
    EnablePanel(form, true);
  } else {
    form.SetListIndex(form.Get("cbo_Uma_i"), 0);
    form.SetValue(ownBox, 0);
    ownBox.enabled = false;
    EnablePanel(form, false);
  }

  ShowEffectCode(form, "chk_Koka_i", EffectCode(store_, name));
}

void MainWindow::SaveInbreedSource() {
  Form& form = form_;
  std::string name = Trim(form.Get("cbo_Uma_i").text);
  if (IsBlankInput(BareName(name))) {
    // A source row without a name would lend its effects to every empty pedigree box.
    frontEnd_.ShowMessage(ErrorMessage(kMissingInput.title, kMissingInput.text));
    return;
  }
  if (!IsStorableName(name)) {
    frontEnd_.ShowMessage(ErrorMessage(kBadCharacters.title, kBadCharacters.text));
    return;
  }

  std::vector<std::string> effects = CheckedEffectNames(form, "chk_Koka_i");
  // A source holds two effects at most: with three boxes checked, the third is dropped.
  std::string effect1 = effects.size() > 0 ? effects[0] : std::string();
  std::string effect2 = effects.size() > 1 ? effects[1] : std::string();
  int row = FindSource(store_, name);
  store_.CurrentSourceRow = row;
  if (row > 0) {
    // The row keeps its name as stored, mark included; the boxes are refreshed with that name,
    // so a mark typed the other way round never spreads into them.
    name = store_.InbreedSourceTable[row][col::SourceName];
    UpdateSourceEffects(store_, row, effect1, effect2);
  } else {
    // A new source without effects isn't stored, whereas an existing row may have both of its
    // effects emptied.
    if (effects.empty()) {
      return;
    }
    if (store_.SourceCount >= kMaxRows) {
      frontEnd_.ShowMessage(ErrorMessage(kTableFull.title, kTableFull.text));
      return;
    }
    AddSourceRow(store_, name, effect1, effect2);
  }

  if (SaveOverlay(store_, kSourceKind, 0)) {
    NoteChange(kSourceUpdatedStatus + name);
  }
  // Runs whether or not the save succeeded, because the table in memory has changed either way.
  // The list is refilled first, so that a new source is in it when its name is shown.
  FillHorseLists(ListSelector::Sources);
  ShowInbreedSource(name);
  RefreshHorseInPanels(name);
}

}  // namespace stablora
