#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/startup.h"
#include "store/store.h"
#include "store/table_loading.h"
#include "text/cp932.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"

// What must hold for any bytes at all read as a data file: the fuzz target and the corpus replay
// test run the same checks. Each check returns an empty text when everything held, else what
// went wrong.
namespace stablora::fuzz {

inline bool IsUtf8(std::string_view text) {
  return EncodeUtf8(DecodeUtf8(text)) == text;
}

/// Every record has its fields, the reader always moves on, and no field holds a line end or
/// anything that is not UTF-8.
inline std::string CheckRecords(const std::string& bytes, int fields) {
  DataFileReader reader(bytes);
  std::size_t records = 0;
  while (!reader.AtEnd()) {
    // A record that does not begin at the end of the file reads at least one character.
    if (++records > bytes.size() + 1) {
      return "the reader does not move on with " + std::to_string(fields) + " fields";
    }
    std::vector<std::string> record = reader.ReadRecord(fields);
    if (static_cast<int>(record.size()) != fields) {
      return "a record without its fields";
    }
    for (const std::string& field : record) {
      if (field.find_first_of("\r\n") != std::string::npos) {
        return "a field holds a line end";
      }
      if (!IsUtf8(field)) {
        return "a field is not UTF-8";
      }
    }
  }
  return {};
}

/// Every record, written as saving writes it, reads back as the same cells: the writer quotes
/// what needs it, and every byte comes back as it was.
inline std::string CheckRecordsWriteBack(const std::string& bytes, int fields) {
  DataFileReader reader(bytes);
  for (int records = 0; records < 64 && !reader.AtEnd(); ++records) {
    std::vector<std::string> record = reader.ReadRecord(fields);
    std::vector<std::string_view> cells(record.begin(), record.end());
    std::string line = FormatRecordLine(cells);
    DataFileReader back(line);
    if (back.ReadRecord(fields) != record || !back.AtEnd()) {
      return "a record written back does not read as the same cells";
    }
    for (const std::string& cell : record) {
      if (DecodeCp932(EncodeCp932(cell)) != cell) {
        return "a cell does not come back from its CP932 form";
      }
    }
  }
  return {};
}

/// A slice keeps its width in bytes, whatever characters it cuts.
inline std::string CheckSlices(const std::string& field) {
  long length = static_cast<long>(Cp932Length(field));
  for (int n : {1, 2, 3, 5, 19}) {
    long expected = std::min<long>(n, length);
    if (static_cast<long>(Cp932Length(LeftBytes(field, n))) != expected ||
        static_cast<long>(Cp932Length(RightBytes(field, n))) != expected) {
      return "a slice of " + std::to_string(n) + " bytes changed its width";
    }
    long mid = std::clamp<long>(length - 1, 0, n);
    if (static_cast<long>(Cp932Length(MidBytes(field, 2, n))) != mid) {
      return "a middle slice changed its width";
    }
  }
  return {};
}

inline bool IsNumberText(const std::string& text) {
  std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
}

/// Splits an input into `parts` files at its NUL bytes (the last part takes the rest); an input
/// without any NUL byte is every file at once.
inline std::vector<std::string> SplitInput(const std::string& bytes, std::size_t parts) {
  if (bytes.find('\0') == std::string::npos) {
    return std::vector<std::string>(parts, bytes);
  }
  std::vector<std::string> files;
  std::size_t start = 0;
  while (files.size() + 1 < parts) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    files.push_back(bytes.substr(start, end - start));
    start = std::min(end + 1, bytes.size());
  }
  files.push_back(bytes.substr(start));
  return files;
}

