#include "store/cell.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "text/cp932.h"

#if defined(__SANITIZE_ADDRESS__)
#define STABLORA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STABLORA_LEAK_CHECKED 1
#endif
#endif
#ifdef STABLORA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace stablora {

// What an empty cell reads before the region of kept texts is made; its derived texts are filled
// like any other's. Its strings' default constructors are constexpr, so it is ready before any
// dynamic initializer runs, and so is the region's start that names it.
const CellText kEmptyCellText;
constinit const CellText* Cell::textRegion_ = &kEmptyCellText;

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

/// A hash of a text: 16 bytes a step, each step one multiplication whose halves are folded
/// together; the last (or only) 16 bytes read as two overlapping words, so that no byte loop
/// remains. Fast on the short texts of cells (names of up to 54 bytes in UTF-8) and spread well
/// over the low bits, which choose a slot of the pool.
std::uint64_t HashText(std::string_view text) noexcept {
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

}  // namespace

/// The region every kept text lies in: reserved once, large enough for any data set (a handle
/// reaches 32 GiB of it), made writable a chunk at a time as texts are kept, so that only the
/// pages that hold texts count. Its texts are never destroyed and it is never unmapped.
class CellTextRegion {
 public:
  /// The region, with the empty text as handle 0 and every cell reading its texts from it: made
  /// at the latest before main begins, so that the start that every cell reads is set before any
  /// thread but the first runs.
  static CellTextRegion& Get() {
    static CellTextRegion& region = *new CellTextRegion;
    return region;
  }

  const CellText* Base() const { return reinterpret_cast<const CellText*>(base_); }

  /// A copy of the text kept at the region's end, and its handle.
  std::uint32_t Add(std::string_view text) {
    if (used_ + sizeof(CellText) > writable_) {
      Extend();
    }
    new (base_ + used_) CellText{std::string(text), {}};
    const auto handle = static_cast<std::uint32_t>(used_ / Cell::kHandleStep);
    used_ += sizeof(CellText);
    return handle;
  }

 private:
  CellTextRegion() {
    // Less is reserved where the address space is limited; a data set needs a few MiB of it.
    for (std::size_t size = kMostReserved; size >= kChunk && base_ == nullptr; size /= 2) {
      void* at = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (at != MAP_FAILED) {
        base_ = static_cast<char*>(at);
        reserved_ = size;
      }
    }
    if (base_ == nullptr) {
      throw std::bad_alloc();
    }
    Add({});  // handle 0, the empty text
    Cell::textRegion_ = Base();
  }

  static_assert(alignof(CellText) <= Cell::kHandleStep &&
                sizeof(CellText) % Cell::kHandleStep == 0);
  static constexpr std::size_t kMostReserved = std::size_t{4} << 30;
  static_assert(kMostReserved / Cell::kHandleStep <= std::size_t{1} << 32);
  static constexpr std::size_t kChunk = std::size_t{2} << 20;

  void Extend() {
    if (writable_ + kChunk > reserved_ ||
        mprotect(base_ + writable_, kChunk, PROT_READ | PROT_WRITE) != 0) {
      throw std::bad_alloc();
    }
#ifdef STABLORA_LEAK_CHECKED
    // The texts' own strings are reached only from here: the leak check must look in here too.
    __lsan_register_root_region(base_ + writable_, kChunk);
#endif
    writable_ += kChunk;
  }

  char* base_ = nullptr;
  std::size_t reserved_ = 0;
  std::size_t writable_ = 0;
  std::size_t used_ = 0;
};

/// Every text a cell ever held, each once, found by an open-addressing table whose slots are a
/// cache line each: a slot holds the text's handle and size, a part of its hash and its first
/// bytes (all of the texts of a data file), so that a lookup most often reads that one line and
/// nothing of the kept text. Texts are never removed: a table's texts come back (an undone edit,
/// a sort key computed again), they are few next to the cells, and the process ends without
/// freeing them. Keeping and finding take the pool's lock, which also guards the region's growth,
/// so that two threads may keep texts at once (start-up reads two tables side by side); reading a
/// kept text takes none, as a kept text never moves or changes. The derived texts beside a text
/// are made without a lock: they are made by the sorts and the saves, one thread at a time.
class CellTextPool {
 public:
  /// The pool, made when the first text is kept or looked for.
  static CellTextPool& Get() {
    static CellTextPool& pool = *new CellTextPool;
    return pool;
  }

  std::uint32_t Keep(std::string_view text) {
    if (text.empty()) {
      return 0;
    }
    const std::uint64_t hash = HashText(text);
    std::lock_guard lock(mutex_);
    return Keep(text, hash);
  }

