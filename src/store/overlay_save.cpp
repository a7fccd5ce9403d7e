#include "store/overlay_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/change_history.h"
#include "store/data_file.h"
#include "store/file_change.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/plans.h"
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

/// Asks for every cache line that the `bytes` bytes from `at` touch ahead of their use (cells lie
/// 4 bytes apart and texts 40, so a range seldom begins at a line's start).
void PrefetchBytes(const void* at, std::size_t bytes) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(at);
  for (std::uintptr_t line = begin & ~std::uintptr_t{63}; line < begin + bytes; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

/// Asks for the memory of cells 1..fields of a row ahead of their use.
template <typename Row>
void PrefetchCells(const Row& row, int fields) {
  PrefetchBytes(&row[1], sizeof(Cell) * static_cast<std::size_t>(fields));
}

/// Appends cells 1..fields of a row to the file content as one CP932 record line, the bytes
/// FormatRecordLine gives, from each cell's field made once for its text.
template <typename Row>
void AppendRecord(std::string& content, const Row& row, int fields) {
  static const std::string comma = EncodeCp932(",");
  static const std::string lineEnd = EncodeCp932("\r\n");
  // The cells' texts lie apart: all are asked for before the first is read.
  for (int c = 1; c <= fields; ++c) {
    PrefetchBytes(&row[c].str(), sizeof(CellText));
  }
  for (int c = 1; c <= fields; ++c) {
    if (c > 1) {
      content += comma;
    }
    content += row[c].Derived(DerivedText::kRecordField, FormatRecordField);
  }
  content += lineEnd;
}

/// The master row a table row came from (its RowNumber) when that is a master row, else 0.
int MasterRowOf(double number, int masterCount) {
  if (number < 1 || number > masterCount) {
    return 0;
  }
  return static_cast<int>(number);
}

/// How the saves of one table read it: its grid, the columns of status and row number, its
/// fields, its master rows, and whether a row is left out as unchanged.
template <typename Grid>
struct OverlayTable {
  const Grid& table;
  int count;
  int fields;
  int statusColumn;
  int numberColumn;
  const Grid& masterCopy;
  int masterCount;
  /// Whether an added row (no master row) counts as unchanged.
  bool (*addedUnchanged)(const typename Grid::value_type& row);
};

/// An added horse has no master row and is always written.
bool AddedHorseUnchanged(const HorseRow&) {
  return false;
}

/// An added source counts as unchanged while it holds its name alone, so a source without
/// effects is not written.
bool AddedSourceUnchanged(const SourceRow& row) {
  return row[col::Effect1].empty() && row[col::Effect2].empty();
}

/// The new content of an overlay made from the lines of the last one where they stay and new
/// lines where rows changed. While the lines come out where they stood, nothing is copied: the
/// content is then found to be the last one itself.
class ContentBuilder {
 public:
  ContentBuilder(const OverlayBytes& last, std::size_t expected)
      : last_(last), same_(last != nullptr), expected_(expected) {}

  /// The size of the content so far.
  std::size_t size() const { return size_; }

  /// Appends bytes [offset, offset + length) of the last content.
  void AppendKept(std::size_t offset, std::size_t length) {
    if (same_ && offset == size_) {
      size_ += length;
      return;
    }
    if (runLength_ > 0 && runOffset_ + runLength_ == offset) {
      runLength_ += length;
    } else {
      Leave();
      Flush();
      runOffset_ = offset;
      runLength_ = length;
    }
    size_ += length;
  }

  /// Appends a new line.
  void AppendNew(std::string_view line) {
    if (same_ && last_->size() >= size_ + line.size() &&
        std::string_view(*last_).substr(size_, line.size()) == line) {
      size_ += line.size();
      return;
    }
    Leave();
    Flush();
    out_ += line;
    size_ += line.size();
  }

  /// The content: the last one when every byte came out where it stood.
  OverlayBytes Finish() {
    if (same_ && size_ == last_->size()) {
      return last_;
    }
    Leave();
    Flush();
    return std::make_shared<const std::string>(std::move(out_));
  }

  /// Whether the content is known to differ from the last one (that is, Finish gives a new one
  /// and the last one was there to compare).
  bool DiffersFromLast() const { return last_ != nullptr && !same_; }

 private:
  /// Stops taking the content as the last one's beginning: that beginning becomes the output.
  void Leave() {
    if (!same_) {
      return;
    }
    same_ = false;
    out_.reserve(std::max(expected_, size_ + 4096));
    out_.assign(last_->data(), size_);
  }
  void Flush() {
    if (runLength_ > 0) {
      out_.append(last_->data() + runOffset_, runLength_);
      runLength_ = 0;
    }
  }

  OverlayBytes last_;
  bool same_;
  std::size_t expected_;
  std::size_t size_ = 0;
  std::size_t runOffset_ = 0;
  std::size_t runLength_ = 0;
  std::string out_;
};

}  // namespace

