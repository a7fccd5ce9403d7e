#include "store/cell.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <functional>
#include <unordered_set>
#include <vector>

#include "text/cp932.h"

namespace stablora {

const CellText kEmptyCellText;

namespace {

/// Every text a cell ever held, each once: the texts in an arena whose elements never move, found
/// through one hash set of pointers to them. The empty text is kEmptyCellText and never in the
/// set. Made when the first text is interned; never freed (the process ends with it).
class CellTextSet {
 public:
  static CellTextSet& Get() {
    static CellTextSet& set = *new CellTextSet;
    return set;
  }

  /// The interned text equal to `text`, interned now when it was not yet.
  const CellText* Intern(std::string_view text) {
    if (text.empty()) {
      return &kEmptyCellText;
    }
    if (auto found = set_.find(text); found != set_.end()) {
      return *found;
    }
    const CellText* interned = &texts_.emplace_back(CellText{std::string(text), {}});
    set_.insert(interned);
    return interned;
  }

  /// The interned text equal to `text`, or null when no cell ever held it.
  const CellText* Find(std::string_view text) const {
    if (text.empty()) {
      return &kEmptyCellText;
    }
    auto found = set_.find(text);
    return found == set_.end() ? nullptr : *found;
  }

  /// How many texts are interned, the empty one included.
  std::size_t size() const { return texts_.size() + 1; }

 private:
  CellTextSet() = default;

  /// Hashes and compares an interned text by its text, so that the set is asked with a view.
  struct ByText {
    using is_transparent = void;
    static std::string_view Of(std::string_view text) { return text; }
    static std::string_view Of(const CellText* text) { return text->text; }
    template <typename T>
    std::size_t operator()(const T& text) const {
      return static_cast<std::size_t>(Cell::HashOf(Of(text)));
    }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Of(a) == Of(b);
    }
  };

  std::deque<CellText> texts_;
  std::unordered_set<const CellText*, ByText, ByText> set_;
};

CellTextSet& Texts() {
  return CellTextSet::Get();
}

}  // namespace

Cell::Cell(std::string_view text) : text_(Texts().Intern(text)) {}

std::uint64_t Cell::HashOf(std::string_view text) noexcept {
  return std::hash<std::string_view>{}(text);
}

bool Cell::FindInterned(std::string_view text, Cell& cell) {
  const CellText* interned = Texts().Find(text);
  if (interned == nullptr) {
    return false;
  }
  cell.text_ = interned;
  return true;
}

Cell& Cell::operator+=(std::string_view tail) {
  std::string joined;
  joined.reserve(size() + tail.size());
  joined.append(text_->text).append(tail);
  text_ = Texts().Intern(joined);
  return *this;
}

const std::string& Cell::MakeDerived(DerivedText which,
                                     std::string (*make)(std::string_view)) const {
  if (text_->derived == nullptr) {
    text_->derived = std::make_unique<std::string[]>(kDerivedTexts);
  }
  std::string& kept = text_->derived[static_cast<int>(which)];
  kept = make(text_->text);
  return kept;
}

// The bytes of fields met lately and the texts they decode to: one place for each hash, of a
// number set by the bytes to read (a few places for every name a file of that size holds), the
// last bytes met there remembered (the names met most often, those of the famous ancestors,
// stay). A place holds the bytes themselves: a name's CP932 bytes are one a character, so every
// name fits.
struct Cp932CellIndex::Table {
  struct Slot {
    const CellText* text = nullptr;  // null: nothing remembered here
    std::uint8_t size = 0;
    char bytes[kLongestBytes] = {};

    bool Holds(std::string_view wanted) const {
      return text != nullptr && size == wanted.size() &&
             std::memcmp(bytes, wanted.data(), size) == 0;
    }
  };

  static constexpr std::size_t kFewestSlots = 8192;
  static constexpr std::size_t kMostSlots = 32768;
  std::vector<Slot> slots;
  std::string decoded;  // the decoding of the bytes met last that were not remembered

  explicit Table(std::size_t count) : slots(count) {}

  Slot& At(std::string_view bytes) {
    return slots[static_cast<std::size_t>(Cell::HashOf(bytes)) & (slots.size() - 1)];
  }
};

Cp932CellIndex::Cp932CellIndex(std::size_t bytesToRead)
    : table_(std::make_unique<Table>(std::clamp(std::bit_ceil(bytesToRead / 48 + 1),
                                                Table::kFewestSlots, Table::kMostSlots))) {}

Cp932CellIndex::~Cp932CellIndex() = default;

void Cp932CellIndex::Intern(std::span<const std::string_view> bytes, std::span<Cell> cells) {
  Table& t = *table_;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::string_view field = bytes[i];
    if (field.size() > kLongestBytes) {
      AssignDecodedCp932(t.decoded, field);
      cells[i] = Cell(t.decoded);
      continue;
    }
    Table::Slot& slot = t.At(field);
    if (!slot.Holds(field)) {
      AssignDecodedCp932(t.decoded, field);
      slot.text = Texts().Intern(t.decoded);
      slot.size = static_cast<std::uint8_t>(field.size());
      std::memcpy(slot.bytes, field.data(), field.size());
    }
    cells[i] = Cell(slot.text);
  }
}

std::size_t InternedCellTexts() {
  return Texts().size();
}

}  // namespace stablora
