#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/placement_maps.h"
#include "store/change_history.h"
#include "store/messages.h"
#include "store/startup_reading.h"
#include "store/store.h"
#include "store/table_order.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/main/panel_side.h"
#include "ui/search/ancestor_pick.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

struct Occurrence;

/// Which lists FillHorseLists refills.
enum class ListSelector {
  All = 0,        ///< every list, with the start-up state
  Stallions = 1,  ///< the stallion list
  Mares = 2,      ///< the mare list
  Sources = 3     ///< the inbreeding-source list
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

/// Ends start-up in the folder that `reading` reads (started already): waits for the tables, then
/// with the store's messages shown through the front end (the questions of the take-over of old
/// data, save errors later on) runs the rest of start-up (FinishStartUp) on reading.store(). False
/// when start-up failed: the person has been told with an error box titled "起動エラー", and
/// nothing was written.
bool StartUpWithFrontEnd(StartUpReading& reading, FrontEndStoreMessages& messages,
                         FrontEnd& frontEnd);

/// The main window frm_Stablora and its logic (module mod_Stablora): the store it works on, its
/// window model and the front end that shows it. Every event of the window reaches
/// DispatchMainEvent.
class MainWindow {
 public:
  /// The window on a store whose start-up has ended: from now on the store's overlay writes are
  /// noted in the window's change history, so that they can be taken back (what start-up wrote,
  /// the take-over of old data, is not).
  MainWindow(Store& store, FrontEnd& frontEnd);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  /// The window model: its controls and load, close and pointer state.
  Form& form() { return form_; }
  /// The store the window works on.
  Store& store() { return store_; }
  /// The front end that shows the window and its message boxes.
  FrontEnd& frontEnd() { return frontEnd_; }
  /// The request and answer of the last ancestor pick.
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
  /// Refills list controls from the tables: All every list plus the start-up state (mode 3, all
  /// sort and filter codes 101), or the stallion, the mare or the source list alone.
  void FillHorseLists(ListSelector selector);
  /// The items of a side's horse list without conditions: the empty item, then the name of every
  /// row in table order that passes the origin filter code. Built once for each table revision
  /// and filter code and shared by every list that shows it.
  const ItemList& HorseNameItems(const PanelSide& side, int filter);
  /// Puts the side's sort menu check mark on the item of a sort code, orders the side's table by
  /// it unless it is in force, and with `refresh` rebuilds the side's list after a reorder.
  void SortHorses(const PanelSide& side, SortCode code, bool refresh);
  /// SortHorses on the stallion side (codes 101..103, 201..204, 301..312).
  void SortStallions(SortCode code, bool refresh) { SortHorses(kStallionSide, code, refresh); }
  /// SortHorses on the mare side (codes 101..103, 201..204, 301..309).
  void SortMares(SortCode code, bool refresh) { SortHorses(kMareSide, code, refresh); }
  /// Puts the side's selection menu check mark on the item of an origin filter (101..104) and,
  /// unless that filter is in force, makes it the side's filter and rebuilds the side's list.
  void SetFilter(const PanelSide& side, int filterCode);
  /// SetFilter on the stallion side.
  void SetStallionFilter(int filterCode) { SetFilter(kStallionSide, filterCode); }
  /// SetFilter on the mare side.
  void SetMareFilter(int filterCode) { SetFilter(kMareSide, filterCode); }

  // Parameter panels (parameter_panels.cpp)
  /// Recomputes the side's four value boxes (SP, ST, 芝, ダ) from its grade combos: by the
  /// stallion rule (SP and ST weighted by the distance) or the mare rule, leaving a value empty
  /// while a grade it needs or the distance is unknown.
  void RecalcPanel(const PanelSide& side);
  /// RecalcPanel on the stallion panel (txt_Para_m 0..3).
  void RecalcStallionPanel() { RecalcPanel(kStallionSide); }
  /// RecalcPanel on the mare panel (txt_Para_f 0..3).
  void RecalcMarePanel() { RecalcPanel(kMareSide); }
  /// Recomputes txt_Para_u 0..3 for the horse being registered: by the stallion rule in modes 3
  /// and 5, by the mare rule in modes 4 and 6; modes 1 and 2 leave them alone.
  void RecalcEntryRow();