  /// Keep for many texts at once, kept[i] for texts[i]: every hash first and each text's slot
  /// asked for ahead, then each kept, so that the loads of the slots overlap instead of following
  /// one another.
  void KeepAll(std::span<const std::string_view> texts, std::uint32_t* kept) {
    std::uint64_t hashes[kBatch];
    for (std::size_t first = 0; first < texts.size(); first += kBatch) {
      const std::size_t n = std::min(kBatch, texts.size() - first);
      for (std::size_t i = 0; i < n; ++i) {
        hashes[i] = HashText(texts[first + i]);
      }
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < n; ++i) {
        __builtin_prefetch(&slots_[Home(hashes[i])]);
      }
      for (std::size_t i = 0; i < n; ++i) {
        kept[first + i] = Keep(texts[first + i], hashes[i]);
      }
    }
  }

  /// The handle of the text when it is kept, else kNotKept.
  std::uint32_t Find(std::string_view text) const {
    if (text.empty()) {
      return 0;
    }
    const std::uint64_t hash = HashText(text);
    std::lock_guard lock(mutex_);
    for (std::size_t i = Home(hash);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.text == 0) {
        return kNotKept;
      }
      if (slot.Holds(text, Tag(hash))) {
        return slot.text;
      }
    }
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return count_;
  }

  /// Slots enough for `count` texts, made at once.
  void Reserve(std::size_t count) {
    std::lock_guard lock(mutex_);
    std::size_t size = slots_.size();
    while (count * 5 > size * 4) {
      size *= 2;
    }
    if (size > slots_.size()) {
      Resize(size);
    }
  }

  static constexpr std::uint32_t kNotKept = ~std::uint32_t{0};

 private:
  CellTextPool() = default;

  /// The bytes of a text a slot holds itself.
  static constexpr std::size_t kInline = 64 - 2 * sizeof(std::uint32_t) - 1;
  /// The size a slot notes for a text too long to note its size.
  static constexpr std::uint8_t kLongSize = 255;

  struct alignas(64) Slot {
    std::uint32_t text = 0;    // the text's handle; 0 (the empty text, never in a slot): empty
    std::uint32_t tag = 0;     // the hash's high half
    std::uint8_t size = 0;     // the text's size, kLongSize from kLongSize bytes up
    char bytes[kInline] = {};  // the text's first bytes

    bool Holds(std::string_view wanted, std::uint32_t wantedTag) const {
      if (tag != wantedTag) {
        return false;
      }
      if (size == kLongSize) {
        return Cell::TextOf(text).text == wanted;
      }
      if (wanted.size() != size) {
        return false;
      }
      if (size <= kInline) {
        return std::memcmp(bytes, wanted.data(), size) == 0;
      }
      return std::memcmp(bytes, wanted.data(), kInline) == 0 &&
             std::memcmp(Cell::TextOf(text).text.data() + kInline, wanted.data() + kInline,
                         size - kInline) == 0;
    }

    void Hold(std::uint32_t kept, std::string_view t, std::uint32_t hashTag) {
      text = kept;
      tag = hashTag;
      size = t.size() >= kLongSize ? kLongSize : static_cast<std::uint8_t>(t.size());
      std::memcpy(bytes, t.data(), std::min(t.size(), kInline));
    }
  };
  static_assert(sizeof(Slot) == 64);

  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask_; }

  /// Keep with the lock held.
  std::uint32_t Keep(std::string_view text, std::uint64_t hash) {
    if (text.empty()) {
      return 0;
    }
    const std::uint32_t tag = Tag(hash);
    for (std::size_t i = Home(hash);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.text == 0) {
        const std::uint32_t kept = region_.Add(text);
        slot.Hold(kept, text, tag);
        if (++count_ * 5 > slots_.size() * 4) {
          Grow();
        }
        return kept;
      }
      if (slot.Holds(text, tag)) {
        return slot.text;
      }
    }
  }

  /// Twice the slots, each kept text placed again by its hash.
  void Grow() { Resize(slots_.size() * 2); }

  /// `size` slots (a power of two, more than the texts), each kept text placed again by its hash.
  void Resize(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.text == 0) {
        continue;
      }
      std::size_t i = Home(HashText(Cell::TextOf(slot.text).text));
      while (slots_[i].text != 0) {
        i = (i + 1) & mask_;
      }
      slots_[i] = slot;
    }
  }

  static constexpr std::size_t kFirstSlots = 4096;
  static constexpr std::size_t kBatch = 64;
  CellTextRegion& region_ = CellTextRegion::Get();
  mutable std::mutex mutex_;  // guards what follows and the region's growth
  std::size_t count_ = 0;
  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSlots);
  std::size_t mask_ = kFirstSlots - 1;
};

namespace {

CellTextPool& Pool() {
  return CellTextPool::Get();
}

// The region made while the program starts, on its first thread, before anything reads a cell
// from another thread. The pool waits for the first text: a program that keeps none (a
// command-line form, the program beside its sessions module) spares its table.
[[maybe_unused]] const bool kRegionMade = (CellTextRegion::Get(), true);

}  // namespace

Cell::Cell(std::string_view text) : handle_(Pool().Keep(text)) {}

std::uint64_t Cell::HashOf(std::string_view text) noexcept {
  return HashText(text);
}

void Cell::KeepAll(std::span<const std::string_view> texts, std::span<Cell> cells) {
  constexpr std::size_t kAtOnce = 64;
  std::uint32_t kept[kAtOnce];
  for (std::size_t first = 0; first < texts.size(); first += kAtOnce) {
    const std::size_t n = std::min(kAtOnce, texts.size() - first);
    Pool().KeepAll(texts.subspan(first, n), kept);
    for (std::size_t i = 0; i < n; ++i) {
      cells[first + i].handle_ = kept[i];
    }
  }
}

