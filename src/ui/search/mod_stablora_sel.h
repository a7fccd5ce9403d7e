#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/main/panel_side.h"
#include "ui/search/ancestor_pick.h"

namespace stablora {

struct PanelSide;
using SearchSide = PanelSide;  ///< one side of a window (ui/main/panel_side.h)

/// What ResetSearchSide resets.
enum class SearchPart {
  All = 0,           ///< both sides and the registration fields, without a search
  StallionSide = 1,  ///< the stallion side, then a new search on it
  MareSide = 2,      ///< the mare side, then a new search on it
  Registration = 3   ///< the typed name (unless kept) and the effect boxes
};

/// What a side shows of a candidate.
enum class CandidateView {
  Whole = 1,          ///< the whole horse of a row, or what the criteria still determine
  SireBranch = 2,     ///< the sire branch of the first horse with the chosen sire
  DamSireBranch = 3,  ///< the dam's-sire branch of the first horse with the chosen dam's sire
};

/// The six sorted name lists of the search window as its list controls show them, each behind an
/// empty first item (entries 1..count follow), with their counts. Built from the tables of one
/// store at one revision: kept between openings (the main window keeps them) until a table
/// changes.
struct SearchLists {
  int StallionNameCount = 0, StallionSireCount = 0, StallionDamSireCount = 0;
  int MareNameCount = 0, MareSireCount = 0, MareDamSireCount = 0;
  /// The lists in the order of SearchListItem.
  std::array<ItemList, 6> Items;
  /// The store and its revision the lists were built from (null: not built).
  const Store* BuiltFrom = nullptr;
  std::uint64_t BuiltAt = 0;
};

/// The lists of SearchLists::Items.
enum SearchListItem {
  kStallionNameItems,
  kMareNameItems,
  kStallionSireItems,
  kStallionDamSireItems,
  kMareSireItems,
  kMareDamSireItems
};

/// The pedigree search window frm_Stablora_Sel and its logic (module mod_Stablora_Sel). It reads
/// PickSlot and InitialMode of the pick and fills the answer when it closes with 決定.
class SearchWindow {
 public:
  /// A window in its design state (every control of the layout, opt_Sel 0 selected), over the
  /// store it searches and registers in, shown through `frontEnd`, answering into `pick`. With
  /// `kept` the window builds its lists there, keeping them for the next window (they are
  /// built anew only when the store or its revision differs); without, in a list of its own.
  SearchWindow(Store& store, FrontEnd& frontEnd, AncestorPick& pick, SearchLists* kept = nullptr);
  SearchWindow(const SearchWindow&) = delete;
  SearchWindow& operator=(const SearchWindow&) = delete;

  /// The window model: its controls and load, close and pointer state.
  Form& form() { return form_; }

  /// Builds the six lists from the tables (sorted, sire lists without duplicates or empties),
  /// unless they were built from this store at its present revision.
  void BuildSearchLists();

  /// The one handler of every event of the window ("control_Event", index); events are dropped
  /// while another is handled, except the load event.
  void SearchDispatch(std::string_view name, int index);

  /// Fills the six list controls from the lists, each behind an empty first item, selects the
  /// option button of the opening mode and disables the other sex's options where the pick slot
  /// calls for it. Runs at the load event only.
  void FillSearchLists();
  /// Lays the window out for a mode: 0 at the load event (everything reset, the opening mode
  /// kept), 1..4 when the person selects an option button (resets the sides that mode leaves,
  /// enables and shows its fields and moves the focus).
  void ApplySearchMode(int mode);
  /// Resets one part of the window (SearchPart); `keepName` keeps the typed name of the
  /// registration fields.
  void ResetSearchSide(SearchPart part, bool keepName);

  /// Shows a view of a candidate on the stallion side: the whole horse of `row` (or, with row 0,
  /// what the criteria still determine), or the branch of its chosen sire or dam's sire.
  void ShowStallionCandidate(int row, CandidateView view) {
    ShowCandidate(kStallionSide, row, view);
  }
  /// The same on the mare side; its box 0 is never written.
  void ShowMareCandidate(int row, CandidateView view) { ShowCandidate(kMareSide, row, view); }
  /// Rebuilds the stallion name list from the criteria in force (every name, or the matching
  /// stallions in table order, or "該当馬なし") and shows the horse it settles on.
  void SearchStallions() { SearchSideRows(kStallionSide); }
  /// The same on the mare side.
  void SearchMares() { SearchSideRows(kMareSide); }
  /// Follows a click on "検索" box `criterion` of a side (1 sire, 2 dam's sire): unlocks, or
  /// locks and resets, its list, then searches again. Other criteria do nothing.
  void ToggleSearchCriterion(const SearchSide& side, int criterion);

  /// Checks the input of the selected mode before 決定: true when it may be handed back, false
  /// when it was refused with a message box (nothing changed).
  bool ValidateSearchChoice();
  /// Stores the effects of the stallion typed in "種馬(登録)" as a source row under its marked
  /// name and saves the overlays; sets SourceRegistered when a row was added or changed. Only
  /// after ValidateSearchChoice accepted.
  void RegisterSourceFromSearch();
  /// Fills the pick's answer from the window (accepted) or only marks it not accepted.
  void HandBackChoice(bool accepted);

  int CurrentSearchMode = 0;  ///< the mode in force (1..4), 0 before the window set one
  int SearchBusyFlag = 0;     ///< -1 while the dispatcher handles an event, 0 otherwise

 private:
  SearchLists ownLists_;

 public:
  SearchLists& Lists;  ///< the six lists of this opening (the kept ones, or the window's own)

 private:
  /// ShowStallionCandidate / ShowMareCandidate for either side.
  void ShowCandidate(const SearchSide& side, int row, CandidateView view);
  /// Views 2 and 3: the branch of criterion 1 (sire) or 2 (dam's sire) through its mask.
  void ShowBranch(const SearchSide& side, int criterion, const std::array<int, 16>& mask);
  /// SearchStallions / SearchMares for either side.
  void SearchSideRows(const SearchSide& side);
  /// Resets a side's lists, check boxes and boxes (no search).
  void ResetSide(const SearchSide& side);
  /// Enables a side for the mode in force (criterion lists locked unless checked) or disables it.
  void EnableSide(const SearchSide& side, bool enabled);
  /// A choice in list 0..2 of a side: shows it, then for a criterion list searches again.
  void ClickNameList(const SearchSide& side, int index);
  /// A click on "検索" box 1 or 2 of a side.
  void ClickCriterionBox(const SearchSide& side, int index);
  /// The 決定 flow: check, register a typed stallion's effects, hand back, close.
  void Decide();
  /// The index of the first selected option button, -1 when none is.
  int SelectedOption() const;
  /// The typed name behind its mark ("*" with 自家, else "+") in half-width form; empty when
  /// nothing is typed.
  std::string TypedAnswerName() const;

  Store& store_;
  FrontEnd& frontEnd_;
  AncestorPick& pick_;
  Form form_;
};

/// The search window's client size: wider than the window's first design by the labels of the
/// inputs in its first two columns.
inline constexpr int kSearchFormWidth = 10140;
inline constexpr int kSearchFormHeight = 7530;

/// Builds the search window with every control of its layout (frm_stablora_sel.cpp).
void BuildSearchForm(Form& form);

/// Builds the search lists (in `kept` when given, which then keeps them for the next opening),
/// shows the search window modally and returns when it has been closed, with the answer in
/// `pick`.
void OpenPedigreeSearch(Store& store, FrontEnd& frontEnd, AncestorPick& pick,
                        SearchLists* kept = nullptr);

}  // namespace stablora
