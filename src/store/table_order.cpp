#include "store/table_order.h"

#include <algorithm>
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
std::string NameKey(const std::string& cell) {
  std::string key = LeftBytes(cell, kNameKeyBytes);
  std::size_t bytes = Cp932Length(key);
  if (bytes < kNameKeyBytes) {
    key.append(kNameKeyBytes - bytes, ' ');
  }
  return key;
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
std::string PositionText(int row) {
  std::string digits = std::to_string(row + 10000);
  return digits.substr(digits.size() - 4);
}

}  // namespace

std::string PrimarySortKey(const HorseRow& row, int sortCode) {
  switch (sortCode) {
    case 101:
      return row[col::RowNumber];
    case 102:
      return NameKey(row[col::HorseName]);
    case 103:
      return NameKey(row[col::LineName]);
    case 201:
      return ValueKey(row[col::SpValue]);
    case 202:
      return ValueKey(row[col::StValue]);
    case 203:
      return ValueKey(row[col::TurfValue]);
    case 204:
      return ValueKey(row[col::DirtValue]);
    case 311:
      return CodeKey(row[col::Growth], kGrowthCodes);
    case 312:
      return CodeKey(row[col::Distance], kDistanceCodes);
    default:
      break;
  }
  if (sortCode >= 301 && sortCode <= 310) {
    return GradeRankKey(row[col::GradeSpeed + sortCode - 301]);
  }
  return {};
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
  std::vector<std::string> keys(rows.size());
  for (int p = 1; p <= count; ++p) {
    keys[p] = PrimarySortKey(table[rows[p]], sortCode);
    keys[p] += PositionText(p);
  }
  std::vector<int> positions = RowsInPlace(count);
  std::sort(positions.begin() + 1, positions.end(),
            [&keys](int a, int b) { return keys[a] < keys[b]; });
  for (int& p : positions) {
    p = rows[p];
  }
  return positions;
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
