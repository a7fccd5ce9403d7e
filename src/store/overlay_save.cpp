#include "store/overlay_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/change_history.h"
#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "text/cp932.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {

namespace {

constexpr int kInitialOrder = 101;

/// Whether cells 1..fields of two rows are the same.
template <typename Row>
bool SameCells(const Row& row, const Row& other, int fields) {
  for (int c = 1; c <= fields; ++c) {
    if (row[c] != other[c]) {
      return false;
    }
  }
  return true;
}

/// Appends cells 1..fields of a row to the file content as one CP932 record line, the bytes
/// FormatRecordLine gives, from each cell's field made once for its text.
template <typename Row>
void AppendRecord(std::string& content, const Row& row, int fields) {
  static const std::string comma = EncodeCp932(",");
  static const std::string lineEnd = EncodeCp932("\r\n");
  for (int c = 1; c <= fields; ++c) {
    if (c > 1) {
      content += comma;
    }
    content += row[c].Derived(DerivedText::kRecordField, FormatRecordField);
  }
  content += lineEnd;
}

/// The master row a table row came from (its RowNumber) when that is a master row, else 0.
int MasterRowOf(const std::string& rowNumber, int masterCount) {
  double number = LeadingNumber(rowNumber);
  if (number < 1 || number > masterCount) {
    return 0;
  }
  return static_cast<int>(number);
}

/// The overlay of a horse table, its rows taken in the order `rows` (rows[p] the row at position
/// p): every row with a status whose cells differ from its master row; an added row has no
/// master row and is always written.
std::string HorseOverlayContent(const HorseTableRef& ref, const std::vector<int>& rows,
                                std::size_t expected) {
  std::string content;
  content.reserve(expected);
  for (std::size_t p = 1; p < rows.size(); ++p) {
    const HorseRow& row = ref.table[rows[p]];
    if (row[col::RowStatus].empty()) {
      continue;
    }
    int masterRow = MasterRowOf(row[col::RowNumber], ref.masterCount);
    bool unchanged = masterRow > 0 && masterRow < static_cast<int>(ref.masterCopy.size()) &&
                     SameCells(row, ref.masterCopy[masterRow], ref.fields);
    if (!unchanged) {
      AppendRecord(content, row, ref.fields);
    }
  }
  return content;
}

/// The overlay of the source table. An added row counts as unchanged while it holds its name
/// alone, so a source without effects is not written.
std::string SourceOverlayContent(const Store& store, const std::vector<int>& rows,
                                 std::size_t expected) {
  std::string content;
  content.reserve(expected);
  for (std::size_t p = 1; p < rows.size(); ++p) {
    const SourceRow& row = store.InbreedSourceTable[rows[p]];
    if (row[col::SourceRowStatus].empty()) {
      continue;
    }
    int masterRow = MasterRowOf(row[col::SourceRowNumber], store.MasterSourceCount);
    bool unchanged = false;
    if (masterRow == 0) {
      unchanged = row[col::Effect1].empty() && row[col::Effect2].empty();
    } else if (masterRow < static_cast<int>(store.SourceMasterCopy.size())) {
      unchanged = SameCells(row, store.SourceMasterCopy[masterRow], kSourceFields);
    }
    if (!unchanged) {
      AppendRecord(content, row, kSourceFields);
    }
  }
  return content;
}

/// Writes all bytes, going on after short writes.
bool WriteAll(FileSystem& files, int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

/// Makes a rename in the directory durable.
bool SyncDirectory(FileSystem& files, const std::filesystem::path& dir) {
  int fd = files.Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  bool synced = files.Fsync(fd) == 0;
  bool closed = files.Close(fd) == 0;
  return synced && closed;
}

/// The file that a name stands for: the name itself, or, while it is a symbolic link, what the
/// link leads to (a relative link read from the folder that holds it), so that saving replaces
/// the person's file and keeps the link.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int depth = 0; depth < kMaxLinks; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return path;
    }
    std::string link(4096, '\0');
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
      return path;
    }
    link.resize(static_cast<std::size_t>(n));
    std::filesystem::path next(link);
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

/// A hidden name beside `target` that is new each time: ".NAME.XXXXXXXXXXXXXXXX.tmp".
std::filesystem::path FreshTempName(const std::filesystem::path& target, std::mt19937_64& random) {
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  return target.parent_path() / ("." + target.filename().string() + "." + suffix + ".tmp");
}

