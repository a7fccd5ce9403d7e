#include "engine/evaluation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "store/names.h"

namespace stablora {
namespace {

constexpr int kCrossMarks = kInbreedMark | kOutbreedMark | kMiracleMark;

/// Whether a nick cell equals a line compared in its "*" form (a "*" put in front of a line
/// that lacks one), without building that form.
bool EqualsStarredLine(std::string_view cell, std::string_view line) {
  if (!line.empty() && line.front() == '*') {
    return cell == line;
  }
  return cell.size() == line.size() + 1 && cell.front() == '*' && cell.substr(1) == line;
}

bool IsStoredRow(const HorseGrid& table, int count, int row) {
  return row >= 1 && row <= count && row < static_cast<int>(table.size());
}

/// A cheap fingerprint of a name (its length and first eight bytes): names with different
/// fingerprints differ, so most comparisons end without reading the texts.
std::uint64_t QuickKey(std::string_view name) {
  std::uint64_t head = 0;
  std::memcpy(&head, name.data(), std::min<std::size_t>(name.size(), sizeof head));
  return head ^ (static_cast<std::uint64_t>(name.size()) * 0x9E3779B97F4A7C15u);
}

constexpr int kIndexSlots = 64;

/// The slot where the search for a fingerprint starts in an ancestor index.
int FirstSlot(std::uint64_t key) {
  return static_cast<int>((key * 0x9E3779B97F4A7C15u) >> 58);
}

/// The distinct ancestor names of one side (its own name included), each with how often it
/// stands there and the generation of its first occurrence, and a small hash index over them
/// (slot: entry + 1, 0 for an empty slot). Names are views or copies; PreparedPartner::Ancestors
/// has the same members.
template <typename Name>
struct AncestorSet {
  int size = 0;
  std::array<Name, kPedigreePositions> name{};
  std::array<std::uint64_t, kPedigreePositions> key{};
  std::array<int, kPedigreePositions> occurrences{};
  std::array<int, kPedigreePositions> generation{};
  std::array<std::int8_t, kIndexSlots> slot{};
};

/// The entry of a name in an ancestor set, or -1.
template <typename Set>
int FindAncestor(const Set& set, std::string_view bare, std::uint64_t key) {
  for (int s = FirstSlot(key); set.slot[s] != 0; s = (s + 1) % kIndexSlots) {
    int k = set.slot[s] - 1;
    if (set.key[k] == key && set.name[k] == bare) {
      return k;
    }
  }
  return -1;
}

template <typename Set>
void CollectAncestors(const HorseRow& row, Set& set) {
  for (int p = 0; p < kPedigreePositions; ++p) {
    std::string_view bare = BareName(row[ColumnOfPosition(p)]);
    if (bare.empty()) {
      continue;
    }
    std::uint64_t key = QuickKey(bare);
    int k = FindAncestor(set, bare, key);
    if (k >= 0) {
      ++set.occurrences[k];
      continue;
    }
    k = set.size++;
    set.name[k] = bare;
    set.key[k] = key;
    set.occurrences[k] = 1;
    set.generation[k] = GenerationOf(p);
    int s = FirstSlot(key);
    while (set.slot[s] != 0) {
      s = (s + 1) % kIndexSlots;
    }
    set.slot[s] = static_cast<std::int8_t>(k + 1);
  }
}

/// The cross marks from one side's distinct ancestors (entries 0..size-1, with their
/// occurrences and first generations) and, for each, how often the other side holds it and the
/// generation where it first does. Every ancestor that both sides share makes one cross whose
/// label lists all its occurrences; the label is "3x4" or "4x3" exactly when it stands once on
/// each side, three generations back on one and four on the other.
int MarksOfShared(int size, const std::array<int, kPedigreePositions>& occurrences,
                  const std::array<int, kPedigreePositions>& firstGeneration,
                  const std::array<int, kPedigreePositions>& count,
                  const std::array<int, kPedigreePositions>& generation) {
  int marks = kOutbreedMark;
  for (int k = 0; k < size; ++k) {
    if (count[k] == 0) {
      continue;
    }
    marks = (marks & ~kOutbreedMark) | kInbreedMark;
    if (count[k] == 1 && occurrences[k] == 1 && firstGeneration[k] + generation[k] == 7 &&
        (generation[k] == 3 || generation[k] == 4)) {
      marks |= kMiracleMark;
    }
  }
  return marks;
}

/// The slot where the search for a cell handle starts in an index of 2^(64 - shift) slots.
std::size_t FirstSlotOf(const void* handle, int shift) {
  auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> shift);
}

/// The shift of FirstSlotOf for the prepared partner's ancestor index.
constexpr int kAncestorShift = 64 - 8;
static_assert(PreparedPartner::kAncestorSlots == 1 << (64 - kAncestorShift));

/// The nick row that a prepared partner's index holds for a candidate line's handle, or 0.
int FindPreparedNick(const PreparedPartner& partner, const void* line) {
  const auto& slots = partner.nickSlots;
  if (slots.empty()) {
    return 0;
  }
  const std::size_t mask = slots.size() - 1;
  for (std::size_t s = FirstSlotOf(line, partner.nickShift); slots[s].first != nullptr;
       s = (s + 1) & mask) {
    if (slots[s].first == line) {
      return slots[s].second;
    }
  }
  return 0;
}

/// A cell's handle: the address of its interned text, the same for every cell of that text.
const void* HandleOf(const Cell& cell) {
  return &cell.str();
}

/// The ancestor entry of a prepared partner whose bare name a cell's text has, or -1.
int FindPreparedAncestor(const PreparedPartner& partner, const void* handle) {
  for (auto s = FirstSlotOf(handle, kAncestorShift); partner.handle[s] != nullptr;
       s = (s + 1) % PreparedPartner::kAncestorSlots) {
    if (partner.handle[s] == handle) {
      return partner.entry[s];
    }
  }
  return -1;
}

/// The cross marks of a prepared partner against a candidate's row, by cell handles.
int PreparedCrossMarks(const PreparedPartner& partner, const HorseRow& candidate) {
  std::array<int, kPedigreePositions> count{};
  std::array<int, kPedigreePositions> generation{};
  for (int p = 0; p < kPedigreePositions; ++p) {
    int k = FindPreparedAncestor(partner, HandleOf(candidate[ColumnOfPosition(p)]));
    if (k >= 0 && count[k]++ == 0) {
      generation[k] = GenerationOf(p);
    }
  }
  const PreparedPartner::Ancestors& side = partner.ancestors;
  return MarksOfShared(side.size, side.occurrences, side.generation, count, generation);
}

/// The cross marks (inbreeding, out-breeding, miracle) of one side's distinct ancestors against
/// the other side's row. Every ancestor that both sides share makes one cross whose label lists
/// all its occurrences; the label is "3x4" or "4x3" exactly when it stands once on each side,
/// three generations back on one and four on the other.
template <typename Set>
int CrossMarks(const Set& side, const HorseRow& other) {
  std::array<int, kPedigreePositions> count{};
  std::array<int, kPedigreePositions> generation{};
  for (int p = 0; p < kPedigreePositions; ++p) {
    std::string_view bare = BareName(other[ColumnOfPosition(p)]);
    if (bare.empty()) {
      continue;
    }
    int k = FindAncestor(side, bare, QuickKey(bare));
    if (k >= 0 && count[k]++ == 0) {
      generation[k] = GenerationOf(p);
    }
  }
  return MarksOfShared(side.size, side.occurrences, side.generation, count, generation);
}

}  // namespace

