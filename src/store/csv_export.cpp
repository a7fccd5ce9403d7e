/*
 * Turns the tables of a Store into six CSV texts and writes them to a folder. Each row builder
 * begins with StartFile, then adds one AppendRow per entry, which passes the cells through
 * AppendField. Headers and cells are matched by position alone, so a column added, dropped or
 * moved has to change in both places. The Store is only read.
 */
#include "store/csv_export.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/utf8.h"

namespace stablora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view kStallionHeader =
    "行番号,状態,馬名,系統,父,父父,母父,父父父,父母父,母父父,母母父,父父父父,父父母父,父母父父,"
    "父母母父,母父父父,母父母父,母母父父,母母母父,価格,スピ,スタ,根性,気性,パワ,瞬発,芝適,ダ適,"
    "体力,遺伝,成長,距離,SP値,ST値,芝値,ダ値";
constexpr std::string_view kMareHeader =
    "行番号,状態,馬名,系統,父,父父,母父,父父父,父母父,母父父,母母父,父父父父,父父母父,父母父父,"
    "父母母父,母父父父,母父母父,母母父父,母母母父,価格,スピ,スタ,根性,気性,パワ,瞬発,芝適,ダ適,"
    "体力,SP値,ST値,芝値,ダ値";
constexpr std::string_view kSourceHeader = "行番号,状態,馬名,効果1,効果2";
constexpr std::string_view kNickHeader = "父系統,母系統";
constexpr std::string_view kLineHeader = "系統";
constexpr std::string_view kPlanHeader = "種馬,肌馬,メモ,追加日";

/// Appends one field, in double quotes with its quotes doubled when it holds a comma, a double
/// quote, CR or LF.
void AppendField(std::string& out, std::string_view field) {
  // An empty field also takes this path and leaves nothing between its commas.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  // For example, a"b,c comes out as "a""b,c".
  out += '"';
  for (char c : field) {
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

/// Appends one CSV row of the given cells.
template <typename Cells>
void AppendRow(std::string& out, const Cells& cells) {
  bool first = true;
  for (std::string_view cell : cells) {
    if (!first) {
      out += ',';
    }
    // The comma goes in front of every cell but the first, so a row never ends in one.
    first = false;
    AppendField(out, cell);
  }
  out += "\r\n";
}

std::string StartFile(std::string_view header) {
  std::string out(kByteOrderMark);
  // The header goes in as it stands, without AppendField, so a column name holding a comma or
  // quote would have to be quoted in the constant itself.
  out += header;
  out += "\r\n";
  return out;
}

// The stallion header names 30 columns between the status and SP値, the mare header 27 (no 遺伝, 成長,
// 距離); `fields` must equal that number or the last four values slide under the wrong headings.
std::string HorseRows(const HorseGrid& table, int count, int fields, std::string_view header) {
  std::string out = StartFile(header);
  std::vector<std::string_view> cells;
  // Entry 0 is not exported, and the table's size caps the count: a count of 3 with a table of 3
  // entries gives rows 1 and 2.
  for (int r = 1; r <= count && r < static_cast<int>(table.size()); ++r) {
    const HorseRow& row = table[r];
    // The views borrow the row's text, which stays put until AppendRow has copied it; assign also
    // drops the previous row's cells.
    cells.assign({row[col::RowNumber], row[col::RowStatus]});
    for (int c = 1; c <= fields; ++c) {
      cells.push_back(row[c]);
    }
    for (int c = col::SpValue; c <= col::DirtValue; ++c) {
      cells.push_back(row[c]);
    }
    AppendRow(out, cells);
  }
  return out;
}

std::string SourceRows(const Store& store) {
  std::string out = StartFile(kSourceHeader);
  const SourceGrid& table = store.InbreedSourceTable;
  for (int r = 1; r <= store.SourceCount && r < static_cast<int>(table.size()); ++r) {
    const SourceRow& row = table[r];
    AppendRow(out, std::vector<std::string_view>{row[col::SourceRowNumber],
                                                 row[col::SourceRowStatus], row[col::SourceName],
                                                 row[col::Effect1], row[col::Effect2]});
  }
  return out;
}

std::string NickRows(const Store& store) {
  std::string out = StartFile(kNickHeader);
  const NickGrid& table = store.NickTable;
  for (int r = 1; r <= store.NickCount && r < static_cast<int>(table.size()); ++r) {
    AppendRow(out, std::vector<std::string_view>{table[r][col::NickSireLine],
                                                 table[r][col::NickDamLine]});
  }
  return out;
}

std::string LineRows(const Store& store) {
  std::string out = StartFile(kLineHeader);
  for (int i = 1; i <= store.LineCount && i < static_cast<int>(store.LineList.size()); ++i) {
    AppendRow(out, std::vector<std::string_view>{store.LineList[i]});
  }
  return out;
}

std::string PlanRows(const Store& store) {
  std::string out = StartFile(kPlanHeader);
  // Unlike the tables above, the plans have no separate count and are exported from the first
  // element on.
  for (const PlannedPair& pair : store.Plans) {
    AppendRow(out, std::vector<std::string_view>{pair.stallion, pair.mare, pair.note, pair.added});
  }
  return out;
}

bool WriteFile(const std::filesystem::path& path, const std::string& content) {
  // Binary mode keeps the CR LF already in the content from being translated again on Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    return false;
  }
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so a full disk may show up only here; the state is therefore
  // checked afterwards.
  out.close();
  return !out.fail();
}

}  // namespace

bool ExportTables(const Store& store, const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The result of create_directories is no use here, as it is false for a folder that already
  // exists; the error code and this check decide.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "保存できませんでした: " + Utf8FromPath(dir);
    return false;
  }
  // All six texts are complete in memory before the first file is opened.
  const std::pair<const char*, std::string> files[] = {
      {"stallions.csv",
       HorseRows(store.StallionTable, store.StallionCount, kStallionFields, kStallionHeader)},
      {"mares.csv", HorseRows(store.MareTable, store.MareCount, kMareFields, kMareHeader)},
      {"sources.csv", SourceRows(store)},
      {"nicks.csv", NickRows(store)},
      {"lines.csv", LineRows(store)},
      {"plans.csv", PlanRows(store)},
  };
  for (const auto& [name, content] : files) {
    if (!WriteFile(dir / name, content)) {
      error = "保存できませんでした: " + Utf8FromPath(dir / name);
      // The first failure ends the export: if nicks.csv fails, the three files before it stay
      // written, and lines.csv and plans.csv are not touched.
      return false;
    }
  }
  return true;
}

}  // namespace stablora
