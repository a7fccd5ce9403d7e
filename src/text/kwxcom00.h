#pragma once

#include <string>
#include <string_view>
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
/// (keyStart, keyLength) of each entry. Entry 0 is the swap slot and is overwritten by every
/// exchange. Gap-halving exchange sort: not stable, but equal keys are never exchanged by one
/// comparison.
void SortList(int count, int keyStart, int keyLength, std::vector<std::string>& list);

/// Compacts entries 1..count of a list sorted on the same key: keeps the first entry of each run
/// of equal keys, always drops entries whose key is empty, and sets count to the number kept.
void DedupList(int& count, int keyStart, int keyLength, std::vector<std::string>& list);

/// The exchange order of the gap-halving sort over items 1..count: calls
/// greater(i, j) to compare keys and exchange(i, j) to swap items i and j through slot 0.
template <typename Greater, typename Exchange>
void GapHalvingSort(int count, Greater greater, Exchange exchange) {
  for (int gap = count / 2; gap != 0; gap /= 2) {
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
}

/// Sorts rows 1..count of a table (a vector of rows indexable by column) on the whole text of
/// column keyColumn, moving columns 0..lastColumn of each row together; row 0 is the swap row.
template <typename Table>
void SortRows(int count, int keyColumn, int lastColumn, Table& table) {
  auto exchange = [&](int a, int b) {
    auto& slot = table[0];
    for (int c = 0; c <= lastColumn; ++c) {
      slot[c] = std::move(table[a][c]);
      table[a][c] = std::move(table[b][c]);
      table[b][c] = slot[c];
    }
  };
  GapHalvingSort(
      count, [&](int a, int b) { return table[a][keyColumn] > table[b][keyColumn]; }, exchange);
}

}  // namespace stablora
