#include "store/cell.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <vector>

#include "text/cp932.h"

namespace stablora {

const CellText kEmptyCellText;

namespace {

std::uint64_t Read8(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint64_t Read4(const char* p) noexcept {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

/// The high and low halves of a 64 x 64 bit product folded together.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) noexcept {
  unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

/// Every text a cell ever held, each once: the texts in an arena whose elements never move, found
/// through one hash set of pointers to them. The set is open addressing over a power-of-two
/// array, each place holding a text's hash beside the pointer, so that a lookup reads one place
/// (or a few neighbours) and touches a text only when the hashes agree; it is never more than half
/// full. The empty text is kEmptyCellText and never in the set. Made when the first text is
/// interned; never freed (the process ends with it).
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
    const std::uint64_t hash = Cell::HashOf(text);
    Place& place = PlaceOf(text, hash);
    if (place.text == nullptr) {
      place = {hash, &texts_.emplace_back(CellText{std::string(text), {}})};
      if (texts_.size() * 2 > places_.size()) {
        Grow(places_.size() * 2);
      }
      return &texts_.back();
    }
    return place.text;
  }

  /// The interned text equal to `text`, or null when no cell ever held it.
  const CellText* Find(std::string_view text) {
    return text.empty() ? &kEmptyCellText : PlaceOf(text, Cell::HashOf(text)).text;
  }

  /// Room for `count` texts in all, made at once.
  void Reserve(std::size_t count) {
    if (count * 2 > places_.size()) {
      Grow(std::bit_ceil(count * 2));
    }
  }

  /// How many texts are interned, the empty one included.
  std::size_t size() const { return texts_.size() + 1; }

 private:
  struct Place {
    std::uint64_t hash = 0;
    const CellText* text = nullptr;  // null: a free place
  };

  CellTextSet() : places_(1024) {}

  /// The place holding `text`, or the free place where it would go.
  Place& PlaceOf(std::string_view text, std::uint64_t hash) {
    const std::size_t mask = places_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Place& place = places_[i];
      if (place.text == nullptr || (place.hash == hash && place.text->text == text)) {
        return place;
      }
    }
  }

  /// Spreads the texts over `count` places.
  void Grow(std::size_t count) {
    std::vector<Place> old(count);
    old.swap(places_);
    for (const Place& place : old) {
      if (place.text != nullptr) {
        PlaceOf(place.text->text, place.hash) = place;
      }
    }
  }

  std::deque<CellText> texts_;
  std::vector<Place> places_;  // a power of two of them
};

CellTextSet& Texts() {
  return CellTextSet::Get();
}

}  // namespace

Cell::Cell(std::string_view text) : text_(Texts().Intern(text)) {}

std::uint64_t Cell::HashOf(std::string_view text) noexcept {
  // 16 bytes a step, each one multiplication whose halves are folded together; the last (or only)
  // 16 bytes read as two overlapping words, so that no byte loop remains.
  constexpr std::uint64_t kA = 0xA0761D6478BD642FULL;
  constexpr std::uint64_t kB = 0xE7037ED1A0B428DBULL;
  constexpr std::uint64_t kC = 0x8EBC6AF09C88C6E3ULL;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t seed = kC ^ (n * kA);
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n <= 16) {
    if (n >= 8) {
      a = Read8(p);
      b = Read8(p + n - 8);
    } else if (n >= 4) {
      a = Read4(p);
      b = Read4(p + n - 4);
    } else if (n > 0) {
      a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
          (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
          static_cast<unsigned char>(p[n - 1]);
    }
  } else {
    for (; n > 16; n -= 16, p += 16) {
      seed = Mix(Read8(p) ^ kA, Read8(p + 8) ^ seed);
    }
    a = Read8(p + n - 16);
    b = Read8(p + n - 8);
  }
  return Mix(kB ^ text.size(), Mix(a ^ kA, b ^ seed));
}

void Cell::ReserveTexts(std::size_t count) {
  Texts().Reserve(count);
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
    std::uint32_t tag = 0;           // the hash's high half, compared before the bytes
    std::uint8_t size = 0;
    char bytes[kLongestBytes] = {};

    bool Holds(std::string_view wanted, std::uint32_t wantedTag) const {
      return text != nullptr && tag == wantedTag && size == wanted.size() &&
             std::memcmp(bytes, wanted.data(), size) == 0;
    }
  };
  static_assert(sizeof(Slot) == 32);

  static constexpr std::size_t kFewestSlots = 8192;
  static constexpr std::size_t kMostSlots = 32768;
  std::vector<Slot> slots;
  std::string decoded;  // the decoding of the bytes met last that were not remembered

  explicit Table(std::size_t count) : slots(count) {}

  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  Slot& At(std::uint64_t hash) {
    return slots[static_cast<std::size_t>(hash) & (slots.size() - 1)];
  }
};

Cp932CellIndex::Cp932CellIndex(std::size_t bytesToRead)
    : table_(std::make_unique<Table>(std::clamp(std::bit_ceil(bytesToRead / 48 + 1),
                                                Table::kFewestSlots, Table::kMostSlots))) {}

Cp932CellIndex::~Cp932CellIndex() = default;

void Cp932CellIndex::Intern(std::span<const std::string_view> bytes, std::span<Cell> cells) {
  Table& t = *table_;
  constexpr std::size_t kStep = 64;
  std::uint64_t hashes[kStep];
  for (std::size_t first = 0; first < bytes.size(); first += kStep) {
    const std::size_t n = std::min(kStep, bytes.size() - first);
    // The hashes of a step's fields first, each one's place asked for ahead, so that the places'
    // loads from memory overlap instead of following one another.
    for (std::size_t i = 0; i < n; ++i) {
      hashes[i] = Cell::HashOf(bytes[first + i]);
      __builtin_prefetch(&t.At(hashes[i]));
    }
    for (std::size_t i = 0; i < n; ++i) {
      InternOne(bytes[first + i], hashes[i], cells[first + i]);
    }
  }
}

void Cp932CellIndex::InternOne(std::string_view field, std::uint64_t hash, Cell& cell) {
  Table& t = *table_;
  if (field.empty()) {
    cell.clear();
    return;
  }
  if (field.size() > kLongestBytes) {
    AssignDecodedCp932(t.decoded, field);
    cell = Cell(t.decoded);
    return;
  }
  Table::Slot& slot = t.At(hash);
  if (!slot.Holds(field, Table::Tag(hash))) {
    AssignDecodedCp932(t.decoded, field);
    slot.text = Texts().Intern(t.decoded);
    slot.tag = Table::Tag(hash);
    slot.size = static_cast<std::uint8_t>(field.size());
    std::memcpy(slot.bytes, field.data(), field.size());
  }
  cell = Cell(slot.text);
}

std::size_t InternedCellTexts() {
  return Texts().size();
}

}  // namespace stablora
