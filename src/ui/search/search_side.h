#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/lookups.h"
#include "store/store.h"
#include "text/utf8.h"
#include "ui/controls/form.h"

namespace stablora {

/// The only item of a name list when a search finds no horse.
inline constexpr std::string_view kNoMatchItem = "該当馬なし";

/// One side of the search window: the stallion side searches StallionTable with the _m
/// controls, the mare side MareTable with the _f controls. Each side has a name list (index 0)
/// and two criterion lists (1 sire, 2 dam's sire) with their "検索" boxes, and sixteen pedigree
/// boxes by position.
struct SearchSide {
  bool stallion;
  std::string_view nameList;      ///< cbo_Uma_m / cbo_Uma_f 0..2
  std::string_view criterionBox;  ///< chk_Sel_m / chk_Sel_f 0..2
  std::string_view pedigreeBox;   ///< txt_Uma_m / txt_Uma_f 0..15
  /// The first box a shown horse writes: the mare side never writes its box 0.
  int firstWrittenBox;
};

inline constexpr SearchSide kStallionSide{true, "cbo_Uma_m", "chk_Sel_m", "txt_Uma_m", 0};
inline constexpr SearchSide kMareSide{false, "cbo_Uma_f", "chk_Sel_f", "txt_Uma_f", 1};

/// The first row of the side's table whose cell at pedigree position p equals the name, marks
/// ignored on both sides; 0 when none.
inline int FindOnSide(const Store& store, const SearchSide& side, std::string_view name,
                      int position) {
  return side.stallion ? FindStallion(store, name, position) : FindMare(store, name, position);
}

/// The side's table.
inline const HorseGrid& TableOfSide(const Store& store, const SearchSide& side) {
  return side.stallion ? store.StallionTable : store.MareTable;
}

/// The number of rows in use in the side's table.
inline int CountOfSide(const Store& store, const SearchSide& side) {
  return side.stallion ? store.StallionCount : store.MareCount;
}

/// Whether the side's name list names a horse: its trimmed text is neither empty nor the
/// no-match item.
inline bool SideHoldsHorse(const Form& form, const SearchSide& side) {
  const Control* list = form.Find(side.nameList, 0);
  if (list == nullptr) {
    return false;
  }
  std::string name = Trim(list->text);
  return !name.empty() && name != kNoMatchItem;
}

}  // namespace stablora
