#include "store/old_data_import.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/grades.h"
#include "store/horse_rows.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/source_register.h"
#include "text/utf8.h"

namespace stablora {

namespace {

constexpr const char* kConfirmTitle = "確認";
constexpr const char* kAskImport = "旧データの取り込みを行いますか？";
constexpr const char* kAskDelete = "取り込みが完了しました。旧データを削除しますか？";

/// Old fields first..last go to the columns from `column` on.
struct FieldRange {
  int first;
  int last;
  int column;
};

/// Where the fields of an old horse record go in the current table.
struct OldHorseLayout {
  TableKind kind;
  int fields;
  std::vector<FieldRange> ranges;
};

const OldHorseLayout kOldStallionLayout{kStallionKind,
                                        42,
                                        {{1, 2, col::HorseName},
                                         {3, 3, col::Price},
                                         {13, 27, col::Pedigree1},
                                         {31, 42, col::GradeSpeed}}};
const OldHorseLayout kOldMareLayout{kMareKind,
                                    31,
                                    {{1, 2, col::HorseName},
                                     {3, 3, col::Price},
                                     {6, 20, col::Pedigree1},
                                     {23, 31, col::GradeSpeed}}};

/// How one old file went: whether it was read, how many of its records could not be kept (a full
/// table, or a new horse without a mark), and whether its overlay was saved; only a file read
/// whole into a saved overlay may be deleted without losing anything.
struct OldFileState {
  const char* name;
  bool present = false;
  bool read = false;
  int notTaken = 0;
  bool saved = false;

  bool TakenOver() const { return read && notTaken == 0 && saved; }
};

bool Ask(Store& store, const char* text) {
  return store.Messages != nullptr && store.Messages->AskYesNo(kConfirmTitle, text);
}

bool IsAddedRow(const std::string& rowNumber, int masterCount) {
  return LeadingNumber(rowNumber) > masterCount;
}

/// What the take-over asks of the tables for every record, answered from indexes built once and
/// kept up to date as records are taken, so that a record costs the same however many rows the
/// tables hold. The answers are those of FindStallion, FindMare and FindSource (the first row
/// whose name is the same without mark), IsNameInUse (above 0) and FindLineOfSire (not 0).
class TakeOverIndex {
 public:
  explicit TakeOverIndex(const Store& store) {
    for (int kind : {kStallionKind, kMareKind}) {
      const HorseGrid& table = kind == kStallionKind ? store.StallionTable : store.MareTable;
      int last = std::min(kind == kStallionKind ? store.StallionCount : store.MareCount,
                          static_cast<int>(table.size()) - 1);
      for (int r = 1; r <= last; ++r) {
        AddFirstRow(kind, table[r][col::HorseName], r);
        CountUses(table[r], 1);
      }
    }
    int lastSource =
        std::min(store.SourceCount, static_cast<int>(store.InbreedSourceTable.size()) - 1);
    for (int r = 1; r <= lastSource; ++r) {
      AddFirstRow(kSourceKind, store.InbreedSourceTable[r][col::SourceName], r);
      ++uses_[store.InbreedSourceTable[r][col::SourceName]];
    }
    int lastLine = std::min(store.LineCount, static_cast<int>(store.LineList.size()) - 1);
    for (int i = 1; i <= lastLine; ++i) {
      lines_.insert(store.LineList[i]);
    }
  }

  /// The first row of a table kind whose name, without mark, is the name's; 0 for none.
  int FirstRow(int kind, std::string_view name) const {
    const auto& rows = firstRows_[kind];
    auto found = rows.find(std::string(BareName(name)));
    return found == rows.end() ? 0 : found->second;
  }
  /// Makes a row findable by its name, unless an earlier row has that name.
  void AddFirstRow(int kind, std::string_view name, int row) {
    firstRows_[kind].emplace(std::string(BareName(name)), row);
  }

