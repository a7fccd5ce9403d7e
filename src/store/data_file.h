#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/cell.h"

namespace stablora {

/// Reads the records of one data file in the program's text format: CP932 text, a record being
/// simply the next N fields whatever the lines; a comma or a line end (CR LF, lone CR, lone LF)
/// ends a field; blanks (spaces; a tab is text) before a field are skipped; a field that begins
/// with a double quote runs to the next double quote that is not doubled (a doubled one stands for
/// one double quote of the value), and what follows it up to the comma or line end is skipped.
/// A line end also ends a quoted field whose closing quote is missing, so one stray
/// quote never swallows the rest of the file. Blanks at the end of an unquoted field are kept.
/// The end of the file is checked only before a record.
class DataFileReader {
 public:
  /// A reader over the raw bytes of a file. The fields come out decoded from CP932 (a byte that
  /// is not CP932 reads as its byte escape, see cp932.h), each field as it is read.
  explicit DataFileReader(std::string bytes);
  /// Whether the end of the file is reached (blank lines after the last record count as the end).
  bool AtEnd() const;
  /// Reads the next record of `fields` fields, decoded to UTF-8; a file that ends inside a
  /// record leaves the rest of the fields empty.
  std::vector<std::string> ReadRecord(int fields);
  /// Reads the next record into `cells`, one field a cell (as many fields as cells), reusing the
  /// cells' storage.
  void ReadRecord(std::span<std::string> cells);
  /// Reads the next record into table cells, one field a cell (as many fields as cells).
  void ReadRecord(std::span<Cell> cells);
  /// Makes ReadRecord(std::span<Cell>) go through `index`, which the caller keeps while this
  /// reader reads (one index for all the files of a start-up finds the names they share); without
  /// one the reader keeps its own.
  void UseCellIndex(Cp932CellIndex* index);
  /// About the number of lines left (line feeds, or CRs in a file without any): as many records
  /// as that in a file written one record a line, for reserving room before reading.
  std::size_t LinesLeft() const;
  /// Gives the file's bytes back (their storage, to read another file into); the reader is at
  /// its end from then on.
  std::string ReleaseBytes();

 private:
  /// Where the next field's value lies in text_ ([start, end), quotes left out) and whether it
  /// holds doubled quotes; moves past the field and its comma or line end.
  struct FieldBounds {
    std::size_t start;
    std::size_t end;
    bool doubledQuotes;
  };
  FieldBounds NextField();
  /// Makes each doubled double quote of a quoted field's text one.
  static void UndoubleQuotes(std::string& value);
  void ReadField(std::string& value);
  /// The field text [start, end) into a cell.
  void TakeField(std::string& value, std::size_t start, std::size_t end);
  std::string text_;                     // the file's bytes
  std::vector<std::string_view> views_;  // one record's fields on their way into table cells
  std::vector<std::string> made_;        // the fields that needed un-doubling
  Cp932CellIndex* index_ = nullptr;      // the index that makes the cells
  std::unique_ptr<Cp932CellIndex> ownIndex_;
  std::size_t pos_ = 0;
  // One past the last character that is not a blank or a line end: the end of the last record.
  std::size_t end_ = 0;
};

/// The largest data file the program reads, in bytes.
inline constexpr std::size_t kDataFileLimit = std::size_t{64} * 1024 * 1024;

/// The whole content of a plain file of at most `limit` bytes. Nothing is read from a folder,
/// a named pipe, a device or a larger file, and opening never waits. False, with `bytes` empty
/// and a short English reason for the person ("not a plain file", "larger than 64 MB", the
/// system's error text), when the file cannot be opened, is refused or cannot be read.
bool ReadPlainFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                   std::string& reason);

/// ReadPlainFile with the data files' limit of 64 MB, for a data file (master, overlay or old
/// data); false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

/// One record line as saving writes it: the cells joined by single commas, CP932, CR LF. A cell
/// that holds a comma or a double quote, or begins with a blank, is put in double quotes (its
/// double quotes doubled), so that the reader gives it back as it stands; every other cell is
/// written as it is.
std::string FormatRecordLine(const std::vector<std::string_view>& cells);

/// One cell of a record line in CP932, quoted as FormatRecordLine quotes it: a record line is its
/// cells' fields joined by commas and ended by CR LF, encoded field by field (the separators are
/// ASCII, so the CP932 form of the line is the join of the fields' forms).
std::string FormatRecordField(std::string_view cell);

/// Whether a normal file of that name exists.
bool IsNormalFile(const std::filesystem::path& path);

/// Whether anything at all stands at that name (a file, a folder, a pipe, a link to anything
/// that exists), or whether it cannot be told (no right to look): false only when nothing is
/// there.
bool FileIsThere(const std::filesystem::path& path);

}  // namespace stablora
