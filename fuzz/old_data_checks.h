#pragma once

#include <string>
#include <vector>

#include "fuzz/data_file_checks.h"
#include "store/messages.h"
#include "store/old_data_import.h"

// What must hold for any old data files at all that are taken over: the fuzz target of the
// take-over and the corpus replay test run the same checks.
namespace stablora::fuzz {

/// Says Yes to every question and forgets every message.
class YesMessages : public StoreMessages {
 public:
  void ShowError(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

/// Takes over the old files `oldFiles` (name, bytes) into `store`, its folder kept in memory by
/// `files`, which may hold overlays already; every question answered Yes.
inline void TakeOverInMemory(Store& store, MemoryFileSystem& files) {
  YesMessages messages;
  store.Directory = kNoFolder;
  store.Files = &files;
  store.Messages = &messages;
  ImportOldData(store);
  store.Files = &SystemFileSystem();
  store.Folder.reset();
  store.OverlaysOnDisk.clear();
  store.Messages = nullptr;
}

/// The rows of every table that a save and the next start keep (KeptRows), for comparing two
/// stores loaded from the same master files; master rows that either renamed (see
/// RenamedMasterRows: the next start cannot find them again) are left out.
inline std::vector<std::vector<std::vector<std::string>>> AllKeptRows(const Store& store,
                                                                      const Store& other) {
  auto renamed = [&](auto member, auto count, auto copy, auto masterCount, int column) {
    std::vector<std::string> names =
        RenamedMasterRows(store.*member, store.*count, store.*copy, store.*masterCount, column);
    std::vector<std::string> more =
        RenamedMasterRows(other.*member, other.*count, other.*copy, other.*masterCount, column);
    names.insert(names.end(), more.begin(), more.end());
    return names;
  };
  return {
      KeptRows(store.StallionTable, store.StallionCount, store.MasterStallionCount, kStallionFields,
               false,
               renamed(&Store::StallionTable, &Store::StallionCount, &Store::StallionMasterCopy,
                       &Store::MasterStallionCount, col::RowNumber)),
      KeptRows(store.MareTable, store.MareCount, store.MasterMareCount, kMareFields, false,
               renamed(&Store::MareTable, &Store::MareCount, &Store::MareMasterCopy,
                       &Store::MasterMareCount, col::RowNumber)),
      KeptRows(store.InbreedSourceTable, store.SourceCount, store.MasterSourceCount, kSourceFields,
               true,
               renamed(&Store::InbreedSourceTable, &Store::SourceCount, &Store::SourceMasterCopy,
                       &Store::MasterSourceCount, col::SourceRowNumber))};
}

/// The input split at its NUL bytes into the master bytes (every table's master file) and the
/// old stallion, mare and source files (an empty part: no such file), taken over in a folder kept
/// in memory. The overlays are saved into memory. Then the tables must hold what start-up
/// guarantees, and a save of them must read back as they are. The same take-over is also run
/// again over a half-done one (the stallion overlay of the first run already in the folder, the
/// old files all still there): it must end with the very tables of the first run.
inline std::string CheckOldDataInput(const std::string& bytes) {
  std::vector<std::string> parts = SplitInput(bytes, 4);
  const char* oldFiles[] = {kOldStallionFile, kOldMareFile, kOldSourceFile};
  Store store;
  if (!LoadTables(store, parts[0], "")) {
    return CheckTables(store);
  }
  const Store loaded = store;
  MemoryFileSystem files;
  for (int k = 0; k < 3; ++k) {
    if (!parts[k + 1].empty()) {
      files.files[oldFiles[k]] = parts[k + 1];
    }
  }
  MemoryFileSystem halfDone = files;
  TakeOverInMemory(store, files);
  for (const auto& [name, content] : files.files) {
    if (name.find('/') != std::string::npos) {
      return "a save wrote outside the data folder";
    }
  }
  // A master horse that the take-over renamed (a master name of a mark alone, "*", taken by an
  // unmarked record) cannot be found again by the next start (see RenamedMasterRows), and the
  // rows it then replaces change what is in use: such inputs say nothing of a run again.
  const bool renamed =
      !RenamedMasterRows(store.StallionTable, store.StallionCount, store.StallionMasterCopy,
                         store.MasterStallionCount, col::RowNumber)
           .empty() ||
      !RenamedMasterRows(store.MareTable, store.MareCount, store.MareMasterCopy,
                         store.MasterMareCount, col::RowNumber)
           .empty();
  if (!renamed && files.files.contains(kStallionOverlayFile)) {
    Store again = loaded;
    const std::string& stallions = files.files[kStallionOverlayFile];
    DataFileReader overlay(stallions);
    if (MergeHorseOverlay(again, kStallionKind, overlay)) {
      halfDone.files[kStallionOverlayFile] = stallions;
      TakeOverInMemory(again, halfDone);
      if (AllKeptRows(again, store) != AllKeptRows(store, again)) {
        return "a take-over run again over a half-done one differs from the first";
      }
    }
  }
  if (std::string failure = CheckSavedOverlaysReadBack(store, parts[0]); !failure.empty()) {
    return failure;
  }
  return CheckTables(store);
}

}  // namespace stablora::fuzz
