#include "store/lookups.h"

#include <algorithm>

#include "store/names.h"

namespace stablora {
namespace {

template <typename Grid>
int FindByName(const Grid& table, int count, int column, std::string_view name) {
  if (column == 0) {
    return 0;
  }
  std::string_view bare = BareName(name);
  int last = std::min(count, static_cast<int>(table.size()) - 1);
  for (int r = 1; r <= last; ++r) {
    if (BareName(table[r][column]) == bare) {
      return r;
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

}  // namespace stablora
