#include "store/old_data_import.h"

#include <array>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/grades.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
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
  int kind;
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

/// How one old file went: whether it was read whole into the tables and its overlay saved, so
/// that deleting it loses nothing.
struct OldFileState {
  const char* name;
  bool present = false;
  bool takenOver = false;
};

bool Ask(Store& store, const char* text) {
  return store.Messages != nullptr && store.Messages->AskYesNo(kConfirmTitle, text);
}

bool IsAddedRow(const std::string& rowNumber, int masterCount) {
  return LeadingNumber(rowNumber) > masterCount;
}

void AppendLine(Store& store, const std::string& line) {
  ++store.LineCount;
  EnsureEntry(store.LineList, store.LineCount);
  store.LineList[store.LineCount] = line;
}

/// Takes one old horse record into its table, or skips it. Returns false when the record had to
/// be skipped because the table is full, and when it was added under a name without mark: such a
/// row is written to the overlay, but the next start reads an unmarked overlay name only as a
/// change of a master horse and drops it, so the old file stays its only lasting copy.
bool ImportHorseRecord(Store& store, const OldHorseLayout& layout,
                       const std::vector<std::string>& old) {
  HorseTableRef ref = HorseTableOf(store, layout.kind);
  const std::string& name = old[0];
  int row = layout.kind == kStallionKind ? FindStallion(store, name, 0) : FindMare(store, name, 0);
  ref.currentRow = row;
  bool added = row == 0;
  if (added) {
    if (IsNameInUse(store, name) > 0) {
      return true;
    }
    if (ref.count >= kMaxRows) {
      return false;
    }
    ++ref.count;
    row = ref.count;
    EnsureRow(ref.table, row);
    ref.table[row] = HorseRow{};
    ref.currentRow = row;
  } else if (HasOriginMark(name) != IsAddedRow(ref.table[row][col::RowNumber], ref.masterCount)) {
    // A marked record updates only a user horse, an unmarked one only a master horse.
    return true;
  }

  HorseRow& target = ref.table[row];
  for (const FieldRange& range : layout.ranges) {
    for (int field = range.first; field <= range.last; ++field) {
      target[range.column + field - range.first] = old[field - 1];
    }
  }
  if (added) {
    target[col::RowStatus] = "A";
    target[col::RowNumber] = FormatRowNumber(row);
  } else {
    target[col::RowStatus] = "U";
  }
  if (layout.kind == kStallionKind) {
    ComputeStallionValues(store, row);
  } else {
    ComputeMareValues(store, row);
  }
  if (FindLineOfSire(store, old[1]) == 0) {
    AppendLine(store, old[1]);
  }
  return !added || HasOriginMark(name);
}

/// Takes one old source record (name, -, effect 1, effect 2), or skips it. Returns false only
/// when the record had to be skipped because the table is full.
bool ImportSourceRecord(Store& store, const std::vector<std::string>& old) {
  const std::string& name = old[0];
  int row = FindSource(store, name);
  store.CurrentSourceRow = row;
  bool added = row == 0;
  if (added) {
    if (IsNameInUse(store, name) != 0) {
      return true;
    }
    if (store.SourceCount >= kMaxRows) {
      return false;
    }
    ++store.SourceCount;
    row = store.SourceCount;
    EnsureRow(store.InbreedSourceTable, row);
    store.InbreedSourceTable[row] = SourceRow{};
    store.CurrentSourceRow = row;
  } else if (HasOriginMark(name) != IsAddedRow(store.InbreedSourceTable[row][col::SourceRowNumber],
                                               store.MasterSourceCount)) {
    return true;
  }

  SourceRow& target = store.InbreedSourceTable[row];
  target[col::SourceName] = name;
  target[col::Effect1] = old[2];
  target[col::Effect2] = old[3];
  if (added) {
    target[col::SourceRowStatus] = "A";
    target[col::SourceRowNumber] = FormatRowNumber(row);
  } else {
    target[col::SourceRowStatus] = "U";
  }
  return true;
}

/// Reads every record of an old file and hands it to `take`. Returns whether the file was read
/// and every record could be taken or skipped by the rules.
template <typename Take>
bool ImportOldFile(const std::filesystem::path& path, int fields, Take take) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    return false;
  }
  DataFileReader reader(std::move(bytes));
  bool whole = true;
  while (!reader.AtEnd()) {
    std::vector<std::string> record = reader.ReadRecord(fields);
    record.resize(fields);
    whole = take(record) && whole;
  }
  return whole;
}

}  // namespace

void ImportOldData(Store& store) {
  std::array<OldFileState, 3> files{OldFileState{kOldStallionFile}, OldFileState{kOldMareFile},
                                    OldFileState{kOldSourceFile}};
  bool any = false;
  for (OldFileState& file : files) {
    file.present = IsNormalFile(store.Directory / file.name);
    any = any || file.present;
  }
  if (!any || !Ask(store, kAskImport)) {
    return;
  }

  OldFileState& stallions = files[0];
  if (stallions.present) {
    bool whole = ImportOldFile(store.Directory / stallions.name, kOldStallionLayout.fields,
                               [&](const std::vector<std::string>& old) {
                                 return ImportHorseRecord(store, kOldStallionLayout, old);
                               });
    stallions.takenOver = SaveOverlay(store, kStallionKind, 1) && whole;
  }
  OldFileState& mares = files[1];
  if (mares.present) {
    bool whole = ImportOldFile(store.Directory / mares.name, kOldMareLayout.fields,
                               [&](const std::vector<std::string>& old) {
                                 return ImportHorseRecord(store, kOldMareLayout, old);
                               });
    mares.takenOver = SaveOverlay(store, kMareKind, 1) && whole;
  }
  OldFileState& sources = files[2];
  if (sources.present) {
    bool whole = ImportOldFile(
        store.Directory / sources.name, 4,
        [&](const std::vector<std::string>& old) { return ImportSourceRecord(store, old); });
    sources.takenOver = SaveOverlay(store, kSourceKind, 1) && whole;
  }

  // An old file whose records did not all reach a saved overlay is the only copy of them: it is
  // kept, and offered again at the next start.
  bool anyTakenOver = false;
  for (const OldFileState& file : files) {
    anyTakenOver = anyTakenOver || file.takenOver;
  }
  if (!anyTakenOver || !Ask(store, kAskDelete)) {
    return;
  }
  for (const OldFileState& file : files) {
    if (!file.takenOver) {
      continue;
    }
    std::filesystem::path path = store.Directory / file.name;
    if (store.Files->Unlink(path.c_str()) != 0 && store.Messages != nullptr) {
      store.Messages->ShowError("削除エラー",
                                std::string("旧データを削除できませんでした: ") + file.name);
    }
  }
}

}  // namespace stablora