/// The order a table was last written in and the lines it gave. Each part is checked against
/// the table's cells before it is used (cells compared as handles: the same handle is the same
/// text), so a change made to the table in any way is seen and redone.
struct OverlayMemo {
  /// Whether `position` is the row-number order (keep order 0) of rows whose numbers are all
  /// different, and how many of its first ranks the last save found kept rather than made anew
  /// (all of them, those before rows that were added at the end, or none).
  bool rowNumberOrder = false;
  int keptRanks = 0;
  /// Rank k (1..count) of the writing order: the table row at it, that row's row-number cell and
  /// the leading number of that cell.
  std::vector<int> position;
  std::vector<Cell> number;
  std::vector<double> leading;
  /// Rank k's line in `content` when it was written: its place and length (0: not written), and
  /// cells 1..fields of the row it was made from (`fields` a rank).
  int fields = 0;
  std::vector<std::uint32_t> offset;
  std::vector<std::uint32_t> length;
  std::vector<Cell> cells;
  OverlayBytes content;
  /// How the last save left the table's order: by which key (a sort code, or -1 the source
  /// names; 0 none noted) and each position's cell of that key's column then.
  int leftBy = 0;
  std::vector<Cell> leftKeys;
  /// Whether the keys it left them in rise strictly (the source names).
  bool leftStrictly = false;
};

OverlayMemos::OverlayMemos() = default;
OverlayMemos::~OverlayMemos() = default;
OverlayMemos::OverlayMemos(const OverlayMemos&) {}
OverlayMemos& OverlayMemos::operator=(const OverlayMemos& other) {
  if (this != &other) {
    for (auto& memo : memos_) {
      memo.reset();
    }
  }
  return *this;
}

OverlayMemo& OverlayMemos::Of(int kind) {
  auto& memo = memos_[(kind - 1) % 3];
  if (memo == nullptr) {
    memo = std::make_unique<OverlayMemo>();
  }
  return *memo;
}

