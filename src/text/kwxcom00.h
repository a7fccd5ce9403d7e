#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace stablora {

// Module KWXCOM00: byte slices of the CP932 form of a text, rounding, and the exchange sort
// with its companion de-duplication. Byte positions are 1-based. A slice that cuts a double-byte
// character in two keeps its width: the lone half becomes one half-width blank.

/// The first n bytes of the text's CP932 form, decoded; the whole text when it is shorter.
std::string LeftBytes(std::string_view text, int n);

/// The last n bytes of the text's CP932 form, decoded.
std::string RightBytes(std::string_view text, int n);

/// Bytes start .. start+length-1 (length 0: up to the end), decoded; empty beyond the end.
std::string MidBytes(std::string_view text, int start, int length);

/// The first byte position at or after start (0 counts as 1) where `sought` occurs in `text`,
/// comparing CP932 bytes at every offset; 0 when absent.
int FindBytes(std::string_view text, std::string_view sought, int start);

/// floor(x * 10^n + 0.5) / 10^n: halves always go up.
double RoundTo(double x, int n);

/// Sorts entries 1..count of `list` in ascending order of their key, the MidBytes slice
/// (keyStart, keyLength) of each entry. Gap-halving exchange sort: not stable, but equal keys
/// are never exchanged by one comparison. Entry 0 is the swap slot: it ends holding the entry of
/// the last exchange (untouched when nothing was exchanged). Each key is sliced once.
void SortList(int count, int keyStart, int keyLength, std::vector<std::string>& list);

/// Compacts entries 1..count of a list sorted on the same key: keeps the first entry of each run
/// of equal keys, always drops entries whose key is empty, and sets count to the number kept.
void DedupList(int& count, int keyStart, int keyLength, std::vector<std::string>& list);

/// The passes of the gap-halving sort for one gap over items 1..count: each pass compares
/// every item with the one `gap` after it (greater(i, j)) and exchanges them when out of order
/// (exchange(i, j)), up to the last exchange of the pass before, until a pass exchanges nothing.
template <typename Greater, typename Exchange>
void GapHalvingPasses(int count, int gap, Greater greater, Exchange exchange) {
  int limit = count - gap;
  for (;;) {
    int last = 0;
    for (int i = 1; i <= limit; ++i) {
      if (greater(i, i + gap)) {
        exchange(i, i + gap);
        last = i;
      }
    }
    if (last == 0) {
      break;
    }
    limit = last - gap;
  }
}

/// The exchange order of the gap-halving sort over items 1..count: calls
/// greater(i, j) to compare keys and exchange(i, j) to swap items i and j through slot 0.
template <typename Greater, typename Exchange>
void GapHalvingSort(int count, Greater greater, Exchange exchange) {
  for (int gap = count / 2; gap != 0; gap /= 2) {
    GapHalvingPasses(count, gap, greater, exchange);
  }
}

/// The gap-halving sort of items 1..count by their keys (keys[1..count]; the texts compared
/// code unit by code unit), carried out on item numbers: order[i] is the item that ends at
/// position i. lastMoved is the item that the last exchange put into the swap slot (0 when
/// nothing was exchanged). The keys are first ranked once, equal keys alike, so that the sort
/// compares numbers; the passes of each gap are settled at once where only their outcome
/// matters, and run one exchange at a time only for the last gap that exchanges anything.
void GapHalvingOrder(const std::vector<const std::string*>& keys, int count,
                     std::vector<int>& order, int& lastMoved);

/// Sorts rows 1..count of a table (a vector of rows indexable by column) on the whole text of
/// column keyColumn, moving columns 0..lastColumn of each row together; row 0 is the swap row and
/// ends holding the row of the last exchange, as exchanging through it leaves it. The exchanges
/// are made on row numbers and each row is moved once at the end, so the cost does not grow with
/// the number of columns moved at every exchange.
template <typename Table>
void SortRows(int count, int keyColumn, int lastColumn, Table& table) {
  if (count < 2) {
    return;
  }
  std::vector<const std::string*> keys(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    keys[i] = &static_cast<const std::string&>(table[i][keyColumn]);
  }
  std::vector<int> order;
  int lastMoved = 0;
  GapHalvingOrder(keys, count, order, lastMoved);
  if (lastMoved == 0) {
    return;
  }
  // Position i takes the row that started at order[i]: one cycle of the permutation at a time.
  std::vector<std::decay_t<decltype(table[0][0])>> held(static_cast<std::size_t>(lastColumn) + 1);
  std::vector<bool> placed(static_cast<std::size_t>(count) + 1, false);
  int lastPosition = 0;
  for (int start = 1; start <= count; ++start) {
    if (order[start] == lastMoved) {
      lastPosition = start;
    }
    if (placed[start] || order[start] == start) {
      continue;
    }
    for (int c = 0; c <= lastColumn; ++c) {
      held[c] = std::move(table[start][c]);
    }
    int at = start;
    for (;;) {
      placed[at] = true;
      int from = order[at];
      if (from == start) {
        for (int c = 0; c <= lastColumn; ++c) {
          table[at][c] = std::move(held[c]);
        }
        break;
      }
      for (int c = 0; c <= lastColumn; ++c) {
        table[at][c] = std::move(table[from][c]);
      }
      at = from;
    }
  }
  for (int c = 0; c <= lastColumn; ++c) {
    table[0][c] = table[lastPosition][c];
  }
}

}  // namespace stablora
