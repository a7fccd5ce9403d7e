/*
 * Formats row numbers, picks the horse table of a kind, and reads the data folder's files through
 * one held handle, which FolderOf opens on first use and replaces when Directory changes.
 */
#include "store/store.h"

#include "store/data_file.h"
#include "store/file_ops.h"

namespace stablora {

std::string FormatRowNumber(int n) {
  // The last four characters are kept: 7 makes "00007" and gives "0007", while 12345 gives "2345".
  std::string digits = "0000" + std::to_string(n < 0 ? -n : n);
  return digits.substr(digits.size() - 4);
}

HorseTableRef HorseTableOf(Store& store, int kind) {
  if (kind == kMareKind) {
    return {store.MareTable,       store.MareCount,   store.CurrentMareRow, store.MareMasterCopy,
            store.MasterMareCount, store.MareSortKey, store.MareFilter,     kMareFields};
  }
  // Every kind but kMareKind lands here, kSourceKind included.
  return {store.StallionTable,       store.StallionCount,
          store.CurrentStallionRow,  store.StallionMasterCopy,
          store.MasterStallionCount, store.StallionSortKey,
          store.StallionFilter,      kStallionFields};
}

FileSystem::Handle FolderOf(Store& store) {
  std::filesystem::path path =
      store.Directory.empty() ? std::filesystem::path(".") : store.Directory;
  if (store.Folder == nullptr || !store.Folder->open() || store.Folder->path() != path) {
    store.Folder = std::make_shared<HeldFolder>(*store.Files, path);
  }
  return store.Folder->handle();
}

bool ReadFolderFile(Store& store, const std::string& name, std::string& bytes) {
  std::string reason;
  FileSystem::Handle folder = FolderOf(store);
  if (folder == FileSystem::kNoHandle) {
    bytes.clear();
    return false;
  }
  return ReadFileOf(*store.Files, folder, name, kDataFileLimit, bytes, reason, false);
}

bool FolderFileIsThere(Store& store, const std::string& name) {
  FileSystem::Handle folder = FolderOf(store);
  FileInfo info;
  // Only kNotFound means absent: without a folder handle, or after another error, the file counts
  // as there, so LoadTable tries it and a failed read stops start-up instead of the overlay being
  // skipped.
  return folder == FileSystem::kNoHandle || store.Files->Info(folder, name, false, info) == 0 ||
         store.Files->LastError() != FileError::kNotFound;
}

}  // namespace stablora
