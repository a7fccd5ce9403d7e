#include "text/kwxcom00.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>

#include "text/cp932.h"
#include "text/utf8.h"

namespace stablora {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Bytes [from, to) of the CP932 form of `text`, decoded; a double-byte character cut in two
/// leaves one half-width blank for its half.
std::string CutBytes(std::string_view text, long from, long to) {
  if (IsAscii(text)) {
    long n = static_cast<long>(text.size());
    from = std::clamp(from, 0L, n);
    to = std::clamp(to, from, n);
    return std::string(text.substr(from, to - from));
  }
  if (std::string cut; Cp932RoundTripSlice(text, from, to, cut)) {
    return cut;
  }
  // Character by character: each one's CP932 form, kept whole, cut to a blank, or left out. A
  // byte escape is one byte of its own and never pairs with the character after it.
  std::string cut;
  long pos = 0;
  for (std::size_t i = 0; i < text.size() && pos < to;) {
    std::size_t begin = i;
    NextCodePoint(text, i);
    std::string form = EncodeCp932(text.substr(begin, i - begin));
    long end = pos + static_cast<long>(form.size());
    if (end > from) {
      cut += pos >= from && end <= to ? DecodeCp932(form) : std::string(" ");
    }
    pos = end;
  }
  return cut;
}

}  // namespace

std::string LeftBytes(std::string_view text, int n) {
  if (n <= 0) {
    return {};
  }
  return CutBytes(text, 0, n);
}

std::string RightBytes(std::string_view text, int n) {
  if (n <= 0) {
    return {};
  }
  long total = static_cast<long>(Cp932Length(text));
  return CutBytes(text, std::max(0L, total - n), total);
}

std::string MidBytes(std::string_view text, int start, int length) {
  if (start < 1) {
    start = 1;
  }
  long from = start - 1;
  long to = length <= 0 ? static_cast<long>(Cp932Length(text)) : from + length;
  return CutBytes(text, from, to);
}

namespace {

/// The CP932 form of a text, kept on the stack when it is short (a code table, a cell).
class Cp932Form {
 public:
  explicit Cp932Form(std::string_view utf8) {
    if (utf8.size() <= sizeof(small_) / 2) {
      bytes_ = std::string_view(small_, WriteEncodedCp932(utf8, small_) - small_);
    } else {
      large_ = EncodeCp932(utf8);
      bytes_ = large_;
    }
  }
  std::string_view bytes() const { return bytes_; }

 private:
  char small_[128];
  std::string large_;
  std::string_view bytes_;
};

/// The CP932 form of the text searched last, kept for the next search: the code tables are
/// searched again and again, a cell at a time.
struct SearchedText {
  std::string text;
  std::string bytes;
};

const std::string& Cp932FormOfSearched(std::string_view text) {
  thread_local SearchedText last;
  if (last.text != text) {
    last.text.assign(text);
    last.bytes = EncodeCp932(text);
  }
  return last.bytes;
}

}  // namespace

int FindBytes(std::string_view text, std::string_view sought, int start) {
  const std::string& hay = Cp932FormOfSearched(text);
  Cp932Form needle(sought);
  std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from > hay.size()) {
    return 0;
  }
  std::size_t at = std::string_view(hay).find(needle.bytes(), from);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

double RoundTo(double x, int n) {
  double scale = n == 0 ? 1.0 : std::pow(10.0, n);
  return std::floor(x * scale + 0.5) / scale;
}

namespace {

/// The code point of a well-formed UTF-8 sequence at byte i (shortest form, at most U+10FFFF),
/// moving i past it; -1 when the bytes there are not one.
long WellFormedCodePoint(std::string_view text, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t extra = 0;
  long cp = 0;
  long least = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
    least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    least = 0x10000;
  } else {
    return -1;
  }
  if (text.size() - i <= extra) {
    return -1;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF) {
    return -1;
  }
  i += extra + 1;
  return cp;
}

/// A number that orders keys as their texts order, except that different texts may share one:
/// the first 8 bytes of the key, big-endian, padded with zero bytes (a shorter key sorts first).
std::uint64_t BytePrefix(const std::string& key) {
  std::uint64_t prefix = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    prefix = (prefix << 8) | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
  }
  return prefix;
}

