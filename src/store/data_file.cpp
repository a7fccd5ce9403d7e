// Placeholder: replaced by the real implementation.
#include "store/data_file.h"

namespace stablora {

DataFileReader::DataFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
bool DataFileReader::AtEnd() const { return true; }
std::vector<std::string> DataFileReader::ReadRecord(int fields) { return std::vector<std::string>(fields); }
std::string DataFileReader::ReadField() { return {}; }
bool ReadWholeFile(const std::filesystem::path&, std::string&) { return false; }
std::string FormatRecordLine(const std::vector<std::string_view>&) { return {}; }
bool IsNormalFile(const std::filesystem::path&) { return false; }

}  // namespace stablora
