#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/search/ancestor_pick.h"

namespace stablora {

/// The six sorted name lists of the search window, entries 1..count (entry 0 is the sort's swap
/// slot), rebuilt at every opening.
struct SearchLists {
  std::vector<std::string> StallionNames, StallionSires, StallionDamSires;
  std::vector<std::string> MareNames, MareSires, MareDamSires;
  int StallionNameCount = 0, StallionSireCount = 0, StallionDamSireCount = 0;
  int MareNameCount = 0, MareSireCount = 0, MareDamSireCount = 0;
};

/// The pedigree search window frm_Stablora_Sel and its logic (module mod_Stablora_Sel). It reads
/// PickSlot and InitialMode of the pick and fills the answer when it closes with 決定.
class SearchWindow {
 public:
  SearchWindow(Store& store, FrontEnd& frontEnd, AncestorPick& pick);
  SearchWindow(const SearchWindow&) = delete;
  SearchWindow& operator=(const SearchWindow&) = delete;

  Form& form() { return form_; }

  /// Builds the six lists from the tables (sorted, sire lists without duplicates or empties).
  void BuildSearchLists();

  /// The one handler of every event of the window; events are dropped while another is handled,
  /// except the load event.
  void SearchDispatch(std::string_view name, int index);

  void FillSearchLists();
  void ApplySearchMode(int mode);
  void ResetSearchSide(int kind, int keepName);

  void ShowStallionCandidate(int row, int view);
  void ShowMareCandidate(int row, int view);
  void SearchStallions();
  void SearchMares();
  void ToggleSearchCriterion(int code);

  int ValidateSearchChoice();
  void RegisterSourceFromSearch();
  void HandBackChoice(int accepted);

  int CurrentSearchMode = 0;
  int SearchBusyFlag = 0;
  SearchLists Lists;

 private:
  Store& store_;
  FrontEnd& frontEnd_;
  AncestorPick& pick_;
  Form form_;
};

/// Builds the search window with every control of its layout (frm_stablora_sel.cpp).
void BuildSearchForm(Form& form);

/// Builds the search lists, shows the search window modally and returns when it has been closed,
/// with the answer in `pick`.
void OpenPedigreeSearch(Store& store, FrontEnd& frontEnd, AncestorPick& pick);

}  // namespace stablora
