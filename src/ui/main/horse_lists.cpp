#include <string>
#include <vector>

#include "store/grades.h"
#include "store/table_order.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// The grades a grade combo offers, two bytes each: full width except "SS".
constexpr const char* kGradeItems = "SSＳＡＢＣＤＥ？";

/// The entries of a code table cut into slices of `width` bytes, trimmed.
std::vector<std::string> CutItems(std::string_view table, int width, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(Trim(MidBytes(table, width * i + 1, width)));
  }
  return items;
}

/// Refills a list with an empty first item followed by the given texts.
template <typename Texts>
void FillList(Form& form, Control& list, const Texts& texts) {
  form.ClearItems(list);
  form.AddItem(list, "");
  for (const auto& text : texts) {
    form.AddItem(list, text);
  }
}

/// The cells of one column of rows 1..count of a grid.
template <typename Grid>
std::vector<std::string> ColumnCells(const Grid& grid, int count, int column) {
  std::vector<std::string> cells;
  cells.reserve(count);
  for (int r = 1; r <= count && r < static_cast<int>(grid.size()); ++r) {
    cells.push_back(grid[r][column]);
  }
  return cells;
}

/// Moves the check mark of a menu's check groups to one item; `groupSizes[g - 1]` is the number
/// of items of group g (menu name + "_chk" + g).
void MoveCheckMark(Form& form, const std::string& menu, const std::vector<int>& groupSizes,
                   int group, int item) {
  for (int g = 1; g <= static_cast<int>(groupSizes.size()); ++g) {
    const std::string name = menu + "_chk" + std::to_string(g);
    for (int i = 0; i < groupSizes[g - 1]; ++i) {
      Control* c = form.Find(name, i);
      if (c != nullptr) {
        form.SetValue(*c, g == group && i == item ? 1 : 0);
      }
    }
  }
}

}  // namespace

void MainWindow::FillHorseLists(int selector) {
  Form& f = form_;
  const int s = selector;
  if (s == 0 || s == 1) {
    FillList(f, f.Get("cbo_Uma_m"),
             ColumnCells(store_.StallionTable, store_.StallionCount, col::HorseName));
  }
  if (s == 0 || s == 2) {
    FillList(f, f.Get("cbo_Uma_f"),
             ColumnCells(store_.MareTable, store_.MareCount, col::HorseName));
  }
  if (s == 0 || s == 3) {
    FillList(f, f.Get("cbo_Uma_i"),
             ColumnCells(store_.InbreedSourceTable, store_.SourceCount, col::SourceName));
  }
  if (s != 0) {
    return;
  }

  std::vector<std::string> lines;
  for (int i = 1; i <= store_.LineCount && i < static_cast<int>(store_.LineList.size()); ++i) {
    lines.push_back(store_.LineList[i]);
  }
  for (const char* name : {"cbo_Nix_m", "cbo_Nix_f", "cbo_Nix_u"}) {
    FillList(f, f.Get(name), lines);
  }

  const std::vector<std::string> grades = CutItems(kGradeItems, 2, 8);
  const std::vector<std::string> growths = CutItems(kGrowthCodes, 4, 9);
  const std::vector<std::string> distances = CutItems(kDistanceCodes, 4, 6);
  for (const char* name : {"cbo_Para_m", "cbo_Para_u"}) {
    for (int i = 0; i <= 9; ++i) {
      FillList(f, f.Get(name, i), grades);
    }
    FillList(f, f.Get(name, 10), growths);
    FillList(f, f.Get(name, 11), distances);
  }
  for (int i = 0; i <= 8; ++i) {
    FillList(f, f.Get("cbo_Para_f", i), grades);
  }

  f.SetValue(f.Get("opt_Key", 2), 1);
  ScreenMode = 3;
  store_.StallionSortKey = 101;
  store_.MareSortKey = 101;
  store_.StallionFilter = 101;
  store_.MareFilter = 101;
}

void MainWindow::SortStallions(int sortCode, int refresh) {
  MoveCheckMark(form_, "mnu_Sort_m", {3, 4, 12}, sortCode / 100, sortCode % 100 - 1);
  if (OrderHorseTable(store_, kStallionKind, sortCode) && refresh > 0) {
    RebuildStallionList(1);
  }
}

void MainWindow::SortMares(int sortCode, int refresh) {
  MoveCheckMark(form_, "mnu_Sort_f", {3, 4, 9}, sortCode / 100, sortCode % 100 - 1);
  if (OrderHorseTable(store_, kMareKind, sortCode) && refresh > 0) {
    RebuildMareList(1);
  }
}

void MainWindow::SetStallionFilter(int filterCode) {
  MoveCheckMark(form_, "mnu_Sel_m", {4}, 1, filterCode - 101);
  if (filterCode == store_.StallionFilter) {
    return;
  }
  store_.StallionFilter = filterCode;
  RebuildStallionList(1);
}

void MainWindow::SetMareFilter(int filterCode) {
  MoveCheckMark(form_, "mnu_Sel_f", {4}, 1, filterCode - 101);
  if (filterCode == store_.MareFilter) {
    return;
  }
  store_.MareFilter = filterCode;
  RebuildMareList(1);
}

}  // namespace stablora
