#include "store/table_loading.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>

#include "store/grades.h"
#include "store/names.h"

namespace stablora {
namespace {

/// The first row of each name among rows 1..count of a table, indexed when the first record
/// that needs a lookup arrives, so that an overlay costs one pass over the table instead of one
/// per record. The index holds one row per distinct name, under the name's hash; a candidate is
/// confirmed by comparing its name in the table, so rows may move while the table grows.
class FirstRowByName {
 public:
  template <typename Grid>
  int Find(const Grid& table, int count, int nameColumn, const std::string& name) {
    if (!built_) {
      built_ = true;
      rows_.reserve(static_cast<std::size_t>(count));
      for (int r = 1; r <= count; ++r) {
        const std::string& rowName = table[r][nameColumn];
        if (Lookup(table, nameColumn, rowName) == 0) {
          rows_.emplace(Hash(rowName), r);  // a later row of the same name is never the first
        }
      }
    }
    return Lookup(table, nameColumn, name);
  }

  /// Makes a row appended after the table was indexed findable; its name must be new.
  void Add(const std::string& name, int row) {
    if (built_) {
      rows_.emplace(Hash(name), row);
    }
  }

 private:
  template <typename Grid>
  int Lookup(const Grid& table, int nameColumn, const std::string& name) const {
    auto [begin, end] = rows_.equal_range(Hash(name));
    for (auto it = begin; it != end; ++it) {
      if (table[it->second][nameColumn] == name) {
        return it->second;
      }
    }
    return 0;
  }

  static std::size_t Hash(std::string_view name) { return std::hash<std::string_view>{}(name); }
  bool built_ = false;
  std::unordered_multimap<std::size_t, int> rows_;
};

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
std::span<std::string> RecordCells(Row& row, int fields) {
  return std::span<std::string>(row).subspan(1, static_cast<std::size_t>(fields));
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

bool LoadHorseMaster(Store& store, int kind, DataFileReader& reader) {
  HorseTableRef t = HorseTableOf(store, kind);
  while (!reader.AtEnd()) {
    if (t.count >= kMaxRows) {
      return false;
    }
    int row = ++t.count;
    EnsureRow(t.table, row);
    reader.ReadRecord(RecordCells(t.table[row], t.fields));
    t.table[row][col::RowStatus].clear();
    t.table[row][col::RowNumber] = FormatRowNumber(row);
    ComputeValues(store, kind, row);
    AppendLine(store, t.table[row][col::LineName]);
  }
  return true;
}

void KeepHorseMasterCopy(Store& store, int kind) {
  HorseTableRef t = HorseTableOf(store, kind);
  t.masterCount = t.count;
  t.masterCopy.assign(static_cast<std::size_t>(t.count) + 1, HorseRow{});
  for (int r = 1; r <= t.count; ++r) {
    for (int c = 1; c <= t.fields; ++c) {
      t.masterCopy[r][c] = t.table[r][c];
    }
  }
}

bool MergeHorseOverlay(Store& store, int kind, DataFileReader& reader) {
  HorseTableRef t = HorseTableOf(store, kind);
  // An unmarked record is looked up among the rows that were there before the merge: their
  // names never change while it runs (a replacement brings the same name), and the rows it
  // appends all carry a mark, which an unmarked name never equals.
  FirstRowByName firstRow;
  const int rowsBefore = t.count;
  while (!reader.AtEnd()) {
    reader.ReadRecord(RecordCells(t.table[0], t.fields));
    int target = 0;
    const char* status = "U";
    if (HasOriginMark(t.table[0][col::HorseName])) {
      if (t.count >= kMaxRows) {
        return false;
      }
      target = ++t.count;
      status = "A";
      EnsureRow(t.table, target);
    } else {
      target = firstRow.Find(t.table, rowsBefore, col::HorseName, t.table[0][col::HorseName]);
    }
    HorseRow& scratch = t.table[0];
    scratch[col::RowStatus] = status;
    scratch[col::RowNumber] = FormatRowNumber(target);
    ComputeValues(store, kind, 0);
    t.currentRow = target;
    if (target == 0) {
      continue;  // replaces a horse that no row has
    }
    HorseRow& row = t.table[target];
    for (int c = 1; c <= col::RowNumber; ++c) {
      row[c] = scratch[c];
    }
    AppendLine(store, row[col::LineName]);
  }
  return true;
}

bool LoadSourceMaster(Store& store, DataFileReader& reader) {
  SourceGrid& table = store.InbreedSourceTable;
  while (!reader.AtEnd()) {
    if (store.SourceCount >= kMaxRows) {
      return false;
    }
    int row = ++store.SourceCount;
    EnsureRow(table, row);
    reader.ReadRecord(RecordCells(table[row], kSourceFields));
    table[row][col::SourceRowStatus].clear();
    table[row][col::SourceRowNumber] = FormatRowNumber(row);
  }
  store.MasterSourceCount = store.SourceCount;
  store.SourceMasterCopy.assign(static_cast<std::size_t>(store.SourceCount) + 1, SourceRow{});
  for (int r = 1; r <= store.SourceCount; ++r) {
    for (int c = 1; c <= kSourceFields; ++c) {
      store.SourceMasterCopy[r][c] = table[r][c];
    }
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
    scratch[col::SourceRowNumber] = FormatRowNumber(target);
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
