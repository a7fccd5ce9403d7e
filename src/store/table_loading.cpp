#include "store/table_loading.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/grades.h"
#include "store/names.h"

namespace stablora {
namespace {

/// The first row of each name among rows 1..count of a table, indexed when the first record
/// that needs a lookup arrives, so that an overlay costs one pass over the table instead of one
/// per record. The index holds one row per distinct name with the name's hash, in a table of
/// open addressing; a candidate is confirmed by comparing its name in the table, so rows may
/// move while the table grows. Names are cells: equal names are one interned text, so a
/// name is hashed and compared by its address.
class FirstRowByName {
 public:
  template <typename Grid>
  int Find(const Grid& table, int count, int nameColumn, const Cell& name) {
    if (!built_) {
      built_ = true;
      Grow(2 * static_cast<std::size_t>(count));
      for (int r = 1; r <= count; ++r) {
        // The rows lie far apart: asking for a row's name a few rows ahead lets the loads
        // overlap.
        if (r + kAhead <= count) {
          __builtin_prefetch(&table[r + kAhead][nameColumn]);
        }
        const Cell& rowName = table[r][nameColumn];
        std::size_t hash = Hash(rowName);
        if (Lookup(table, nameColumn, rowName, hash) == 0) {
          Insert(hash, r);  // a later row of the same name is never the first
        }
      }
    }
    return Lookup(table, nameColumn, name, Hash(name));
  }

  /// Makes a row appended after the table was indexed findable; its name must be new.
  void Add(const Cell& name, int row) {
    if (built_) {
      Insert(Hash(name), row);
    }
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    int row = 0;  // 0: empty
  };

  template <typename Grid>
  int Lookup(const Grid& table, int nameColumn, const Cell& name, std::size_t hash) const {
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.row == 0) {
        return 0;
      }
      if (slot.hash == hash && table[slot.row][nameColumn] == name) {
        return slot.row;
      }
    }
  }

  void Insert(std::size_t hash, int row) {
    if (2 * (used_ + 1) > slots_.size()) {
      Grow(2 * slots_.size());
    }
    Place(hash, row);
    ++used_;
  }

  void Place(std::size_t hash, int row) {
    std::size_t i = hash & mask_;
    while (slots_[i].row != 0) {
      i = (i + 1) & mask_;
    }
    slots_[i] = {hash, row};
  }

  /// At least `wanted` slots (a power of two, never fewer than 16), the rows indexed so far
  /// placed again; slots stay at most half full, so a lookup always meets an empty one.
  void Grow(std::size_t wanted) {
    std::size_t size = 16;
    while (size < wanted) {
      size *= 2;
    }
    if (size <= slots_.size()) {
      return;
    }
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    for (const Slot& slot : old) {
      if (slot.row != 0) {
        Place(slot.hash, slot.row);
      }
    }
  }

  static std::size_t Hash(const Cell& name) {
    auto address = reinterpret_cast<std::uintptr_t>(&name.str());
    return static_cast<std::size_t>((address >> 4) * 0x9E3779B97F4A7C15ULL);
  }
  static constexpr int kAhead = 4;
  bool built_ = false;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

/// Writes a row number (0..kMaxRows) into its cell: its four digits, as FormatRowNumber gives
/// them, without building a text on the way.
void SetRowNumber(Cell& cell, int row) {
  char digits[4];
  for (int k = 3; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + row % 10);
    row /= 10;
  }
  cell = std::string_view(digits, sizeof digits);
}

void ComputeValues(Store& store, int kind, int row) {
  if (kind == kMareKind) {
    ComputeMareValues(store, row);
  } else {
    ComputeStallionValues(store, row);
  }
}

/// Room for `rows` more rows, never more than the row limit allows.
template <typename Grid>
void ReserveGridRows(Grid& grid, int count, std::size_t rows) {
  std::size_t wanted = static_cast<std::size_t>(count) + 1 + rows;
  grid.reserve(std::min<std::size_t>(wanted, kMaxRows + 1));
}