int FindNick(const Store& store, std::string_view stallionLine, std::string_view mareLine) {
  int last = std::min(store.NickCount, static_cast<int>(store.NickTable.size()) - 1);
  for (int r = 1; r <= last; ++r) {
    const SourceRow& nick = store.NickTable[r];
    if (EqualsStarredLine(nick[col::NickDamLine], mareLine) &&
        EqualsStarredLine(nick[col::NickSireLine], stallionLine)) {
      return r;
    }
  }
  return 0;
}

std::vector<Cross> FindCrosses(const EvalPedigrees& pedigrees) {
  const auto& name = pedigrees.name;
  std::array<std::array<int, kPedigreePositions>, 2> count{};
  std::vector<Cross> crosses;
  for (int i = 0; i < 2; ++i) {
    for (int a = 0; a < kPedigreePositions; ++a) {
      const std::string& first = name[i][a];
      if (first.empty() || count[i][a] != 0) {
        continue;
      }
      // A repeat on the stallion's side counts only for an ancestor the mare's side has too;
      // a repeat on the mare's side alone never counts.
      bool onMareSide = i == 0 && std::find(name[1].begin(), name[1].end(), first) != name[1].end();
      Cross cross;
      auto consider = [&](int j, int b) {
        if (name[j][b].empty() || count[j][b] != 0 || name[j][b] != first) {
          return;
        }
        if (j == i && !(i == 0 && onMareSide)) {
          return;
        }
        if (cross.occurrences.empty()) {
          cross.name = first;
          cross.occurrences.push_back({i + 1, a});
          cross.label = std::string(1, kGenerationDigits[a]);
        }
        cross.label += 'x';
        cross.label += kGenerationDigits[b];
        ++count[i][a];
        ++count[j][b];
        cross.occurrences.push_back({j + 1, b});
      };
      for (int b = a + 1; b < kPedigreePositions; ++b) {
        consider(i, b);
      }
      if (i == 0) {
        for (int b = 0; b < kPedigreePositions; ++b) {
          consider(1, b);
        }
      }
      if (!cross.occurrences.empty()) {
        crosses.push_back(std::move(cross));
      }
    }
  }
  return crosses;
}

