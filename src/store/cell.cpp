#include "store/cell.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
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

/// A lock held for a few lookups at most, so a thread that finds it taken spins for it instead of
/// sleeping (threads that keep texts side by side meet at it often, and a sleep and a wake cost
/// far more than the wait).
class SpinLock {
 public:
  void lock() noexcept {
    for (int spins = 0; held_.exchange(true, std::memory_order_acquire);) {
      while (held_.load(std::memory_order_relaxed)) {
        if (++spins % 4096 == 0) {
          std::this_thread::yield();  // the holder may have lost its processor
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
      }
    }
  }
  void unlock() noexcept {
    held_.store(false, std::memory_order_release);
  }

 private:
  std::atomic<bool> held_{false};
};

/// The region every kept text lies in: reserved once, large enough for any data set (a handle
/// reaches 32 GiB of it), made writable a chunk at a time as texts are kept, so that only the
/// pages that hold texts count. Its texts are never destroyed and it is never unmapped. It hands
/// out blocks, each filled by one part of the pool, so that parts kept from two threads at once
/// take its lock once a block.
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

  /// Room for texts, filled from its start: [next, end).
  struct Block {
    char* next = nullptr;
    char* end = nullptr;
  };

  /// A copy of the text kept in `block` (a fresh block taken when it is full), and its handle.
  /// Expects the block to be filled from one thread at a time.
  std::uint32_t Add(Block& block, std::string_view text) {
    if (block.end - block.next < static_cast<std::ptrdiff_t>(sizeof(CellText))) {
      block = TakeBlock();
    }
    new (block.next) CellText{std::string(text), {}};
    const auto handle = static_cast<std::uint32_t>((block.next - base_) / Cell::kHandleStep);
    block.next += sizeof(CellText);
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
    Extend();
    new (base_) CellText{};  // handle 0, the empty text
    used_ = sizeof(CellText);
    Cell::textRegion_ = Base();
  }

  static_assert(alignof(CellText) <= Cell::kHandleStep &&
                sizeof(CellText) % Cell::kHandleStep == 0);
  static constexpr std::size_t kMostReserved = std::size_t{4} << 30;
  static_assert(kMostReserved / Cell::kHandleStep <= std::size_t{1} << 32);
  static constexpr std::size_t kChunk = std::size_t{2} << 20;
  static constexpr std::size_t kBlock = std::size_t{64} << 10;
  static_assert(kChunk % kBlock == 0 && kBlock % Cell::kHandleStep == 0);

  Block TakeBlock() {
    std::lock_guard lock(lock_);
    if (used_ + kBlock > writable_) {
      Extend();
    }
    Block block{base_ + used_, base_ + used_ + kBlock};
    used_ += kBlock;
    return block;
  }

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

  SpinLock lock_;  // guards what follows but base_
  char* base_ = nullptr;
  std::size_t reserved_ = 0;
  std::size_t writable_ = 0;
  std::size_t used_ = 0;
};

/// Every text a cell ever held, each once, found by open-addressing tables whose slots are a
/// cache line each: a slot holds the text's handle and size, a part of its hash and its first
/// bytes (all of the texts of a data file), so that a lookup most often reads that one line and
/// nothing of the kept text. Texts are never removed: a table's texts come back (an undone edit,
/// a sort key computed again), they are few next to the cells, and the process ends without
/// freeing them.
///
/// The texts are parted by their hash into shards, each with its own table, lock and block of
/// the region, so that two threads keep texts at once (start-up reads two tables side by side)
/// and seldom meet. Reading a kept text takes no lock, as a kept text never moves or changes.
/// The texts derived from a text (Cell::Derived) are made without a lock: only the sorts and the
/// saves make them, one thread at a time.
class CellTextPool {
 public:
  /// The pool, made when the first text is kept or looked for.
  static CellTextPool& Get() {
    static CellTextPool& pool = *new CellTextPool;
    return pool;
  }