namespace {

/// Whether the rows after the first `before` (rows added at the end since the last save) carry
/// row numbers that come after every number of the memo's order, rising from row to row; then
/// their ranks follow in the order they stand, and the memo's order takes them.
template <typename Grid>
bool TakeAddedRows(OverlayMemo& memo, const OverlayTable<Grid>& t, int before) {
  const std::string* previous = before > 0 ? &memo.number[before].str() : nullptr;
  for (int row = before + 1; row <= t.count; ++row) {
    const std::string& number = t.table[row][t.numberColumn].str();
    if (previous != nullptr && !(*previous < number)) {
      return false;
    }
    previous = &number;
  }
  for (int row = before + 1; row <= t.count; ++row) {
    const Cell& number = t.table[row][t.numberColumn];
    memo.position.push_back(row);
    memo.number.push_back(number);
    memo.leading.push_back(LeadingNumber(number));
  }
  return true;
}

/// The writing order of a table into the memo: the row-number order (keepOrder 0) or the order
/// the rows stand in. The row-number order kept from the last save is used again while every
/// rank's row still holds the row-number cell it held; rows added at the end since then take
/// the ranks after it when their numbers come after all the others.
template <typename Grid>
void PlaceRows(OverlayMemo& memo, const OverlayTable<Grid>& t, int keepOrder) {
  const std::size_t ranks = static_cast<std::size_t>(t.count) + 1;
  if (keepOrder == 0 && memo.rowNumberOrder && !memo.position.empty() &&
      memo.position.size() <= ranks) {
    const int before = static_cast<int>(memo.position.size()) - 1;
    bool kept = true;
    for (int k = 1; k <= before && kept; ++k) {
      kept = t.table[memo.position[k]][t.numberColumn] == memo.number[k];
    }
    // The kept ranks stand at rows 1..before (the rows of the last save), so the rows after
    // them are the added ones.
    if (kept && (before == t.count || TakeAddedRows(memo, t, before))) {
      memo.keptRanks = before;
      return;
    }
  }
  memo.keptRanks = 0;
  memo.position = RowsInPlace(t.count);
  if (keepOrder == 0) {
    memo.position = RowNumberOrder(t.table, memo.position, t.numberColumn);
  }
  memo.number.resize(ranks);
  memo.leading.resize(ranks);
  // The order is kept for the next save only while no two row numbers are alike: then it follows
  // from the numbers alone, whatever order the rows stand in.
  bool distinct = keepOrder == 0;
  for (int k = 1; k <= t.count; ++k) {
    const Cell& number = t.table[memo.position[k]][t.numberColumn];
    memo.number[k] = number;
    memo.leading[k] = LeadingNumber(number);
    distinct = distinct && (k == 1 || memo.number[k - 1].str() < number.str());
  }
  memo.rowNumberOrder = distinct;
}

/// The overlay of a table in its writing order: every row with a status whose cells differ from
/// its master row (an added row by the table's own rule). A row whose cells are those its rank's
/// line was made from last time gets that line again; the others are made anew.
template <typename Grid>
OverlayBytes OverlayContent(OverlayMemo& memo, const OverlayTable<Grid>& t, int keepOrder,
                            std::size_t expected, bool& differsFromLast) {
  PlaceRows(memo, t, keepOrder);
  const std::size_t ranks = static_cast<std::size_t>(t.count) + 1;
  const std::size_t stride = static_cast<std::size_t>(t.fields);
  if (memo.fields != t.fields || memo.content == nullptr) {
    memo.fields = t.fields;
    memo.offset.assign(ranks, 0);
    memo.length.assign(ranks, 0);
    memo.cells.assign(ranks * stride, Cell());
    memo.content = nullptr;
  } else {
    memo.offset.resize(ranks, 0);
    memo.length.resize(ranks, 0);
    memo.cells.resize(ranks * stride);
  }
  ContentBuilder content(memo.content, expected);
  std::string line;
  // The rows are read in rank order, which is not the order they stand in: the status cells are
  // asked for well ahead, the cells of rows that carry a status (and their master rows) nearer.
  constexpr int kStatusAhead = 16;
  constexpr int kCellsAhead = 4;
  for (int k = 1; k <= std::min(t.count, kStatusAhead); ++k) {
    __builtin_prefetch(&t.table[memo.position[k]][t.statusColumn]);
  }
  for (int k = 1; k <= t.count; ++k) {
    if (k + kStatusAhead <= t.count) {
      __builtin_prefetch(&t.table[memo.position[k + kStatusAhead]][t.statusColumn]);
    }
    if (k + kCellsAhead <= t.count) {
      const auto& ahead = t.table[memo.position[k + kCellsAhead]];
      if (!ahead[t.statusColumn].empty()) {
        PrefetchCells(ahead, t.fields);
        int masterRow = MasterRowOf(memo.leading[k + kCellsAhead], t.masterCount);
        if (masterRow > 0 && masterRow < static_cast<int>(t.masterCopy.size())) {
          PrefetchCells(t.masterCopy[masterRow], t.fields);
        }
        PrefetchBytes(&memo.cells[static_cast<std::size_t>(k + kCellsAhead) * stride],
                      sizeof(Cell) * stride);
      }
    }
    const auto& row = t.table[memo.position[k]];
    bool written = !row[t.statusColumn].empty();
    if (written) {
      int masterRow = MasterRowOf(memo.leading[k], t.masterCount);
      if (masterRow == 0) {
        written = !t.addedUnchanged(row);
      } else if (masterRow < static_cast<int>(t.masterCopy.size())) {
        written = !SameCells(row, t.masterCopy[masterRow], t.fields);
      }
    }
    if (!written) {
      memo.length[k] = 0;
      continue;
    }
    Cell* made = &memo.cells[static_cast<std::size_t>(k) * stride];
    bool kept = memo.length[k] > 0;
    for (int c = 1; c <= t.fields && kept; ++c) {
      kept = row[c] == made[c - 1];
    }
    const std::size_t at = content.size();
    if (kept) {
      content.AppendKept(memo.offset[k], memo.length[k]);
    } else {
      line.clear();
      AppendRecord(line, row, t.fields);
      content.AppendNew(line);
      std::copy(row.begin() + 1, row.begin() + 1 + t.fields, made);
      memo.length[k] = static_cast<std::uint32_t>(line.size());
    }
    memo.offset[k] = static_cast<std::uint32_t>(at);
  }
  differsFromLast = content.DiffersFromLast();
  memo.content = content.Finish();
  return memo.content;
}

/// Makes a rename in the folder durable where the file system can; a folder that cannot be
/// synced (some file systems refuse it) leaves the rename made all the same.
void SyncFolder(FileSystem& files, FileSystem::Handle folder) {
  files.Sync(folder);
}

/// A hidden name beside `target` that is new each time: ".NAME.XXXXXXXXXXXXXXXX.tmp".
std::string FreshTempName(const std::string& target) {
  std::random_device device;
  const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(value));
  return "." + target + "." + suffix + ".tmp";
}

}  // namespace