  // Horse panels (horse_panels.cpp)
  /// Shows row `row` of the side's table in its panel (name, line, own-bred box, and by mode its
  /// price, grades and values, the entry row's inherited fields, the update buttons), then the
  /// evaluation; a row below 1 empties the panel instead.
  void ShowHorse(const PanelSide& side, int row);
  /// ShowHorse on the stallion panel.
  void ShowStallion(int row) { ShowHorse(kStallionSide, row); }
  /// ShowHorse on the mare panel.
  void ShowMare(int row) { ShowHorse(kMareSide, row); }
  /// Rewrites every pedigree box of both panels (and the stallion list's text) that shows the
  /// same horse as `name`, whatever its mark, with the stored name and its effect code.
  void RefreshHorseInPanels(const std::string& name);

  // Evaluation display and candidate lists (evaluation_display.cpp, candidate_lists.cpp)
  /// Clears the evaluation marks and, in modes 3..6 with both sides shown, marks the nick, the
  /// crosses with their shared ancestors' boxes, the inbreeding state and a miracle cross.
  void ShowEvaluation();
  /// Gives every box that ShowEvaluation coloured for a cross the tooltip it had before (its
  /// position tip, or none); called wherever the evaluation colours are cleared.
  void RestoreCrossTips();
  /// Follows a click on one of a panel's evaluation boxes: drops the other panel's conditions,
  /// cycles the inbreeding box through inbreeding and out-breeding, ties a miracle cross to
  /// inbreeding, and rebuilds the side's list.
  void ConditionBoxClicked(const PanelSide& side, ConditionBox box);
  /// Refills the side's horse list: with conditions ticked on its panel only the horses that
  /// meet them with the partner shown on the other panel, otherwise every horse that passes the
  /// side's origin filter; without conditions and without `force` nothing happens. The horse
  /// settled on is shown.
  void RebuildList(const PanelSide& side, bool force);
  /// RebuildList on the stallion side.
  void RebuildStallionList(bool force) { RebuildList(kStallionSide, force); }
  /// RebuildList on the mare side.
  void RebuildMareList(bool force) { RebuildList(kMareSide, force); }

  // Register, update, delete (commits.cpp)
  /// Checks the input of the mode in force before its button acts; false when it was refused
  /// with an error box (nothing changed).
  bool ValidateInput();
  /// Modes 1 and 2 change (or with `deleting` remove) the shown horse; modes 3..6 register the
  /// foal typed in the entry row. Only after ValidateInput accepted.
  void CommitHorse(bool deleting);
  /// Stores the effects ticked in the entry row as a source row of the stallion being registered
  /// (modes 3 and 5), then refreshes the source list and panel.
  void RegisterStallionEffects();

  // Inbreeding-source panel (source_panel.cpp)
  /// Shows a source name in the source panel with its own-bred box and effect boxes; an empty
  /// name or the no-match item empties and disables the panel.
  void ShowInbreedSource(const std::string& name);
  /// Stores the panel's effect boxes as the source row of its name (changed or added), saves the
  /// source overlay and refreshes the panels; refuses an empty or unstorable name.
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
  /// Opens one change of the person's: what is written until the matching CloseChange is one
  /// change for 元に戻す and one change of the files (all or nothing). An open inside an open
  /// change joins it.
  void OpenChange();
  /// Closes the change opened last; the outermost close puts its files in place. A failure is
  /// told by the store; the tables are read again after a failed change of several files, the
  /// plan after a failed one of a single file, and the status line keeps the text it had before
  /// the change. Returns whether the files were written (true for an inner close).
  bool CloseChange();