/// Creates a temporary file beside `target` under a fresh name, exclusively and never through a
/// link (a name that is taken, by a file or a link, is passed over for another); -1 when no
/// name could be created.
int CreateTempFile(FileSystem& files, const std::filesystem::path& target,
                   std::filesystem::path& temp) {
  constexpr int kAttempts = 100;
  std::random_device device;
  std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                         static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temp = FreshTempName(target, random);
    int fd = files.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

/// Replaces a file of the directory with new content so that the file is at every moment either
/// the old content or the new: the content goes to a fresh hidden temporary file beside it, which
/// takes the old file's permission bits, is synced and then renamed over the file. A file that
/// is a symbolic link is replaced where the link leads. The temporary file is removed when a
/// step fails.
bool ReplaceFileSafely(FileSystem& files, const std::filesystem::path& directory,
                       const std::string& name, const std::string& content) {
  IgnoreFileSizeSignal();
  std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  std::filesystem::path target = FollowLinks(dir / name);
  struct stat old {};
  bool hasOld = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::filesystem::path temp;
  int fd = CreateTempFile(files, target, temp);
  if (fd < 0) {
    return false;
  }
  bool written = WriteAll(files, fd, content) &&
                 (!hasOld || files.Fchmod(fd, old.st_mode & 07777) == 0) && files.Fsync(fd) == 0;
  written = files.Close(fd) == 0 && written;
  if (!written || files.Rename(temp.c_str(), target.c_str()) != 0) {
    files.Unlink(temp.c_str());
    return false;
  }
  std::filesystem::path targetDir = target.parent_path();
  return SyncDirectory(files, targetDir.empty() ? std::filesystem::path(".") : targetDir);
}

/// The identity of a file of the store's folder as it stands now (through links); size -1 when
/// it cannot be told.
Store::FileOnDisk IdentityOf(const Store& store, const std::string& name) {
  Store::FileOnDisk file;
  file.name = name;
  std::filesystem::path dir =
      store.Directory.empty() ? std::filesystem::path(".") : store.Directory;
  struct stat info {};
  if (::stat((dir / name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.size = info.st_size;
    file.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  }
  return file;
}

std::vector<Store::FileOnDisk>::iterator NotedFile(Store& store, const std::string& name) {
  return std::find_if(store.OverlaysOnDisk.begin(), store.OverlaysOnDisk.end(),
                      [&name](const Store::FileOnDisk& f) { return f.name == name; });
}

/// Whether a noted file is untouched since it was noted.
bool Untouched(const Store& store, const Store::FileOnDisk& noted) {
  Store::FileOnDisk now = IdentityOf(store, noted.name);
  return now.size >= 0 && now.size == noted.size && now.device == noted.device &&
         now.inode == noted.inode && now.modifiedNs == noted.modifiedNs;
}

/// Whether the file holds exactly `content`, as this store last read or wrote it and untouched
/// since.
bool AlreadyOnDisk(Store& store, const std::string& name, const std::string& content) {
  auto noted = NotedFile(store, name);
  return noted != store.OverlaysOnDisk.end() && noted->bytes == content && Untouched(store, *noted);
}

/// Room for an overlay's new content: a little more than it held last.
std::size_t ExpectedSize(Store& store, const std::string& name) {
  auto noted = NotedFile(store, name);
  return noted == store.OverlaysOnDisk.end() ? 0 : noted->bytes.size() + 4096;
}

/// Notes the bytes a file now holds (kept: true) or forgets them (a failed write).
void NoteFile(Store& store, const std::string& name, const std::string* bytes) {
  auto noted = NotedFile(store, name);
  if (noted != store.OverlaysOnDisk.end()) {
    store.OverlaysOnDisk.erase(noted);
  }
  if (bytes == nullptr) {
    return;
  }
  Store::FileOnDisk file = IdentityOf(store, name);
  if (file.size == static_cast<std::int64_t>(bytes->size())) {
    file.bytes = *bytes;
    store.OverlaysOnDisk.push_back(std::move(file));
  }
}

/// Writes the overlay content and tells the person when it could not be saved. A file that
/// already holds these bytes (as this store last read or wrote it) is not replaced; the write is
/// noted for taking it back all the same.
bool WriteOverlay(Store& store, const std::string& name, const std::string& content) {
  if (RecordedOverlayWrite(store, name, content, [&] {
        if (AlreadyOnDisk(store, name, content)) {
          return true;
        }
        bool replaced = ReplaceFileSafely(*store.Files, store.Directory, name, content);
        NoteFile(store, name, replaced ? &content : nullptr);
        return replaced;
      })) {
    return true;
  }
  if (store.Messages != nullptr) {
    store.Messages->ShowError(kSaveErrorTitle, kSaveFailedText + name);
  }
  return false;
}

// A save without keepOrder writes the rows in their initial order (by RowNumber) and leaves the
// table in the order that re-sorting it from there gives: by the remembered sort code, or, for
// a code that orders nothing (101, or none chosen yet), the initial order itself. Both orders
// are computed on row numbers and the rows moved once, the table never passing through the
// initial order.

bool SaveHorseOverlay(Store& store, int kind, int keepOrder) {
  HorseTableRef ref = HorseTableOf(store, kind);
  EnsureRow(ref.table, ref.count);
  std::vector<int> rows = RowsInPlace(ref.count);
  if (keepOrder == 0) {
    rows = RowNumberOrder(ref.table, rows, col::RowNumber);
  }
  const char* name = kind == kStallionKind ? kStallionOverlayFile : kMareOverlayFile;
  bool saved = WriteOverlay(store, name, HorseOverlayContent(ref, rows, ExpectedSize(store, name)));
  if (keepOrder == 0) {
    std::vector<int> sorted;
    if (ref.sortKey != kInitialOrder) {
      sorted = SortedRowOrder(ref.table, kind, ref.sortKey, rows);
    }
    PermuteRows(ref.table, sorted.empty() ? rows : sorted);
  }
  return saved;
}

/// The gap-halving sort's name order of the source rows from the initial order `rows`. While the
/// names are all different it is the one sorted order, found from the rows as they stand (most
/// often sorted but for the rows added at the end): the rising run at the start kept, the rest
/// sorted and merged into it.
std::vector<int> NameOrderOfSources(const SourceGrid& table, int count,
                                    const std::vector<int>& rows) {
  auto name = [&table](int row) -> const std::string& { return table[row][col::SourceName].str(); };
  std::vector<int> order = RowsInPlace(count);
  int run = 1;
  while (run < count && name(run) < name(run + 1)) {
    ++run;
  }
  auto byName = [&name](int a, int b) { return name(a) < name(b); };
  std::sort(order.begin() + 1 + run, order.end(), byName);
  std::inplace_merge(order.begin() + 1, order.begin() + 1 + run, order.end(), byName);
  for (int p = 1; p < count; ++p) {
    if (!(name(order[p]) < name(order[p + 1]))) {
      return GapHalvingRowOrder(table, rows, col::SourceName);  // names repeat
    }
  }
  return order;
}

bool SaveSourceOverlay(Store& store, int keepOrder) {
  SourceGrid& table = store.InbreedSourceTable;
  EnsureRow(table, store.SourceCount);
  std::vector<int> rows = RowsInPlace(store.SourceCount);
  if (keepOrder == 0) {
    rows = RowNumberOrder(table, rows, col::SourceRowNumber);
  }
  bool saved =
      WriteOverlay(store, kSourceOverlayFile,
                   SourceOverlayContent(store, rows, ExpectedSize(store, kSourceOverlayFile)));
  if (keepOrder == 0) {
    // Names may repeat: the name order is the gap-halving sort's from the initial order. Rows
    // that already stand in strictly rising name order have that order whatever they started
    // from, and stay.
    if (!StrictlyRising(table, store.SourceCount, col::SourceName)) {
      PermuteRows(table, NameOrderOfSources(table, store.SourceCount, rows));
    }
  }
  return saved;
}

}  // namespace

bool WriteOverlayFile(Store& store, const std::string& name, const std::string& content) {
  return WriteOverlay(store, name, content);
}

void NoteOverlayOnDisk(Store& store, const std::string& name, std::string bytes) {
  NoteFile(store, name, &bytes);
}

const std::string* NotedOverlayBytes(Store& store, const std::string& name) {
  auto noted = NotedFile(store, name);
  return noted != store.OverlaysOnDisk.end() && Untouched(store, *noted) ? &noted->bytes : nullptr;
}

bool SaveOverlay(Store& store, int kind, int keepOrder) {
  ++store.Revision;
  switch (kind) {
    case kStallionKind:
    case kMareKind:
      return SaveHorseOverlay(store, kind, keepOrder);
    case kSourceKind:
      return SaveSourceOverlay(store, keepOrder);
    default:
      return false;
  }
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  if (error) {
    return;
  }
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    bool leftover = false;
    for (const char* overlay : {kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile}) {
      const std::string stem = "." + std::string(overlay) + ".";
      if (name.size() < stem.size() + 3 || name.compare(0, stem.size(), stem) != 0 ||
          name.compare(name.size() - 3, 3, "tmp") != 0) {
        continue;
      }
      std::string_view middle(name);
      middle = middle.substr(stem.size(), middle.size() - stem.size() - 3);
      bool fresh = middle.size() == 17 && middle.back() == '.' &&
                   middle.find_first_not_of("0123456789abcdef") == 16;
      leftover = leftover || middle.empty() || fresh;
    }
    if (leftover && entry.is_regular_file(error) && !entry.is_symlink(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace stablora
