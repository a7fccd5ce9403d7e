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
  std::vector<std::string> list(count + 1);
  for (int r = 1; r <= count; ++r) {
    list[r] = table[r][column];
  }
  return list;
}

/// A list as its control shows it: the empty item, then entries 1..count.
ItemList ControlItems(const std::vector<std::string>& list, int count) {
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(count) + 1);
  items.emplace_back();
  items.insert(items.end(), list.begin() + 1, list.begin() + 1 + count);
  return ItemList(std::move(items));
}

}  // namespace

void SearchWindow::BuildSearchLists() {
  SearchLists& l = Lists;
  if (l.BuiltFrom == &store_ && l.BuiltAt == store_.Revision) {
    return;
  }
  const int stallions = store_.StallionCount;
  const int mares = store_.MareCount;
  l.StallionNames = ColumnEntries(store_.StallionTable, stallions, col::HorseName);
  l.StallionSires = ColumnEntries(store_.StallionTable, stallions, col::Pedigree1);
  l.StallionDamSires = ColumnEntries(store_.StallionTable, stallions, col::Pedigree3);
  l.MareNames = ColumnEntries(store_.MareTable, mares, col::HorseName);
  l.MareSires = ColumnEntries(store_.MareTable, mares, col::Pedigree1);
  l.MareDamSires = ColumnEntries(store_.MareTable, mares, col::Pedigree3);
  l.StallionNameCount = l.StallionSireCount = l.StallionDamSireCount = stallions;
  l.MareNameCount = l.MareSireCount = l.MareDamSireCount = mares;

  SortList(l.StallionNameCount, kKeyStart, kKeyLength, l.StallionNames);
  SortList(l.StallionSireCount, kKeyStart, kKeyLength, l.StallionSires);
  DedupList(l.StallionSireCount, kKeyStart, kKeyLength, l.StallionSires);
  SortList(l.StallionDamSireCount, kKeyStart, kKeyLength, l.StallionDamSires);
  DedupList(l.StallionDamSireCount, kKeyStart, kKeyLength, l.StallionDamSires);
  SortList(l.MareNameCount, kKeyStart, kKeyLength, l.MareNames);
  SortList(l.MareSireCount, kKeyStart, kKeyLength, l.MareSires);
  DedupList(l.MareSireCount, kKeyStart, kKeyLength, l.MareSires);
  SortList(l.MareDamSireCount, kKeyStart, kKeyLength, l.MareDamSires);
  DedupList(l.MareDamSireCount, kKeyStart, kKeyLength, l.MareDamSires);

  l.Items[kStallionNameItems] = ControlItems(l.StallionNames, l.StallionNameCount);
  l.Items[kMareNameItems] = ControlItems(l.MareNames, l.MareNameCount);
  l.Items[kStallionSireItems] = ControlItems(l.StallionSires, l.StallionSireCount);
  l.Items[kStallionDamSireItems] = ControlItems(l.StallionDamSires, l.StallionDamSireCount);
  l.Items[kMareSireItems] = ControlItems(l.MareSires, l.MareSireCount);
  l.Items[kMareDamSireItems] = ControlItems(l.MareDamSires, l.MareDamSireCount);
  l.BuiltFrom = &store_;
  l.BuiltAt = store_.Revision;
}

void SearchWindow::SearchDispatch(std::string_view name, int index) {
  // Built inside the window's own operation: the handlers reach its private steps.
  static const EventTable<SearchWindow> table{
      {"Form_Load",
       [](SearchWindow& w, int) {
         w.FillSearchLists();
         w.ApplySearchMode(0);
       }},
      {"opt_Sel_Click",
       [](SearchWindow& w, int i) {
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
