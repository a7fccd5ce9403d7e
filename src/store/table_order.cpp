#include "store/table_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "store/grades.h"
#include "text/cp932.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {

namespace {

constexpr int kNameKeyBytes = 19;

/// Whether a sort code belongs to the sort menu of a table: mares have no 遺伝, 成長 or 距離.
bool IsSortCodeOf(int kind, int sortCode) {
  if (sortCode >= 101 && sortCode <= 103) {
    return true;
  }
  if (sortCode >= 201 && sortCode <= 204) {
    return true;
  }
  int lastGradeCode = kind == kMareKind ? 309 : 312;
  return sortCode >= 301 && sortCode <= lastGradeCode;
}

/// A name or line as a fixed field of 19 bytes: cut at byte 19 (a cut double-byte character
/// leaves a blank), padded with blanks. The same text as the first 19 bytes of the cell followed
/// by 19 blanks, without building that longer text.
std::string MakeNameKey(std::string_view cell) {
  std::string key = LeftBytes(cell, kNameKeyBytes);
  std::size_t bytes = Cp932Length(key);
  if (bytes < kNameKeyBytes) {
    key.append(kNameKeyBytes - bytes, ' ');
  }
  return key;
}

/// NameKey, made once for each text.
const std::string& NameKey(const Cell& cell) {
  return cell.Derived(DerivedText::kNameKey, MakeNameKey);
}

/// Values count down from 2000, so the highest value sorts first among 1..999.
std::string ValueKey(const std::string& cell) {
  std::string text = NumberText(2000 - LeadingNumber(cell));
  return text.size() <= 3 ? text : text.substr(text.size() - 3);
}

/// "SS" 1, "S" 2 ... "?" 8, anything else 8.5.
std::string GradeRankKey(const std::string& cell) {
  std::string grade = LeftChars(cell + "  ", 2);
  std::size_t found = kGradeScale.find(grade);
  double position = found == std::string_view::npos ? 0 : static_cast<double>(found + 1);
  return NumberText(10 - ((position - 1) / 2 + 2));
}

/// The place of a growth or distance code in its table, 0.75 when it holds none.
std::string CodeKey(const std::string& cell, const char* codeTable) {
  int position = FindBytes(codeTable, LeftBytes(Trim(cell) + "    ", 4), 1);
  return NumberText((position - 1) / 4.0 + 1);
}

/// The row's place as four digits, so that rows with equal primary keys keep their order.
void AppendPositionText(std::string& out, int row) {
  int n = (row + 10000) % 10000;
  char digits[4];
  for (int k = 3; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  out.append(digits, sizeof digits);
}

/// Appends the primary sort key of a row (PrimarySortKey) to `out`.
void AppendPrimarySortKey(std::string& out, const HorseRow& row, int sortCode) {
  switch (sortCode) {
    case 101:
      out += row[col::RowNumber];
      return;
    case 102:
      out += NameKey(row[col::HorseName]);
      return;
    case 103:
      out += NameKey(row[col::LineName]);
      return;
    case 201:
      out += ValueKey(row[col::SpValue]);
      return;
    case 202:
      out += ValueKey(row[col::StValue]);
      return;
    case 203:
      out += ValueKey(row[col::TurfValue]);
      return;
    case 204:
      out += ValueKey(row[col::DirtValue]);
      return;
    case 311:
      out += CodeKey(row[col::Growth], kGrowthCodes);
      return;
    case 312:
      out += CodeKey(row[col::Distance], kDistanceCodes);
      return;
    default:
      break;
  }
  if (sortCode >= 301 && sortCode <= 310) {
    out += GradeRankKey(row[col::GradeSpeed + sortCode - 301]);
  }
}

/// The primary sort key of a row as a view: the cell's own text or its kept name key where the
/// key is one of those, else the key made into `scratch`, which the view then shows.
std::string_view PrimaryKeyView(const HorseRow& row, int sortCode, std::string& scratch) {
  switch (sortCode) {
    case 101:
      return row[col::RowNumber].str();
    case 102:
      return NameKey(row[col::HorseName]);
    case 103:
      return NameKey(row[col::LineName]);
    default:
      scratch.clear();
      AppendPrimarySortKey(scratch, row, sortCode);
      return scratch;
  }
}

/// Whether the whole key of one row (its primary key followed by the position text of p) comes
/// before that of another, compared as the joined texts are, without joining them.
bool KeyBefore(std::string_view a, int pa, std::string_view b, int pb) {
  if (a.size() == b.size()) {
    int primary = a.compare(b);
    // Position texts are four digits of the same width: their text order is their number's.
    return primary != 0 ? primary < 0 : (pa + 10000) % 10000 < (pb + 10000) % 10000;
  }
  std::size_t common = std::min(a.size(), b.size());
  int head = a.substr(0, common).compare(b.substr(0, common));
  if (head != 0) {
    return head < 0;
  }
  // One primary key is a prefix of the other: the rest of the longer one meets the position
  // text of the shorter.
  std::string restA(a.substr(common));
  std::string restB(b.substr(common));
  AppendPositionText(restA, pa);
  AppendPositionText(restB, pb);
  return restA < restB;
}

/// Whether the rows already stand in the order of their keys (row r with position p where
/// rows[p] == r), found from the keys one pair at a time without building them all.
bool RowsStandSorted(const HorseGrid& table, int sortCode, const std::vector<int>& positionOf,
                     int count) {
  std::string scratch[2];
  std::string_view previous;
  for (int row = 1; row <= count; ++row) {
    std::string_view current = PrimaryKeyView(table[row], sortCode, scratch[row & 1]);
    if (row > 1 && !KeyBefore(previous, positionOf[row - 1], current, positionOf[row])) {
      return false;
    }
    previous = current;
  }
  return true;
}

/// Bytes from..from + 7 of a key read as one number (zeros past its end): numbers in the order
/// of those bytes.
std::uint64_t KeyHead(std::string_view key, std::size_t from = 0) {
  std::uint64_t head = 0;
  for (std::size_t i = from; i < from + 8; ++i) {
    head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  }
  return head;
}

/// A key with its first sixteen bytes as two numbers (KeyHead), so that most comparisons read
/// neither text; keys alike in those bytes are compared whole.
struct HeadedKey {
  std::uint64_t head;
  std::uint64_t next;
  std::string_view text;
  int index;
  bool operator<(const HeadedKey& other) const {
    if (head != other.head) {
      return head < other.head;
    }
    if (next != other.next) {
      return next < other.next;
    }
    return text < other.text;
  }
};

/// SortedRowOrder where the primary keys settle it: a row's primary key comes from its cell of
/// one column alone, so the keys are made once for each distinct cell and ranked. When no
/// primary key is a proper beginning of another, the whole keys (primary key, then the position
/// text) order as the primary keys and, among equal ones, as the positions: the rows go by the
/// rank of their key, rows of one rank in the order of their positions. Empty when some key is
/// the beginning of another, where the position text takes part in the comparison.
std::vector<int> RankedRowOrder(const HorseGrid& table, int column, int sortCode,
                                const std::vector<int>& rows) {
  const int count = static_cast<int>(rows.size()) - 1;
  // The distinct cells of the column, by handle: cells holding one text share one.
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * static_cast<std::size_t>(count)) {
    ++bits;
  }
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  std::vector<std::pair<const void*, int>> slots(mask + 1, {nullptr, 0});
  std::vector<int> distinctOf(rows.size(), 0);
  std::vector<int> rowOfDistinct;
  rowOfDistinct.reserve(rows.size());
  constexpr int kAhead = 16;  // rows, texts and keys are asked for this many entries ahead
  for (int p = 1; p <= count; ++p) {
    if (p + kAhead <= count) {
      __builtin_prefetch(&table[rows[p + kAhead]][column]);
    }
    const void* handle = &table[rows[p]][column].str();
    auto bitsOf = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    std::size_t s = static_cast<std::size_t>((bitsOf * 0x9E3779B97F4A7C15u) >> (64 - bits));
    while (slots[s].first != nullptr && slots[s].first != handle) {
      s = (s + 1) & mask;
    }
    if (slots[s].first == nullptr) {
      slots[s] = {handle, static_cast<int>(rowOfDistinct.size())};
      rowOfDistinct.push_back(rows[p]);
    }
    distinctOf[p] = slots[s].second;
  }
  // Their primary keys: the cell's own text or its kept name key, else made once here (the
  // strings never move, so views of them stay valid).
  const std::size_t distinct = rowOfDistinct.size();
  std::vector<std::string> made;
  made.reserve(distinct);
  std::vector<HeadedKey> keys(distinct);
  for (std::size_t d = 0; d < distinct; ++d) {
    if (d + kAhead < distinct) {
      const char* text =
          reinterpret_cast<const char*>(&table[rowOfDistinct[d + kAhead]][column].str());
      __builtin_prefetch(text);
      __builtin_prefetch(text + 64);
    }
    std::string scratch;
    std::string_view key = PrimaryKeyView(table[rowOfDistinct[d]], sortCode, scratch);
    if (key.data() == scratch.data()) {
      made.push_back(std::move(scratch));
      key = made.back();
    }
    keys[d] = {0, 0, key, static_cast<int>(d)};
  }
  for (std::size_t d = 0; d < distinct; ++d) {
    if (d + kAhead < distinct) {
      __builtin_prefetch(keys[d + kAhead].text.data());
    }
    keys[d].head = KeyHead(keys[d].text);
    keys[d].next = KeyHead(keys[d].text, 8);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<int> rankOf(distinct, 0);
  int ranks = 0;
  for (std::size_t i = 0; i < distinct; ++i) {
    if (i > 0 && keys[i].text != keys[i - 1].text) {
      if (keys[i].text.starts_with(keys[i - 1].text)) {
        return {};  // a key that begins the next one
      }
      ++ranks;
    }
    rankOf[keys[i].index] = ranks;
  }
  // The rows by rank, in position order within one rank.
  std::vector<int> start(static_cast<std::size_t>(ranks) + 2, 0);
  for (int p = 1; p <= count; ++p) {
    ++start[rankOf[distinctOf[p]] + 1];
  }
  for (int r = 0; r <= ranks; ++r) {
    start[r + 1] += start[r];
  }
  std::vector<int> order(rows.size(), rows[0]);
  for (int p = 1; p <= count; ++p) {
    order[1 + start[rankOf[distinctOf[p]]]++] = rows[p];
  }
  return order;
}

}  // namespace

std::string PrimarySortKey(const HorseRow& row, int sortCode) {
  std::string key;
  AppendPrimarySortKey(key, row, sortCode);
  return key;
}

int PrimaryKeyColumn(int kind, int sortCode) {
  if (!IsSortCodeOf(kind, sortCode)) {
    return 0;
  }
  switch (sortCode) {
    case 101:
      return col::RowNumber;
    case 102:
      return col::HorseName;
    case 103:
      return col::LineName;
    case 311:
      return col::Growth;
    case 312:
      return col::Distance;
    default:
      break;
  }
  if (sortCode >= 201 && sortCode <= 204) {
    return col::SpValue + sortCode - 201;
  }
  return col::GradeSpeed + sortCode - 301;
}

std::vector<int> RowsInPlace(int count) {
  std::vector<int> rows(static_cast<std::size_t>(std::max(count, 0)) + 1);
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

std::vector<int> SortedRowOrder(const HorseGrid& table, int kind, int sortCode,
                                const std::vector<int>& rows) {
  if (!IsSortCodeOf(kind, sortCode)) {
    return {};
  }
  const int count = static_cast<int>(rows.size()) - 1;
  std::vector<int> positionOf(rows.size(), 0);
  for (int p = 1; p <= count; ++p) {
    positionOf[rows[p]] = p;
  }
  // The keys are all different, so the order is the one sorted order: when the rows already
  // stand in it (a table saved or sorted again with nothing moved), nothing is built or sorted.
  if (RowsStandSorted(table, sortCode, positionOf, count)) {
    return RowsInPlace(count);
  }
  std::vector<int> ranked = RankedRowOrder(table, PrimaryKeyColumn(kind, sortCode), sortCode, rows);
  if (!ranked.empty()) {
    return ranked;
  }
  // The keys side by side in one text: key p is [start[p], start[p + 1]).
  std::string keyTexts;
  std::vector<std::size_t> start(rows.size() + 1, 0);
  for (int p = 1; p <= count; ++p) {
    start[p] = keyTexts.size();
    AppendPrimarySortKey(keyTexts, table[rows[p]], sortCode);
    AppendPositionText(keyTexts, p);
  }
  start[rows.size()] = keyTexts.size();
  auto key = [&](int p) {
    return std::string_view(keyTexts).substr(start[p], start[p + 1] - start[p]);
  };
  // Sorted by the first eight bytes of each key read as one number first (the same order as the
  // bytes), the whole keys compared only where those bytes are alike.
  struct Entry {
    std::uint64_t head;
    int position;
  };
  std::vector<Entry> entries(static_cast<std::size_t>(count));
  for (int p = 1; p <= count; ++p) {
    entries[p - 1] = {KeyHead(key(p)), p};
  }
  std::sort(entries.begin(), entries.end(), [&key](const Entry& a, const Entry& b) {
    if (a.head != b.head) {
      return a.head < b.head;
    }
    return key(a.position).substr(std::min<std::size_t>(8, key(a.position).size())) <
           key(b.position).substr(std::min<std::size_t>(8, key(b.position).size()));
  });
  std::vector<int> positions(rows.size(), rows[0]);
  for (int p = 1; p <= count; ++p) {
    positions[p] = rows[entries[p - 1].position];
  }
  return positions;
}

std::vector<int> SortedOrderWithNewRows(const HorseGrid& table, int kind, int sortCode,
                                        const std::vector<int>& rankOf, int before) {
  if (!IsSortCodeOf(kind, sortCode)) {
    return {};
  }
  const int count = static_cast<int>(rankOf.size()) - 1;
  std::vector<int> order = RowsInPlace(before);
  order.reserve(rankOf.size());
  std::string scratch[2];
  for (int added = before + 1; added <= count; ++added) {
    std::string_view key = PrimaryKeyView(table[added], sortCode, scratch[0]);
    // The first place whose row's key comes after the new one's.
    auto place = std::upper_bound(order.begin() + 1, order.end(), added, [&](int, int row) {
      return KeyBefore(key, rankOf[added], PrimaryKeyView(table[row], sortCode, scratch[1]),
                       rankOf[row]);
    });
    order.insert(place, added);
  }
  return order;
}

bool OrderHorseTable(Store& store, int kind, int sortCode) {
  ++store.Revision;
  if (kind != kStallionKind && kind != kMareKind) {
    return false;
  }
  HorseTableRef ref = HorseTableOf(store, kind);
  if (!IsSortCodeOf(kind, sortCode) || sortCode == ref.sortKey) {
    return false;
  }
  EnsureRow(ref.table, ref.count);
  PermuteRows(ref.table, SortedRowOrder(ref.table, kind, sortCode, RowsInPlace(ref.count)));
  ref.sortKey = sortCode;
  return true;
}

}  // namespace stablora
