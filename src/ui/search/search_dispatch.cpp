#include "text/kwxcom00.h"
#include "text/utf8.h"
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

/// Clears the busy flag whatever path the handling takes.
class BusyScope {
 public:
  explicit BusyScope(int& flag) : flag_(flag) { flag_ = -1; }
  ~BusyScope() { flag_ = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& flag_;
};

}  // namespace

void SearchWindow::BuildSearchLists() {
  SearchLists& l = Lists;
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
}

void SearchWindow::SearchDispatch(std::string_view name, int index) {
  const std::string key = UpperAscii(Trim(name));
  if (key != "FORM_LOAD" && SearchBusyFlag != 0) {
    return;
  }
  BusyScope busy(SearchBusyFlag);

  if (key == "FORM_LOAD") {
    FillSearchLists();
    ApplySearchMode(0);
  } else if (key == "OPT_SEL_CLICK") {
    if (index >= 0 && index <= 3) {
      ApplySearchMode(index + 1);
    }
  } else if (key == "CHK_KOKA_U_CLICK") {
    if (index >= 0 && index <= 7) {
      ToggleEffect(form_, "chk_Koka_u", index + 1);
    }
  } else if (key == "CBO_UMA_M_CLICK") {
    ClickNameList(kStallionSide, index);
  } else if (key == "CHK_SEL_M_CLICK") {
    ClickCriterionBox(kStallionSide, index);
  } else if (key == "CBO_UMA_F_CLICK") {
    ClickNameList(kMareSide, index);
  } else if (key == "CHK_SEL_F_CLICK") {
    ClickCriterionBox(kMareSide, index);
  } else if (key == "PSH_YES_CLICK") {
    Decide();
  } else if (key == "PSH_CAN_CLICK") {
    HandBackChoice(0);
    form_.Close();
  }
}

void OpenPedigreeSearch(Store& store, FrontEnd& frontEnd, AncestorPick& pick) {
  SearchWindow window(store, frontEnd, pick);
  window.BuildSearchLists();
  window.SearchBusyFlag = 0;
  frontEnd.RunModal(window.form());
}

}  // namespace stablora