bool StageFile(FileSystem& files, FileSystem::Handle folder, const std::string& name,
               const std::string& content, std::string& temp) {
  IgnoreFileSizeSignal();
  FileInfo old;
  bool hasOld = files.Info(folder, name, true, old) == 0 && old.kind == FileInfo::Kind::kPlain;
  constexpr int kAttempts = 100;
  FileSystem::Handle file = FileSystem::kNoHandle;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temp = FreshTempName(name);
    file = files.CreateNew(folder, temp, 0666);
    if (file != FileSystem::kNoHandle || files.LastError() != FileError::kExists) {
      break;
    }
  }
  if (file == FileSystem::kNoHandle) {
    return false;
  }
  bool written = WriteAllOf(files, file, content) &&
                 (!hasOld || files.SetPermissions(file, old.permissions) == 0) &&
                 files.Sync(file) == 0;
  written = files.Close(file) == 0 && written;
  if (!written) {
    files.Remove(folder, temp);
  }
  return written;
}

bool ReplaceFileSafely(FileSystem& files, FileSystem::Handle folder, const std::string& name,
                       const std::string& content) {
  if (folder == FileSystem::kNoHandle) {
    return false;
  }
  std::string temp;
  if (!StageFile(files, folder, name, content, temp)) {
    return false;
  }
  if (files.Rename(folder, temp, name) != 0) {
    files.Remove(folder, temp);
    return false;
  }
  SyncFolder(files, folder);
  return true;
}

