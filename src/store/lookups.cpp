/*
 * Finds table rows by name, ignoring origin marks. A name is first turned into the few interned
 * texts that share its bare form, and cells are then compared with those handles instead of by
 * their characters. FindByName does this for one name and FindSources for many in a single pass;
 * the typed-name functions narrow the text first or as a second try. Rows count from 1, so 0 can
 * stand for none.
 */
#include "store/lookups.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
  const int formCount = InternedFormsOfBareName(BareName(name), forms);
  if (formCount == 0) {
    return 0;
  }
  // The smaller of the stored count and the table's last index bounds the scan, so a count beyond
  // the table reads nothing outside it.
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

void FindSources(const Store& store, std::span<const std::string_view> names, std::span<int> rows) {
  // Names with one bare name share one answer; each answer is looked for through the handles of
  // the texts that hold its bare name, in a small open-addressing index.
  std::vector<std::string_view> bares;
  std::vector<int> answerOf(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view bare = BareName(names[i]);
    auto known = std::find(bares.begin(), bares.end(), bare);
    // For a new bare name this is the index the push_back below gives it: names A, B, A yield 0,
    // 1, 0.
    answerOf[i] = static_cast<int>(known - bares.begin());
    if (known == bares.end()) {
      bares.push_back(bare);
    }
  }
  std::vector<int> answers(bares.size(), 0);
  int bits = 4;
  // Each bare name fills at most three slots, so at least half stay empty and every probe ends.
  // Three names need 18, giving 32 slots with at most 9 used.
  while ((std::size_t{1} << bits) < 6 * bares.size()) {
    ++bits;
  }
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  auto firstSlot = [bits](const Cell& cell) {
    auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&cell.str()));
    // The top bits of the product are kept, which gives an index below the slot count.
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> (64 - bits));
  };
  std::vector<std::pair<Cell, int>> slots(mask + 1, {Cell(), -1});
  int looked = 0;
  for (std::size_t b = 0; b < bares.size(); ++b) {
    Cell forms[3];
    const int formCount = InternedFormsOfBareName(bares[b], forms);
    // Counts the bare names still to be found; one without interned forms keeps answer 0 and does
    // not prolong the scan.
    looked += formCount > 0 ? 1 : 0;
    for (int k = 0; k < formCount; ++k) {
      std::size_t s = firstSlot(forms[k]);
      while (slots[s].second >= 0 && !(slots[s].first == forms[k])) {
        s = (s + 1) & mask;
      }
      slots[s] = {forms[k], static_cast<int>(b)};
    }
  }
  const SourceGrid& table = store.InbreedSourceTable;
  const int last = std::min(store.SourceCount, static_cast<int>(table.size()) - 1);
  for (int r = 1; r <= last && looked > 0; ++r) {
    const Cell& cell = table[r][col::SourceName];
    for (std::size_t s = firstSlot(cell); slots[s].second >= 0; s = (s + 1) & mask) {
      if (slots[s].first == cell) {
        int& answer = answers[slots[s].second];
        // The lowest row wins, and later matches must not lower the counter again, or the scan
        // would stop before other names are found.
        if (answer == 0) {
          answer = r;
          --looked;
        }
        break;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    rows[i] = answers[answerOf[i]];
  }
}

bool NameCompletes(std::string_view name, std::string_view typed) {
  const std::string narrowTyped = NarrowText(typed);
  const std::string_view prefix = BareName(narrowTyped);
  if (prefix.empty()) {
    return false;
  }
  const std::string narrowName = NarrowText(name);
  // A name shorter than the prefix yields a shorter piece and so compares unequal.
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
  // When narrowing changes nothing, a second search would repeat the first.
  return narrow == name ? 0 : find(narrow);
}

}  // namespace stablora