/// The same for a key whose first characters are well-formed UTF-8, where the byte order is the
/// order of the code points: the code points are written in a denser code that keeps their order
/// and never makes one code the start of another, so that the 8 bytes hold more characters. ASCII
/// keeps its byte, each half-width katakana (U+FF61..U+FF9F) takes one byte of 0x81..0xBF,
/// every other code point below it three bytes from 0x80, and those above it four from 0xC0.
/// False when a character within reach of the 8 bytes is not well-formed.
bool DensePrefix(const std::string& key, std::uint64_t& prefix) {
  prefix = 0;
  int bytes = 0;
  auto put = [&](unsigned value) {
    if (bytes < 8) {
      prefix = (prefix << 8) | (value & 0xFF);
      ++bytes;
    }
  };
  for (std::size_t i = 0; i < key.size() && bytes < 8;) {
    long cp = WellFormedCodePoint(key, i);
    if (cp < 0) {
      return false;
    }
    if (cp < 0x80) {
      put(static_cast<unsigned>(cp));
    } else if (cp < 0xFF61) {
      put(0x80);
      put(static_cast<unsigned>(cp >> 8));
      put(static_cast<unsigned>(cp));
    } else if (cp <= 0xFF9F) {
      put(static_cast<unsigned>(0x81 + (cp - 0xFF61)));
    } else {
      put(0xC0);
      put(static_cast<unsigned>(cp >> 16));
      put(static_cast<unsigned>(cp >> 8));
      put(static_cast<unsigned>(cp));
    }
  }
  if (bytes > 0) {
    prefix <<= 8 * (8 - bytes);  // padded with zero bytes, as a shorter key sorts first
  }
  return true;
}

/// The hash of each of texts[1..count]. The texts lie wherever their strings were allocated:
/// asking for those a few places ahead lets their loads overlap.
std::vector<std::size_t> HashTexts(const std::vector<const std::string*>& texts, int count) {
  constexpr int kAhead = 8;
  std::vector<std::size_t> hashes(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    if (i + kAhead <= count) {
      __builtin_prefetch(texts[i + kAhead]->data());
    }
    hashes[i] = std::hash<std::string_view>{}(*texts[i]);
  }
  return hashes;
}

/// The distinct texts of texts[1..count]: distinct[k] is the first item of the k-th distinct
/// text met, and keyOf[i] the number of item i's text among them.
void FindDistinctKeys(const std::vector<const std::string*>& keys, int count,
                      std::vector<int>& distinct, std::vector<int>& keyOf) {
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(count)) {
    slots *= 2;
  }
  std::vector<std::size_t> hashes = HashTexts(keys, count);
  // Open addressing: each slot holds 1 + the number of a distinct key, or 0 when empty.
  std::vector<int> table(slots, 0);
  distinct.clear();
  keyOf.assign(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    const std::string& key = *keys[i];
    const std::size_t hash = hashes[i];
    std::size_t slot = hash & (slots - 1);
    for (;;) {
      int entry = table[slot];
      if (entry == 0) {
        table[slot] = static_cast<int>(distinct.size()) + 1;
        keyOf[i] = static_cast<int>(distinct.size());
        distinct.push_back(i);
        break;
      }
      int first = distinct[entry - 1];
      if (hashes[first] == hash && *keys[first] == key) {
        keyOf[i] = entry - 1;
        break;
      }
      slot = (slot + 1) & (slots - 1);
    }
  }
}

/// The rank of each key among the distinct keys (keys[1..count]; equal keys, equal ranks), in
/// the order of the texts.
std::vector<std::uint32_t> RankKeys(const std::vector<const std::string*>& keys, int count) {
  struct Item {
    std::uint64_t prefix;
    int index;
  };
  std::vector<Item> items(static_cast<std::size_t>(count));
  bool dense = true;
  for (int i = 1; i <= count && dense; ++i) {
    dense = DensePrefix(*keys[i], items[i - 1].prefix);
    items[i - 1].index = i;
  }
  if (!dense) {
    // One key cannot take the denser code: every key takes its bytes, so that all compare alike.
    for (int i = 1; i <= count; ++i) {
      items[i - 1] = {BytePrefix(*keys[i]), i};
    }
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : *keys[a.index] < *keys[b.index];
  });
  std::vector<std::uint32_t> rank(static_cast<std::size_t>(count) + 1, 0);
  for (std::size_t k = 1; k < items.size(); ++k) {
    const Item& a = items[k - 1];
    const Item& b = items[k];
    bool same = a.prefix == b.prefix && *keys[a.index] == *keys[b.index];
    rank[b.index] = rank[a.index] + (same ? 0 : 1);
  }
  return rank;
}

/// An item of the sort with its rank above it, so that one number moves both.
using RankedItem = std::uint64_t;

std::uint32_t RankOf(RankedItem item) {
  return static_cast<std::uint32_t>(item >> 32);
}

int ItemOf(RankedItem item) {
  return static_cast<int>(item & 0xFFFFFFFFu);
}

/// Whether every chain of a gap (positions p, p + gap, p + 2 gap, ...) is in order of rank.
bool ChainsInOrder(const std::vector<RankedItem>& at, int count, int gap) {
  for (int i = 1; i + gap <= count; ++i) {
    if (RankOf(at[i]) > RankOf(at[i + gap])) {
      return false;
    }
  }
  return true;
}

/// Puts every chain of a gap in order of rank, items of equal rank keeping their order.
void InsertionSortChains(std::vector<RankedItem>& at, int count, int gap) {
  for (int i = 1 + gap; i <= count; ++i) {
    RankedItem item = at[i];
    int j = i;
    while (j > gap && RankOf(at[j - gap]) > RankOf(item)) {
      at[j] = at[j - gap];
      j -= gap;
    }
    at[j] = item;
  }
}

