#include <array>
#include <string>
#include <vector>

#include "store/grades.h"
#include "store/table_order.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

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
    form.AddItem(list, std::string(text));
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
template <typename Sizes>
void MoveCheckMark(Form& form, std::string_view menu, const Sizes& groupSizes, int group,
                   int item) {
  for (int g = 1; g <= static_cast<int>(groupSizes.size()); ++g) {
    const std::string name = std::string(menu) + "_chk" + std::to_string(g);
    for (int i = 0; i < groupSizes[g - 1]; ++i) {
      Control* c = form.Find(name, i);
      if (c != nullptr) {
        form.SetValue(*c, g == group && i == item ? 1 : 0);
      }
    }
  }
}

}  // namespace

void MainWindow::FillHorseLists(ListSelector selector) {
  Form& f = form_;
  const bool all = selector == ListSelector::All;
  for (const PanelSide* side : {&kStallionSide, &kMareSide}) {
    const ListSelector own = side->stallion ? ListSelector::Stallions : ListSelector::Mares;
    if (all || selector == own) {
      FillList(f, f.Get(side->nameList),
               ColumnCells(TableOfSide(store_, *side), CountOfSide(store_, *side), col::HorseName));
    }
  }
  if (all || selector == ListSelector::Sources) {
    FillList(f, f.Get("cbo_Uma_i"),
             ColumnCells(store_.InbreedSourceTable, store_.SourceCount, col::SourceName));
  }
  if (!all) {
    return;
  }

  std::vector<std::string> lines;
  for (int i = 1; i <= store_.LineCount && i < static_cast<int>(store_.LineList.size()); ++i) {
    lines.push_back(store_.LineList[i]);
  }
  for (const char* name : {"cbo_Nix_m", "cbo_Nix_f", "cbo_Nix_u"}) {
    FillList(f, f.Get(name), lines);
  }

  const std::vector<std::string_view> grades(kGradeItems.begin(), kGradeItems.end());
  const std::vector<std::string> growths = CutItems(kGrowthCodes, 4, 9);
  const std::vector<std::string> distances = CutItems(kDistanceCodes, 4, 6);
  // The entry row's combos are the stallion panel's: nine grades, 遺伝, growth and distance.
  auto fillGrades = [&](std::string_view combo, int lastCombo) {
    for (int i = 0; i <= lastCombo && i <= 9; ++i) {
      FillList(f, f.Get(combo, i), grades);
    }
    if (lastCombo >= 11) {
      FillList(f, f.Get(combo, 10), growths);
      FillList(f, f.Get(combo, 11), distances);
    }
  };
  fillGrades(kStallionSide.gradeCombo, kStallionSide.lastGradeCombo);
  fillGrades("cbo_Para_u", kStallionSide.lastGradeCombo);
  fillGrades(kMareSide.gradeCombo, kMareSide.lastGradeCombo);

  f.SetValue(f.Get("opt_Key", 2), 1);
  ScreenMode = 3;
  store_.StallionSortKey = 101;
  store_.MareSortKey = 101;
  store_.StallionFilter = 101;
  store_.MareFilter = 101;
}

void MainWindow::SortHorses(const PanelSide& side, SortCode code, bool refresh) {
  MoveCheckMark(form_, side.sortMenu, side.sortGroupSizes, code.group, code.item);
  if (OrderHorseTable(store_, side.kind, code.Number()) && refresh) {
    RebuildList(side, true);
  }
}

void MainWindow::SetFilter(const PanelSide& side, int filterCode) {
  MoveCheckMark(form_, side.filterMenu, std::array<int, 1>{4}, 1, filterCode - 101);
  int& filter = TableOf(store_, side).filter;
  if (filterCode == filter) {
    return;
  }
  filter = filterCode;
  RebuildList(side, true);
}

}  // namespace stablora
