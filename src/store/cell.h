#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace stablora {

/// What is derived from a cell's text and kept beside it once made.
enum class DerivedText {
  kRecordField,  ///< the text as one field of a data file's record line (FormatRecordField)
  kNameKey,      ///< the text as the fixed-width key of the name and line sorts
};

/// The number of kinds of DerivedText.
inline constexpr int kDerivedTexts = 2;

/// A text kept for cells, with the texts derived from it (none until the first is made: most
/// texts never need one, and a text is 40 bytes without them).
struct CellText {
  std::string text;
  mutable std::unique_ptr<std::string[]> derived;  // one text for each DerivedText
};

/// The text of an empty cell while no text has been kept yet (during static initialisation);
/// from the first kept text on, the empty text is the first of the kept texts.
extern const CellText kEmptyCellText;

class CellTextPool;
class CellTextRegion;

/// One text cell of a table: a 32-bit handle to an immutable text kept once for the whole
/// process, so that cells holding the same text (the same name in many pedigrees, a grade, a
/// master copy of a row) share one storage, copying a row copies handles, and comparing two cells
/// compares two handles. A cell reads as a `const std::string&`; assigning a text to it makes it
/// hold that text (the cell's old text stays kept for others). Never null: a new cell holds the
/// empty text. Cells may be made and read on several threads at once (keeping a text takes a
/// lock, reading one takes none); Derived must be called from one thread at a time.
class Cell {
 public:
  /// A cell holding the empty text.
  constexpr Cell() noexcept : handle_(0) {}
  /// A cell holding a copy of the text.
  Cell(std::string_view text);  // NOLINT: a text is a cell
  /// A cell holding a copy of the text.
  Cell(const std::string& text) : Cell(std::string_view(text)) {}  // NOLINT
  /// A cell holding a copy of the text.
  Cell(const char* text) : Cell(std::string_view(text)) {}  // NOLINT

  /// The hash by which texts are kept: a fast hash of the bytes, well spread in every bit.
  static std::uint64_t HashOf(std::string_view text) noexcept;

  /// Makes cells[i] hold texts[i] for every i (as many cells as texts): as assigning each text
  /// does, with the lookups of a few dozen texts overlapped, for filling a record at once.
  static void KeepAll(std::span<const std::string_view> texts, std::span<Cell> cells);

  /// Makes room for `count` kept texts in all at once (texts are kept either way; this only
  /// spares growing the room step by step when many are about to come). With `shares` > 1 it
  /// makes only the `share`-th (0-based) of that many parts of the room, so that threads about to
  /// keep texts side by side make it side by side, each calling with its own share.
  static void ReserveTexts(std::size_t count, std::size_t share = 0, std::size_t shares = 1);

  /// A cell holding the text when the text is already kept (some cell held it); else false and
  /// no cell holds it, so nothing compares equal to it. Keeps no new text.
  static bool FindKept(std::string_view text, Cell& cell);

  /// The cell's text, valid for the whole process.
  const std::string& str() const noexcept { return Text().text; }
  operator const std::string&() const noexcept { return Text().text; }  // NOLINT
  operator std::string_view() const noexcept { return Text().text; }    // NOLINT

  /// A text derived from the cell's text: `make` applied to it, kept beside the text once made
  /// (so `make` must give the same result for the same text every time; an empty result is
  /// made again at each call). Valid until the next call for the same text and kind. Never
  /// called while another thread may call it.
  const std::string& Derived(DerivedText which, std::string (*make)(std::string_view)) const {
    if (Text().derived == nullptr) {
      return MakeDerived(which, make);
    }
    const std::string& kept = Text().derived[static_cast<int>(which)];
    return kept.empty() ? MakeDerived(which, make) : kept;
  }

