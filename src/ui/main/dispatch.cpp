#include <functional>
#include <string>

#include "engine/cells.h"
#include "store/lookups.h"
#include "text/utf8.h"
#include "ui/controls/event_table.h"
#include "ui/main/effect_boxes.h"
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

// A choice on the horse list of a side: shows the horse; on the stallion side the source panel
// follows it, on the mare side it empties; in the search modes the other list is rebuilt.
void HorseListClicked(MainWindow& w, const PanelSide& side) {
  w.FollowHorseList(side);
}

// A double click on a pedigree box opens the pick in the register modes.
void PedigreeBoxDoubleClicked(MainWindow& w, const PanelSide& side, int index) {
  if (ModeSelected(w.form(), 5, 6)) {
    w.PickAncestor(index + 1, side);
  }
}

// A click on the entry row's or the source panel's effect boxes.
void EffectBoxClicked(MainWindow& w, std::string_view array, int index) {
  if (w.form().Find(array, index) != nullptr) {
    ToggleEffect(w.form(), array, index + 1);
  }
}

// 登録, 更新 and 削除: the input checked first, the change made under the hourglass.
void CommitClicked(MainWindow& w, bool adding, bool deleting) {
  if (!w.ValidateInput()) {
    return;
  }
  Form& f = w.form();
  WithWaitCursor(f, [&w, &f, adding, deleting] {
    if (adding && ModeSelected(f, 3, 5)) {
      w.RegisterStallionEffects();
    }
    w.CommitHorse(deleting);
  });
}

// The handlers that differ only by side (and menu group or box), one template each.
template <const PanelSide& side, int group>
void OnSortMenu(MainWindow& w, int index) {
  w.SortHorses(side, SortCode{group, index}, true);
}
template <const PanelSide& side>
void OnFilterMenu(MainWindow& w, int index) {
  w.SetFilter(side, index + 101);
}
template <const PanelSide& side>
void OnHorseList(MainWindow& w, int) {
  HorseListClicked(w, side);
}
template <const PanelSide& side>
void OnGradeCombo(MainWindow& w, int) {
  w.RecalcPanel(side);
}
template <const PanelSide& side, ConditionBox box>
void OnConditionBox(MainWindow& w, int) {
  w.ConditionBoxClicked(side, box);
}
template <const PanelSide& side>
void OnPedigreeBoxDoubleClick(MainWindow& w, int index) {
  PedigreeBoxDoubleClicked(w, side, index);
}

using MainEvents = EventTable<MainWindow>;

