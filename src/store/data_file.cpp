#include "store/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "text/cp932.h"

namespace stablora {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

// The fields are found in the CP932 bytes and decoded one by one: commas, quotes, blanks and
// line ends are ASCII bytes that never stand inside a double-byte CP932 character, and a broken
// lead byte in front of one decodes to U+FFFD alone.
DataFileReader::DataFileReader(std::string bytes) : bytes_(std::move(bytes)) {
  end_ = bytes_.size();
  while (end_ > 0 && (IsBlank(bytes_[end_ - 1]) || IsLineEnd(bytes_[end_ - 1]))) {
    --end_;
  }
}

bool DataFileReader::AtEnd() const {
  return pos_ >= end_;
}

std::vector<std::string> DataFileReader::ReadRecord(int fields) {
  std::vector<std::string> record(fields > 0 ? fields : 0);
  ReadRecord(std::span<std::string>(record));
  return record;
}

void DataFileReader::ReadRecord(std::span<std::string> cells) {
  for (std::string& cell : cells) {
    ReadField(cell);
  }
}

std::size_t DataFileReader::LinesLeft() const {
  auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, bytes_.size()));
  std::size_t feeds = static_cast<std::size_t>(std::count(from, bytes_.end(), '\n'));
  // A file of lone CRs has no line feeds at all.
  return feeds > 0 ? feeds : static_cast<std::size_t>(std::count(from, bytes_.end(), '\r'));
}

void DataFileReader::ReadField(std::string& value) {
  const std::size_t size = bytes_.size();
  while (pos_ < size && IsBlank(bytes_[pos_])) {
    ++pos_;
  }
  if (pos_ >= size) {
    value.clear();
    return;
  }
  if (bytes_[pos_] == '"') {
    std::size_t start = ++pos_;
    while (pos_ < size && bytes_[pos_] != '"' && !IsLineEnd(bytes_[pos_])) {
      ++pos_;
    }
    AssignDecodedCp932(value, std::string_view(bytes_).substr(start, pos_ - start), scratch_);
    if (pos_ < size && bytes_[pos_] == '"') {
      // What follows the closing quote up to the comma or line end is not part of the value.
      while (pos_ < size && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) {
        ++pos_;
      }
    }
    SkipLineEndOrComma();
    return;
  }
  std::size_t start = pos_;
  while (pos_ < size && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) {
    ++pos_;
  }
  AssignDecodedCp932(value, std::string_view(bytes_).substr(start, pos_ - start), scratch_);
  SkipLineEndOrComma();
}

void DataFileReader::SkipLineEndOrComma() {
  if (pos_ >= bytes_.size()) {
    return;
  }
  char c = bytes_[pos_++];
  if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
    ++pos_;  // CR LF is one line end
  }
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    ok = n == 0;  // n < 0: a read error, a folder, ...
    break;
  }
  ::close(fd);
  if (!ok) {
    bytes.clear();
  }
  return ok;
}

std::string FormatRecordLine(const std::vector<std::string_view>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    line += cells[i];
  }
  line += "\r\n";
  return EncodeCp932(line);
}

bool IsNormalFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace stablora
