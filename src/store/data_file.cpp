#include "store/data_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "store/file_ops.h"
#include "text/cp932.h"
#include "text/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stablora {
namespace {

/// Only the space counts as a blank before a field: a tab is text.
bool IsBlank(char c) {
  return c == ' ';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

/// Eight bytes of a text as one number, the first byte lowest.
std::uint64_t LoadWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

/// The high bit of each byte of `word` that equals `c`, and maybe of bytes after the first such
/// byte (the subtraction's borrow): the lowest bit set is always the first byte equal to `c`.
std::uint64_t BytesEqualTo(std::uint64_t word, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & kHighs;
}

/// The first position from `pos` whose byte is A, B or C, or the size of the text. The text is
/// looked at sixteen or eight bytes at a time: fields are mostly names of several characters.
template <char A, char B, char C>
std::size_t ScanTo(const std::string& text, std::size_t pos) {
  const char* data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(A);
  const __m128i b = _mm_set1_epi8(B);
  const __m128i c = _mm_set1_epi8(C);
  while (size - pos >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b)),
                                 _mm_cmpeq_epi8(bytes, c));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (mask != 0) {
      return pos + static_cast<std::size_t>(std::countr_zero(mask));
    }
    pos += 16;
  }
#endif
  while (size - pos >= 8) {
    std::uint64_t word = LoadWord(data + pos);
    std::uint64_t found = BytesEqualTo(word, A) | BytesEqualTo(word, B) | BytesEqualTo(word, C);
    if (found != 0) {
      return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
    }
    pos += 8;
  }
  while (pos < size && data[pos] != A && data[pos] != B && data[pos] != C) {
    ++pos;
  }
  return pos;
}

/// The end of an unquoted field (a comma or a line end) and of a quoted one (a double quote or
/// a line end).
std::size_t UnquotedEnd(const std::string& text, std::size_t pos) {
  return ScanTo<',', '\r', '\n'>(text, pos);
}

std::size_t QuotedEnd(const std::string& text, std::size_t pos) {
  return ScanTo<'"', '\r', '\n'>(text, pos);
}

}  // namespace

// The fields are found in the bytes by their commas, quotes, blanks and line ends: ASCII bytes
// below 0x40 that never stand inside a double-byte CP932 character (a broken lead byte in front of
// one decodes alone), and each field is decoded by itself. The file is never decoded whole: a
// record's fields decode in a small buffer, and the texts the cells keep are all that stays.
DataFileReader::DataFileReader(std::string bytes) : text_(std::move(bytes)) {
  end_ = text_.size();
  while (end_ > 0 && (IsBlank(text_[end_ - 1]) || IsLineEnd(text_[end_ - 1]))) {
    --end_;
  }
}

std::string DataFileReader::ReleaseBytes() {
  pos_ = 0;
  end_ = 0;
  return std::move(text_);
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

void DataFileReader::UseCellIndex(Cp932CellIndex* index) {
  index_ = index;
}

void DataFileReader::ReadRecord(std::span<Cell> cells) {
  // The fields' bytes are found first and made cells all at once; a field with doubled quotes
  // is un-doubled first (a quote is never part of a double-byte character).
  views_.resize(cells.size());
  if (made_.size() < cells.size()) {
    made_.resize(cells.size());
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    FieldBounds field = NextField();
    views_[i] = std::string_view(text_).substr(field.start, field.end - field.start);
    if (field.doubledQuotes) {
      made_[i].assign(views_[i]);
      UndoubleQuotes(made_[i]);
      views_[i] = made_[i];
    }
  }
  if (index_ == nullptr) {
    ownIndex_ = std::make_unique<Cp932CellIndex>();
    index_ = ownIndex_.get();
  }
  index_->Intern(views_, cells);
}

namespace {

/// How many times a byte occurs in a text from `pos` on. Sixteen bytes are compared at a time,
/// each match counting one in its byte of a running total that is summed up before it can
/// overflow.
std::size_t CountFrom(const std::string& text, std::size_t pos, char c) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t n = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  while (pos < size && size - pos >= 16) {
    __m128i counts = _mm_setzero_si128();
    for (int block = 0; block < 255 && size - pos >= 16; ++block, pos += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, wanted));  // a match is -1
    }
    __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; pos < size; ++pos) {
    n += data[pos] == c ? 1 : 0;
  }
  return n;
}

}  // namespace

std::size_t DataFileReader::LinesLeft() const {
  std::size_t feeds = CountFrom(text_, pos_, '\n');
  // A file of lone CRs has no line feeds at all.
  return feeds > 0 ? feeds : CountFrom(text_, pos_, '\r');
}