void Cell::ReserveTexts(std::size_t count) {
  Pool().Reserve(count);
}

bool Cell::FindKept(std::string_view text, Cell& cell) {
  const std::uint32_t kept = Pool().Find(text);
  if (kept == CellTextPool::kNotKept) {
    return false;
  }
  cell.handle_ = kept;
  return true;
}

Cell& Cell::operator+=(std::string_view tail) {
  std::string joined;
  joined.reserve(size() + tail.size());
  joined.append(Text().text).append(tail);
  handle_ = Pool().Keep(joined);
  return *this;
}

const std::string& Cell::MakeDerived(DerivedText which,
                                     std::string (*make)(std::string_view)) const {
  const CellText& text = Text();
  if (text.derived == nullptr) {
    text.derived = std::make_unique<std::string[]>(kDerivedTexts);
  }
  std::string& kept = text.derived[static_cast<int>(which)];
  kept = make(text.text);
  return kept;
}

// The bytes of fields met lately and the texts they decode to: a cache of a size set by the bytes
// to read (a few places for every name a file of that size holds), one place for each hash and
// the last bytes met there kept (the names met most often, those of the famous ancestors, stay). A
// slot holds the bytes themselves: a name's CP932 bytes are one a character, so every name fits.
struct Cp932CellIndex::Table {
  struct alignas(32) Slot {
    std::uint32_t text = 0;  // the text's handle; 0: an empty slot (no bytes decode to "")
    std::uint32_t tag = 0;   // the hash's high half
    std::uint8_t size = 0;
    char bytes[kLongestBytes] = {};

    bool Holds(std::string_view wanted, std::uint32_t wantedTag) const {
      return text != 0 && tag == wantedTag && size == wanted.size() &&
             std::memcmp(bytes, wanted.data(), size) == 0;
    }
  };
  static_assert(sizeof(Slot) == 32);

  static constexpr std::size_t kFewestSlots = 8192;
  static constexpr std::size_t kMostSlots = 32768;
  static constexpr std::size_t kBatch = 64;
  std::vector<Slot> slots;
  std::size_t mask = 0;
  std::string decoded[kBatch];

  explicit Table(std::size_t count)
      : slots(count), mask(count - 1) {}  // the decodings of one batch's new bytes

  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  Slot& At(std::uint64_t hash) { return slots[static_cast<std::size_t>(hash) & mask]; }

  void Remember(std::string_view bytes, std::uint64_t hash, std::uint32_t text) {
    Slot& slot = At(hash);
    slot.text = text;
    slot.tag = Tag(hash);
    slot.size = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(slot.bytes, bytes.data(), bytes.size());
  }
};

Cp932CellIndex::Cp932CellIndex(std::size_t bytesToRead)
    : table_(std::make_unique<Table>(std::clamp(std::bit_ceil(bytesToRead / 48 + 1),
                                                Table::kFewestSlots, Table::kMostSlots))) {}

Cp932CellIndex::~Cp932CellIndex() = default;

void Cp932CellIndex::Keep(std::span<const std::string_view> bytes, std::span<Cell> cells) {
  Table& t = *table_;
  constexpr std::size_t kBatch = Table::kBatch;
  std::uint64_t hashes[kBatch];
  std::string_view missing[kBatch];
  std::size_t missingAt[kBatch];
  std::uint32_t kept[kBatch];
  for (std::size_t first = 0; first < bytes.size(); first += kBatch) {
    const std::size_t n = std::min(kBatch, bytes.size() - first);
    // Every hash first and each slot asked for ahead, so that the slots' loads overlap.
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view field = bytes[first + i];
      if (!field.empty() && field.size() <= kLongestBytes) {
        hashes[i] = HashText(field);
        __builtin_prefetch(&t.At(hashes[i]));
      }
    }
    std::size_t missed = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view field = bytes[first + i];
      Cell& cell = cells[first + i];
      if (field.empty()) {
        cell.clear();
        continue;
      }
      if (field.size() <= kLongestBytes) {
        const Table::Slot& slot = t.At(hashes[i]);
        if (slot.Holds(field, Table::Tag(hashes[i]))) {
          cell.handle_ = slot.text;
          continue;
        }
      }
      AssignDecodedCp932(t.decoded[missed], field);
      missing[missed] = t.decoded[missed];
      missingAt[missed] = i;
      ++missed;
    }
    if (missed == 0) {
      continue;
    }
    // Bytes met for the first time: their texts kept at once, and remembered.
    Pool().KeepAll(std::span<const std::string_view>(missing, missed), kept);
    for (std::size_t k = 0; k < missed; ++k) {
      const std::size_t i = missingAt[k];
      cells[first + i].handle_ = kept[k];
      const std::string_view field = bytes[first + i];
      if (field.size() <= kLongestBytes) {
        t.Remember(field, hashes[i], kept[k]);
      }
    }
  }
}

std::size_t KeptCellTexts() {
  return Pool().Count();
}

}  // namespace stablora