namespace {

/// The identity of a file of the store's folder as it stands now (through links); size -1 when
/// it cannot be told.
Store::FileOnDisk IdentityOf(Store& store, const std::string& name) {
  Store::FileOnDisk file;
  file.name = name;
  FileSystem::Handle folder = FolderOf(store);
  FileInfo info;
  if (folder != FileSystem::kNoHandle && store.Files->Info(folder, name, true, info) == 0 &&
      info.kind == FileInfo::Kind::kPlain) {
    file.device = info.device;
    file.inode = info.inode;
    file.size = info.size;
    file.modifiedNs = info.modifiedNs;
  }
  return file;
}

std::vector<Store::FileOnDisk>::iterator NotedFile(Store& store, const std::string& name) {
  return std::find_if(store.OverlaysOnDisk.begin(), store.OverlaysOnDisk.end(),
                      [&name](const Store::FileOnDisk& f) { return f.name == name; });
}

/// Whether a noted file is untouched since it was noted.
bool Untouched(Store& store, const Store::FileOnDisk& noted) {
  Store::FileOnDisk now = IdentityOf(store, noted.name);
  return now.size >= 0 && now.size == noted.size && now.device == noted.device &&
         now.inode == noted.inode && now.modifiedNs == noted.modifiedNs;
}

/// Whether the file holds exactly `content`, as this store last read or wrote it and untouched
/// since. `differs` (or null) is a content known to hold other bytes than `content`.
bool AlreadyOnDisk(Store& store, const std::string& name, const OverlayBytes& content,
                   const std::string* differs) {
  auto noted = NotedFile(store, name);
  if (noted == store.OverlaysOnDisk.end() || noted->bytes == nullptr) {
    return false;
  }
  const std::string* bytes = noted->bytes.get();
  bool same = bytes == content.get() ||
              (bytes != differs && bytes->size() == content->size() && *bytes == *content);
  return same && Untouched(store, *noted);
}

/// Room for an overlay's new content: a little more than it held last.
std::size_t ExpectedSize(Store& store, const std::string& name) {
  auto noted = NotedFile(store, name);
  return noted == store.OverlaysOnDisk.end() || noted->bytes == nullptr
             ? 0
             : noted->bytes->size() + 4096;
}

/// Notes the bytes a file now holds (kept: true) or forgets them (null: a failed write).
void NoteFile(Store& store, const std::string& name, const OverlayBytes* bytes) {
  auto noted = NotedFile(store, name);
  if (noted != store.OverlaysOnDisk.end()) {
    store.OverlaysOnDisk.erase(noted);
  }
  if (bytes == nullptr || *bytes == nullptr) {
    return;
  }
  Store::FileOnDisk file = IdentityOf(store, name);
  if (file.size == static_cast<std::int64_t>((*bytes)->size())) {
    file.bytes = *bytes;
    store.OverlaysOnDisk.push_back(std::move(file));
  }
}

/// Writes the overlay content as one change of the files (joining the change open, when there is
/// one, to be put in place with its other files when it closes); CloseFileChange tells the
/// person when it could not be saved. A file that already holds these bytes (as this store last
/// read or wrote it) is not replaced; the write is noted for taking it back all the same.
/// `differs` as for AlreadyOnDisk. Returns whether the file was written (or staged).
bool WriteOverlay(Store& store, const std::string& name, const OverlayBytes& content,
                  const std::string* differs = nullptr) {
  OpenFileChange(store);
  RecordedOverlayWrite(store, name, content, [&] {
    if (AlreadyOnDisk(store, name, content, differs)) {
      UnstageFileWrite(store, name);
    } else {
      StageFileWrite(store, name, content);
    }
    return true;
  });
  return CloseFileChange(store) == FileChangeOutcome::kWritten;
}

/// Builds the overlay of a table through its memo and writes it to file `name`.
template <typename Grid>
bool SaveTableOverlay(Store& store, int kind, const OverlayTable<Grid>& table, int keepOrder,
                      const std::string& name) {
  OverlayMemo& memo = store.SavedOverlays.Of(kind);
  OverlayBytes last = memo.content;
  bool differs = false;
  OverlayBytes content = OverlayContent(memo, table, keepOrder, ExpectedSize(store, name), differs);
  if (kind == kStallionKind || kind == kMareKind) {
    const std::vector<std::string>& kept = store.UnmatchedOverlayRecords[kind - 1];
    if (!kept.empty()) {
      // The records that replace a horse no row holds go back after the others, unchanged.
      std::string withKept = *content;
      for (const std::string& line : kept) {
        withKept += line;
      }
      return WriteOverlay(store, name, std::make_shared<const std::string>(std::move(withKept)));
    }
  }
  return WriteOverlay(store, name, content, differs ? last.get() : nullptr);
}

/// Whether rows 1..rows stand as the last save left them, ordered by `by` on column `column`:
/// those were all the rows then, their ranks of the writing order found kept, and each position
/// holds the key cell it held then. With rows the whole table, the order the save would give is
/// the one the rows stand in.
template <typename Grid>
bool StandsAsLeft(const OverlayMemo& memo, const Grid& table, int rows, int by, int column) {
  if (memo.keptRanks != rows || memo.leftBy != by ||
      memo.leftKeys.size() != static_cast<std::size_t>(rows) + 1) {
    return false;
  }
  for (int p = 1; p <= rows; ++p) {
    if (table[p][column] != memo.leftKeys[p]) {
      return false;
    }
  }
  return true;
}

/// Moves the rows into `order` (PermuteRows) and notes in the memo where they now stand: each
/// rank follows its row, and the table is noted as left ordered by `by` on `column`. The first
/// `unmoved` positions are known to stay and to hold the key cells noted for them.
template <typename Grid>
void LeaveRows(OverlayMemo& memo, Grid& table, int count, const std::vector<int>& order, int by,
               int column, int unmoved = 0) {
  PermuteRows(table, order);
  std::vector<int> now(order.size(), 0);
  for (std::size_t i = 1; i < order.size(); ++i) {
    now[order[i]] = static_cast<int>(i);
  }
  for (std::size_t k = 1; k < memo.position.size(); ++k) {
    memo.position[k] = now[memo.position[k]];
  }
  memo.leftBy = by;
  memo.leftKeys.resize(static_cast<std::size_t>(count) + 1);
  for (int p = unmoved + 1; p <= count; ++p) {
    memo.leftKeys[p] = table[p][column];
  }
}

/// The positions that `order` leaves where they are before the first row it moves.
int UnmovedPositions(const std::vector<int>& order) {
  int p = 1;
  while (p < static_cast<int>(order.size()) && order[p] == p) {
    ++p;
  }
  return p - 1;
}

/// How many rows stood in the table when the last save left it, when rows were added at the
/// end since then and the rows before them stand as it left them (ordered by `by` on `column`);
/// else -1.
template <typename Grid>
int RowsBeforeAdded(const OverlayMemo& memo, const Grid& table, int count, int by, int column) {
  const int before = static_cast<int>(memo.leftKeys.size()) - 1;
  if (before < 1 || before >= count || !StandsAsLeft(memo, table, before, by, column)) {
    return -1;
  }
  return before;
}

// A save without keepOrder writes the rows in their initial order (by RowNumber) and leaves the
// table in the order that re-sorting it from there gives: by the remembered sort code, or, for
// a code that orders nothing (101, or none chosen yet), the initial order itself. Both orders
// are computed on row numbers and the rows moved once, the table never passing through the
// initial order. Rows added at the end since the last save are put in their places among the
// others, which keep their order.

bool SaveHorseOverlay(Store& store, int kind, int keepOrder) {
  HorseTableRef ref = HorseTableOf(store, kind);
  EnsureRow(ref.table, ref.count);
  const char* name = kind == kStallionKind ? kStallionOverlayFile : kMareOverlayFile;
  OverlayTable<HorseGrid> table{ref.table,       ref.count,          ref.fields,
                                col::RowStatus,  col::RowNumber,     ref.masterCopy,
                                ref.masterCount, AddedHorseUnchanged};
  bool saved = SaveTableOverlay(store, kind, table, keepOrder, name);
  if (keepOrder == 0) {
    OverlayMemo& memo = store.SavedOverlays.Of(kind);
    int column = PrimaryKeyColumn(kind, ref.sortKey);
    int by = ref.sortKey;
    if (ref.sortKey == kInitialOrder || column == 0) {
      by = kInitialOrder;  // the rows go to their initial order
      column = col::RowNumber;
    }
    if (StandsAsLeft(memo, ref.table, ref.count, by, column)) {
      return saved;
    }
    const std::vector<int>& rows = memo.position;
    const int before = RowsBeforeAdded(memo, ref.table, ref.count, by, column);
    std::vector<int> order;
    if (before > 0 && by == kInitialOrder) {
      order = rows;  // the rows before stand in their initial order, the added ones after them
    } else if (before > 0) {
      std::vector<int> rankOf(rows.size(), 0);
      for (std::size_t k = 1; k < rows.size(); ++k) {
        rankOf[rows[k]] = static_cast<int>(k);
      }
      order = SortedOrderWithNewRows(ref.table, kind, ref.sortKey, rankOf, before);
    } else if (by != kInitialOrder) {
      order = SortedRowOrder(ref.table, kind, ref.sortKey, rows);
    }
    const std::vector<int>& leave = order.empty() ? rows : order;
    LeaveRows(memo, ref.table, ref.count, leave, by, column,
              before > 0 ? std::min(before, UnmovedPositions(leave)) : 0);
  }
  return saved;
}

/// The gap-halving sort's name order of the source rows from the initial order `rows`.
std::vector<int> NameOrderOfSources(const SourceGrid& table, int count,
                                    const std::vector<int>& rows) {
  return MostlyRisingOrder(table, count, col::SourceName, rows);
}

/// The name order of the source rows when rows 1..before stand in strictly rising name order
/// and the rows after them are new: each new row put where its name falls, found by halving.
/// Empty when a new name meets a name alike (the order is then the sort's own among equals).
std::vector<int> NameOrderWithNewSources(const SourceGrid& table, int count, int before) {
  auto name = [&table](int row) -> const std::string& { return table[row][col::SourceName].str(); };
  std::vector<int> order = RowsInPlace(before);
  order.reserve(static_cast<std::size_t>(count) + 1);
  for (int added = before + 1; added <= count; ++added) {
    auto place = std::lower_bound(order.begin() + 1, order.end(), added,
                                  [&](int row, int) { return name(row) < name(added); });
    if (place != order.end() && !(name(added) < name(*place))) {
      return {};  // a name alike
    }
    order.insert(place, added);
  }
  return order;
}

bool SaveSourceOverlay(Store& store, int keepOrder) {
  SourceGrid& grid = store.InbreedSourceTable;
  EnsureRow(grid, store.SourceCount);
  OverlayTable<SourceGrid> table{grid,
                                 store.SourceCount,
                                 kSourceFields,
                                 col::SourceRowStatus,
                                 col::SourceRowNumber,
                                 store.SourceMasterCopy,
                                 store.MasterSourceCount,
                                 AddedSourceUnchanged};
  bool saved = SaveTableOverlay(store, kSourceKind, table, keepOrder, kSourceOverlayFile);
  if (keepOrder == 0) {
    // Names may repeat: the name order is the gap-halving sort's from the initial order. Rows
    // that already stand in strictly rising name order have that order whatever they started
    // from, and stay.
    OverlayMemo& memo = store.SavedOverlays.Of(kSourceKind);
    constexpr int kByName = -1;
    const int count = store.SourceCount;
    if (StandsAsLeft(memo, grid, count, kByName, col::SourceName)) {
      return saved;
    }
    // Rows added since a save that left the others in strictly rising order go into it.
    const int before =
        memo.leftStrictly ? RowsBeforeAdded(memo, grid, count, kByName, col::SourceName) : -1;
    std::vector<int> order;
    if (before > 0) {
      order = NameOrderWithNewSources(grid, count, before);
    }
    bool strictly = !order.empty();
    if (order.empty()) {
      strictly = StrictlyRising(grid, count, col::SourceName);
      order = strictly ? RowsInPlace(count) : NameOrderOfSources(grid, count, memo.position);
    }
    LeaveRows(memo, grid, count, order, kByName, col::SourceName,
              before > 0 && strictly ? std::min(before, UnmovedPositions(order)) : 0);
    memo.leftStrictly = strictly;
  }
  return saved;
}

}  // namespace