/// One folder of files kept in memory: saving writes into them instead of a folder on disk (the
/// store's folder need not exist, nothing on disk is looked at). Files are kept by name.
class MemoryFileSystem : public FileSystem {
 public:
  Handle OpenFolder(const std::filesystem::path&) override { return kFolder; }
  int LockFolder(Handle) override { return 0; }
  int ListFolder(Handle, std::vector<std::string>& names) override {
    names.clear();
    for (const auto& [name, content] : files) {
      names.push_back(name);
    }
    return 0;
  }
  Handle CreateNew(Handle, const std::string& name, std::uint32_t) override {
    if (files.count(name) != 0) {
      error_ = FileError::kExists;
      return kNoHandle;
    }
    files[name].clear();
    return Opened(name);
  }
  Handle OpenToRead(Handle, const std::string& name) override {
    if (files.count(name) == 0) {
      error_ = FileError::kNotFound;
      return kNoHandle;
    }
    Handle handle = Opened(name);
    readAt_[handle] = 0;
    return handle;
  }
  int Info(Handle, const std::string& name, bool, FileInfo& info) override {
    auto found = files.find(name);
    if (found == files.end()) {
      error_ = FileError::kNotFound;
      return -1;
    }
    info = FileInfo{};
    info.kind = FileInfo::Kind::kPlain;
    info.size = static_cast<std::int64_t>(found->second.size());
    info.inode = std::hash<std::string>()(name);
    info.modifiedNs = ++clock_;
    return 0;
  }
  int Rename(Handle, const std::string& from, const std::string& to) override {
    std::string content = std::move(files[from]);
    files.erase(from);
    files[to] = std::move(content);
    return 0;
  }
  int Remove(Handle, const std::string& name) override {
    if (files.erase(name) == 0) {
      error_ = FileError::kNotFound;
      return -1;
    }
    return 0;
  }
  std::int64_t Read(Handle file, void* data, std::size_t size) override {
    const std::string& content = files[open_[file]];
    std::size_t& at = readAt_[file];
    std::size_t n = std::min(size, content.size() - std::min(at, content.size()));
    std::copy_n(content.data() + at, n, static_cast<char*>(data));
    at += n;
    return static_cast<std::int64_t>(n);
  }
  std::int64_t Write(Handle file, const void* data, std::size_t size) override {
    files[open_[file]].append(static_cast<const char*>(data), size);
    return static_cast<std::int64_t>(size);
  }
  int InfoOf(Handle file, FileInfo& info) override {
    return Info(kFolder, open_[file], true, info);
  }
  int SetPermissions(Handle, std::uint32_t) override { return 0; }
  int Sync(Handle) override { return 0; }
  int Close(Handle file) override {
    open_.erase(file);
    readAt_.erase(file);
    return 0;
  }
  FileSystem& HandleOwner() override { return *this; }
  FileError LastError() override { return error_; }
  std::string LastErrorText(bool) override { return "cannot read"; }
  void ThisProcess(std::string& host, std::uint64_t& number, std::string& start) override {
    host = "memory";
    number = 1;
    start = "1";
  }
  bool ProcessOfNumberRuns(std::uint64_t, std::string& start) override {
    start = "1";
    return true;
  }

  /// The content of a file of the folder ("" when there is none).
  std::string File(const std::filesystem::path&, const char* name) const {
    auto found = files.find(name);
    return found == files.end() ? std::string() : found->second;
  }

  std::map<std::string, std::string> files;

 private:
  static constexpr Handle kFolder = 1;
  Handle Opened(const std::string& name) {
    Handle handle = next_++;
    open_[handle] = name;
    return handle;
  }
  std::map<Handle, std::string> open_;
  std::map<Handle, std::size_t> readAt_;
  Handle next_ = 1000;
  FileError error_ = FileError::kNone;
  std::int64_t clock_ = 0;
};

/// A folder that does not exist, for a store whose files are kept in memory.
inline const std::filesystem::path kNoFolder = "/nonexistent/stablora-fuzz";

/// Loads every table as start-up does, from the master bytes and the overlay bytes (no overlay
/// for the nicks): false when a table would pass the row limit.
inline bool LoadTables(Store& store, const std::string& masterBytes,
                       const std::string& overlayBytes) {
  bool fits = true;
  for (int kind : {kStallionKind, kMareKind}) {
    DataFileReader master(masterBytes);
    if (LoadHorseMasterAndKeepCopy(store, kind, master)) {
      DataFileReader overlay(overlayBytes);
      fits = MergeHorseOverlay(store, kind, overlay) && fits;
    } else {
      fits = false;
    }
  }
  DataFileReader sources(masterBytes);
  if (LoadSourceMaster(store, sources)) {
    DataFileReader overlay(overlayBytes);
    fits = MergeSourceOverlay(store, overlay) && fits;
  } else {
    fits = false;
  }
  DataFileReader nicks(masterBytes);
  return LoadNicks(store, nicks) && fits;
}

