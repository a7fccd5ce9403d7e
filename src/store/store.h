#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/cell.h"

namespace stablora {

class StoreMessages;
class ChangeHistory;
class FileSystem;
class HeldFolder;
struct OverlayMemo;

/// One pair of the season's plan, as the plan file keeps it: the names as stored when it was
/// added (marks included), the person's note and the day it was added ("YYYY/MM/DD").
struct PlannedPair {
  std::string stallion;
  std::string mare;
  std::string note;
  std::string added;
};

/// The bytes of an overlay file as a save made them or a read found them: immutable, so that the
/// note of the file on disk, the change history and the next save share one buffer.
using OverlayBytes = std::shared_ptr<const std::string>;

/// What the saves keep of the overlay they built last for each table (overlay_save.cpp), so that
/// a save redoes only the rows that changed. A copy of a store starts without it.
class OverlayMemos {
 public:
  OverlayMemos();
  ~OverlayMemos();
  OverlayMemos(const OverlayMemos&);
  OverlayMemos& operator=(const OverlayMemos&);
  /// The memo of a table kind (1..3): made empty when first asked for.
  OverlayMemo& Of(int kind);

 private:
  std::unique_ptr<OverlayMemo> memos_[3];
};

/// The system's file calls (file_ops.h).
FileSystem& SystemFileSystem();

/// Columns of a horse table. Rows 1..count hold horses in list order; row 0 is the scratch row
/// (the overlay reader's record buffer and the source sort's swap row); column 0 is kept empty
/// (the sorts compute their keys aside), so that the columns keep their numbers.
namespace col {
constexpr int SortKey = 0;
constexpr int HorseName = 1;
constexpr int LineName = 2;
constexpr int Pedigree1 = 3;  // position p (1..15) is column p + 2
constexpr int Pedigree3 = 5;
constexpr int Pedigree15 = 17;
constexpr int Price = 18;
constexpr int GradeSpeed = 19;
constexpr int GradeStamina = 20;
constexpr int GradeGuts = 21;
constexpr int GradeTemper = 22;
constexpr int GradePower = 23;
constexpr int GradeBurst = 24;
constexpr int GradeTurf = 25;
constexpr int GradeDirt = 26;
constexpr int GradeHealth = 27;
constexpr int GradeHeredity = 28;
constexpr int Growth = 29;
constexpr int Distance = 30;
constexpr int SpValue = 45;
constexpr int StValue = 46;
constexpr int TurfValue = 47;
constexpr int DirtValue = 48;
constexpr int RowStatus = 49;
constexpr int RowNumber = 50;

/// The column of pedigree position p: HorseName for 0, p + 2 for 1..15; 0 outside 0..15.
constexpr int ColumnOfPosition(int p) {
  if (p == 0) {
    return HorseName;
  }
  return p >= 1 && p <= 15 ? p + 2 : 0;
}

// Columns of InbreedSourceTable.
constexpr int SourceName = 1;
constexpr int Effect1 = 2;
constexpr int Effect2 = 3;
constexpr int SourceRowStatus = 9;
constexpr int SourceRowNumber = 10;

// Columns of NickTable.
constexpr int NickSireLine = 1;
constexpr int NickDamLine = 2;
}  // namespace col

using col::ColumnOfPosition;

constexpr int kHorseColumns = 51;   // columns 0..50
constexpr int kSourceColumns = 11;  // columns 0..10
constexpr int kStallionFields = 30;
constexpr int kMareFields = 27;
constexpr int kSourceFields = 3;
constexpr int kNickFields = 2;
/// The largest row number that RowNumber's four digits can hold: the one hard limit of a table.
constexpr int kMaxRows = 9999;

/// A row of cells: handles to shared texts (cell.h), so a row is 4 bytes a column and a copy
/// of it shares its texts.
using HorseRow = std::array<Cell, kHorseColumns>;
using SourceRow = std::array<Cell, kSourceColumns>;
/// A grid of text cells; it always holds at least row 0 and grows as rows are added.
using HorseGrid = std::vector<HorseRow>;
using SourceGrid = std::vector<SourceRow>;
using NickGrid = std::vector<SourceRow>;

/// The table kinds that saving and sorting take.
enum TableKind { kStallionKind = 1, kMareKind = 2, kSourceKind = 3 };

/// Every table, count, master copy, current row and code of the program. The program makes one;
/// every test makes its own. The data files are read from and written to `Directory`.
struct Store {
  std::filesystem::path Directory = ".";
  /// The folder Directory named when it was first used, held open (FolderOf, file_ops.h): every
  /// file is read and written through it, wherever the folder stands later. Copies share it.
  std::shared_ptr<HeldFolder> Folder;