  // Planning a season (season_plan.cpp)
  /// 相手ランキング: in mode 3 with a stallion shown, his mares ranked (mode 4: the mare's
  /// stallions), as the partner list would show them (its origin filter and ticked
  /// conditions); the partner chosen there is chosen in the main window.
  void OpenRanking();
  /// 配合予定に追加: adds the pair shown to the plan (one change); the same pair twice is refused.
  void AddShownPairToPlan();
  /// 配合予定: the plan window; its changes are each one change, and a plan chosen there is shown.
  void OpenPlanList();
  /// Shows a planned pair: mode 3 unless the mode is 3 or 4, both origin filters 全部, the
  /// conditions cleared, then the stallion and the mare chosen; a horse that has gone is told of
  /// ("該当馬が見つかりません") and nothing changes.
  void ShowPlannedPair(const PlannedPair& pair);
  /// 配合をコピー, 配合を画像で保存, 印刷: the pair shown as text, as a picture, printed.
  void CopyShownPair();
  void SaveShownPairPicture();
  void PrintShownPair();
  /// Enables the items of 配合 that the window's state allows.
  void UpdatePlanMenu();
  /// The rows of the stallion and the mare shown when both panels show a stored horse in modes
  /// 3..6; false otherwise.
  bool ShownPair(int& stallionRow, int& mareRow);
  /// What a choice on the side's horse list does: shows the horse, follows it in the source
  /// panel and, in the search modes, rebuilds the other list (dispatch.cpp).
  void FollowHorseList(const PanelSide& side);

  // The ファイル and ヘルプ menus (file_menu.cpp)
  /// Called with the folder a person chose through ファイル (データフォルダを開く…, or a folder
  /// of 最近使ったフォルダ), as chosen; the session checks it and either tells the person why not
  /// or ends to start again on it. Without an opener those items do nothing.
  void SetFolderOpener(std::function<void(const std::string& folder)> opener) {
    folderOpener_ = std::move(opener);
  }
  /// Offers `folders` (the latest first; at most kRecentFolderItems are shown) under
  /// 最近使ったフォルダ, which is disabled while there is none.
  void SetRecentFolders(std::vector<std::string> folders);
  /// The version バージョン情報 names.
  void SetProgramVersion(std::string version) { version_ = std::move(version); }
  /// データフォルダを開く…: the folder dialog, then the opener with the folder chosen.
  void OpenOtherFolder();
  /// A folder of 最近使ったフォルダ given to the opener.
  void OpenRecentFolder(int index);
  /// 使い方: the usage window frm_Stablora_Help, modal.
  void ShowUsage();
  /// バージョン情報: a box without icon with the version, the licence and the data folder.
  void ShowAbout();

  // What the last change did (status_line.cpp)
  /// Tells the person what the change just committed did: the status line shows `text`
  /// ("登録しました: NAME"), and the change history keeps it with the change, so that taking it
  /// back or doing it again names it. Called once a change's saves have succeeded, never for a
  /// refused or failed one.
  void NoteChange(const std::string& text);
  /// The text the status line shows.
  const std::string& StatusText() const;

  // Ancestor picking (picking.cpp)
  /// Opens the search window for pedigree box `slot` (1..16) of a side's panel, with the clicked
  /// boxes marked, and places an accepted answer.
  void PickAncestor(int slot, const PanelSide& side);
  /// Places the pick's answer into the side's panel around box `slot` (1..16): the answer's
  /// names by the placement map, the stale boxes around a replaced ancestor emptied, the line
  /// taken from the tail-male line; then shows the evaluation.
  void PlacePickedPedigree(int slot, const PanelSide& side);

  /// 1..6, the selected opt_Key index + 1.
  int ScreenMode = 3;
  /// The back colours the window marks boxes with: a pick's clicked boxes, a cross's shared
  /// ancestors, and the colour of an unmarked box.
  Colour MagentaHighlight = Rgb(255, 0, 255);
  Colour CyanHighlight = Rgb(0, 255, 255);
  Colour NormalBackground = kWindowBackgroundColour;
  /// The remembered state (0, 1, 2) of each panel's inbreeding box, by PanelSide::index.
  int RememberedInbreedState[2] = {0, 0};

