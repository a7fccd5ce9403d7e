/*
 * Builds the sorted name lists of the search window, routes its events to their steps and opens it
 * modally. OpenPedigreeSearch builds the lists before it hands the form to the front end, because
 * the load event fills the list controls from them. From then on control comes back through
 * SearchDispatch, whose table maps an event name and index to one step of the window.
 */
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/controls/event_table.h"
#include "ui/main/effect_boxes.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_side.h"

namespace stablora {
namespace {

constexpr int kKeyStart = 1;
constexpr int kKeyLength = 255;

/// Entries 1..count of one column of a table, entry 0 left for the sort's swaps.
std::vector<std::string> ColumnEntries(const HorseGrid& table, int count, int column) {
  // Rows are numbered from 1 like the table's, so 3 horses give 4 entries, 0 to 3.
  std::vector<std::string> list(count + 1);
  for (int r = 1; r <= count; ++r) {
    list[r] = table[r][column];
  }
  return list;
}

/// One list sorted (and, for a sire list, without duplicates and empties) and turned into its
/// control's items: the sort's swap slot becomes the empty first item, entries 1..count follow.
ItemList SortedItems(std::vector<std::string> list, int& count, bool dedup) {
  // The same key range goes to the sort and to the removal of duplicates, so both judge names
  // alike.
  SortList(count, kKeyStart, kKeyLength, list);
  if (dedup) {
    DedupList(count, kKeyStart, kKeyLength, list);
  }
  // The swap slot may still hold a name after the sort, so it is cleared to become the blank
  // choice. The resize then keeps entry 0 and the entries still counted: a count of 3 leaves 4
  // items.
  list[0].clear();
  list.resize(static_cast<std::size_t>(count) + 1);
  return ItemList(std::move(list));
}

}  // namespace

void SearchWindow::BuildSearchLists() {
  SearchLists& l = Lists;
  // Both must match, since two stores can stand at the same revision number.
  if (l.BuiltFrom == &store_ && l.BuiltAt == store_.Revision) {
    return;
  }
  const int stallions = store_.StallionCount;
  const int mares = store_.MareCount;
  // Each count goes into SortedItems as the number of table rows to work on, so it has to be reset
  // before every rebuild.
  l.StallionNameCount = l.StallionSireCount = l.StallionDamSireCount = stallions;
  l.MareNameCount = l.MareSireCount = l.MareDamSireCount = mares;
  const HorseGrid& m = store_.StallionTable;
  const HorseGrid& f = store_.MareTable;
  l.Items[kStallionNameItems] =
      SortedItems(ColumnEntries(m, stallions, col::HorseName), l.StallionNameCount, false);
  l.Items[kStallionSireItems] =
      SortedItems(ColumnEntries(m, stallions, col::Pedigree1), l.StallionSireCount, true);
  l.Items[kStallionDamSireItems] =
      SortedItems(ColumnEntries(m, stallions, col::Pedigree3), l.StallionDamSireCount, true);
  l.Items[kMareNameItems] =
      SortedItems(ColumnEntries(f, mares, col::HorseName), l.MareNameCount, false);
  l.Items[kMareSireItems] =
      SortedItems(ColumnEntries(f, mares, col::Pedigree1), l.MareSireCount, true);
  l.Items[kMareDamSireItems] =
      SortedItems(ColumnEntries(f, mares, col::Pedigree3), l.MareDamSireCount, true);
  // Stamped last, so a build cut short by an exception does not pass for a current one.
  l.BuiltFrom = &store_;
  l.BuiltAt = store_.Revision;
}

void SearchWindow::SearchDispatch(std::string_view name, int index) {
  // Built inside the window's own operation: the handlers reach its private steps.
  static const EventTable<SearchWindow> table{
      {"Form_Load",
       [](SearchWindow& w, int) {
         // The order matters: this step stores the opening mode that ApplySearchMode(0) reads.
         w.FillSearchLists();
         w.ApplySearchMode(0);
       }},
      {"opt_Sel_Click",
       [](SearchWindow& w, int i) {
         // Option buttons count from 0 and modes from 1, so option 2 selects mode 3.
         if (i >= 0 && i <= 3) {
           w.ApplySearchMode(i + 1);
         }
       }},
      {"chk_Koka_u_Click",
       [](SearchWindow& w, int i) {
         if (i >= 0 && i <= 7) {
           ToggleEffect(w.form_, "chk_Koka_u", i + 1);
         }
       }},
      {"cbo_Uma_m_Click", [](SearchWindow& w, int i) { w.ClickNameList(kStallionSide, i); }},
      {"chk_Sel_m_Click", [](SearchWindow& w, int i) { w.ClickCriterionBox(kStallionSide, i); }},
      {"cbo_Uma_f_Click", [](SearchWindow& w, int i) { w.ClickNameList(kMareSide, i); }},
      {"chk_Sel_f_Click", [](SearchWindow& w, int i) { w.ClickCriterionBox(kMareSide, i); }},
      {"psh_Yes_Click", [](SearchWindow& w, int) { w.Decide(); }},
      {"psh_Can_Click",
       [](SearchWindow& w, int) {
         w.HandBackChoice(false);
         w.form_.Close();
       }},
  };
  table.Dispatch(*this, name, index, SearchBusyFlag);
}

void OpenPedigreeSearch(Store& store, FrontEnd& frontEnd, AncestorPick& pick, SearchLists* kept) {
  SearchWindow window(store, frontEnd, pick, kept);
  window.BuildSearchLists();
  window.SearchBusyFlag = 0;
  frontEnd.RunModal(window.form());
}

}  // namespace stablora
