#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stablora {

/// Reads the records of one data file in the program's text format: CP932 text, a record being
/// simply the next N fields whatever the lines; a comma or a line end (CR LF, lone CR, lone LF)
/// ends a field; blanks before a field are skipped; a field that begins with a double quote runs
/// to the next double quote, and what follows it up to the comma or line end is skipped. The end
/// of the file is checked only before a record.
class DataFileReader {
 public:
  /// A reader over the raw bytes of a file.
  explicit DataFileReader(std::string bytes);
  /// Whether the end of the file is reached (blank lines after the last record count as the end).
  bool AtEnd() const;
  /// Reads the next record of `fields` fields, decoded to UTF-8; a file that ends inside a
  /// record leaves the rest of the fields empty.
  std::vector<std::string> ReadRecord(int fields);

 private:
  std::string ReadField();
  std::string bytes_;
  std::size_t pos_ = 0;
};

/// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

/// One record line as saving writes it: the cells joined by single commas, CP932, CR LF.
std::string FormatRecordLine(const std::vector<std::string_view>& cells);

/// Whether a normal file of that name exists.
bool IsNormalFile(const std::filesystem::path& path);

}  // namespace stablora