template <typename Row>
std::span<Cell> RecordCells(Row& row, int fields) {
  return std::span<Cell>(row).subspan(1, static_cast<std::size_t>(fields));
}

}  // namespace

void ReserveRows(Store& store, int kind, std::size_t rows) {
  if (kind == kSourceKind) {
    ReserveGridRows(store.InbreedSourceTable, store.SourceCount, rows);
    return;
  }
  if (kind == kNickKind) {
    ReserveGridRows(store.NickTable, store.NickCount, rows);
    return;
  }
  HorseTableRef t = HorseTableOf(store, kind);
  ReserveGridRows(t.table, t.count, rows);
}

void AppendLine(Store& store, const std::string& line) {
  ++store.LineCount;
  EnsureEntry(store.LineList, store.LineCount);
  store.LineList[store.LineCount] = line;
}

namespace {

/// Columns 1..fields of a row into an empty row of a copy.
template <typename Row>
void CopyFields(const Row& from, Row& to, int fields) {
  for (int c = 1; c <= fields; ++c) {
    to[c] = from[c];
  }
}

/// The start of a master copy made while loading: row 0 and rows 1..count of the table as they
/// stand, with room for `moreRows` more. The loading then appends each row it reads, while the
/// row's text is at hand, and takes the copy as the master copy once every row is in.
template <typename Grid>
Grid StartMasterCopy(const Grid& table, int count, int fields, std::size_t moreRows) {
  Grid copy;
  copy.reserve(std::min<std::size_t>(static_cast<std::size_t>(count) + 1 + moreRows, kMaxRows + 1));
  copy.emplace_back();
  for (int r = 1; r <= count; ++r) {
    CopyFields(table[r], copy.emplace_back(), fields);
  }
  return copy;
}

/// Appends the records of a horse master file; with `copy`, each row goes into it too.
bool LoadHorseRows(Store& store, int kind, DataFileReader& reader, HorseGrid* copy) {
  HorseTableRef t = HorseTableOf(store, kind);
  while (!reader.AtEnd()) {
    if (t.count >= kMaxRows) {
      return false;
    }
    int row = ++t.count;
    EnsureRow(t.table, row);
    HorseRow& cells = t.table[row];
    reader.ReadRecord(RecordCells(cells, t.fields));
    if (copy != nullptr) {
      CopyFields(cells, copy->emplace_back(), t.fields);
    }
    cells[col::RowStatus].clear();
    SetRowNumber(cells[col::RowNumber], row);
    ComputeValues(store, kind, row);
    AppendLine(store, t.table[row][col::LineName]);
  }
  return true;
}

}  // namespace

bool LoadHorseMaster(Store& store, int kind, DataFileReader& reader) {
  return LoadHorseRows(store, kind, reader, nullptr);
}

bool LoadHorseMasterAndKeepCopy(Store& store, int kind, DataFileReader& reader) {
  HorseTableRef t = HorseTableOf(store, kind);
  HorseGrid copy = StartMasterCopy(t.table, t.count, t.fields, reader.LinesLeft());
  if (!LoadHorseRows(store, kind, reader, &copy)) {
    return false;  // the master copy stays as it was, as when KeepHorseMasterCopy is not reached
  }
  t.masterCount = t.count;
  t.masterCopy = std::move(copy);
  return true;
}

void KeepHorseMasterCopy(Store& store, int kind) {
  HorseTableRef t = HorseTableOf(store, kind);
  t.masterCount = t.count;
  t.masterCopy.assign(static_cast<std::size_t>(t.count) + 1, HorseRow{});
  for (int r = 1; r <= t.count; ++r) {
    CopyFields(t.table[r], t.masterCopy[r], t.fields);
  }
}

