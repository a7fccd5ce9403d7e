#include "store/cell.h"

#include <deque>
#include <functional>
#include <vector>

namespace stablora {

// Its address is what an empty cell holds; its derived texts are filled like any other's. Its
// strings' default constructors are constexpr, so it is ready before any dynamic initializer runs.
const CellText kEmptyCellText;

namespace {

/// Every text a cell ever held, each once, found by an open-addressing table of pointers to the
/// kept strings. Texts are never removed: a table's texts come back (an undone edit, a sort key
/// computed again), they are few next to the cells, and the process ends without freeing them.
class TextPool {
 public:
  const CellText* Keep(std::string_view text) {
    if (text.empty()) {
      return &kEmptyCellText;
    }
    std::size_t hash = std::hash<std::string_view>{}(text);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const CellText* slot = slots_[i];
      if (slot == nullptr) {
        const CellText* kept = &texts_.emplace_back(CellText{std::string(text), {}});
        slots_[i] = kept;
        if (texts_.size() * 2 > slots_.size()) {
          Grow();
        }
        return kept;
      }
      if (slot->text == text) {
        return slot;
      }
    }
  }

  const CellText* Find(std::string_view text) const {
    if (text.empty()) {
      return &kEmptyCellText;
    }
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(text)&mask;; i = (i + 1) & mask) {
      const CellText* slot = slots_[i];
      if (slot == nullptr || slot->text == text) {
        return slot;
      }
    }
  }

  std::size_t Count() const { return texts_.size(); }

 private:
  void Grow() {
    std::vector<const CellText*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const CellText* kept : old) {
      if (kept == nullptr) {
        continue;
      }
      std::size_t i = std::hash<std::string_view>{}(kept->text) & mask;
      while (slots_[i] != nullptr) {
        i = (i + 1) & mask;
      }
      slots_[i] = kept;
    }
  }

  std::deque<CellText> texts_;
  std::vector<const CellText*> slots_ = std::vector<const CellText*>(4096, nullptr);
};

TextPool& Pool() {
  static TextPool pool;
  return pool;
}

}  // namespace

Cell::Cell(std::string_view text) : text_(Pool().Keep(text)) {}

bool Cell::FindKept(std::string_view text, Cell& cell) {
  const CellText* kept = Pool().Find(text);
  if (kept != nullptr) {
    cell.text_ = kept;
  }
  return kept != nullptr;
}

Cell& Cell::operator+=(std::string_view tail) {
  std::string joined;
  joined.reserve(size() + tail.size());
  joined.append(text_->text).append(tail);
  text_ = Pool().Keep(joined);
  return *this;
}

const std::string& Cell::MakeDerived(DerivedText which,
                                     std::string (*make)(std::string_view)) const {
  std::string& kept = text_->derived[static_cast<int>(which)];
  kept = make(text_->text);
  return kept;
}

std::size_t KeptCellTexts() {
  return Pool().Count();
}

}  // namespace stablora