void DataFileReader::TakeField(std::string& value, std::size_t start, std::size_t end) {
  AssignDecodedCp932(value, std::string_view(text_).substr(start, end - start));
}

DataFileReader::FieldBounds DataFileReader::NextField() {
  const char* data = text_.data();
  const std::size_t size = text_.size();
  std::size_t pos = pos_;
  while (pos < size && IsBlank(data[pos])) {
    ++pos;
  }
  if (pos >= size) {
    pos_ = pos;
    return {pos, pos, false};
  }
  FieldBounds field{pos, 0, false};
  if (data[pos] == '"') {
    field.start = pos + 1;
    field.end = pos = QuotedEnd(text_, field.start);
    // Inside quotes a doubled double quote stands for one, as the program's writer puts it.
    while (pos + 1 < size && data[pos] == '"' && data[pos + 1] == '"') {
      field.doubledQuotes = true;
      field.end = pos = QuotedEnd(text_, pos + 2);
    }
    if (pos < size && data[pos] == '"') {
      // What follows the closing quote up to the comma or line end is not part of the value.
      pos = UnquotedEnd(text_, pos);
    }
  } else {
    field.end = pos = UnquotedEnd(text_, pos);
  }
  // The comma or line end after the field (CR LF is one line end).
  if (pos < size) {
    char c = data[pos++];
    if (c == '\r' && pos < size && data[pos] == '\n') {
      ++pos;
    }
  }
  pos_ = pos;
  return field;
}

void DataFileReader::ReadField(std::string& value) {
  FieldBounds field = NextField();
  TakeField(value, field.start, field.end);
  if (field.doubledQuotes) {
    UndoubleQuotes(value);
  }
}

void DataFileReader::UndoubleQuotes(std::string& value) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < value.size(); ++i, ++kept) {
    value[kept] = value[i];
    if (value[i] == '"') {
      ++i;  // the second quote of the pair
    }
  }
  value.resize(kept);
}

namespace {

/// ReadPlainFile; without `systemText` a failure of the system gives a plain "cannot read" in
/// place of the system's error text, which is looked up in the catalogue of the locale in force:
/// a window session reads its data files while its other thread sets the locale.
bool ReadPlainFileWith(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                       std::string& reason, bool systemText) {
  FileSystem& files = SystemFileSystem();
  std::filesystem::path folder = path.parent_path();
  FileSystem::Handle dir = files.OpenFolder(folder.empty() ? std::filesystem::path(".") : folder);
  if (dir == FileSystem::kNoHandle) {
    bytes.clear();
    reason = files.LastErrorText(systemText);
    return false;
  }
  bool read =
      ReadFileOf(files, dir, Utf8FromPath(path.filename()), limit, bytes, reason, systemText);
  files.Close(dir);
  return read;
}

}  // namespace

bool ReadPlainFile(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                   std::string& reason) {
  return ReadPlainFileWith(path, limit, bytes, reason, true);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::string reason;
  return ReadPlainFileWith(path, kDataFileLimit, bytes, reason, false);
}

namespace {

/// Whether a cell must be put in double quotes to read back as it stands: it holds a comma or a
/// double quote (doubled inside the quotes), or it begins with a blank, which the reader skips
/// before an unquoted field.
bool NeedsQuotes(std::string_view cell) {
  if (!cell.empty() && cell.front() == ' ') {
    return true;
  }
  for (char c : cell) {
    if (c == ',' || c == '"') {
      return true;
    }
  }
  return false;
}

/// Appends a cell to a record line in UTF-8: quoted, its quotes doubled, where it must be.
void AppendField(std::string& line, std::string_view cell) {
  if (!NeedsQuotes(cell)) {
    line += cell;
    return;
  }
  line += '"';
  for (char c : cell) {
    line += c;
    if (c == '"') {
      line += '"';
    }
  }
  line += '"';
}

}  // namespace

std::string FormatRecordLine(const std::vector<std::string_view>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    AppendField(line, cells[i]);
  }
  line += "\r\n";
  return EncodeCp932(line);
}

std::string FormatRecordField(std::string_view cell) {
  std::string field;
  AppendField(field, cell);
  return EncodeCp932(field);
}

bool IsNormalFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool FileIsThere(const std::filesystem::path& path) {
  std::error_code error;
  (void)std::filesystem::status(path, error);
  return error != std::errc::no_such_file_or_directory;
}

}  // namespace stablora
