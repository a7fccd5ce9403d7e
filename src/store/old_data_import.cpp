#include "store/old_data_import.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/data_file.h"
#include "store/file_change.h"
#include "store/file_ops.h"
#include "store/grades.h"
#include "store/horse_rows.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/source_register.h"
#include "store/take_over_index.h"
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

void AppendLine(Store& store, TakeOverIndex& index, const std::string& line) {
  ++store.LineCount;
  EnsureEntry(store.LineList, store.LineCount);
  store.LineList[store.LineCount] = line;
  index.AddLine(line);
}

/// Whether a row is one the person changed or added already: a take-over run again finds the
/// rows the cut-short one took, and the person may have changed them since.
bool IsPersonsRow(const Cell& status) {
  return !status.empty();
}

/// Takes one old horse record into its table. Returns whether the record is taken: taken now, or
/// found taken already (a horse of that very name, mark included, that the person added or
/// changed: not taken again, so that nothing changed since is overwritten). A record passed over
/// is not taken: a marked name in use elsewhere, an unmarked name that no master row holds (the
/// next start would read it only as a change of a master horse and drop it), a mark that does not
/// fit the row of that name, a full table.
bool ImportHorseRecord(Store& store, TakeOverIndex& index, const OldHorseLayout& layout,
                       const std::vector<std::string>& old) {
  HorseTableRef ref = HorseTableOf(store, layout.kind);
  const std::string& name = old[0];
  int row = index.FirstRow(layout.kind, name);
  ref.currentRow = row;
  bool added = row == 0;
  if (added) {
    if (!HasOriginMark(name) || index.IsNameInUse(name)) {
      return false;
    }
    row = AppendHorseRow(store, layout.kind);
    if (row == 0) {
      return false;  // the table is full
    }
    ref.currentRow = row;
  } else if (HasOriginMark(name) != IsAddedRow(ref.table[row][col::RowNumber], ref.masterCount)) {
    // A marked record updates only a user horse, an unmarked one only a master horse.
    return false;
  } else if (IsPersonsRow(ref.table[row][col::RowStatus]) &&
             (!HasOriginMark(name) || ref.table[row][col::HorseName] == name)) {
    return true;  // taken already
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
  return true;
}

/// The row of a user stallion (one the person added) of that bare name, or 0.
int UserStallionRow(const Store& store, const TakeOverIndex& index, std::string_view name) {
  int row = index.FirstRow(kStallionKind, name);
  return row != 0 && IsAddedRow(store.StallionTable[row][col::RowNumber], store.MasterStallionCount)
             ? row
             : 0;
}

/// Takes one old source record (name, -, effect 1, effect 2). Returns whether it is taken: taken
/// now, or found taken already (a source row of that very name that the person added or
/// changed, or the source row of the user stallion of that name). An old record whose name is a
/// user stallion's that has no source row yet is taken for that stallion, under its stored name,
/// so that its effects are kept. Passed over, not taken: a name in use otherwise, a mark that
/// does not fit the row of that name, a full table.
bool ImportSourceRecord(Store& store, TakeOverIndex& index, const std::vector<std::string>& old) {
  std::string name = old[0];
  int row = index.FirstRow(kSourceKind, name);
  store.CurrentSourceRow = row;
  const int stallion = UserStallionRow(store, index, name);
  if (row == 0) {
    if (stallion != 0) {
      name = store.StallionTable[stallion][col::HorseName];
    } else if (index.IsNameInUse(name)) {
      return false;
    }
    if (store.SourceCount >= kMaxRows) {
      return false;
    }
    row = AddSourceRow(store, name, old[2], old[3]);
    store.CurrentSourceRow = row;
    index.AddFirstRow(kSourceKind, name, row);
    index.CountSourceUse(name, 1);
    return true;
  }
  const SourceRow& source = store.InbreedSourceTable[row];
  const bool addedRow = IsAddedRow(source[col::SourceRowNumber], store.MasterSourceCount);
  if (addedRow && stallion != 0 &&
      source[col::SourceName] == store.StallionTable[stallion][col::HorseName]) {
    return true;  // the user stallion's own row: taken already
  }
  if (HasOriginMark(name) != addedRow) {
    return false;
  }
  if (IsPersonsRow(source[col::SourceRowStatus]) &&
      (!HasOriginMark(name) || source[col::SourceName] == name)) {
    return true;  // taken already
  }
  index.CountSourceUse(source[col::SourceName], -1);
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

bool ImportOldData(Store& store) {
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
    return true;
  }

  // The overlays it saves are one change: all of them are written, or none.
  TakeOverIndex index(store);
  OpenFileChange(store);
  OldFileState& stallions = files[0];
  if (stallions.present) {
    ImportOldFile(store, kOldStallionLayout.fields, stallions,
                  [&](const std::vector<std::string>& old) {
                    return ImportHorseRecord(store, index, kOldStallionLayout, old);
                  });
    SaveOverlay(store, kStallionKind, 1);
  }
  OldFileState& mares = files[1];
  if (mares.present) {
    ImportOldFile(store, kOldMareLayout.fields, mares, [&](const std::vector<std::string>& old) {
      return ImportHorseRecord(store, index, kOldMareLayout, old);
    });
    SaveOverlay(store, kMareKind, 1);
  }
  OldFileState& sources = files[2];
  if (sources.present) {
    ImportOldFile(store, 4, sources, [&](const std::vector<std::string>& old) {
      return ImportSourceRecord(store, index, old);
    });
    SaveOverlay(store, kSourceKind, 1);
  }
  const FileChangeOutcome outcome = CloseFileChange(store);
  const bool saved = outcome == FileChangeOutcome::kWritten;
  for (OldFileState& file : files) {
    file.saved = saved;
  }

  // An old file whose records were not all taken into saved overlays is the only copy of them:
  // it is kept, and offered again at the next start. The person hears once of records left
  // behind.
  bool anyTakenOver = false;
  for (const OldFileState& file : files) {
    anyTakenOver = anyTakenOver || file.TakenOver();
    if (file.notTaken > 0 && store.Messages != nullptr) {
      store.Messages->ShowError(kImportErrorTitle, std::string(kOldDataPartlyTaken) + file.name +
                                                       "（" + std::to_string(file.notTaken) +
                                                       " 件）");
    }
  }
  if (anyTakenOver && Ask(store, kAskDelete)) {
    for (const OldFileState& file : files) {
      if (file.TakenOver() && store.Files->Remove(FolderOf(store), file.name) != 0 &&
          store.Messages != nullptr) {
        store.Messages->ShowError("削除エラー",
                                  std::string("旧データを削除できませんでした: ") + file.name);
      }
    }
  }
  return outcome == FileChangeOutcome::kWritten || outcome == FileChangeOutcome::kNotWritten;
}

}  // namespace stablora