  std::uint32_t Keep(std::string_view text) {
    return text.empty() ? 0 : Keep(text, HashText(text));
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
        ShardOf(hashes[i]).PrefetchHome(hashes[i]);
      }
      for (std::size_t i = 0; i < n; ++i) {
        kept[first + i] = texts[first + i].empty() ? 0 : Keep(texts[first + i], hashes[i]);
      }
    }
  }

  /// The handle of the text when it is kept, else kNotKept.
  std::uint32_t Find(std::string_view text) {
    if (text.empty()) {
      return 0;
    }
    const std::uint64_t hash = HashText(text);
    Shard& shard = ShardOf(hash);
    std::lock_guard lock(shard.lock);
    return shard.Find(text, hash);
  }

  std::size_t Count() {
    std::size_t count = 0;
    for (Shard& shard : shards_) {
      std::lock_guard lock(shard.lock);
      count += shard.count;
    }
    return count;
  }

  /// Slots enough for `count` texts, made at once: in the shards of one share of `shares`.
  void Reserve(std::size_t count, std::size_t share, std::size_t shares) {
    // The hash spreads the texts evenly; a shard that gets more grows on its own.
    const std::size_t each = count / kShards;
    for (std::size_t s = share; s < kShards; s += std::max<std::size_t>(shares, 1)) {
      std::lock_guard lock(shards_[s].lock);
      shards_[s].Reserve(each);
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

  /// The handle of a text that is not empty, kept in its shard under the shard's lock.
  std::uint32_t Keep(std::string_view text, std::uint64_t hash) {
    Shard& shard = ShardOf(hash);
    std::lock_guard lock(shard.lock);
    return shard.Keep(text, hash, region_);
  }

  static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

  static constexpr std::size_t kShards = 16;
  static constexpr std::size_t kFirstSlots = 256;
  static constexpr std::size_t kBatch = 64;

  /// One part of the texts; every member but `lock`, `ahead` and `aheadMask` is used with `lock`
  /// held.
  struct alignas(64) Shard {
    SpinLock lock;
    std::size_t count = 0;
    std::vector<Slot> slots = std::vector<Slot>(kFirstSlots);
    std::size_t mask = kFirstSlots - 1;
    CellTextRegion::Block block;
    // The table's start and mask for asking for a slot ahead without the lock: a stale pair
    // only makes the processor fetch a line for nothing (a prefetch never faults).
    std::atomic<const Slot*> ahead{slots.data()};
    std::atomic<std::size_t> aheadMask{kFirstSlots - 1};

    std::size_t Home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask; }

    void PrefetchHome(std::uint64_t hash) const {
      const Slot* table = ahead.load(std::memory_order_relaxed);
      __builtin_prefetch(
          table + (static_cast<std::size_t>(hash) & aheadMask.load(std::memory_order_relaxed)));
    }

    std::uint32_t Find(std::string_view text, std::uint64_t hash) const {
      for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.text == 0) {
          return kNotKept;
        }
        if (slot.Holds(text, Tag(hash))) {
          return slot.text;
        }
      }
    }

    /// The handle of a text that is not empty, kept in `region` when it was not kept yet.
    std::uint32_t Keep(std::string_view text, std::uint64_t hash, CellTextRegion& region) {
      const std::uint32_t tag = Tag(hash);
      for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.text == 0) {
          const std::uint32_t kept = region.Add(block, text);
          slot.Hold(kept, text, tag);
          if (++count * 5 > slots.size() * 4) {
            Resize(slots.size() * 2);
          }
          return kept;
        }
        if (slot.Holds(text, tag)) {
          return slot.text;
        }
      }
    }

    void Reserve(std::size_t wanted) {
      std::size_t size = slots.size();
      while (wanted * 5 > size * 4) {
        size *= 2;
      }
      if (size > slots.size()) {
        Resize(size);
      }
    }

    /// `size` slots (a power of two, more than the texts), each kept text placed again by its
    /// hash.
    void Resize(std::size_t size) {
      std::vector<Slot> old(size);
      old.swap(slots);
      mask = slots.size() - 1;
      for (const Slot& slot : old) {
        if (slot.text == 0) {
          continue;
        }
        std::size_t i = Home(HashText(Cell::TextOf(slot.text).text));
        while (slots[i].text != 0) {
          i = (i + 1) & mask;
        }
        slots[i] = slot;
      }
      ahead.store(slots.data(), std::memory_order_relaxed);
      aheadMask.store(mask, std::memory_order_relaxed);
    }
  };

  /// The shard of a hash: bits above those that choose a slot in any shard's table.
  Shard& ShardOf(std::uint64_t hash) { return shards_[(hash >> 40) & (kShards - 1)]; }

  CellTextRegion& region_ = CellTextRegion::Get();
  Shard shards_[kShards];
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

void Cell::ReserveTexts(std::size_t count, std::size_t share, std::size_t shares) {
  Pool().Reserve(count, share, shares);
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
