#include "store/startup.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

#include "store/data_file.h"
#include "store/old_data_import.h"
#include "store/overlay_save.h"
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
  if (!ReadFolderFile(store, files.master, masterBytes)) {
    return {StartUpResult::kUnreadableMaster, files.master};
  }
  DataFileReader master(std::move(masterBytes));
  master.UseCellIndex(&cells);
  bool hasOverlay = files.overlay != nullptr && FolderFileIsThere(store, files.overlay);
  std::string overlayBytes;
  if (hasOverlay && !ReadFolderFile(store, files.overlay, overlayBytes)) {
    return {StartUpResult::kUnreadableOverlay, files.overlay};
  }
  if (hasOverlay) {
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

/// Loads the tables kTables[first..last) one after the other, stopping at the first failure.
/// The fields of all their files are made cells through one index, kept while they are read:
/// the files share most of their names. One buffer serves their master files, one after the
/// other, as large as the largest of them.
StartUpResult LoadTablesInTurn(Store& store, LoadPurpose purpose, const TableSizes& sizes,
                               std::size_t first, std::size_t last) {
  std::size_t bytes = 0;
  std::size_t largestMaster = 0;
  for (std::size_t t = first; t < last; ++t) {
    bytes += sizes.bytes[t];
    largestMaster = std::max(largestMaster, sizes.masterBytes[t]);
  }
  Cp932CellIndex cells(bytes);
  std::string masterBytes;
  masterBytes.reserve(largestMaster);
  for (std::size_t t = first; t < last; ++t) {
    StartUpResult result = LoadTable(store, kTables[t], purpose, cells, masterBytes);
    if (result.status != StartUpResult::kOk) {
      return result;
    }
  }
  return {};
}

/// Below this many bytes in the stallion files a thread of their own does not pay for itself.
constexpr std::size_t kSmallestStallionBytesApart = 512 * 1024;

/// Takes the stallion table that `stallions` read into `store`, which read the other tables, so
/// that the store ends as one reading of every table in turn leaves it: its stallion table,
/// counts and master copy those read, the stallions' lines and overlay notes before the others',
/// and Revision counting the changes of both. With `alone` (the stallion table failed, where a
/// reading in turn stops) what the store read is dropped first, back to `revisionBefore`, its
/// Revision before the others were read.
void TakeStallions(Store& store, Store& stallions, bool alone, std::uint64_t revisionBefore) {
  if (alone) {
    EmptyTables(store);
    store.OverlaysOnDisk.clear();
    store.Revision = revisionBefore;
  }
  store.StallionTable = std::move(stallions.StallionTable);
  store.StallionCount = stallions.StallionCount;
  store.CurrentStallionRow = stallions.CurrentStallionRow;
  store.StallionMasterCopy = std::move(stallions.StallionMasterCopy);
  store.MasterStallionCount = stallions.MasterStallionCount;
  store.Revision += stallions.Revision;

  std::vector<std::string>& lines = stallions.LineList;
  lines.resize(static_cast<std::size_t>(stallions.LineCount) + 1);
  lines.reserve(lines.size() + static_cast<std::size_t>(store.LineCount));
  std::move(store.LineList.begin() + 1, store.LineList.begin() + 1 + store.LineCount,
            std::back_inserter(lines));
  store.LineList = std::move(lines);
  store.LineCount += stallions.LineCount;

  std::vector<Store::FileOnDisk>& notes = stallions.OverlaysOnDisk;
  std::move(store.OverlaysOnDisk.begin(), store.OverlaysOnDisk.end(), std::back_inserter(notes));
  store.OverlaysOnDisk = std::move(notes);
}

/// Loads the four tables. Large stallion files are read on a thread of their own, into a store
/// of their own, while this thread reads the others; the two are then joined into the very store
/// that reading them in turn gives, and the first failure in the tables' order is the one
/// reported.
StartUpResult LoadTables(Store& store, LoadPurpose purpose, TableReading reading) {
  const TableSizes sizes = SizesOf(store);
  std::size_t bytes = 0;
  for (std::size_t all : sizes.bytes) {
    bytes += all;
  }
  // About one distinct text for every 128 bytes of data (names met again and again, grades and
  // numbers from a short list): room for them made at once, by both threads when there are two.
  const std::size_t texts = KeptCellTexts() + bytes / 128;
  const bool apart =
      reading == TableReading::kTwoThreads ||
      (reading == TableReading::kBySize && sizes.bytes[0] >= kSmallestStallionBytesApart);
  if (!apart) {
    Cell::ReserveTexts(texts);
    return LoadTablesInTurn(store, purpose, sizes, 0, std::size(kTables));
  }
  Store stallions;
  stallions.Directory = store.Directory;
  stallions.Files = store.Files;
  stallions.Folder = store.Folder;  // held by SizesOf above
  StartUpResult stallionResult;
  std::exception_ptr stallionFailure;
  auto readStallions = [&] {
    try {
      Cell::ReserveTexts(texts, 1, 2);
      stallionResult = LoadTablesInTurn(stallions, purpose, sizes, 0, 1);
    } catch (...) {
      stallionFailure = std::current_exception();
    }
  };
  const std::uint64_t revisionBefore = store.Revision;
  StartUpResult result;
  {
    std::jthread worker;
    try {
      worker = std::jthread(readStallions);
    } catch (const std::system_error&) {
      readStallions();  // no thread to be had: the same reading, only not side by side
    }
    // The worker is joined on the way out, also when this throws.
    Cell::ReserveTexts(texts, 0, 2);
    result = LoadTablesInTurn(store, purpose, sizes, 1, std::size(kTables));
  }
  if (stallionFailure) {
    std::rethrow_exception(stallionFailure);
  }
  const bool stallionsFailed = stallionResult.status != StartUpResult::kOk;
  TakeStallions(store, stallions, stallionsFailed, revisionBefore);
  return stallionsFailed ? stallionResult : result;
}

}  // namespace

StartUpResult ReadStartUpTables(Store& store, LoadPurpose purpose, TableReading reading) {
  ++store.Revision;
  store.StallionSortKey = 0;
  store.MareSortKey = 0;
  store.StallionFilter = 0;
  store.MareFilter = 0;
  EmptyTables(store);
  store.OverlaysOnDisk.clear();
  return LoadTables(store, purpose, reading);
}

void FinishStartUp(Store& store, bool importOldData) {
  if (importOldData) {
    ImportOldData(store);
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
