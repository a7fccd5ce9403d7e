#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "store/names.h"
#include "store/store.h"

namespace stablora {

/// What the take-over asks of the tables for every record, answered from indexes built once and
/// kept up to date as records are taken, so that a record costs the same however many rows the
/// tables hold. The answers are those of FindStallion, FindMare and FindSource (the first row
/// whose name is the same without mark), IsNameInUse (above 0) and FindLineOfSire (not 0); a test
/// asks both the same questions on random tables, so that the two never part.
class TakeOverIndex {
 public:
  explicit TakeOverIndex(const Store& store) {
    for (int kind : {kStallionKind, kMareKind}) {
      const HorseGrid& table = kind == kStallionKind ? store.StallionTable : store.MareTable;
      int last = std::min(kind == kStallionKind ? store.StallionCount : store.MareCount,
                          static_cast<int>(table.size()) - 1);
      for (int r = 1; r <= last; ++r) {
        AddFirstRow(kind, table[r][col::HorseName], r);
        CountUses(table[r], 1);
      }
    }
    int lastSource =
        std::min(store.SourceCount, static_cast<int>(store.InbreedSourceTable.size()) - 1);
    for (int r = 1; r <= lastSource; ++r) {
      AddFirstRow(kSourceKind, store.InbreedSourceTable[r][col::SourceName], r);
      ++uses_[store.InbreedSourceTable[r][col::SourceName]];
    }
    int lastLine = std::min(store.LineCount, static_cast<int>(store.LineList.size()) - 1);
    for (int i = 1; i <= lastLine; ++i) {
      lines_.insert(store.LineList[i]);
    }
  }

  /// The first row of a table kind whose name, without mark, is the name's; 0 for none.
  int FirstRow(int kind, std::string_view name) const {
    const auto& rows = firstRows_[kind];
    auto found = rows.find(std::string(BareName(name)));
    return found == rows.end() ? 0 : found->second;
  }
  /// Makes a row findable by its name, unless an earlier row has that name.
  void AddFirstRow(int kind, std::string_view name, int row) {
    firstRows_[kind].emplace(std::string(BareName(name)), row);
  }

  /// Whether the name (without mark) stands where IsNameInUse looks.
  bool IsNameInUse(std::string_view name) const {
    auto found = uses_.find(std::string(BareName(name)));
    return found != uses_.end() && found->second > 0;
  }
  /// Counts (delta 1) or forgets (delta -1) the texts of a horse row that IsNameInUse looks at:
  /// its name without mark and its pedigree cells as stored.
  void CountUses(const HorseRow& row, int delta) {
    uses_[std::string(BareName(row[col::HorseName]))] += delta;
    for (int column = col::Pedigree1; column <= col::Pedigree15; ++column) {
      uses_[row[column]] += delta;
    }
  }
  /// Counts or forgets a source name, as stored.
  void CountSourceUse(const std::string& name, int delta) { uses_[name] += delta; }

  /// Whether LineList holds the line named after a sire ("*" + name unless it has one).
  bool HasLineOfSire(std::string_view name) const {
    std::string line =
        !name.empty() && name.front() == '*' ? std::string(name) : "*" + std::string(name);
    return lines_.contains(line);
  }
  void AddLine(const std::string& line) { lines_.insert(line); }

 private:
  std::array<std::unordered_map<std::string, int>, 4> firstRows_;
  std::unordered_map<std::string, int> uses_;
  std::unordered_set<std::string> lines_;
};

}  // namespace stablora