const MainEvents& MainEventTable() {
  static const MainEvents table{
      {"Form_Load",
       [](MainWindow& w, int) {
         w.FillHorseLists(ListSelector::All);
         w.SwitchWorkMode(0);
       }},
      {"mnu_Sort_m_chk1_Click", OnSortMenu<kStallionSide, 1>},
      {"mnu_Sort_m_chk2_Click", OnSortMenu<kStallionSide, 2>},
      {"mnu_Sort_m_chk3_Click", OnSortMenu<kStallionSide, 3>},
      {"mnu_Sel_m_chk1_Click", OnFilterMenu<kStallionSide>},
      {"mnu_Sort_f_chk1_Click", OnSortMenu<kMareSide, 1>},
      {"mnu_Sort_f_chk2_Click", OnSortMenu<kMareSide, 2>},
      {"mnu_Sort_f_chk3_Click", OnSortMenu<kMareSide, 3>},
      {"mnu_Sel_f_chk1_Click", OnFilterMenu<kMareSide>},
      {"opt_Key_Click", [](MainWindow& w, int i) { w.SwitchWorkMode(i + 1); }},
      {"chk_Koka_u_Click", [](MainWindow& w, int i) { EffectBoxClicked(w, "chk_Koka_u", i); }},
      {"cbo_Para_u_Click", [](MainWindow& w, int) { w.RecalcEntryRow(); }},
      {"cbo_Uma_i_Click",
       [](MainWindow& w, int) { w.ShowInbreedSource(Trim(w.form().Get("cbo_Uma_i").text)); }},
      {"chk_Koka_i_Click", [](MainWindow& w, int i) { EffectBoxClicked(w, "chk_Koka_i", i); }},
      {"cbo_Uma_m_Click", OnHorseList<kStallionSide>},
      {"cbo_Uma_m_GotFocus",
       [](MainWindow& w, int) {
         w.ShowInbreedSource(NameFromBox(w.form().Get(kStallionSide.nameList).text));
       }},
      {"cbo_Nix_m_Click",
       [](MainWindow& w, int) {
         // In the register modes the entry row takes the stallion panel's line.
         Form& f = w.form();
         if (!ModeSelected(f, 5, 6)) {
           return;
         }
         Control& line = f.Get("cbo_Nix_m");
         Control& entryLine = f.Get("cbo_Nix_u");
         if (!Trim(line.text).empty()) {
           f.SetText(entryLine, line.text);
         } else {
           f.SetListIndex(entryLine, 0);
         }
       }},
      {"cbo_Para_m_Click", OnGradeCombo<kStallionSide>},
      {"chk_Nix_m_Click", OnConditionBox<kStallionSide, ConditionBox::Nick>},
      {"chk_Otb_m_Click", OnConditionBox<kStallionSide, ConditionBox::Outbreed>},
      {"chk_Inb_m_Click", OnConditionBox<kStallionSide, ConditionBox::Inbreed>},
      {"chk_Kis_m_Click", OnConditionBox<kStallionSide, ConditionBox::Miracle>},
      {"txt_Uma_m_DblClick", OnPedigreeBoxDoubleClick<kStallionSide>},
      {"txt_Uma_m_GotFocus",
       [](MainWindow& w, int i) {
         // Box 0 holds only the stallion's effect code; its name stands in the list above it.
         Form& f = w.form();
         w.ShowInbreedSource(i >= 1 ? NameInBox(f, "txt_Uma_m", i)
                                    : NameFromBox(f.Get(kStallionSide.nameList).text));
       }},
      {"cbo_Uma_f_Click", OnHorseList<kMareSide>},
      {"cbo_Para_f_Click", OnGradeCombo<kMareSide>},
      {"chk_Nix_f_Click", OnConditionBox<kMareSide, ConditionBox::Nick>},
      {"chk_Otb_f_Click", OnConditionBox<kMareSide, ConditionBox::Outbreed>},
      {"chk_Inb_f_Click", OnConditionBox<kMareSide, ConditionBox::Inbreed>},
      {"chk_Kis_f_Click", OnConditionBox<kMareSide, ConditionBox::Miracle>},
      {"txt_Uma_f_DblClick", OnPedigreeBoxDoubleClick<kMareSide>},
      {"txt_Uma_f_GotFocus",
       [](MainWindow& w, int i) {
         if (i >= 1) {
           w.ShowInbreedSource(NameInBox(w.form(), "txt_Uma_f", i));
         }
       }},
      {"psh_Add_Click", [](MainWindow& w, int) { CommitClicked(w, true, false); }},
      {"psh_Upd_Click", [](MainWindow& w, int) { CommitClicked(w, false, false); }},
      {"psh_Del_Click", [](MainWindow& w, int) { CommitClicked(w, false, true); }},
      {"psh_Inb_Click",
       [](MainWindow& w, int) { WithWaitCursor(w.form(), [&w] { w.SaveInbreedSource(); }); }},
      {"mnu_Edit_Undo_Click",
       [](MainWindow& w, int) { WithWaitCursor(w.form(), [&w] { w.UndoChange(); }); }},
      {"mnu_Edit_Redo_Click",
       [](MainWindow& w, int) { WithWaitCursor(w.form(), [&w] { w.RedoChange(); }); }},
      {"psh_End_Click", [](MainWindow& w, int) { w.form().Close(); }},
      {"mnu_File_Open_Click", [](MainWindow& w, int) { w.OpenOtherFolder(); }},
      {"mnu_File_Recent_Click", [](MainWindow& w, int i) { w.OpenRecentFolder(i); }},
      {"mnu_File_Exit_Click", [](MainWindow& w, int) { w.form().Close(); }},
      {"mnu_Plan_Rank_Click",
       [](MainWindow& w, int) { WithWaitCursor(w.form(), [&w] { w.OpenRanking(); }); }},
      {"mnu_Plan_Add_Click",
       [](MainWindow& w, int) { WithWaitCursor(w.form(), [&w] { w.AddShownPairToPlan(); }); }},
      {"mnu_Plan_List_Click", [](MainWindow& w, int) { w.OpenPlanList(); }},
      {"mnu_Plan_Copy_Click", [](MainWindow& w, int) { w.CopyShownPair(); }},
      {"mnu_Plan_Image_Click", [](MainWindow& w, int) { w.SaveShownPairPicture(); }},
      {"mnu_Plan_Print_Click", [](MainWindow& w, int) { w.PrintShownPair(); }},
      {"mnu_Help_Usage_Click", [](MainWindow& w, int) { w.ShowUsage(); }},
      {"mnu_Help_About_Click", [](MainWindow& w, int) { w.ShowAbout(); }},
  };
  return table;
}

}  // namespace

void MainWindow::FollowHorseList(const PanelSide& side) {
  Form& f = form_;
  int& current = TableOf(store_, side).currentRow;
  current = FindOnSide(store_, side, Trim(f.Get(side.nameList).text), 0);
  ShowHorse(side, current);
  ShowInbreedSource(side.stallion ? NameFromBox(f.Get(side.nameList).text) : std::string());
  if (ModeSelected(f, 3, 4)) {
    WithWaitCursor(f, [this, &side] { RebuildList(OtherSide(side), false); });
  }
}

void MainWindow::DispatchMainEvent(std::string_view name, int index) {
  MainEventTable().Dispatch(*this, name, index, store_.BusyFlag, [this](auto&& handle) {
    // Whatever the event writes (a search window's registration included, which runs inside it)
    // is one change for 元に戻す.
    OpenChange();
    handle();
    CloseChange();
    UpdatePlanMenu();
  });
}

}  // namespace stablora