/// The counts stay within the limit, every row has its number and values, and the source table
/// and the line list come out of start-up's sorts in order.
inline std::string CheckTables(Store& store) {
  for (int count : {store.StallionCount, store.MareCount, store.SourceCount, store.NickCount}) {
    if (count < 0 || count > kMaxRows) {
      return "a table passed the row limit";
    }
  }
  for (int kind : {kStallionKind, kMareKind}) {
    HorseTableRef t = HorseTableOf(store, kind);
    for (int r = 1; r <= t.count; ++r) {
      const HorseRow& row = t.table[r];
      if (row[col::RowNumber].size() != 4 || !IsNumberText(row[col::SpValue]) ||
          !IsNumberText(row[col::DirtValue])) {
        return "a horse row without its number or values";
      }
    }
  }
  SortRows(store.SourceCount, col::SourceName, col::SourceRowNumber, store.InbreedSourceTable);
  for (int r = 1; r < store.SourceCount; ++r) {
    if (store.InbreedSourceTable[r][col::SourceName] >
        store.InbreedSourceTable[r + 1][col::SourceName]) {
      return "the source table is not in order";
    }
  }
  SortList(store.LineCount, 1, 255, store.LineList);
  DedupList(store.LineCount, 1, 255, store.LineList);
  for (int i = 1; i <= store.LineCount; ++i) {
    std::string key = MidBytes(store.LineList[i], 1, 255);
    if (key.empty() || (i > 1 && !(MidBytes(store.LineList[i - 1], 1, 255) < key))) {
      return "the line list is not sorted and distinct";
    }
  }
  return {};
}

