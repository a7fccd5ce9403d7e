#pragma once

#include <string>

#include "store/data_file.h"
#include "store/store.h"

namespace stablora {

// The loading steps of start-up, one table and one file at a time. Each returns false when the
// table would pass kMaxRows rows; the rows read until then stay, and start-up stops.

/// Appends every record of a horse master file (kStallionKind or kMareKind) as a new row with an
/// empty RowStatus, its RowNumber and its derived values, and appends its LineName to LineList.
bool LoadHorseMaster(Store& store, int kind, DataFileReader& reader);

/// Takes the rows loaded so far as the master rows of a horse table: sets the master count and
/// copies columns 1..N of those rows into the master copy.
void KeepHorseMasterCopy(Store& store, int kind);

/// LoadHorseMaster and then KeepHorseMasterCopy, in one pass: each row goes into the master copy
/// as it is read. When the table would pass kMaxRows rows, the master copy and the master count
/// are left as they were.
bool LoadHorseMasterAndKeepCopy(Store& store, int kind, DataFileReader& reader);

/// Merges a horse overlay: a record whose name carries an origin mark is appended with status
/// "A"; any other replaces the first row of exactly that name with status "U" and that row's
/// number, or, when no row has the name, is kept aside as read (store.UnmatchedOverlayRecords)
/// for the overlay's next save. Each record passes through row 0; a merged
/// row's LineName is appended to LineList, and the current row keeps the last target (0 for a
/// dropped record).
bool MergeHorseOverlay(Store& store, int kind, DataFileReader& reader);

/// Appends every record of the source master file with an empty RowStatus and its RowNumber,
/// then takes those rows as the master rows (MasterSourceCount and, with `keepCopy`,
/// SourceMasterCopy).
bool LoadSourceMaster(Store& store, DataFileReader& reader, bool keepCopy = true);

/// Merges the source overlay: a marked record, or one whose name no row has, is appended with
/// status "A"; any other replaces the first row of exactly that name with status "U". The
/// current source row keeps the last target.
bool MergeSourceOverlay(Store& store, DataFileReader& reader);

/// Appends every record of the nick file to NickTable (columns 1 and 2).
bool LoadNicks(Store& store, DataFileReader& reader);

/// The kind number by which ReserveRows takes the nick table (it has no overlay to save and is
/// not one of the store's TableKind values).
inline constexpr int kNickKind = 4;

/// Makes room for `rows` more rows in a table (kStallionKind, kMareKind, kSourceKind or
/// kNickKind), up to the row limit, so that loading does not move rows while the table grows.
void ReserveRows(Store& store, int kind, std::size_t rows);

/// Appends one entry to LineList.
void AppendLine(Store& store, const std::string& line);

}  // namespace stablora
