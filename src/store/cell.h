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

/// A text interned for cells, with the texts derived from it (none until the first is made: most
/// texts never need one).
struct CellText {
  std::string text;
  mutable std::unique_ptr<std::string[]> derived;  // one text for each DerivedText
};

/// The empty text, which every empty cell holds.
extern const CellText kEmptyCellText;

/// One text cell of a table: a pointer to an immutable text interned once for the whole process,
/// so that cells holding the same text (the same name in many pedigrees, a grade, a master copy
/// of a row) share one storage, copying a row copies pointers, and comparing two cells compares
/// two pointers. A cell reads as a `const std::string&`; assigning a text to it makes it hold that
/// text (the cell's old text stays interned for others). Never null: a new cell holds the empty
/// text.
///
/// What it costs: every distinct text stays until the process ends (a table's texts come back, an
/// undone edit or a sort key computed again, and they are few next to the cells). Interning is
/// not thread-safe: one thread at a time makes cells from texts and derives texts (the reading of
/// start-up on its thread, then, once it has been joined, the program's main thread); reading a
/// cell's text is safe from any thread, as an interned text never moves or changes.
class Cell {
 public:
  /// A cell holding the empty text.
  constexpr Cell() noexcept : text_(&kEmptyCellText) {}
  /// A cell holding a copy of the text.
  Cell(std::string_view text);  // NOLINT: a text is a cell
  /// A cell holding a copy of the text.
  Cell(const std::string& text) : Cell(std::string_view(text)) {}  // NOLINT
  /// A cell holding a copy of the text.
  Cell(const char* text) : Cell(std::string_view(text)) {}  // NOLINT

  /// The hash by which texts are interned: a fast hash of the bytes, well spread in every bit.
  static std::uint64_t HashOf(std::string_view text) noexcept;

  /// A cell holding the text when the text is interned already (some cell held it); else false
  /// and no cell holds it, so nothing compares equal to it. Interns nothing.
  static bool FindInterned(std::string_view text, Cell& cell);

  /// The cell's text, valid for the whole process.
  const std::string& str() const noexcept { return text_->text; }
  operator const std::string&() const noexcept { return text_->text; }  // NOLINT
  operator std::string_view() const noexcept { return text_->text; }    // NOLINT

  /// A text derived from the cell's text: `make` applied to it, kept beside the text once made
  /// (so `make` must give the same result for the same text every time; an empty result is
  /// made again at each call). Valid until the next call for the same text and kind. Called on
  /// the thread that interns.
  const std::string& Derived(DerivedText which, std::string (*make)(std::string_view)) const {
    if (text_->derived == nullptr) {
      return MakeDerived(which, make);
    }
    const std::string& kept = text_->derived[static_cast<int>(which)];
    return kept.empty() ? MakeDerived(which, make) : kept;
  }

  bool empty() const noexcept { return text_ == &kEmptyCellText; }  // the one empty text
  std::size_t size() const noexcept { return text_->text.size(); }
  std::size_t length() const noexcept { return text_->text.size(); }
  const char* data() const noexcept { return text_->text.data(); }
  const char* c_str() const noexcept { return text_->text.c_str(); }
  std::string::const_iterator begin() const noexcept { return text_->text.begin(); }
  std::string::const_iterator end() const noexcept { return text_->text.end(); }
  char operator[](std::size_t i) const noexcept { return text_->text[i]; }
  char front() const noexcept { return text_->text.front(); }
  char back() const noexcept { return text_->text.back(); }
  /// The text's bytes [pos, pos + n), as std::string::substr gives them.
  std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const {
    return text_->text.substr(pos, n);
  }
  /// std::string::find on the cell's text.
  std::size_t find(std::string_view what, std::size_t pos = 0) const noexcept {
    return text_->text.find(what, pos);
  }
  /// std::string::find of one character on the cell's text.
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return text_->text.find(c, pos); }
  /// std::string::compare on the cell's text.
  int compare(std::string_view other) const noexcept { return text_->text.compare(other); }
  /// Whether the text begins with `prefix`.
  bool starts_with(std::string_view prefix) const noexcept {
    return text_->text.starts_with(prefix);
  }

  /// Makes the cell hold the empty text.
  void clear() noexcept { text_ = &kEmptyCellText; }
  /// Makes the cell hold the text followed by `tail`.
  Cell& operator+=(std::string_view tail);

  friend bool operator==(const Cell& a, const Cell& b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(const Cell& a, std::string_view b) noexcept { return a.text_->text == b; }
  friend bool operator==(const Cell& a, const std::string& b) noexcept {
    return a.text_->text == b;
  }
  friend bool operator==(const Cell& a, const char* b) noexcept { return a.text_->text == b; }
  friend std::strong_ordering operator<=>(const Cell& a, const Cell& b) noexcept {
    return a.text_->text.compare(b.text_->text) <=> 0;
  }
  friend std::strong_ordering operator<=>(const Cell& a, std::string_view b) noexcept {
    return a.text_->text.compare(b) <=> 0;
  }
  friend std::string operator+(const Cell& a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a.text_->text).append(b);
  }
  friend std::string operator+(const Cell& a, const Cell& b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const char* b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const std::string& b) {
    return a + std::string_view(b);
  }
  friend std::string operator+(std::string_view a, const Cell& b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a).append(b.text_->text);
  }
  friend std::string operator+(const char* a, const Cell& b) { return std::string_view(a) + b; }
  friend std::string operator+(const std::string& a, const Cell& b) {
    return std::string_view(a) + b;
  }
  friend std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << cell.text_->text;
  }

 private:
  friend class Cp932CellIndex;

  explicit Cell(const CellText* text) noexcept : text_(text) {}

  const std::string& MakeDerived(DerivedText which, std::string (*make)(std::string_view)) const;

  const CellText* text_;
};

/// Cells for the fields of CP932 data files. For the bytes of the fields it made cells for
/// lately (up to kLongestBytes of them) it remembers those cells' texts, so that bytes met
/// again, as the same ancestor is met in a thousand pedigrees, are neither decoded nor looked up
/// as UTF-8 once more. One lives while the files of a start-up are read, and goes after.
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
  void Intern(std::span<const std::string_view> bytes, std::span<Cell> cells);

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

/// Appends a cell's text to a text.
inline std::string& operator+=(std::string& text, const Cell& cell) {
  return text.append(cell.str());
}

/// The number of distinct texts interned for cells so far (for the memory figures).
std::size_t InternedCellTexts();

}  // namespace stablora