bool WriteOverlayFile(Store& store, const std::string& name, const OverlayBytes& content) {
  return WriteOverlay(store, name, content);
}

bool WriteOverlayFile(Store& store, const std::string& name, const std::string& content) {
  return WriteOverlay(store, name, std::make_shared<const std::string>(content));
}

void NoteOverlayWritten(Store& store, const std::string& name, const OverlayBytes& bytes) {
  NoteFile(store, name, &bytes);
}

void NoteOverlayOnDisk(Store& store, const std::string& name, std::string bytes) {
  OverlayBytes noted = std::make_shared<const std::string>(std::move(bytes));
  NoteFile(store, name, &noted);
}

OverlayBytes NotedOverlayBytes(Store& store, const std::string& name) {
  auto noted = NotedFile(store, name);
  return noted != store.OverlaysOnDisk.end() && Untouched(store, *noted) ? noted->bytes : nullptr;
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
  FileSystem& files = SystemFileSystem();
  HeldFolder held(files, folder.empty() ? std::filesystem::path(".") : folder);
  std::vector<std::string> names;
  if (!held.open() || files.ListFolder(held.handle(), names) != 0) {
    return;
  }
  // The temporary files of a decided change are kept until its journal has put them in place.
  bool known = true;
  const std::vector<std::string> journaled = JournalTemporaryFiles(files, held.handle(), known);
  if (!known) {
    return;
  }
  for (const std::string& name : names) {
    bool leftover = false;
    if (std::find(journaled.begin(), journaled.end(), name) != journaled.end()) {
      continue;
    }
    for (const char* overlay :
         {kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile, kPlanFile, kJournalFile}) {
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
    FileInfo info;
    if (leftover && files.Info(held.handle(), name, false, info) == 0 &&
        info.kind == FileInfo::Kind::kPlain) {
      files.Remove(held.handle(), name);
    }
  }
}

}  // namespace stablora
