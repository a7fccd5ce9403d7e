/*
 * Shows a horse's ranked partners in a modal table and hands back the one picked. The partners
 * themselves stay in place in ranking_; sorting only replaces order_, a list of indices into them,
 * and ShowRows redraws the table from it. A table position therefore goes through order_ to reach
 * a partner. OpenRanking runs the window and reads the result once the form has closed.
 */
#include "ui/plan/rank_window.h"

#include <utility>

#include "ui/controls/event_table.h"

namespace stablora {
namespace {

/// Column widths in twips, by RankColumn.
constexpr int kRankWidths[kRankColumns] = {600,  2100, 2100, 600, 2700, 540, 600,
                                           1000, 1800, 660,  660, 660,  660, 720};
// The grid takes 15840 of this width and its columns add up to 15400, which leaves 440 over.
constexpr int kRankFormWidth = 16080;
constexpr int kRankFormHeight = 7800;

/// One row of the table: the partner's cells joined by tabs.
std::string RowText(const RankedPartner& partner) {
  std::string row;
  for (int c = 0; c < kRankColumns; ++c) {
    if (c > 0) {
      row += '\t';
    }
    row += partner.cells[c];
  }
  return row;
}

using RankEvents = EventTable<RankWindow>;

}  // namespace

void BuildRankForm(Form& form) {
  Control& count =
      form.Add(MakeControl("lbl_Count", -1, ControlKind::Label, "", {120, 90, 3000, 300}));
  count.tabStop = false;
  count.accessibleName = "相手の頭数";
  Control& grid = form.Add(MakeControl("grd_Rank", -1, ControlKind::Grid, "",
                                       {120, 450, kRankFormWidth - 240, kRankFormHeight - 570}));
  grid.headers.assign(kRankHeaders.begin(), kRankHeaders.end());
  grid.columnWidths.assign(std::begin(kRankWidths), std::end(kRankWidths));
  grid.value = -1;
  grid.accessibleName = "相手ランキング";
  grid.tip = "見出しをクリックで並べ替え、Enter かダブルクリックで選択、Ctrl+C でコピー";
}

RankWindow::RankWindow(const Store& store, FrontEnd& frontEnd, Ranking ranking)
    : store_(store),
      frontEnd_(frontEnd),
      ranking_(std::move(ranking)),
      form_("frm_Stablora_Rank", "相手ランキング", kRankFormWidth, kRankFormHeight) {
  BuildRankForm(form_);
  // The argument has been moved from by now, so only ranking_ may be read. byStallion decides
  // which table horseRow indexes.
  form_.caption = "相手ランキング - " +
                  (ranking_.byStallion ? store_.StallionTable[ranking_.horseRow][col::HorseName]
                                       : store_.MareTable[ranking_.horseRow][col::HorseName])
                      .str();
  // This matches the initial sortColumn_ and reversed_, so a first click on the kRankPlace header
  // reverses the order.
  order_ = RankingOrder(store_, ranking_, kRankPlace, false);
  form_.SetEventHandler([this](const std::string& name, int index) { Dispatch(name, index); });
}

void RankWindow::ShowRows(int keep) {
  std::vector<std::string> rows;
  rows.reserve(order_.size());
  int chosen = order_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    rows.push_back(RowText(ranking_.partners[order_[i]]));
    // With order_ {2, 0, 1} and keep 0 the second row is chosen. A keep of -1 matches nothing and
    // leaves the first row.
    if (order_[i] == keep) {
      chosen = static_cast<int>(i);
    }
  }
  Control& grid = form_.Get("grd_Rank");
  form_.SetItems(grid, ItemList(std::move(rows)));
  form_.SetListIndex(grid, chosen);
}

void RankWindow::SortBy(int column) {
  Control& grid = form_.Get("grd_Rank");
  // The position is turned into a partner index before order_ is replaced, so the same partner
  // stays chosen after the sort.
  const int keep = grid.listIndex >= 0 ? order_[grid.listIndex] : -1;
  // This has to compare with the previous column before sortColumn_ changes. Clicks on columns 3,
  // 3 and 5 give false, true and false.
  reversed_ = column == sortColumn_ ? !reversed_ : false;
  sortColumn_ = column;
  order_ = RankingOrder(store_, ranking_, column, reversed_);
  ShowRows(keep);
}

void RankWindow::Choose() {
  const Control& grid = form_.Get("grd_Rank");
  if (grid.listIndex < 0 || grid.listIndex >= static_cast<int>(order_.size())) {
    return;
  }
  // Two steps lead from the table to the store: position 1 in order_ {2, 0, 1} is partner 0, whose
  // row is the result. Without a choice chosenRow_ stays 0.
  chosenRow_ = ranking_.partners[order_[grid.listIndex]].row;
  form_.Close();
}

void RankWindow::Dispatch(std::string_view name, int index) {
  static const RankEvents table{
      {"Form_Load",
       [](RankWindow& w, int) {
         // order_ was filled in the constructor, and sorting does not change its partners, so the
         // count is set once.
         w.form_.Get("lbl_Count").caption = std::to_string(w.order_.size()) + " 頭";
         w.ShowRows(-1);
         w.form_.SetFocus(w.form_.Get("grd_Rank"));
       }},
      {"grd_Rank_HeaderClick", [](RankWindow& w, int) { w.SortBy(w.form_.Get("grd_Rank").value); }},
      {"grd_Rank_DblClick", [](RankWindow& w, int) { w.Choose(); }},
      {"grd_Rank_Copy",
       [](RankWindow& w, int) { w.frontEnd_.SetClipboard(RankingText(w.ranking_, w.order_)); }},
  };
  table.Dispatch(*this, name, index, busy_);
}

int OpenRanking(const Store& store, FrontEnd& frontEnd, Ranking ranking) {
  RankWindow window(store, frontEnd, std::move(ranking));
  frontEnd.RunModal(window.form());
  return window.ChosenRow();
}

}  // namespace stablora
