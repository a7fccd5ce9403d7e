#include <functional>
#include <string>

#include "engine/cells.h"
#include "store/lookups.h"
#include "text/utf8.h"
#include "ui/controls/effect_boxes.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// Whether the option button of one of the given work modes is selected.
bool ModeSelected(Form& form, int modeA, int modeB) {
  return form.Get("opt_Key", modeA - 1).value != 0 || form.Get("opt_Key", modeB - 1).value != 0;
}

/// Runs an operation under the hourglass pointer.
void WithWaitCursor(Form& form, const std::function<void()>& operation) {
  form.SetMousePointer(MousePointer::Hourglass);
  operation();
  form.SetMousePointer(MousePointer::Default);
}

/// The name a pedigree box shows, or "" when the box does not exist.
std::string NameInBox(Form& form, const std::string& name, int index) {
  const Control* box = form.Find(name, index);
  return box == nullptr ? std::string() : NameFromBox(box->text);
}

}  // namespace

void MainWindow::DispatchMainEvent(std::string_view name, int index) {
  const std::string key = UpperAscii(Trim(name));
  if (key != "FORM_LOAD" && store_.BusyFlag != 0) {
    return;
  }
  store_.BusyFlag = -1;
  // Whatever the event writes (a search window's registration included, which runs inside it)
  // is one change for 元に戻す.
  history_.Open();
  Form& f = form_;

  if (key == "FORM_LOAD") {
    FillHorseLists(0);
    SwitchWorkMode(0);
  } else if (key == "MNU_SORT_M_CHK1_CLICK") {
    SortStallions(index + 101, 1);
  } else if (key == "MNU_SORT_M_CHK2_CLICK") {
    SortStallions(index + 201, 1);
  } else if (key == "MNU_SORT_M_CHK3_CLICK") {
    SortStallions(index + 301, 1);
  } else if (key == "MNU_SEL_M_CHK1_CLICK") {
    SetStallionFilter(index + 101);
  } else if (key == "MNU_SORT_F_CHK1_CLICK") {
    SortMares(index + 101, 1);
  } else if (key == "MNU_SORT_F_CHK2_CLICK") {
    SortMares(index + 201, 1);
  } else if (key == "MNU_SORT_F_CHK3_CLICK") {
    SortMares(index + 301, 1);
  } else if (key == "MNU_SEL_F_CHK1_CLICK") {
    SetMareFilter(index + 101);
  } else if (key == "OPT_KEY_CLICK") {
    SwitchWorkMode(index + 1);
  } else if (key == "CHK_KOKA_U_CLICK") {
    if (f.Find("chk_Koka_u", index) != nullptr) {
      ToggleEffect(f, "chk_Koka_u", index + 1);
    }
  } else if (key == "CBO_PARA_U_CLICK") {
    RecalcEntryRow();
  } else if (key == "CBO_UMA_I_CLICK") {
    ShowInbreedSource(Trim(f.Get("cbo_Uma_i").text));
  } else if (key == "CHK_KOKA_I_CLICK") {
    if (f.Find("chk_Koka_i", index) != nullptr) {
      ToggleEffect(f, "chk_Koka_i", index + 1);
    }
  } else if (key == "CBO_UMA_M_CLICK") {
    store_.CurrentStallionRow = FindStallion(store_, Trim(f.Get("cbo_Uma_m").text), 0);
    ShowStallion(store_.CurrentStallionRow);
    ShowInbreedSource(NameFromBox(f.Get("cbo_Uma_m").text));
    if (ModeSelected(f, 3, 4)) {
      WithWaitCursor(f, [this] { RebuildMareList(0); });
    }
  } else if (key == "CBO_UMA_M_GOTFOCUS") {
    ShowInbreedSource(NameFromBox(f.Get("cbo_Uma_m").text));
  } else if (key == "CBO_NIX_M_CLICK") {
    if (ModeSelected(f, 5, 6)) {
      Control& line = f.Get("cbo_Nix_m");
      Control& entryLine = f.Get("cbo_Nix_u");
      if (!Trim(line.text).empty()) {
        f.SetText(entryLine, line.text);
      } else {
        f.SetListIndex(entryLine, 0);
      }
    }
  } else if (key == "CBO_PARA_M_CLICK") {
    RecalcStallionPanel();
  } else if (key == "CHK_NIX_M_CLICK") {
    ConditionBoxClicked(11);
  } else if (key == "CHK_OTB_M_CLICK") {
    ConditionBoxClicked(12);
  } else if (key == "CHK_INB_M_CLICK") {
    ConditionBoxClicked(13);
  } else if (key == "CHK_KIS_M_CLICK") {
    ConditionBoxClicked(14);
  } else if (key == "TXT_UMA_M_DBLCLICK") {
    if (ModeSelected(f, 5, 6)) {
      PickAncestor(index + 1, 1);
    }
  } else if (key == "TXT_UMA_M_GOTFOCUS") {
    // Box 0 holds only the stallion's effect code; its name stands in the list above it.
    ShowInbreedSource(index >= 1 ? NameInBox(f, "txt_Uma_m", index)
                                 : NameFromBox(f.Get("cbo_Uma_m").text));
  } else if (key == "CBO_UMA_F_CLICK") {
    store_.CurrentMareRow = FindMare(store_, Trim(f.Get("cbo_Uma_f").text), 0);
    ShowMare(store_.CurrentMareRow);
    ShowInbreedSource("");
    if (ModeSelected(f, 3, 4)) {
      WithWaitCursor(f, [this] { RebuildStallionList(0); });
    }
  } else if (key == "CBO_PARA_F_CLICK") {
    RecalcMarePanel();
  } else if (key == "CHK_NIX_F_CLICK") {
    ConditionBoxClicked(21);
  } else if (key == "CHK_OTB_F_CLICK") {
    ConditionBoxClicked(22);
  } else if (key == "CHK_INB_F_CLICK") {
    ConditionBoxClicked(23);
  } else if (key == "CHK_KIS_F_CLICK") {
    ConditionBoxClicked(24);
  } else if (key == "TXT_UMA_F_DBLCLICK") {
    if (ModeSelected(f, 5, 6)) {
      PickAncestor(index + 1, 2);
    }
  } else if (key == "TXT_UMA_F_GOTFOCUS") {
    if (index >= 1) {
      ShowInbreedSource(NameInBox(f, "txt_Uma_f", index));
    }
  } else if (key == "PSH_ADD_CLICK") {
    if (ValidateInput()) {
      WithWaitCursor(f, [this, &f] {
        if (ModeSelected(f, 3, 5)) {
          RegisterStallionEffects();
        }
        CommitHorse(0);
      });
    }
  } else if (key == "PSH_UPD_CLICK") {
    if (ValidateInput()) {
      WithWaitCursor(f, [this] { CommitHorse(0); });
    }
  } else if (key == "PSH_DEL_CLICK") {
    if (ValidateInput()) {
      WithWaitCursor(f, [this] { CommitHorse(1); });
    }
  } else if (key == "PSH_INB_CLICK") {
    WithWaitCursor(f, [this] { SaveInbreedSource(); });
  } else if (key == "MNU_EDIT_UNDO_CLICK") {
    WithWaitCursor(f, [this] { UndoChange(); });
  } else if (key == "MNU_EDIT_REDO_CLICK") {
    WithWaitCursor(f, [this] { RedoChange(); });
  } else if (key == "PSH_END_CLICK") {
    f.Close();
  }

  history_.Close();
  UpdateEditMenu();
  store_.BusyFlag = 0;
}

}  // namespace stablora