/// The gap-halving sort of items 1..count by their ranks (rank[1..count]), as GapHalvingOrder
/// gives it: `order` comes in as 1..count and lastMoved as 0.
///
/// The passes of one gap exchange only neighbours of a chain that are out of order, until none
/// are: they leave each chain in order of rank, equal ranks in the order they came, which is what
/// an insertion sort of each chain gives with far fewer steps. Only the last gap that exchanges
/// anything decides which item the swap slot ends with, so its passes alone are run as they are,
/// from where the gaps before it left the items.
void OrderByRanks(const std::vector<std::uint32_t>& rank, int count, std::vector<int>& order,
                  int& lastMoved) {
  std::vector<RankedItem> at(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    at[i] = (static_cast<RankedItem>(rank[i]) << 32) | static_cast<RankedItem>(i);
  }
  std::vector<RankedItem> beforeLastGap;
  int lastGap = 0;
  for (int gap = count / 2; gap != 0; gap /= 2) {
    if (ChainsInOrder(at, count, gap)) {
      continue;  // this gap exchanges nothing
    }
    beforeLastGap = at;
    lastGap = gap;
    InsertionSortChains(at, count, gap);
  }
  if (lastGap == 0) {
    return;  // already in order
  }
  at = std::move(beforeLastGap);
  GapHalvingPasses(
      count, lastGap, [&](int a, int b) { return RankOf(at[a]) > RankOf(at[b]); },
      [&](int a, int b) {
        std::swap(at[a], at[b]);
        lastMoved = ItemOf(at[b]);
      });
  for (int i = 1; i <= count; ++i) {
    order[i] = ItemOf(at[i]);
  }
}

/// The key of a list entry, its MidBytes slice; kept in `storage` when it is not the entry
/// itself. A slice from byte 1 that holds the whole entry is the entry itself whenever the entry
/// comes back unchanged from its CP932 form, which spares the encode and decode for nearly every
/// entry.
const std::string& SliceKey(const std::string& entry, int start, int length, std::string& storage) {
  if (start <= 1) {
    long bytes = Cp932RoundTripLength(entry);
    if (bytes >= 0 && (length <= 0 || bytes <= length)) {
      return entry;
    }
  }
  storage = MidBytes(entry, start, length);
  return storage;
}

}  // namespace

void GapHalvingOrder(const std::vector<const std::string*>& keys, int count,
                     std::vector<int>& order, int& lastMoved) {
  lastMoved = 0;
  order.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
  std::iota(order.begin(), order.end(), 0);
  if (count < 2) {
    return;
  }
  OrderByRanks(RankKeys(keys, count), count, order, lastMoved);
}

void SortList(int count, int keyStart, int keyLength, std::vector<std::string>& list) {
  if (count < 2) {
    return;
  }
  // Entries of the same text have the same key: each distinct text is sliced once, and the
  // ranks of the entries are those of their texts' keys. The order is the one that slicing the
  // entries at every comparison gives.
  std::vector<const std::string*> entries(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    entries[i] = &list[i];
  }
  std::vector<int> distinct;
  std::vector<int> textOf;
  FindDistinctKeys(entries, count, distinct, textOf);
  const int texts = static_cast<int>(distinct.size());
  std::vector<std::string> slices(distinct.size());
  std::vector<const std::string*> keys(distinct.size() + 1);
  for (int k = 0; k < texts; ++k) {
    keys[k + 1] = &SliceKey(list[distinct[k]], keyStart, keyLength, slices[k]);
  }
  std::vector<std::uint32_t> keyRank = RankKeys(keys, texts);
  std::vector<std::uint32_t> rank(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    rank[i] = keyRank[textOf[i] + 1];
  }
  std::vector<int> order(static_cast<std::size_t>(count) + 1);
  std::iota(order.begin(), order.end(), 0);
  int lastMoved = 0;
  OrderByRanks(rank, count, order, lastMoved);
  if (lastMoved == 0) {
    return;
  }
  std::vector<std::string> sorted(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    sorted[i] = std::move(list[order[i]]);
  }
  for (int i = 1; i <= count; ++i) {
    list[i] = std::move(sorted[i]);
    if (order[i] == lastMoved) {
      list[0] = list[i];  // the swap slot holds the entry of the last exchange
    }
  }
}

void DedupList(int& count, int keyStart, int keyLength, std::vector<std::string>& list) {
  std::string previous;
  std::string storage;
  int kept = 0;
  for (int j = 1; j <= count; ++j) {
    // An entry of the same text as the one before has its key, which is then the key of the run
    // being kept: it is dropped without slicing it. (The entry before is still as it came: an
    // entry is only written over by one at or after it.)
    if (j > 1 && list[j] == list[j - 1]) {
      continue;
    }
    const std::string& key = SliceKey(list[j], keyStart, keyLength, storage);
    if (key != previous) {
      previous.assign(key);
      ++kept;
      if (kept != j) {
        list[kept] = list[j];
      }
    }
  }
  count = kept;
}

}  // namespace stablora
