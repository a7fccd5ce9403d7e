#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "store/grades.h"
#include "store/names.h"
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

/// A list's items: an empty first item followed by the given texts.
template <typename Texts>
ItemList ListItems(const Texts& texts) {
  std::vector<std::string> items;
  items.reserve(texts.size() + 1);
  items.emplace_back();
  for (const auto& text : texts) {
    items.emplace_back(text);
  }
  return ItemList(std::move(items));
}

/// The text of the empty first item of the table lists: the empty cell's, kept for the whole
/// process like every cell text.
const std::string& EmptyItem() {
  static const Cell empty;
  return empty.str();
}

/// The same list again (its stamp kept, so a front end redraws nothing) when it already holds
/// these texts, else a new list of them.
const ItemList& KeepOrMake(ItemList& kept, std::vector<const std::string*> texts) {
  if (kept.empty() || !kept.HoldsTexts(texts)) {
    kept = ItemList::KeptTexts(std::move(texts));
  }
  return kept;
}

/// An empty first item followed by the cells of one column of rows 1..count of a grid.
template <typename Grid>
std::vector<const std::string*> ColumnTexts(const Grid& grid, int count, int column) {
  std::vector<const std::string*> texts;
  texts.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
  texts.push_back(&EmptyItem());
  for (int r = 1; r <= count && r < static_cast<int>(grid.size()); ++r) {
    texts.push_back(&grid[r][column].str());
  }
  return texts;
}

/// The grade, growth and distance lists, the same for every window and every load.
const ItemList& GradeItems() {
  static const ItemList items = ListItems(kGradeItems);
  return items;
}
const ItemList& GrowthItems() {
  static const ItemList items = ListItems(CutItems(kGrowthCodes, 4, 9));
  return items;
}
const ItemList& DistanceItems() {
  static const ItemList items = ListItems(CutItems(kDistanceCodes, 4, 6));
  return items;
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

const ItemList& MainWindow::HorseNameItems(const PanelSide& side, int filter) {
  KeptNames& kept = keptNames_[side.index];
  if (!kept.built || kept.revision != store_.Revision || kept.filter != filter) {
    // The list points to the cells' own texts; a change elsewhere in the tables leaves it as it
    // was, stamp and all.
    const HorseGrid& table = TableOfSide(store_, side);
    const int count = CountOfSide(store_, side);
    std::vector<const std::string*> texts;
    texts.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
    texts.push_back(&EmptyItem());
    for (int r = 1; r <= count && r < static_cast<int>(table.size()); ++r) {
      const Cell& name = table[r][col::HorseName];
      if (filter == kEveryOriginFilter || PassesOriginFilter(filter, name)) {
        texts.push_back(&name.str());
      }
    }
    KeepOrMake(kept.items, std::move(texts));
    kept.revision = store_.Revision;
    kept.filter = filter;
    kept.built = true;
  }
  return kept.items;
}

void MainWindow::FillHorseLists(ListSelector selector) {
  Form& f = form_;
  const bool all = selector == ListSelector::All;
  for (const PanelSide* side : {&kStallionSide, &kMareSide}) {
    const ListSelector own = side->stallion ? ListSelector::Stallions : ListSelector::Mares;
    if (all || selector == own) {
      // Every name: the start-up filter code lets every row pass.
      f.SetItems(f.Get(side->nameList), HorseNameItems(*side, kEveryOriginFilter));
    }
  }
  if (all || selector == ListSelector::Sources) {
    f.SetItems(f.Get("cbo_Uma_i"),
               KeepOrMake(keptSourceNames_, ColumnTexts(store_.InbreedSourceTable,
                                                        store_.SourceCount, col::SourceName)));
  }
  if (!all) {
    return;
  }

  std::vector<std::string> lines;
  for (int i = 1; i <= store_.LineCount && i < static_cast<int>(store_.LineList.size()); ++i) {
    lines.push_back(store_.LineList[i]);
  }
  const ItemList lineItems = ListItems(lines);
  for (const char* name : {"cbo_Nix_m", "cbo_Nix_f", "cbo_Nix_u"}) {
    f.SetItems(f.Get(name), lineItems);
  }

  // The entry row's combos are the stallion panel's: nine grades, 遺伝, growth and distance.
  auto fillGrades = [&](std::string_view combo, int lastCombo) {
    for (int i = 0; i <= lastCombo && i <= 9; ++i) {
      f.SetItems(f.Get(combo, i), GradeItems());
    }
    if (lastCombo >= 11) {
      f.SetItems(f.Get(combo, 10), GrowthItems());
      f.SetItems(f.Get(combo, 11), DistanceItems());
    }
  };
  fillGrades(kStallionSide.gradeCombo, kStallionSide.lastGradeCombo);
  fillGrades("cbo_Para_u", kStallionSide.lastGradeCombo);
  fillGrades(kMareSide.gradeCombo, kMareSide.lastGradeCombo);

  f.SetValue(f.Get("opt_Key", 2), 1);
  ScreenMode = 3;
  store_.StallionSortKey = 101;
  store_.MareSortKey = 101;
  store_.StallionFilter = kEveryOriginFilter;
  store_.MareFilter = kEveryOriginFilter;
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
