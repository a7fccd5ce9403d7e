#include "store/startup.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "store/data_file.h"
#include "store/file_change.h"
#include "store/old_data_import.h"
#include "store/overlay_save.h"
#include "store/plans.h"
#include "store/table_loading.h"
#include "store/table_order.h"
#include "text/kwxcom00.h"

namespace stablora {
namespace {

/// The line list is sorted and cleared of duplicates on the text of its first 255 bytes.
constexpr int kLineKeyBytes = 255;

void EmptyTables(Store& store) {
  store.StallionTable.assign(1, HorseRow{});
  store.StallionCount = 0;
  store.CurrentStallionRow = 0;
  store.MareTable.assign(1, HorseRow{});
  store.MareCount = 0;
  store.CurrentMareRow = 0;
  store.InbreedSourceTable.assign(1, SourceRow{});
  store.SourceCount = 0;
  store.CurrentSourceRow = 0;
  store.NickTable.assign(1, SourceRow{});
  store.NickCount = 0;
  store.CurrentNickRow = 0;
  store.LineList.assign(1, std::string());
  store.LineCount = 0;
  store.StallionMasterCopy.assign(1, HorseRow{});
  store.MareMasterCopy.assign(1, HorseRow{});
  store.SourceMasterCopy.assign(1, SourceRow{});
  store.MasterStallionCount = 0;
  store.MasterMareCount = 0;
  store.MasterSourceCount = 0;
}

/// Drops the entries of the line list that repeat an earlier entry's text, before it is sorted:
/// only the sorted set of lines matters, and a list of every horse's line holds each a thousand
/// times.
void KeepFirstOfEachLine(Store& store) {
  struct TextHash {
    std::size_t operator()(std::string_view text) const { return Cell::HashOf(text); }
  };
  std::unordered_set<std::string_view, TextHash> seen;
  seen.reserve(1024);
  int kept = 0;
  for (int i = 1; i <= store.LineCount; ++i) {
    if (seen.contains(store.LineList[i])) {
      continue;
    }
    ++kept;
    if (kept != i) {
      store.LineList[kept] = std::move(store.LineList[i]);
    }
    // An entry at or before `kept` is never written again: its view stays valid.
    seen.insert(store.LineList[kept]);
  }
  store.LineCount = kept;
}

/// The files of one table: its master file and its overlay (none for the nick table).
struct TableFiles {
  int kind;
  const char* master;
  const char* overlay;
};

constexpr TableFiles kTables[] = {
    {kStallionKind, kStallionMasterFile, kStallionOverlayFile},
    {kMareKind, kMareMasterFile, kMareOverlayFile},
    {kSourceKind, kSourceMasterFile, kSourceOverlayFile},
    {kNickKind, kNickMasterFile, nullptr},
};

bool LoadMaster(Store& store, int kind, DataFileReader& reader, LoadPurpose purpose) {
  const bool keepCopy = purpose == LoadPurpose::kEditing;
  if (kind == kSourceKind) {
    return LoadSourceMaster(store, reader, keepCopy);
  }
  if (kind == kNickKind) {
    return LoadNicks(store, reader);
  }
  if (!keepCopy) {
    HorseTableRef t = HorseTableOf(store, kind);
    if (!LoadHorseMaster(store, kind, reader)) {
      return false;
    }
    t.masterCount = t.count;
    return true;
  }
  return LoadHorseMasterAndKeepCopy(store, kind, reader);
}

bool MergeOverlay(Store& store, int kind, DataFileReader& reader) {
  return kind == kSourceKind ? MergeSourceOverlay(store, reader)
                             : MergeHorseOverlay(store, kind, reader);
}

/// Loads one table from its master file and its overlay, when there is one. Both files are read
/// before anything is loaded, so that the table makes room for both at once and never moves its
/// rows while it grows. The master file is read into `masterBytes`, which is given back for the
/// next table's master file: the tables keep nothing of those bytes, and the pages they were
/// read into are used again instead of fresh ones (an overlay's bytes are kept).
StartUpResult LoadTable(Store& store, const TableFiles& files, LoadPurpose purpose,
                        Cp932CellIndex& cells, std::string& masterBytes) {
  if (!ReadFolderFile(store, NameToRead(store, files.master), masterBytes)) {
    return {StartUpResult::kUnreadableMaster, files.master};
  }
  DataFileReader master(std::move(masterBytes));
  master.UseCellIndex(&cells);
  const std::string overlayName =
      files.overlay != nullptr ? NameToRead(store, files.overlay) : std::string();
  bool hasOverlay = !overlayName.empty() && FolderFileIsThere(store, overlayName);
  std::string overlayBytes;
  if (hasOverlay && !ReadFolderFile(store, overlayName, overlayBytes)) {
    return {StartUpResult::kUnreadableOverlay, files.overlay};
  }
  if (hasOverlay && overlayName == files.overlay) {
    NoteOverlayOnDisk(store, files.overlay, overlayBytes);
  }
  DataFileReader overlay(std::move(overlayBytes));
  overlay.UseCellIndex(&cells);
  ReserveRows(store, files.kind, master.LinesLeft() + overlay.LinesLeft());
  if (!LoadMaster(store, files.kind, master, purpose)) {
    return {StartUpResult::kTooManyRows, files.master};
  }
  if (hasOverlay && !MergeOverlay(store, files.kind, overlay)) {
    return {StartUpResult::kTooManyRows, files.overlay};
  }
  masterBytes = master.ReleaseBytes();
  return {};
}

/// The bytes to read for each table (master and overlay) and for its master file alone, as far
/// as the files' sizes tell (a file that cannot be measured counts as empty).
struct TableSizes {
  std::size_t bytes[std::size(kTables)] = {};
  std::size_t masterBytes[std::size(kTables)] = {};
};

TableSizes SizesOf(Store& store) {
  TableSizes sizes;
  const FileSystem::Handle folder = FolderOf(store);
  for (std::size_t t = 0; t < std::size(kTables); ++t) {
    for (const char* name : {kTables[t].master, kTables[t].overlay}) {
      FileInfo info;
      const bool measured = name != nullptr && folder != FileSystem::kNoHandle &&
                            store.Files->Info(folder, name, true, info) == 0 && info.size > 0;
      const std::size_t counted = measured
                                      ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                            static_cast<std::uint64_t>(info.size), kDataFileLimit))
                                      : 0;
      sizes.bytes[t] += counted;
      if (name == kTables[t].master) {
        sizes.masterBytes[t] = counted;
      }
    }
  }
  return sizes;
}

