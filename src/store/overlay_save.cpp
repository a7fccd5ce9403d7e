#include "store/overlay_save.h"

#include <fcntl.h>

#include <string>
#include <string_view>
#include <vector>

#include "store/change_history.h"
#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {

namespace {

constexpr int kInitialOrder = 101;

/// Cells 1..fields of a row joined by commas, as the overlay line reads in memory.
template <typename Row>
std::string JoinCells(const Row& row, int fields) {
  std::string line;
  for (int c = 1; c <= fields; ++c) {
    if (c > 1) {
      line += ',';
    }
    line += row[c];
  }
  return line;
}

/// Appends cells 1..fields of a row to the file content as one CP932 record line.
template <typename Row>
void AppendRecord(std::string& content, const Row& row, int fields) {
  std::vector<std::string_view> cells;
  cells.reserve(fields);
  for (int c = 1; c <= fields; ++c) {
    cells.emplace_back(row[c]);
  }
  content += FormatRecordLine(cells);
}

/// The master row a table row came from (its RowNumber) when that is a master row, else 0.
int MasterRowOf(const std::string& rowNumber, int masterCount) {
  double number = LeadingNumber(rowNumber);
  if (number < 1 || number > masterCount) {
    return 0;
  }
  return static_cast<int>(number);
}

/// The overlay of a horse table: every row with a status whose cells differ from its master
/// row; an added row has no master row and is always written.
std::string HorseOverlayContent(const HorseTableRef& ref) {
  std::string content;
  for (int i = 1; i <= ref.count; ++i) {
    const HorseRow& row = ref.table[i];
    if (row[col::RowStatus].empty()) {
      continue;
    }
    std::string masterLine;
    int masterRow = MasterRowOf(row[col::RowNumber], ref.masterCount);
    if (masterRow > 0 && masterRow < static_cast<int>(ref.masterCopy.size())) {
      masterLine = JoinCells(ref.masterCopy[masterRow], ref.fields);
    }
    if (JoinCells(row, ref.fields) != masterLine) {
      AppendRecord(content, row, ref.fields);
    }
  }
  return content;
}

/// The overlay of the source table. An added row counts as unchanged while it holds its name
/// alone, so a source without effects is not written.
std::string SourceOverlayContent(const Store& store) {
  std::string content;
  for (int i = 1; i <= store.SourceCount; ++i) {
    const SourceRow& row = store.InbreedSourceTable[i];
    if (row[col::SourceRowStatus].empty()) {
      continue;
    }
    std::string masterLine;
    int masterRow = MasterRowOf(row[col::SourceRowNumber], store.MasterSourceCount);
    if (masterRow == 0) {
      masterLine = row[col::SourceName] + ",,";
    } else if (masterRow < static_cast<int>(store.SourceMasterCopy.size())) {
      masterLine = JoinCells(store.SourceMasterCopy[masterRow], kSourceFields);
    }
    if (JoinCells(row, kSourceFields) != masterLine) {
      AppendRecord(content, row, kSourceFields);
    }
  }
  return content;
}

/// Writes all bytes, going on after short writes.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = FileWrite(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

/// Makes a rename in the directory durable.
bool SyncDirectory(const std::filesystem::path& dir) {
  int fd = FileOpen(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  bool synced = FileFsync(fd) == 0;
  bool closed = FileClose(fd) == 0;
  return synced && closed;
}

/// Replaces a file of the directory with new content so that the file is at every moment either
/// the old content or the new: the content goes to a hidden temporary file beside it, which is
/// synced and then renamed over the file. The temporary file is removed when a step fails.
bool ReplaceFileSafely(const std::filesystem::path& directory, const std::string& name,
                       const std::string& content) {
  std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  std::filesystem::path target = dir / name;
  std::filesystem::path temp = dir / ("." + name + ".tmp");

  int fd = FileOpen(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool written = fd >= 0 && WriteAll(fd, content) && FileFsync(fd) == 0;
  if (fd >= 0) {
    written = FileClose(fd) == 0 && written;
  }
  if (!written || FileRename(temp.c_str(), target.c_str()) != 0) {
    FileUnlink(temp.c_str());
    return false;
  }
  return SyncDirectory(dir);
}

/// Writes the overlay content and tells the person when it could not be saved.
bool WriteOverlay(Store& store, const std::string& name, const std::string& content) {
  if (RecordedOverlayWrite(store, name, content,
                           [&] { return ReplaceFileSafely(store.Directory, name, content); })) {
    return true;
  }
  if (store.Messages != nullptr) {
    store.Messages->ShowError(kSaveErrorTitle, kSaveFailedText + name);
  }
  return false;
}

bool SaveHorseOverlay(Store& store, int kind, int keepOrder) {
  HorseTableRef ref = HorseTableOf(store, kind);
  EnsureRow(ref.table, ref.count);
  if (keepOrder == 0) {
    SortRows(ref.count, col::RowNumber, col::RowNumber, ref.table);
  }
  const char* name = kind == kStallionKind ? kStallionOverlayFile : kMareOverlayFile;
  bool saved = WriteOverlay(store, name, HorseOverlayContent(ref));
  if (keepOrder == 0) {
    // The table is in initial order now; sorting by the remembered code brings back the
    // person's order. A code that orders nothing (101, or none chosen yet) stays as it was.
    int remembered = ref.sortKey;
    ref.sortKey = kInitialOrder;
    if (!OrderHorseTable(store, kind, remembered)) {
      ref.sortKey = remembered;
    }
  }
  return saved;
}

bool SaveSourceOverlay(Store& store, int keepOrder) {
  EnsureRow(store.InbreedSourceTable, store.SourceCount);
  if (keepOrder == 0) {
    SortRows(store.SourceCount, col::SourceRowNumber, col::SourceRowNumber,
             store.InbreedSourceTable);
  }
  bool saved = WriteOverlay(store, kSourceOverlayFile, SourceOverlayContent(store));
  if (keepOrder == 0) {
    SortRows(store.SourceCount, col::SourceName, col::SourceRowNumber, store.InbreedSourceTable);
  }
  return saved;
}

}  // namespace

bool WriteOverlayFile(Store& store, const std::string& name, const std::string& content) {
  return WriteOverlay(store, name, content);
}

bool SaveOverlay(Store& store, int kind, int keepOrder) {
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

}  // namespace stablora