bool MergeHorseOverlay(Store& store, int kind, DataFileReader& reader) {
  HorseTableRef t = HorseTableOf(store, kind);
  // An unmarked record is looked up among the rows that were there before the merge: their
  // names never change while it runs (a replacement brings the same name), and the rows it
  // appends all carry a mark, which an unmarked name never equals.
  FirstRowByName firstRow;
  const int rowsBefore = t.count;
  const Cell replaced("U");
  const Cell appended("A");
  while (!reader.AtEnd()) {
    reader.ReadRecord(RecordCells(t.table[0], t.fields));
    int target = 0;
    const Cell* status = &replaced;
    if (HasOriginMark(t.table[0][col::HorseName])) {
      if (t.count >= kMaxRows) {
        return false;
      }
      target = ++t.count;
      status = &appended;
      EnsureRow(t.table, target);
    } else {
      target = firstRow.Find(t.table, rowsBefore, col::HorseName, t.table[0][col::HorseName]);
    }
    HorseRow& scratch = t.table[0];
    scratch[col::RowStatus] = *status;
    SetRowNumber(scratch[col::RowNumber], target);
    ComputeValues(store, kind, 0);
    t.currentRow = target;
    if (target == 0) {
      // Replaces a horse that no row has: kept as it was read, for the overlay's next save.
      std::vector<std::string_view> fields;
      for (int c = 1; c <= t.fields; ++c) {
        fields.push_back(t.table[0][c].str());
      }
      store.UnmatchedOverlayRecords[kind - 1].push_back(FormatRecordLine(fields));
      continue;
    }
    HorseRow& row = t.table[target];
    for (int c = 1; c <= col::RowNumber; ++c) {
      row[c] = scratch[c];
    }
    AppendLine(store, row[col::LineName]);
  }
  return true;
}

bool LoadSourceMaster(Store& store, DataFileReader& reader, bool keepCopy) {
  SourceGrid& table = store.InbreedSourceTable;
  SourceGrid copy =
      keepCopy ? StartMasterCopy(table, store.SourceCount, kSourceFields, reader.LinesLeft())
               : SourceGrid{};
  while (!reader.AtEnd()) {
    if (store.SourceCount >= kMaxRows) {
      return false;
    }
    int row = ++store.SourceCount;
    EnsureRow(table, row);
    SourceRow& cells = table[row];
    reader.ReadRecord(RecordCells(cells, kSourceFields));
    if (keepCopy) {
      CopyFields(cells, copy.emplace_back(), kSourceFields);
    }
    cells[col::SourceRowStatus].clear();
    SetRowNumber(cells[col::SourceRowNumber], row);
  }
  store.MasterSourceCount = store.SourceCount;
  if (keepCopy) {
    store.SourceMasterCopy = std::move(copy);
  }
  return true;
}

bool MergeSourceOverlay(Store& store, DataFileReader& reader) {
  SourceGrid& table = store.InbreedSourceTable;
  // Unlike a horse overlay, an unmarked record that matches no row is appended, and a later
  // record of the same name then finds that row.
  FirstRowByName firstRow;
  const int rowsBefore = store.SourceCount;
  while (!reader.AtEnd()) {
    reader.ReadRecord(RecordCells(table[0], kSourceFields));
    bool marked = HasOriginMark(table[0][col::SourceName]);
    int target = 0;
    if (!marked) {
      target = firstRow.Find(table, rowsBefore, col::SourceName, table[0][col::SourceName]);
    }
    const char* status = "U";
    if (target == 0) {
      if (store.SourceCount >= kMaxRows) {
        return false;
      }
      target = ++store.SourceCount;
      status = "A";
      EnsureRow(table, target);
      if (!marked) {
        firstRow.Add(table[0][col::SourceName], target);
      }
    }
    SourceRow& scratch = table[0];
    scratch[col::SourceRowStatus] = status;
    SetRowNumber(scratch[col::SourceRowNumber], target);
    for (int c = 1; c <= col::SourceRowNumber; ++c) {
      table[target][c] = scratch[c];
    }
    store.CurrentSourceRow = target;
  }
  return true;
}

bool LoadNicks(Store& store, DataFileReader& reader) {
  while (!reader.AtEnd()) {
    if (store.NickCount >= kMaxRows) {
      return false;
    }
    int row = ++store.NickCount;
    EnsureRow(store.NickTable, row);
    reader.ReadRecord(RecordCells(store.NickTable[row], kNickFields));
  }
  return true;
}

}  // namespace stablora