  HorseGrid StallionTable = HorseGrid(1);
  int StallionCount = 0;
  int CurrentStallionRow = 0;
  HorseGrid MareTable = HorseGrid(1);
  int MareCount = 0;
  int CurrentMareRow = 0;
  SourceGrid InbreedSourceTable = SourceGrid(1);
  int SourceCount = 0;
  int CurrentSourceRow = 0;
  NickGrid NickTable = NickGrid(1);
  int NickCount = 0;
  int CurrentNickRow = 0;
  /// Entries 1..LineCount; entry 0 is the sort's swap slot.
  std::vector<std::string> LineList = std::vector<std::string>(1);
  int LineCount = 0;

  HorseGrid StallionMasterCopy = HorseGrid(1);
  HorseGrid MareMasterCopy = HorseGrid(1);
  SourceGrid SourceMasterCopy = SourceGrid(1);
  int MasterStallionCount = 0;
  int MasterMareCount = 0;
  int MasterSourceCount = 0;

  int StallionSortKey = 0;
  int MareSortKey = 0;
  int StallionFilter = 0;
  int MareFilter = 0;
  /// The main window's re-entrancy flag: 0 idle, -1 while an event is handled.
  std::int16_t BusyFlag = 0;
  /// Counts the changes of the tables' rows, cells and order: every store operation that changes
  /// them adds one, so a window may keep what it built from the tables while the count stays.
  std::uint64_t Revision = 0;

  /// An overlay file as this store last read or wrote it: its bytes and the identity of the file
  /// then (device, inode, size, modification time), so that a save of the same bytes to the
  /// same, untouched file can be left out.
  struct FileOnDisk {
    std::string name;
    OverlayBytes bytes;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
  };
  std::vector<FileOnDisk> OverlaysOnDisk;
  /// The records of the stallion and mare overlays (index kind - 1) that replace a horse whose
  /// name no row holds (a newer or shorter master set, an overlay edited elsewhere), as record
  /// lines in CP932: kept as read, written back after the others at every save of that overlay,
  /// in force again once a master row of that name comes back.
  std::array<std::vector<std::string>, 2> UnmatchedOverlayRecords;
  /// What the last save of each table built, for the next one.
  OverlayMemos SavedOverlays;

  /// The season's plan in the plan file's order (plans.h).
  std::vector<PlannedPair> Plans;
  /// Whether the plan file is there but could not be read: the plan is then empty, and nothing
  /// may write the file, which stays as it is.
  bool PlanFileUnreadable = false;

  /// A file write of the open change (file_change.h): the new bytes of a file of the folder, or
  /// null for its removal.
  struct StagedWrite {
    std::string name;
    OverlayBytes content;
  };
  /// The writes staged while a change of the files is open, and how deep the opens are.
  std::vector<StagedWrite> StagedWrites;
  int FileChangeDepth = 0;
  /// While a journal that this store did not settle stands in the folder: each file it will put
  /// in place and the name to read it from (the temporary file that will become it, or empty for
  /// a file it will remove).
  std::vector<std::pair<std::string, std::string>> JournalReads;

  /// Where saving reports a failure; null reports nothing.
  StoreMessages* Messages = nullptr;
  /// Where the overlay writes are noted for taking them back; null notes nothing.
  ChangeHistory* Changes = nullptr;
  /// The file calls through which overlays are saved and old data files deleted; never null.
  FileSystem* Files = &SystemFileSystem();
};

/// The four-digit text of a row index: "0001" for 1, "1024" for 1024 (the last four digits).
std::string FormatRowNumber(int n);

/// Makes sure rows 0..row exist in a grid.
template <typename Grid>
void EnsureRow(Grid& grid, int row) {
  if (static_cast<int>(grid.size()) <= row) {
    grid.resize(row + 1);
  }
}

/// Makes sure entries 0..index exist in a list.
inline void EnsureEntry(std::vector<std::string>& list, int index) {
  if (static_cast<int>(list.size()) <= index) {
    list.resize(index + 1);
  }
}

/// The table of a horse kind (kStallionKind or kMareKind) with its count, master copy, master
/// count, sort key and origin filter, so that code for both tables is written once.
struct HorseTableRef {
  HorseGrid& table;
  int& count;
  int& currentRow;
  HorseGrid& masterCopy;
  int& masterCount;
  int& sortKey;
  int& filter;
  int fields;
};

/// The stallion or mare table of a store, by kind.
HorseTableRef HorseTableOf(Store& store, int kind);

}  // namespace stablora