  bool empty() const noexcept { return handle_ == 0; }  // the one empty text
  std::size_t size() const noexcept { return Text().text.size(); }
  std::size_t length() const noexcept { return Text().text.size(); }
  const char* data() const noexcept { return Text().text.data(); }
  const char* c_str() const noexcept { return Text().text.c_str(); }
  std::string::const_iterator begin() const noexcept { return Text().text.begin(); }
  std::string::const_iterator end() const noexcept { return Text().text.end(); }
  char operator[](std::size_t i) const noexcept { return Text().text[i]; }
  char front() const noexcept { return Text().text.front(); }
  char back() const noexcept { return Text().text.back(); }
  /// The text's bytes [pos, pos + n), as std::string::substr gives them.
  std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const {
    return Text().text.substr(pos, n);
  }
  /// std::string::find on the cell's text.
  std::size_t find(std::string_view what, std::size_t pos = 0) const noexcept {
    return Text().text.find(what, pos);
  }
  /// std::string::find of one character on the cell's text.
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return Text().text.find(c, pos); }
  /// std::string::compare on the cell's text.
  int compare(std::string_view other) const noexcept { return Text().text.compare(other); }
  /// Whether the text begins with `prefix`.
  bool starts_with(std::string_view prefix) const noexcept {
    return Text().text.starts_with(prefix);
  }

  /// Makes the cell hold the empty text.
  void clear() noexcept { handle_ = 0; }
  /// Makes the cell hold the text followed by `tail`.
  Cell& operator+=(std::string_view tail);

  friend bool operator==(const Cell& a, const Cell& b) noexcept { return a.handle_ == b.handle_; }
  friend bool operator==(const Cell& a, std::string_view b) noexcept { return a.Text().text == b; }
  friend bool operator==(const Cell& a, const std::string& b) noexcept {
    return a.Text().text == b;
  }
  friend bool operator==(const Cell& a, const char* b) noexcept { return a.Text().text == b; }
  friend std::strong_ordering operator<=>(const Cell& a, const Cell& b) noexcept {
    return a.Text().text.compare(b.Text().text) <=> 0;
  }
  friend std::strong_ordering operator<=>(const Cell& a, std::string_view b) noexcept {
    return a.Text().text.compare(b) <=> 0;
  }
  friend std::string operator+(const Cell& a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a.Text().text).append(b);
  }
  friend std::string operator+(const Cell& a, const Cell& b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const char* b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const std::string& b) {
    return a + std::string_view(b);
  }
  friend std::string operator+(std::string_view a, const Cell& b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a).append(b.Text().text);
  }
  friend std::string operator+(const char* a, const Cell& b) { return std::string_view(a) + b; }
  friend std::string operator+(const std::string& a, const Cell& b) {
    return std::string_view(a) + b;
  }
  friend std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << cell.Text().text;
  }

 private:
  friend class Cp932CellIndex;
  friend class CellTextPool;
  friend class CellTextRegion;
  class CellTextRegion;

  /// The bytes between the starts of two handles: the kept texts lie in one region, each at a
  /// multiple of this from its start, so that a handle is its text's offset divided by it.
  static constexpr std::size_t kHandleStep = 8;

  /// The kept text a handle names: one load of the region's start, no load of the cell's own.
  static const CellText& TextOf(std::uint32_t handle) noexcept {
    return *reinterpret_cast<const CellText*>(reinterpret_cast<const char*>(textRegion_) +
                                              std::size_t{handle} * kHandleStep);
  }
  const CellText& Text() const noexcept { return TextOf(handle_); }

  const std::string& MakeDerived(DerivedText which, std::string (*make)(std::string_view)) const;

  // Where the kept texts begin (handle 0, the empty text): kEmptyCellText until the region is
  // made, which happens before main begins. Each module that links the store has its own.
  __attribute__((visibility("hidden"))) static const CellText* textRegion_;

  std::uint32_t handle_;
};

static_assert(sizeof(Cell) == 4);

/// Cells for the fields of CP932 data files. For the bytes of the fields it made cells for
/// lately (up to kLongestBytes of them) it remembers those cells' texts, so that bytes met
/// again, as the same ancestor is met in a thousand pedigrees, are neither decoded nor looked up
/// as UTF-8 once more. One is kept while the files of a start-up are read, and dropped after.
class Cp932CellIndex {
 public:
  /// The longest field bytes remembered (a name of half-width characters always fits); longer
  /// ones are decoded each time.
  static constexpr std::size_t kLongestBytes = 19;

  /// An index for reading files of about `bytesToRead` bytes in all (its size follows from it).
  explicit Cp932CellIndex(std::size_t bytesToRead = 0);
  ~Cp932CellIndex();
  Cp932CellIndex(const Cp932CellIndex&) = delete;
  Cp932CellIndex& operator=(const Cp932CellIndex&) = delete;

  /// Makes cells[i] hold the text that the CP932 bytes bytes[i] decode to (DecodeCp932) for
  /// every i (as many cells as byte strings).
  void Keep(std::span<const std::string_view> bytes, std::span<Cell> cells);

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

/// Appends a cell's text to a text.
inline std::string& operator+=(std::string& text, const Cell& cell) {
  return text.append(cell.str());
}

/// The number of distinct texts kept for cells so far (for the memory figures).
std::size_t KeptCellTexts();

}  // namespace stablora
