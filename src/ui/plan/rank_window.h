#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ranking.h"
#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"

namespace stablora {

/// The ranking window frm_Stablora_Rank: the table grd_Rank of a horse's partners best first,
/// their count lbl_Count above it. A header click orders the table by its column (again:
/// reversed), Enter or a double click chooses a partner and closes the window, Ctrl+C copies
/// the table as `--rank` prints it, in the order shown.
class RankWindow {
 public:
  RankWindow(const Store& store, FrontEnd& frontEnd, Ranking ranking);
  RankWindow(const RankWindow&) = delete;
  RankWindow& operator=(const RankWindow&) = delete;

  Form& form() { return form_; }
  /// The row of the partner chosen in its table; 0 when the window closed without a choice.
  int ChosenRow() const { return chosenRow_; }
  /// The ranking's rows as the table shows them now (indices into its partners).
  const std::vector<int>& Order() const { return order_; }

 private:
  void Dispatch(std::string_view name, int index);
  /// Fills the table with the partners in order_, the partner at `keep` (an index into the
  /// partners, -1 for the first row) chosen.
  void ShowRows(int keep);
  void SortBy(int column);
  void Choose();

  const Store& store_;
  FrontEnd& frontEnd_;
  Ranking ranking_;
  Form form_;
  std::vector<int> order_;
  int sortColumn_ = kRankPlace;
  bool reversed_ = false;
  int chosenRow_ = 0;
  std::int16_t busy_ = 0;
};

/// Builds frm_Stablora_Rank's controls.
void BuildRankForm(Form& form);

/// Opens the ranking of a horse's partners modally; returns the row of the partner chosen (0 for
/// none).
int OpenRanking(const Store& store, FrontEnd& frontEnd, Ranking ranking);

}  // namespace stablora
