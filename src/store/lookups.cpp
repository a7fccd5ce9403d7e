#include "store/lookups.h"

#include <algorithm>

#include "store/names.h"
#include "text/narrow_text.h"

namespace stablora {
namespace {

template <typename Grid>
int FindByName(const Grid& table, int count, int column, std::string_view name) {
  if (column == 0) {
    return 0;
  }
  // The cells whose bare name is this one hold one of at most three texts; cells holding the
  // same text share one handle, and a text no cell holds is on no row.
  Cell forms[3];
  const int formCount = KeptFormsOfBareName(BareName(name), forms);
  if (formCount == 0) {
    return 0;
  }
  int last = std::min(count, static_cast<int>(table.size()) - 1);
  for (int r = 1; r <= last; ++r) {
    const Cell& cell = table[r][column];
    for (int k = 0; k < formCount; ++k) {
      if (cell == forms[k]) {
        return r;
      }
    }
  }
  return 0;
}

}  // namespace

int FindStallion(const Store& store, std::string_view name, int position) {
  return FindByName(store.StallionTable, store.StallionCount, ColumnOfPosition(position), name);
}

int FindMare(const Store& store, std::string_view name, int position) {
  return FindByName(store.MareTable, store.MareCount, ColumnOfPosition(position), name);
}

int FindSource(const Store& store, std::string_view name) {
  return FindByName(store.InbreedSourceTable, store.SourceCount, col::SourceName, name);
}

bool NameCompletes(std::string_view name, std::string_view typed) {
  const std::string narrowTyped = NarrowText(typed);
  const std::string_view prefix = BareName(narrowTyped);
  if (prefix.empty()) {
    return false;
  }
  const std::string narrowName = NarrowText(name);
  return BareName(narrowName).substr(0, prefix.size()) == prefix;
}

int FindHorseByTypedName(const Store& store, bool stallion, std::string_view name) {
  auto find = [&](std::string_view n) {
    return stallion ? FindStallion(store, n, 0) : FindMare(store, n, 0);
  };
  const int exact = find(name);
  if (exact != 0) {
    return exact;
  }
  const std::string narrow = NarrowText(name);
  return narrow == name ? 0 : find(narrow);
}

}  // namespace stablora
