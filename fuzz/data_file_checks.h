#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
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

/// The bytes as every table's master file and overlay at once, then the sorts of start-up: the
/// counts stay within the limit, every row has its number and values, and the source table and
/// the line list come out in order.
inline std::string CheckLoading(const std::string& bytes) {
  Store store;
  auto reader = [&] { return DataFileReader(bytes); };
  for (int kind : {kStallionKind, kMareKind}) {
    DataFileReader master = reader();
    if (LoadHorseMaster(store, kind, master)) {
      KeepHorseMasterCopy(store, kind);
      DataFileReader overlay = reader();
      MergeHorseOverlay(store, kind, overlay);
    }
  }
  DataFileReader sources = reader();
  if (LoadSourceMaster(store, sources)) {
    DataFileReader overlay = reader();
    MergeSourceOverlay(store, overlay);
  }
  DataFileReader nicks = reader();
  LoadNicks(store, nicks);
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

/// All checks on one input.
inline std::string CheckDataFileInput(const std::string& bytes) {
  for (int fields : {1, 2, 3, 27, 30, 42}) {
    if (std::string failure = CheckRecords(bytes, fields); !failure.empty()) {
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
