#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/change_history.h"
#include "store/messages.h"
#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/search/ancestor_pick.h"

namespace stablora {

struct Occurrence;

/// What ClearPanels empties.
enum class PanelSelector {
  All = 0,
  EntryRow = 1,
  InbreedSourcePanel = 2,
  StallionPanel = 3,
  MarePanel = 4,
  EvaluationMarks = 5
};

/// The store's messages shown through a window front end (error boxes, Yes/No questions titled
/// as asked).
class FrontEndStoreMessages : public StoreMessages {
 public:
  explicit FrontEndStoreMessages(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
  void ShowError(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;

 private:
  FrontEnd& frontEnd_;
};

/// Runs start-up in the store's folder with the store's messages shown through the front end (the
/// questions of the take-over of old data, save errors later on). False when start-up failed: the
/// person has been told with an error box titled "起動エラー", and nothing was written.
bool StartUpWithFrontEnd(Store& store, FrontEndStoreMessages& messages, FrontEnd& frontEnd);

/// The main window frm_Stablora and its logic (module mod_Stablora): the store it works on, its
/// window model and the front end that shows it. Every event of the window reaches
/// DispatchMainEvent.
class MainWindow {
 public:
  MainWindow(Store& store, FrontEnd& frontEnd);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  Form& form() { return form_; }
  Store& store() { return store_; }
  FrontEnd& frontEnd() { return frontEnd_; }
  AncestorPick& pick() { return pick_; }

  // Dispatch (dispatch.cpp)
  /// Handles one event of the window: the key trimmed and upper-cased; every event but the load
  /// event is dropped while BusyFlag is set.
  void DispatchMainEvent(std::string_view name, int index);

  // Work modes (work_modes.cpp)
  /// Lays the window out for work mode 1..6 (an option button's index + 1), clearing every panel
  /// when the family of modes changes; 0 is the start-up call, which clears and lays out the mode
  /// in force without moving the focus. Expects the lists to be filled.
  void SwitchWorkMode(int requestedMode);
  /// Empties one control group, or all of them with the extra resets of All (condition boxes,
  /// full list rebuilds, the source panel shown for no name).
  void ClearPanels(PanelSelector selector);

  // Lists, sorting and filtering (horse_lists.cpp)
  /// Refills list controls from the tables: 0 every list plus the start-up state (mode 3, all
  /// sort and filter codes 101), 1 the stallion list, 2 the mare list, 3 the source list.
  void FillHorseLists(int selector);
  /// Puts the stallion sort menu's check mark on the item of a sort code (101..312), orders the
  /// table by it unless it is in force, and with refresh > 0 rebuilds the list after a reorder.
  void SortStallions(int sortCode, int refresh);
  /// The same for the mares (codes 101..103, 201..204, 301..309).
  void SortMares(int sortCode, int refresh);
  /// Puts the selection menu's check mark on the item of an origin filter (101..104) and, unless
  /// that filter is in force, makes it the filter and rebuilds the stallion list.
  void SetStallionFilter(int filterCode);
  /// The same for the mare list.
  void SetMareFilter(int filterCode);

  // Parameter panels (parameter_panels.cpp)
  /// Recomputes txt_Para_m 0..3 (SP, ST, 芝, ダ) from the stallion panel's grades and distance,
  /// leaving a value empty while a grade it needs or the distance is unknown.
  void RecalcStallionPanel();
  /// Recomputes txt_Para_f 0..3 from the mare panel's grades.
  void RecalcMarePanel();
  /// Recomputes txt_Para_u 0..3 for the horse being registered: by the stallion rule in modes 3
  /// and 5, by the mare rule in modes 4 and 6; modes 1 and 2 leave them alone.
  void RecalcEntryRow();

  // Horse panels (horse_panels.cpp)
  void ShowStallion(int row);
  void ShowMare(int row);
  void RefreshHorseInPanels(const std::string& name);

  // Evaluation display and candidate lists (evaluation_display.cpp, candidate_lists.cpp)
  void ShowEvaluation();
  /// Gives every box that ShowEvaluation coloured for a cross the tooltip it had before (its
  /// position tip, or none); called wherever the evaluation colours are cleared.
  void RestoreCrossTips();
  void ConditionBoxClicked(int code);
  void RebuildStallionList(int force);
  void RebuildMareList(int force);

  // Register, update, delete (commits.cpp)
  bool ValidateInput();
  void CommitHorse(int deleteFlag);
  void RegisterStallionEffects();

  // Inbreeding-source panel (source_panel.cpp)
  void ShowInbreedSource(const std::string& name);
  void SaveInbreedSource();

  // Taking changes back (undo.cpp)
  /// 元に戻す: gives the overlays the newest committed change of the session wrote their bytes
  /// from before it, reloads the tables as start-up does (without the take-over of old data) and
  /// clears the panels as after a commit; work mode, sort codes and filters stay. A file that
  /// cannot be written is told of and nothing changes.
  void UndoChange();
  /// やり直し: does the change taken back last again, in the same way.
  void RedoChange();
  /// Enables 元に戻す and やり直し when there is something to take back or to redo.
  void UpdateEditMenu();

  // Ancestor picking (picking.cpp)
  void PickAncestor(int slot, int side);
  void PlacePickedPedigree(int slot, int side);

  /// 1..6, the selected opt_Key index + 1.
  int ScreenMode = 3;
  /// The remembered state (0, 1, 2) of each panel's inbreeding box: [0] stallion, [1] mare.
  int RememberedInbreedState[2] = {0, 0};

 private:
  /// Colours a box for a cross and adds the cross to its tooltip, remembering the tooltip it had.
  void MarkCrossBox(Control& box, const std::string& crossTip);
  void HighlightOccurrence(const Occurrence& at, const std::string& crossTip);
  /// Reloads the tables from the files after an undo or redo, keeping the person's sort codes and
  /// filters; false (the tables untouched) when start-up fails on them.
  bool ReloadTables();

  Store& store_;
  FrontEnd& frontEnd_;
  Form form_;
  AncestorPick pick_;
  /// The session's committed changes; the store notes its overlay writes here.
  ChangeHistory history_;
  /// The boxes coloured for a cross, each with the tooltip it had before.
  std::vector<std::pair<Control*, std::string>> crossTipBases_;
};

/// Builds the main window frm_Stablora with every control of its layout and its four menus
/// (frm_stablora.cpp).
void BuildMainForm(Form& form);

}  // namespace stablora
