#pragma once

#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace stablora {

/// The text of an empty cell.
extern const std::string kEmptyCellText;

/// One text cell of a table: a handle to an immutable text kept once for the whole process, so
/// that cells holding the same text (the same name in many pedigrees, a grade, a master copy of
/// a row) share one storage, copying a row copies handles, and comparing two cells compares two
/// pointers. A cell reads as a `const std::string&`; assigning a text to it makes it hold that
/// text (the cell's old text stays kept for others). Never null: a new cell holds the empty text.
class Cell {
 public:
  /// A cell holding the empty text.
  Cell() noexcept : text_(&kEmptyCellText) {}
  /// A cell holding a copy of the text.
  Cell(std::string_view text);  // NOLINT: a text is a cell
  /// A cell holding a copy of the text.
  Cell(const std::string& text) : Cell(std::string_view(text)) {}  // NOLINT
  /// A cell holding a copy of the text.
  Cell(const char* text) : Cell(std::string_view(text)) {}  // NOLINT

  /// The cell's text, valid for the whole process.
  const std::string& str() const noexcept { return *text_; }
  operator const std::string&() const noexcept { return *text_; }  // NOLINT
  operator std::string_view() const noexcept { return *text_; }    // NOLINT

  bool empty() const noexcept { return text_->empty(); }
  std::size_t size() const noexcept { return text_->size(); }
  std::size_t length() const noexcept { return text_->size(); }
  const char* data() const noexcept { return text_->data(); }
  const char* c_str() const noexcept { return text_->c_str(); }
  std::string::const_iterator begin() const noexcept { return text_->begin(); }
  std::string::const_iterator end() const noexcept { return text_->end(); }
  char operator[](std::size_t i) const noexcept { return (*text_)[i]; }
  char front() const noexcept { return text_->front(); }
  char back() const noexcept { return text_->back(); }
  /// The text's bytes [pos, pos + n), as std::string::substr gives them.
  std::string substr(std::size_t pos = 0, std::size_t n = std::string::npos) const {
    return text_->substr(pos, n);
  }
  /// std::string::find on the cell's text.
  std::size_t find(std::string_view what, std::size_t pos = 0) const noexcept {
    return text_->find(what, pos);
  }
  /// std::string::find of one character on the cell's text.
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return text_->find(c, pos); }
  /// std::string::compare on the cell's text.
  int compare(std::string_view other) const noexcept { return text_->compare(other); }
  /// Whether the text begins with `prefix`.
  bool starts_with(std::string_view prefix) const noexcept { return text_->starts_with(prefix); }

  /// Makes the cell hold the empty text.
  void clear() noexcept { text_ = &kEmptyCellText; }
  /// Makes the cell hold the text followed by `tail`.
  Cell& operator+=(std::string_view tail);

  friend bool operator==(const Cell& a, const Cell& b) noexcept { return a.text_ == b.text_; }
  friend bool operator==(const Cell& a, std::string_view b) noexcept { return *a.text_ == b; }
  friend bool operator==(const Cell& a, const std::string& b) noexcept { return *a.text_ == b; }
  friend bool operator==(const Cell& a, const char* b) noexcept { return *a.text_ == b; }
  friend std::strong_ordering operator<=>(const Cell& a, const Cell& b) noexcept {
    return a.text_->compare(*b.text_) <=> 0;
  }
  friend std::strong_ordering operator<=>(const Cell& a, std::string_view b) noexcept {
    return a.text_->compare(b) <=> 0;
  }
  friend std::string operator+(const Cell& a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(*a.text_).append(b);
  }
  friend std::string operator+(const Cell& a, const Cell& b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const char* b) { return a + std::string_view(b); }
  friend std::string operator+(const Cell& a, const std::string& b) {
    return a + std::string_view(b);
  }
  friend std::string operator+(std::string_view a, const Cell& b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a).append(*b.text_);
  }
  friend std::string operator+(const char* a, const Cell& b) { return std::string_view(a) + b; }
  friend std::string operator+(const std::string& a, const Cell& b) {
    return std::string_view(a) + b;
  }
  friend std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << *cell.text_;
  }

 private:
  const std::string* text_;
};

/// Appends a cell's text to a text.
inline std::string& operator+=(std::string& text, const Cell& cell) {
  return text.append(cell.str());
}

/// The number of distinct texts kept for cells so far (for the memory figures).
std::size_t KeptCellTexts();

}  // namespace stablora