  /// Whether the name (without mark) stands where IsNameInUse looks.
  bool IsNameInUse(std::string_view name) const {
    auto found = uses_.find(std::string(BareName(name)));
    return found != uses_.end() && found->second > 0;
  }
  /// Counts (delta 1) or forgets (delta -1) the texts of a horse row that IsNameInUse looks at:
  /// its name without mark and its pedigree cells as stored.
  void CountUses(const HorseRow& row, int delta) {
    uses_[std::string(BareName(row[col::HorseName]))] += delta;
    for (int column = col::Pedigree1; column <= col::Pedigree15; ++column) {
      uses_[row[column]] += delta;
    }
  }
  /// Counts or forgets a source name, as stored.
  void CountSourceUse(const std::string& name, int delta) { uses_[name] += delta; }

  /// Whether LineList holds the line named after a sire ("*" + name unless it has one).
  bool HasLineOfSire(std::string_view name) const {
    std::string line =
        !name.empty() && name.front() == '*' ? std::string(name) : "*" + std::string(name);
    return lines_.contains(line);
  }
  void AddLine(const std::string& line) { lines_.insert(line); }

  /// The stallions that this take-over added, by name without mark, with their rows.
  std::unordered_map<std::string, int> addedStallions;

 private:
  std::array<std::unordered_map<std::string, int>, 4> firstRows_;
  std::unordered_map<std::string, int> uses_;
  std::unordered_set<std::string> lines_;
};

void AppendLine(Store& store, TakeOverIndex& index, const std::string& line) {
  ++store.LineCount;
  EnsureEntry(store.LineList, store.LineCount);
  store.LineList[store.LineCount] = line;
  index.AddLine(line);
}

/// Takes one old horse record into its table, or skips it. Returns false when the record had to
/// be skipped because the table is full, and when it was added under a name without mark: such a
/// row is written to the overlay, but the next start reads an unmarked overlay name only as a
/// change of a master horse and drops it, so the old file stays its only lasting copy.
bool ImportHorseRecord(Store& store, TakeOverIndex& index, const OldHorseLayout& layout,
                       const std::vector<std::string>& old) {
  HorseTableRef ref = HorseTableOf(store, layout.kind);
  const std::string& name = old[0];
  int row = index.FirstRow(layout.kind, name);
  ref.currentRow = row;
  bool added = row == 0;
  if (added) {
    if (index.IsNameInUse(name)) {
      return true;
    }
    row = AppendHorseRow(store, layout.kind);
    if (row == 0) {
      return false;  // the table is full
    }
    ref.currentRow = row;
  } else if (HasOriginMark(name) != IsAddedRow(ref.table[row][col::RowNumber], ref.masterCount)) {
    // A marked record updates only a user horse, an unmarked one only a master horse.
    return true;
  } else {
    index.CountUses(ref.table[row], -1);
  }

  HorseRow& target = ref.table[row];
  for (const FieldRange& range : layout.ranges) {
    for (int field = range.first; field <= range.last; ++field) {
      target[range.column + field - range.first] = old[field - 1];
    }
  }
  index.CountUses(target, 1);
  if (added) {
    index.AddFirstRow(layout.kind, name, row);
    if (layout.kind == kStallionKind) {
      index.addedStallions.emplace(std::string(BareName(name)), row);
    }
  } else {
    target[col::RowStatus] = "U";
  }
  if (layout.kind == kStallionKind) {
    ComputeStallionValues(store, row);
  } else {
    ComputeMareValues(store, row);
  }
  if (!index.HasLineOfSire(old[1])) {
    AppendLine(store, index, old[1]);
  }
  return !added || HasOriginMark(name);
}

/// Takes one old source record (name, -, effect 1, effect 2), or skips it. Returns false only
/// when the record had to be skipped because the table is full.
bool ImportSourceRecord(Store& store, TakeOverIndex& index, const std::vector<std::string>& old) {
  std::string name = old[0];
  int row = index.FirstRow(kSourceKind, name);
  store.CurrentSourceRow = row;
  bool added = row == 0;
  if (added) {
    if (index.IsNameInUse(name)) {
      // The name is in use; if by a stallion that this take-over added, this is that stallion's
      // own record and its effects belong to it, under the stallion's stored name.
      auto stallion = index.addedStallions.find(std::string(BareName(name)));
      if (stallion == index.addedStallions.end()) {
        return true;
      }
      name = store.StallionTable[stallion->second][col::HorseName];
    }
    if (store.SourceCount >= kMaxRows) {
      return false;
    }
    row = AddSourceRow(store, name, old[2], old[3]);
    store.CurrentSourceRow = row;
    index.AddFirstRow(kSourceKind, name, row);
    index.CountSourceUse(name, 1);
    return true;
  } else if (HasOriginMark(name) != IsAddedRow(store.InbreedSourceTable[row][col::SourceRowNumber],
                                               store.MasterSourceCount)) {
    return true;
  } else {
    index.CountSourceUse(store.InbreedSourceTable[row][col::SourceName], -1);
  }

  store.InbreedSourceTable[row][col::SourceName] = name;
  UpdateSourceEffects(store, row, old[2], old[3]);
  index.CountSourceUse(name, 1);
  return true;
}

/// Reads every record of an old file and hands it to `take`, which tells whether the record was
/// taken or skipped by the rules (true) or could not be kept (false). Notes in `file` whether
/// the file was read and how many records could not be kept.
template <typename Take>
void ImportOldFile(Store& store, int fields, OldFileState& file, Take take) {
  std::string bytes;
  if (!ReadFolderFile(store, file.name, bytes)) {
    return;
  }
  file.read = true;
  DataFileReader reader(std::move(bytes));
  while (!reader.AtEnd()) {
    std::vector<std::string> record = reader.ReadRecord(fields);
    record.resize(fields);
    if (!take(record)) {
      ++file.notTaken;
    }
  }
}

}  // namespace

void ImportOldData(Store& store) {
  std::array<OldFileState, 3> files{OldFileState{kOldStallionFile}, OldFileState{kOldMareFile},
                                    OldFileState{kOldSourceFile}};
  bool any = false;
  for (OldFileState& file : files) {
    FileInfo info;
    FileSystem::Handle folder = FolderOf(store);
    file.present = folder != FileSystem::kNoHandle &&
                   store.Files->Info(folder, file.name, true, info) == 0 &&
                   info.kind == FileInfo::Kind::kPlain;
    any = any || file.present;
  }
  if (!any || !Ask(store, kAskImport)) {
    return;
  }

  TakeOverIndex index(store);
  OldFileState& stallions = files[0];
  if (stallions.present) {
    ImportOldFile(store, kOldStallionLayout.fields, stallions,
                  [&](const std::vector<std::string>& old) {
                    return ImportHorseRecord(store, index, kOldStallionLayout, old);
                  });
    stallions.saved = SaveOverlay(store, kStallionKind, 1);
  }
  OldFileState& mares = files[1];
  if (mares.present) {
    ImportOldFile(store, kOldMareLayout.fields, mares, [&](const std::vector<std::string>& old) {
      return ImportHorseRecord(store, index, kOldMareLayout, old);
    });
    mares.saved = SaveOverlay(store, kMareKind, 1);
  }
  OldFileState& sources = files[2];
  if (sources.present) {
    ImportOldFile(store, 4, sources, [&](const std::vector<std::string>& old) {
      return ImportSourceRecord(store, index, old);
    });
    sources.saved = SaveOverlay(store, kSourceKind, 1);
  }

  // An old file whose records did not all reach a saved overlay is the only copy of them: it is
  // kept, and offered again at the next start. The person hears once of records left behind.
  bool anyTakenOver = false;
  for (const OldFileState& file : files) {
    anyTakenOver = anyTakenOver || file.TakenOver();
    if (file.notTaken > 0 && store.Messages != nullptr) {
      store.Messages->ShowError(kImportErrorTitle, std::string(kOldDataPartlyTaken) + file.name +
                                                       "（" + std::to_string(file.notTaken) +
                                                       " 件）");
    }
  }
  if (!anyTakenOver || !Ask(store, kAskDelete)) {
    return;
  }
  for (const OldFileState& file : files) {
    if (!file.TakenOver()) {
      continue;
    }
    if (store.Files->Remove(FolderOf(store), file.name) != 0 && store.Messages != nullptr) {
      store.Messages->ShowError("削除エラー",
                                std::string("旧データを削除できませんでした: ") + file.name);
    }
  }
}

}  // namespace stablora