/// Loads the four tables one after the other, stopping at the first failure. The fields of all
/// their files are made cells through one index, kept while they are read: the files share most
/// of their names. One buffer serves their master files, one after the other, as large as the
/// largest of them.
StartUpResult LoadTables(Store& store, LoadPurpose purpose) {
  const TableSizes sizes = SizesOf(store);
  std::size_t bytes = 0;
  std::size_t largestMaster = 0;
  for (std::size_t t = 0; t < std::size(kTables); ++t) {
    bytes += sizes.bytes[t];
    largestMaster = std::max(largestMaster, sizes.masterBytes[t]);
  }
  Cp932CellIndex cells(bytes);
  std::string masterBytes;
  masterBytes.reserve(largestMaster);
  for (const TableFiles& files : kTables) {
    StartUpResult result = LoadTable(store, files, purpose, cells, masterBytes);
    if (result.status != StartUpResult::kOk) {
      return result;
    }
  }
  return {};
}

}  // namespace

StartUpResult ReadStartUpTables(Store& store, LoadPurpose purpose) {
  ++store.Revision;
  store.StallionSortKey = 0;
  store.MareSortKey = 0;
  store.StallionFilter = 0;
  store.MareFilter = 0;
  EmptyTables(store);
  store.OverlaysOnDisk.clear();
  for (std::vector<std::string>& kept : store.UnmatchedOverlayRecords) {
    kept.clear();
  }
  // A change stopped half-way is dealt with before anything is read: finished when it was
  // decided, else dropped. A store that may not write (or a journal that cannot be settled now)
  // reads the files as the journal will leave them.
  if (purpose == LoadPurpose::kReadingOnly || !SettleJournal(store)) {
    ReadThroughJournal(store);
  } else {
    store.JournalReads.clear();
  }
  StartUpResult result = LoadTables(store, purpose);
  if (result.status == StartUpResult::kOk) {
    ReadPlanFile(store);
  }
  return result;
}

void FinishStartUp(Store& store, bool importOldData) {
  // A plan file that cannot be read stops nothing else: it is told of and left as it is.
  if (store.PlanFileUnreadable && store.Messages != nullptr) {
    store.Messages->ShowError(kPlanUnreadableTitle, std::string(kPlanUnreadableText) + kPlanFile);
  }
  if (importOldData && !ImportOldData(store)) {
    // The take-over could not be saved: the tables are read again as the files hold them.
    ReadStartUpTables(store, LoadPurpose::kEditing);
  }
  // The source table by name: the master file's rows most often stand in name order already,
  // and the rows its overlay added follow them. Row 0 stays the merge's scratch row.
  if (!StrictlyRising(store.InbreedSourceTable, store.SourceCount, col::SourceName)) {
    PermuteRows(store.InbreedSourceTable,
                MostlyRisingOrder(store.InbreedSourceTable, store.SourceCount, col::SourceName,
                                  RowsInPlace(store.SourceCount)));
  }
  KeepFirstOfEachLine(store);
  SortList(store.LineCount, 1, kLineKeyBytes, store.LineList);
  DedupList(store.LineCount, 1, kLineKeyBytes, store.LineList);
  store.BusyFlag = 0;
}

StartUpResult StartUp(Store& store, bool importOldData, LoadPurpose purpose) {
  if (StartUpResult result = ReadStartUpTables(store, purpose);
      result.status != StartUpResult::kOk) {
    return result;
  }
  FinishStartUp(store, importOldData);
  return {};
}

std::vector<std::string> UnmatchedRecordsTexts(const Store& store) {
  std::vector<std::string> texts;
  for (int kind : {kStallionKind, kMareKind}) {
    const std::size_t kept = store.UnmatchedOverlayRecords[kind - 1].size();
    if (kept > 0) {
      texts.push_back("元のデータにない馬の変更を " + std::to_string(kept) +
                      " 件そのまま残しています: " +
                      (kind == kStallionKind ? kStallionOverlayFile : kMareOverlayFile));
    }
  }
  return texts;
}

std::string StartUpErrorText(const StartUpResult& result) {
  switch (result.status) {
    case StartUpResult::kOk:
      return {};
    case StartUpResult::kTooManyRows:
      return "データが多すぎます（上限 9999 件）: " + result.file;
    case StartUpResult::kUnreadableMaster:
    case StartUpResult::kUnreadableOverlay:
      return "データファイルを読み込めません: " + result.file;
  }
  return {};
}

}  // namespace stablora