int CrossShareThousandths(const Cross& cross) {
  // Generations reach 5 at most, so the share is a whole number of 1/32 and a whole number of
  // thousandths of a percent (1/32 = 3.125%).
  int thousandths = 0;
  for (const Occurrence& at : cross.occurrences) {
    int generation = GenerationOf(at.position);
    if (generation >= 1) {
      thousandths += 100000 >> generation;
    }
  }
  return thousandths;
}

std::string FormatShare(int thousandths) {
  std::string text = std::to_string(thousandths / 1000);
  std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') {
    fraction.pop_back();
  }
  if (!fraction.empty()) {
    text += "." + fraction;
  }
  return text + "%";
}

std::string CrossShare(const Cross& cross) {
  return FormatShare(CrossShareThousandths(cross));
}

std::string CrossPaths(const Cross& cross, int side, std::string_view separator) {
  std::vector<int> positions;
  for (const Occurrence& at : cross.occurrences) {
    if (at.side == side) {
      positions.push_back(at.position);
    }
  }
  std::sort(positions.begin(), positions.end());
  std::string paths;
  for (int p : positions) {
    if (!paths.empty()) {
      paths += separator;
    }
    paths += FoalPath(side, p);
  }
  return paths;
}

bool IsMiracleLabel(std::string_view label) {
  return label == "3x4" || label == "4x3";
}

int EvaluatePair(const Store& store, int stallionRow, int mareRow, int request, int* nickRow) {
  if (request == 0 || !IsStoredRow(store.StallionTable, store.StallionCount, stallionRow) ||
      !IsStoredRow(store.MareTable, store.MareCount, mareRow)) {
    return 0;
  }
  const HorseRow& stallion = store.StallionTable[stallionRow];
  const HorseRow& mare = store.MareTable[mareRow];
  int found = 0;
  if ((request & kNickMark) != 0) {
    const int nick = FindNick(store, stallion[col::LineName], mare[col::LineName]);
    if (nickRow != nullptr) {
      *nickRow = nick;
    }
    if (nick > 0) {
      found |= kNickMark;
    }
  }
  if ((request & kCrossMarks) != 0) {
    AncestorSet<std::string_view> stallionSide;
    CollectAncestors(stallion, stallionSide);
    found |= CrossMarks(stallionSide, mare);
  }
  return found;
}

EvalPedigrees MakeEvalPedigrees(const Pedigree& stallion, const Pedigree& mare) {
  EvalPedigrees pedigrees;
  for (int p = 0; p < kPedigreePositions; ++p) {
    pedigrees.name[0][p] = BareName(stallion[p]);
    pedigrees.name[1][p] = BareName(mare[p]);
  }
  return pedigrees;
}

