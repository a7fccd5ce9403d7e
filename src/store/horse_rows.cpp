/*
 * Edits the rows of the stallion and mare tables in place, counting rows from 1 to the table's
 * count. Adding a horse goes through AppendHorseRow, which makes a blank numbered row, and then
 * fills it; updating and adding share WriteEntry for the entry's cells. Each public function
 * raises store.Revision before anything else, even when a full table then refuses the row.
 */
#include "store/horse_rows.h"

#include <utility>

namespace stablora {
namespace {

/// The entry's cells of a row: line, price, the grades the table keeps, values.
void WriteEntry(HorseRow& cells, TableKind kind, const HorseEntry& entry) {
  cells[col::LineName] = entry.line;
  cells[col::Price] = entry.price;
  const int lastGrade = kind == kStallionKind ? 9 : 8;
  for (int i = 0; i <= lastGrade; ++i) {
    cells[col::GradeSpeed + i] = entry.grades[i];
  }
  if (kind == kStallionKind) {
    cells[col::Growth] = entry.grades[10];
    cells[col::Distance] = entry.grades[11];
  }
  for (int i = 0; i <= 3; ++i) {
    cells[col::SpValue + i] = entry.values[i];
  }
}

}  // namespace

void UpdateHorse(Store& store, TableKind kind, int row, const std::string& name,
                 const HorseEntry& entry) {
  ++store.Revision;
  HorseRow& cells = HorseTableOf(store, kind).table[row];
  cells[col::HorseName] = name;
  WriteEntry(cells, kind, entry);
  cells[col::RowStatus] = "U";
}

int AppendHorseRow(Store& store, TableKind kind) {
  ++store.Revision;
  HorseTableRef table = HorseTableOf(store, kind);
  if (table.count >= kMaxRows) {
    return 0;
  }
  int row = table.count + 1;
  EnsureRow(table.table, row);
  table.count = row;
  HorseRow& cells = table.table[row];
  cells = HorseRow{};
  cells[col::RowStatus] = "A";
  cells[col::RowNumber] = FormatRowNumber(row);
  return row;
}

int AddHorse(Store& store, TableKind kind, const std::string& name,
             const std::array<std::string, 16>& pedigree, const HorseEntry& entry) {
  // AppendHorseRow raises Revision again, so one added horse moves it by two.
  ++store.Revision;
  int row = AppendHorseRow(store, kind);
  if (row == 0) {
    return 0;
  }
  HorseRow& cells = HorseTableOf(store, kind).table[row];
  cells[col::HorseName] = name;
  for (int p = 1; p < 16; ++p) {
    cells[ColumnOfPosition(p)] = pedigree[p];
  }
  WriteEntry(cells, kind, entry);
  return row;
}

void RemoveHorse(Store& store, TableKind kind, int row) {
  ++store.Revision;
  HorseTableRef table = HorseTableOf(store, kind);
  // Going upwards matters: a row is overwritten only after its own cells have moved. With count 5
  // and row 3, row 4 goes to 3 and 5 to 4, then row 5 is blanked and count becomes 4.
  for (int i = row; i < table.count; ++i) {
    table.table[i] = std::move(table.table[i + 1]);
  }
  table.table[table.count] = HorseRow{};
  --table.count;
}

}  // namespace stablora