/// The rows of a table that a save and the next start keep, as their cells 1..fields, in
/// row-number order. An added source row without effects is not saved, and an added horse
/// without an origin mark (a take-over may add one, and keeps its old file) is dropped by the
/// next start, by the rules.
template <typename Grid>
std::vector<std::vector<std::string>> KeptRows(const Grid& table, int count, int masterCount,
                                               int fields, bool sources,
                                               const std::vector<std::string>& leftOut = {}) {
  const int numberColumn = sources ? col::SourceRowNumber : col::RowNumber;
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  for (int r = 1; r <= count; ++r) {
    const auto& row = table[r];
    bool added = LeadingNumber(row[numberColumn]) > masterCount;
    if (added && sources && row[col::Effect1].empty() && row[col::Effect2].empty()) {
      continue;
    }
    if (added && !sources && !HasOriginMark(row[col::HorseName])) {
      continue;
    }
    if (std::find(leftOut.begin(), leftOut.end(), row[numberColumn]) != leftOut.end() ||
        std::find(leftOut.begin(), leftOut.end(), row[1]) != leftOut.end()) {
      continue;
    }
    rows.emplace_back(row[numberColumn],
                      std::vector<std::string>(row.begin() + 1, row.begin() + 1 + fields));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<std::string>> cells;
  for (auto& row : rows) {
    cells.push_back(std::move(row.second));
  }
  return cells;
}

/// The row numbers and new names of master rows that were renamed (the take-over or a
/// registration changed or dropped a mark). Such a row is saved under its new name, which the
/// next start cannot match to the row: by the merge rule it comes back as an added row beside
/// the master row, or replaces another row of that name. So these rows, and every row of such
/// a name, are left out of the comparison.
template <typename Grid>
std::vector<std::string> RenamedMasterRows(const Grid& table, int count, const Grid& masterCopy,
                                           int masterCount, int numberColumn) {
  std::vector<std::string> renamed;
  for (int r = 1; r <= count; ++r) {
    const auto& row = table[r];
    int number = static_cast<int>(LeadingNumber(row[numberColumn]));
    if (number >= 1 && number <= masterCount && number < static_cast<int>(masterCopy.size()) &&
        masterCopy[number][1] != row[1]) {
      renamed.push_back(row[numberColumn]);
      renamed.push_back(row[1]);
    }
  }
  return renamed;
}

/// Saves the three overlays of a store loaded from `masterBytes` (in memory), loads the master
/// bytes again with the saved overlays, and checks that every table comes back as it was: what a
/// save writes, the next start reads back.
inline std::string CheckSavedOverlaysReadBack(Store& store, const std::string& masterBytes) {
  MemoryFileSystem files;
  store.Directory = kNoFolder;
  store.Files = &files;
  store.Messages = nullptr;
  bool saved = true;
  for (int kind : {kStallionKind, kMareKind, kSourceKind}) {
    saved = SaveOverlay(store, kind, 0) && saved;
  }
  store.Files = &SystemFileSystem();
  store.Folder.reset();
  store.OverlaysOnDisk.clear();
  if (!saved) {
    return "a save into memory failed";
  }
  for (int kind : {kStallionKind, kMareKind}) {
    const char* name = kind == kStallionKind ? kStallionOverlayFile : kMareOverlayFile;
    Store again;
    DataFileReader master(masterBytes);
    LoadHorseMasterAndKeepCopy(again, kind, master);
    DataFileReader overlay(files.File(kNoFolder, name));
    MergeHorseOverlay(again, kind, overlay);
    HorseTableRef before = HorseTableOf(store, kind);
    HorseTableRef after = HorseTableOf(again, kind);
    std::vector<std::string> renamed = RenamedMasterRows(
        before.table, before.count, before.masterCopy, before.masterCount, col::RowNumber);
    if (KeptRows(before.table, before.count, before.masterCount, before.fields, false, renamed) !=
        KeptRows(after.table, after.count, after.masterCount, after.fields, false, renamed)) {
      return std::string("a saved overlay does not read back: ") + name;
    }
  }
  std::vector<std::string> renamed =
      RenamedMasterRows(store.InbreedSourceTable, store.SourceCount, store.SourceMasterCopy,
                        store.MasterSourceCount, col::SourceRowNumber);
  Store again;
  DataFileReader master(masterBytes);
  LoadSourceMaster(again, master);
  DataFileReader overlay(files.File(kNoFolder, kSourceOverlayFile));
  MergeSourceOverlay(again, overlay);
  if (KeptRows(store.InbreedSourceTable, store.SourceCount, store.MasterSourceCount, kSourceFields,
               true, renamed) != KeptRows(again.InbreedSourceTable, again.SourceCount,
                                          again.MasterSourceCount, kSourceFields, true, renamed)) {
    return "the saved source overlay does not read back";
  }
  return {};
}

/// The bytes as every table's master file and overlay (split at the first NUL byte, see
/// SplitInput), then the sorts of start-up, then a save and a second load.
inline std::string CheckLoading(const std::string& bytes) {
  std::vector<std::string> files = SplitInput(bytes, 2);
  Store store;
  if (!LoadTables(store, files[0], files[1])) {
    return CheckTables(store);
  }
  if (std::string failure = CheckSavedOverlaysReadBack(store, files[0]); !failure.empty()) {
    return failure;
  }
  return CheckTables(store);
}

/// All checks on one input.
inline std::string CheckDataFileInput(const std::string& bytes) {
  for (int fields : {1, 2, 3, 27, 30, 42}) {
    if (std::string failure = CheckRecords(bytes, fields); !failure.empty()) {
      return failure;
    }
    if (std::string failure = CheckRecordsWriteBack(bytes, fields); !failure.empty()) {
      return failure;
    }
  }
  // The slices of the first fields, each cut to its first 40 characters: the slices encode the
  // whole text, and longer texts add time but nothing new.
  DataFileReader reader(bytes);
  for (int i = 0; i < 16 && !reader.AtEnd(); ++i) {
    for (const std::string& field : reader.ReadRecord(3)) {
      if (std::string failure = CheckSlices(LeftChars(field, 40)); !failure.empty()) {
        return failure;
      }
    }
  }
  return CheckLoading(bytes);
}

}  // namespace stablora::fuzz
