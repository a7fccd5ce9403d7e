#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"
#include "text/kwxcom00.h"

namespace stablora {

/// A sort menu's choice: check group 1..3 (1 name and line, 2 values, 3 grades) and the item's
/// index in it. The stored and saved form is the number group * 100 + item + 1 (101..312).
struct SortCode {
  int group = 1;
  int item = 0;

  /// The choice a stored sort number (101..312) names.
  static constexpr SortCode Of(int number) { return {number / 100, number % 100 - 1}; }
  /// The stored number of the choice.
  constexpr int Number() const { return group * 100 + item + 1; }
};

/// The primary sort key of one horse row for a sort code 101..312 (before the position text);
/// empty for any other code.
std::string PrimarySortKey(const HorseRow& row, int sortCode);

/// The one column whose cell gives a row's primary sort key for a sort code of the table's kind
/// (kStallionKind or kMareKind); 0 for a code that is no sort code of that kind.
int PrimaryKeyColumn(int kind, int sortCode);

/// Orders a horse table (kStallionKind or kMareKind) by a sort code: unless the code is already
/// in force, sorts rows 1..count on each row's primary key followed by its position text and
/// makes the code the one in force. Returns whether the table was reordered.
bool OrderHorseTable(Store& store, int kind, int sortCode);

/// The order a sort code gives rows that stand in `rows` (rows[p] is the row at position p,
/// 1..count; rows[0] is 0): the keys are each row's primary key followed by its position p, all
/// different, so any sort gives this order. order[i] is the row that goes to position i. Empty
/// for a code that is no sort code of the table's kind.
std::vector<int> SortedRowOrder(const HorseGrid& table, int kind, int sortCode,
                                const std::vector<int>& rows);

/// The order SortedRowOrder gives when rows 1..before already stand in it and the rows after
/// them (before + 1..count, count = rankOf.size() - 1) are new: each new row goes where its key
/// falls, found by halving, the old rows keeping their order. rankOf[r] is the place of row r in
/// the initial order (the position p of the key). Empty for a code that is no sort code of the
/// table's kind.
std::vector<int> SortedOrderWithNewRows(const HorseGrid& table, int kind, int sortCode,
                                        const std::vector<int>& rankOf, int before);

/// Rows 0..count in place: the identity order.
std::vector<int> RowsInPlace(int count);

/// The order that the gap-halving sort (SortRows) gives rows that stand in `rows` (as above), on
/// the whole text of one column: where rows share a key their order is the sort's own, so it is
/// kept for tables whose keys may repeat.
template <typename Grid>
std::vector<int> GapHalvingRowOrder(const Grid& table, const std::vector<int>& rows, int column) {
  const int count = static_cast<int>(rows.size()) - 1;
  std::vector<const std::string*> keys(rows.size());
  for (int p = 1; p <= count; ++p) {
    keys[p] = &table[rows[p]][column].str();
  }
  std::vector<int> order;
  int lastMoved = 0;
  GapHalvingOrder(keys, count, order, lastMoved);
  for (int& row : order) {
    row = rows[row];
  }
  return order;
}

/// The order of rows that stand in `rows` (as above) by a row-number column, the same as
/// GapHalvingRowOrder on it: while every row number is four digits and no two are alike, as
/// rows are numbered, their text order is their numeric order and is found in one pass; else
/// (a repeated or odd number) the gap-halving sort's own order among equals.
template <typename Grid>
std::vector<int> RowNumberOrder(const Grid& table, const std::vector<int>& rows, int column) {
  constexpr int kNumbers = 10000;
  const int count = static_cast<int>(rows.size()) - 1;
  std::vector<int> rowOfNumber(kNumbers, 0);
  for (int p = 1; p <= count; ++p) {
    const std::string& text = table[rows[p]][column].str();
    int number = 0;
    for (char c : text) {
      number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -1;
      if (number < 0) {
        break;
      }
    }
    if (text.size() != 4 || number < 0 || rowOfNumber[number] != 0) {
      return GapHalvingRowOrder(table, rows, column);
    }
    rowOfNumber[number] = rows[p];
  }
  std::vector<int> order;
  order.reserve(rows.size());
  order.push_back(0);
  for (int row : rowOfNumber) {
    if (row != 0) {
      order.push_back(row);
    }
  }
  return order;
}

/// Whether the texts of a column rise strictly from row 1 to row count (so that no two are alike
/// and any sort on them leaves the rows where they stand).
template <typename Grid>
bool StrictlyRising(const Grid& table, int count, int column) {
  for (int row = 1; row < count; ++row) {
    if (!(table[row][column].str() < table[row + 1][column].str())) {
      return false;
    }
  }
  return true;
}

/// The gap-halving sort's order of rows 1..count on the whole text of a column, for rows that
/// stand in their initial order `rows` (as above) and whose texts are most often all different
/// and already rising but for rows added at the end (the source table's names): then it is the
/// one sorted order, found from the rows as they stand: the rising run at the start kept, the
/// rest sorted and merged into it. Where texts repeat it is GapHalvingRowOrder from `rows`.
template <typename Grid>
std::vector<int> MostlyRisingOrder(const Grid& table, int count, int column,
                                   const std::vector<int>& rows) {
  auto text = [&table, column](int row) -> const std::string& { return table[row][column].str(); };
  std::vector<int> order = RowsInPlace(count);
  int run = 1;
  while (run < count && text(run) < text(run + 1)) {
    ++run;
  }
  auto byText = [&text](int a, int b) { return text(a) < text(b); };
  std::sort(order.begin() + 1 + std::min(run, count), order.end(), byText);
  std::inplace_merge(order.begin() + 1, order.begin() + 1 + std::min(run, count), order.end(),
                     byText);
  for (int p = 1; p < count; ++p) {
    if (!(text(order[p]) < text(order[p + 1]))) {
      return GapHalvingRowOrder(table, rows, column);  // texts repeat
    }
  }
  return order;
}

/// Moves the rows of a table so that position i holds the row that stood at order[i]
/// (1..order.size() - 1; a permutation of those rows), each row moved once.
template <typename Grid>
void PermuteRows(Grid& table, const std::vector<int>& order) {
  const int count = static_cast<int>(order.size()) - 1;
  // A cycle reads its rows one after another in an order known ahead: the row read a few moves
  // later is asked for now, so that moving a row seldom waits for memory.
  constexpr int kAhead = 6;
  auto prefetchRow = [&table](int row) {
    const char* first = reinterpret_cast<const char*>(&table[row]);
    for (std::size_t offset = 0; offset < sizeof(table[row]); offset += 64) {
      __builtin_prefetch(first + offset);
    }
  };
  std::vector<bool> placed(order.size(), false);
  for (int start = 1; start <= count; ++start) {
    if (placed[start] || order[start] == start) {
      continue;
    }
    int ahead = start;
    for (int k = 0; k < kAhead; ++k) {
      ahead = order[ahead];
      prefetchRow(ahead);
    }
    auto held = std::move(table[start]);
    int at = start;
    for (;;) {
      placed[at] = true;
      ahead = order[ahead];
      prefetchRow(ahead);
      int from = order[at];
      if (from == start) {
        table[at] = std::move(held);
        break;
      }
      table[at] = std::move(table[from]);
      at = from;
    }
  }
}

}  // namespace stablora
