#include "store/cell.h"

#include <deque>
#include <functional>
#include <vector>

namespace stablora {

// std::string's default constructor is constexpr, so this is initialized before any dynamic
// initializer runs (a cell made by another file's static object finds it ready).
const std::string kEmptyCellText;

namespace {

/// Every text a cell ever held, each once, found by an open-addressing table of pointers to the
/// kept strings. Texts are never removed: a table's texts come back (an undone edit, a sort key
/// computed again), they are few next to the cells, and the process ends without freeing them.
class TextPool {
 public:
  const std::string* Keep(std::string_view text) {
    if (text.empty()) {
      return &kEmptyCellText;
    }
    std::size_t hash = std::hash<std::string_view>{}(text);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::string* slot = slots_[i];
      if (slot == nullptr) {
        const std::string* kept = &texts_.emplace_back(text);
        slots_[i] = kept;
        if (texts_.size() * 2 > slots_.size()) {
          Grow();
        }
        return kept;
      }
      if (*slot == text) {
        return slot;
      }
    }
  }

  std::size_t Count() const { return texts_.size(); }

 private:
  void Grow() {
    std::vector<const std::string*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const std::string* kept : old) {
      if (kept == nullptr) {
        continue;
      }
      std::size_t i = std::hash<std::string_view>{}(*kept) & mask;
      while (slots_[i] != nullptr) {
        i = (i + 1) & mask;
      }
      slots_[i] = kept;
    }
  }

  std::deque<std::string> texts_;
  std::vector<const std::string*> slots_ = std::vector<const std::string*>(4096, nullptr);
};

TextPool& Pool() {
  static TextPool pool;
  return pool;
}

}  // namespace

Cell::Cell(std::string_view text) : text_(Pool().Keep(text)) {}

Cell& Cell::operator+=(std::string_view tail) {
  std::string joined;
  joined.reserve(size() + tail.size());
  joined.append(*text_).append(tail);
  text_ = Pool().Keep(joined);
  return *this;
}

std::size_t KeptCellTexts() {
  return Pool().Count();
}

}  // namespace stablora
