#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "store/store.h"
#include "text/kwxcom00.h"

namespace stablora {

/// Sorts rows 1..count of a table (a vector of rows indexable by column) on the whole text of
/// column keyColumn, moving columns 0..lastColumn together: the same result as SortRows, row 0
/// included (it ends as a copy of the row that the last exchange moved). The exchange order is
/// worked out on row numbers, with each row's key ranked once, and every row is then moved once,
/// so a full table sorts well within a frame.
template <typename Table>
void SortRowsOnce(int count, int keyColumn, int lastColumn, Table& table) {
  if (count < 2) {
    return;
  }
  // Dense ranks: rank[a] > rank[b] exactly when key a > key b.
  std::vector<int> byKey(count);
  for (int i = 0; i < count; ++i) {
    byKey[i] = i + 1;
  }
  std::sort(byKey.begin(), byKey.end(),
            [&](int a, int b) { return table[a][keyColumn] < table[b][keyColumn]; });
  std::vector<int> rank(count + 1, 0);
  for (int i = 1; i < count; ++i) {
    bool same = table[byKey[i]][keyColumn] == table[byKey[i - 1]][keyColumn];
    rank[byKey[i]] = rank[byKey[i - 1]] + (same ? 0 : 1);
  }
  // at[i]: the row that the sort puts at place i.
  std::vector<int> at(count + 1);
  for (int i = 0; i <= count; ++i) {
    at[i] = i;
  }
  int lastMoved = 0;
  GapHalvingSort(
      count, [&](int a, int b) { return rank[at[a]] > rank[at[b]]; },
      [&](int a, int b) {
        lastMoved = at[a];
        std::swap(at[a], at[b]);
      });
  if (lastMoved == 0) {
    return;
  }
  // Move every row once to its new place, cycle by cycle, through one spare row.
  auto moveCells = [lastColumn](auto& to, auto& from) {
    for (int c = 0; c <= lastColumn; ++c) {
      to[c] = std::move(from[c]);
    }
  };
  typename Table::value_type spare{};
  std::vector<bool> placed(count + 1, false);
  for (int start = 1; start <= count; ++start) {
    if (placed[start] || at[start] == start) {
      continue;
    }
    moveCells(spare, table[start]);
    int place = start;
    while (at[place] != start) {
      moveCells(table[place], table[at[place]]);
      placed[place] = true;
      place = at[place];
    }
    moveCells(table[place], spare);
    placed[place] = true;
  }
  for (int i = 1; i <= count; ++i) {
    if (at[i] == lastMoved) {
      for (int c = 0; c <= lastColumn; ++c) {
        table[0][c] = table[i][c];
      }
      break;
    }
  }
}

/// The primary sort key of one horse row for a sort code 101..312 (before the position text);
/// empty for any other code.
std::string PrimarySortKey(const HorseRow& row, int sortCode);

/// Orders a horse table (kStallionKind or kMareKind) by a sort code: writes every row's key
/// (primary key + position text) into column 0, and, unless the code is already in force, sorts
/// rows 1..count on it with SortRows and makes the code the one in force. Returns whether the
/// table was reordered.
bool OrderHorseTable(Store& store, int kind, int sortCode);

}  // namespace stablora
