#pragma once

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "store/file_ops.h"
#include "store/messages.h"
#include "store/store.h"

namespace stablora::test {

/// Records the errors shown and the questions asked; answers questions from a queue (No, the
/// default button, when it is empty).
class RecordingMessages : public StoreMessages {
 public:
  void ShowError(const std::string& title, const std::string& text) override {
    errors.emplace_back(title, text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    questions.emplace_back(title, text);
    if (answers.empty()) {
      return false;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::pair<std::string, std::string>> errors;
  std::vector<std::pair<std::string, std::string>> questions;
  std::deque<bool> answers;
};

/// Removes any planned file fault when the test ends, whatever happens in it.
struct FileFaultGuard {
  explicit FileFaultGuard(const FileFault& fault) { SetFileFault(fault); }
  FileFaultGuard() = default;
  ~FileFaultGuard() { ClearFileFault(); }
  FileFaultGuard(const FileFaultGuard&) = delete;
  FileFaultGuard& operator=(const FileFaultGuard&) = delete;
};

/// A horse row from its first cells (column 1 on); the rest stays empty.
inline HorseRow HorseCells(std::initializer_list<std::string> cells) {
  HorseRow row{};
  int c = 1;
  for (const std::string& cell : cells) {
    row[c++] = cell;
  }
  return row;
}

/// Appends a row to a horse table as loading does: a master row also goes into the master copy.
inline int AppendHorse(Store& store, int kind, HorseRow row, bool master) {
  HorseTableRef ref = HorseTableOf(store, kind);
  ++ref.count;
  EnsureRow(ref.table, ref.count);
  row[col::RowStatus] = master ? "" : "A";
  row[col::RowNumber] = FormatRowNumber(ref.count);
  ref.table[ref.count] = row;
  if (master) {
    ++ref.masterCount;
    EnsureRow(ref.masterCopy, ref.masterCount);
    HorseRow copy{};
    for (int c = 1; c <= ref.fields; ++c) {
      copy[c] = row[c];
    }
    ref.masterCopy[ref.masterCount] = copy;
  }
  return ref.count;
}

/// Appends a source row; a master row also goes into the master copy.
inline int AppendSource(Store& store, const std::string& name, const std::string& effect1,
                        const std::string& effect2, bool master) {
  ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, store.SourceCount);
  SourceRow row{};
  row[col::SourceName] = name;
  row[col::Effect1] = effect1;
  row[col::Effect2] = effect2;
  row[col::SourceRowStatus] = master ? "" : "A";
  row[col::SourceRowNumber] = FormatRowNumber(store.SourceCount);
  store.InbreedSourceTable[store.SourceCount] = row;
  if (master) {
    ++store.MasterSourceCount;
    EnsureRow(store.SourceMasterCopy, store.MasterSourceCount);
    SourceRow copy{};
    copy[1] = name;
    copy[2] = effect1;
    copy[3] = effect2;
    store.SourceMasterCopy[store.MasterSourceCount] = copy;
  }
  return store.SourceCount;
}

/// The names of rows 1..count of a horse table, in table order.
inline std::vector<std::string> HorseNames(Store& store, int kind) {
  HorseTableRef ref = HorseTableOf(store, kind);
  std::vector<std::string> names;
  for (int r = 1; r <= ref.count; ++r) {
    names.push_back(ref.table[r][col::HorseName]);
  }
  return names;
}

/// The source names in table order.
inline std::vector<std::string> SourceNames(const Store& store) {
  std::vector<std::string> names;
  for (int r = 1; r <= store.SourceCount; ++r) {
    names.push_back(store.InbreedSourceTable[r][col::SourceName]);
  }
  return names;
}

/// A master data file's text: one CR LF line per record, cells joined by commas.
inline std::string RecordLines(const std::vector<std::vector<std::string>>& records) {
  std::string text;
  for (const auto& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      text += (i == 0 ? "" : ",") + record[i];
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace stablora::test