PreparedPartner PreparePartner(const Store& store, bool stallion, int row) {
  PreparedPartner partner;
  partner.stallion = stallion;
  const HorseGrid& table = stallion ? store.StallionTable : store.MareTable;
  if (!IsStoredRow(table, stallion ? store.StallionCount : store.MareCount, row)) {
    return partner;
  }
  partner.row = row;
  AncestorSet<std::string_view> set;
  CollectAncestors(table[row], set);
  partner.ancestors.size = set.size;
  partner.ancestors.occurrences = set.occurrences;
  partner.ancestors.generation = set.generation;
  for (int k = 0; k < set.size; ++k) {
    Cell forms[3];
    const int formCount = InternedFormsOfBareName(set.name[k], forms);
    for (int f = 0; f < formCount; ++f) {
      auto s = FirstSlotOf(HandleOf(forms[f]), kAncestorShift);
      while (partner.handle[s] != nullptr) {
        s = (s + 1) % PreparedPartner::kAncestorSlots;
      }
      partner.handle[s] = HandleOf(forms[f]);
      partner.entry[s] = static_cast<std::int8_t>(k);
    }
  }
  const std::string& line = table[row][col::LineName];
  int ownColumn = stallion ? col::NickSireLine : col::NickDamLine;
  int otherColumn = stallion ? col::NickDamLine : col::NickSireLine;
  int last = std::min(store.NickCount, static_cast<int>(store.NickTable.size()) - 1);
  std::vector<std::pair<const void*, int>> fits;
  for (int r = 1; r <= last; ++r) {
    if (!EqualsStarredLine(store.NickTable[r][ownColumn], line)) {
      continue;
    }
    // The candidate lines this row fits (EqualsStarredLine): the "*" line itself, and the same
    // line without its "*" when that does not begin with one.
    const Cell& asked = store.NickTable[r][otherColumn];
    if (asked.empty() || asked.front() != '*') {
      continue;
    }
    fits.emplace_back(HandleOf(asked), r);
    std::string_view bare = std::string_view(asked).substr(1);
    Cell unstarred;
    if ((bare.empty() || bare.front() != '*') && Cell::FindInterned(bare, unstarred)) {
      fits.emplace_back(HandleOf(unstarred), r);
    }
  }
  if (fits.empty()) {
    return partner;
  }
  // At most half the slots filled; the first row a line fits is the one kept.
  int bits = 3;
  while ((std::size_t{1} << bits) < 2 * fits.size()) {
    ++bits;
  }
  partner.nickShift = 64 - bits;
  partner.nickSlots.assign(std::size_t{1} << bits, {nullptr, 0});
  const std::size_t mask = partner.nickSlots.size() - 1;
  for (const auto& [handle, row] : fits) {
    std::size_t s = FirstSlotOf(handle, partner.nickShift);
    while (partner.nickSlots[s].first != nullptr && partner.nickSlots[s].first != handle) {
      s = (s + 1) & mask;
    }
    if (partner.nickSlots[s].first == nullptr) {
      partner.nickSlots[s] = {handle, row};
    }
  }
  return partner;
}

int EvaluateCandidate(const Store& store, const PreparedPartner& partner, int candidateRow,
                      int request, int* nickRow) {
  const HorseGrid& table = partner.stallion ? store.MareTable : store.StallionTable;
  int count = partner.stallion ? store.MareCount : store.StallionCount;
  if (request == 0 || partner.row == 0 || !IsStoredRow(table, count, candidateRow)) {
    return 0;
  }
  const HorseRow& candidate = table[candidateRow];
  int found = 0;
  if ((request & kNickMark) != 0) {
    const int nick = FindPreparedNick(partner, HandleOf(candidate[col::LineName]));
    if (nick > 0) {
      found |= kNickMark;
    }
    if (nickRow != nullptr) {
      *nickRow = nick;
    }
  }
  if ((request & kCrossMarks) != 0) {
    found |= PreparedCrossMarks(partner, candidate);
  }
  return found;
}

}  // namespace stablora