 private:
  /// CommitHorse in modes 1 and 2: changes or removes the side's shown horse and saves.
  void UpdateOrDeleteHorse(const PanelSide& side, bool deleting);
  /// CommitHorse in modes 3..6: appends the foal of the entry row and saves.
  void RegisterHorse();
  /// PlacePickedPedigree, step 1: writes the answer's names where the map places them; returns
  /// whether a box between the horse and the clicked box shows a name.
  bool PlaceAnswerNames(const Placements& map, const PanelSide& panel);
  /// PlacePickedPedigree, step 2: empties every box the map places no answer in.
  void ClearStaleBoxes(const Placements& map, const PanelSide& panel);
  /// PlacePickedPedigree, step 3: the panel's line (and a stallion's entry-row line) from the
  /// nearest known horse of the tail-male line.
  void FollowTailMaleLine(const PanelSide& panel);
  /// Empties one horse panel; with `all` also its evaluation boxes and a full list rebuild.
  void ClearHorsePanel(const PanelSide& side, bool all);
  /// The side whose rule the entry row follows in the mode in force: the stallion side in modes
  /// 3 and 5, the mare side in 4 and 6; null in modes 1 and 2.
  const PanelSide* RegisteredSide() const;
  /// Colours a box for a cross and adds the cross to its tooltip, remembering the tooltip it had.
  void MarkCrossBox(Control& box, const std::string& crossTip);
  /// Marks the boxes of one occurrence of a cross's ancestor (and, on box 2, the evaluation
  /// boxes lying on it; at position 0 the stallion's list) with the cross's colour and tooltip.
  void HighlightOccurrence(const Occurrence& at, const std::string& crossTip);
  /// Shows a text in the status line.
  void ShowStatus(std::string text);
  /// Makes `plans` the season's plan and saves it as one change told by `status`; on a failed
  /// save the plan stays as the file has it. Returns whether it was saved.
  bool CommitPlans(std::vector<PlannedPair> plans, const std::string& status);
  /// Chooses the item `name` of the side's horse list as a person would; false when the list
  /// does not offer it.
  bool ChooseListedHorse(const PanelSide& side, const std::string& name);
  /// Reloads the tables from the files after an undo or redo, keeping the person's sort codes and
  /// filters; false (the tables untouched) when start-up fails on them.
  bool ReloadTables();

  Store& store_;
  FrontEnd& frontEnd_;
  Form form_;
  AncestorPick pick_;
  /// The search window's lists, kept between its openings while no table changes.
  SearchLists searchLists_;
  /// A side's horse names as HorseNameItems last built them, with the revision and filter.
  struct KeptNames {
    ItemList items;
    std::uint64_t revision = 0;
    int filter = 0;
    bool built = false;
  };
  std::array<KeptNames, 2> keptNames_;
  /// The source list as FillHorseLists last made it.
  ItemList keptSourceNames_;
  /// The session's committed changes; the store notes its overlay writes here.
  ChangeHistory history_;
  /// What the status line said when the outermost change open began.
  std::string statusBeforeChange_;
  /// The boxes coloured for a cross, each with the tooltip it had before.
  std::vector<std::pair<Control*, std::string>> crossTipBases_;
  std::function<void(const std::string&)> folderOpener_;
  std::vector<std::string> recentFolders_;
  std::string version_;
};

/// The conditions ticked on a side's panel as a request of marks (EvalMarks): the nick box, the
/// inbreeding box (ticked: inbreeding, grayed: out-breeding) and the miracle box.
int ConditionRequest(Form& form, const PanelSide& side);

/// How many folders 最近使ったフォルダ offers at most.
inline constexpr int kRecentFolderItems = 8;

/// Builds the usage window frm_Stablora_Help: the usage text and 閉じる (help_window.cpp).
void BuildHelpForm(Form& form);

/// Builds the main window frm_Stablora with every control of its layout, its menus and its
/// status line (frm_stablora.cpp).
void BuildMainForm(Form& form);

}  // namespace stablora
