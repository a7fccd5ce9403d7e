#pragma once

#include <string>
#include <string_view>

#include "text/utf8.h"
#include "ui/controls/form.h"
#include "ui/main/panel_side.h"

namespace stablora {

/// One side of the search window: the side type both windows share. The stallion side searches
/// StallionTable with the _m controls, the mare side MareTable with the _f controls. Each side
/// has a name list (index 0) and two criterion lists (1 sire, 2 dam's sire) with their "検索"
/// boxes, and sixteen pedigree boxes by position.
using SearchSide = PanelSide;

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
