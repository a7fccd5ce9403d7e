#include "text/kwxcom00.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "text/cp932.h"
#include "text/utf8.h"

namespace stablora {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// The slice [from, to) of the CP932 form, taken on the UTF-8 text itself when every character
/// comes back unchanged from its CP932 form (nearly every text): no encoding, no decoding. A
/// double-byte character that an edge of the slice cuts leaves one blank. False when some
/// character does not come back unchanged; `cut` is then unspecified.
bool CutRoundTripText(std::string_view text, long from, long to, std::string& cut) {
  cut.clear();
  long pos = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    int width = Cp932RoundTripWidth(NextCodePoint(text, i));
    if (width == 0) {
      return false;
    }
    long end = pos + width;
    if (end > from && pos < to) {
      if (pos >= from && end <= to) {
        cut.append(text.substr(start, i - start));
      } else {
        cut.push_back(' ');
      }
    }
    pos = end;
  }
  return true;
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
  if (std::string cut; CutRoundTripText(text, from, to, cut)) {
    return cut;
  }
  std::string bytes = EncodeCp932(text);
  long n = static_cast<long>(bytes.size());
  from = std::clamp(from, 0L, n);
  to = std::clamp(to, from, n);
  if (from == to) {
    return {};
  }
  // Walk the (valid) encoded form to find where double-byte characters start.
  bool cutsFirst = false;
  bool cutsLast = false;
  for (long i = 0; i < n;) {
    bool pair = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < n;
    if (pair && i + 1 == from) {
      cutsFirst = true;
    }
    if (pair && i == to - 1) {
      cutsLast = true;
    }
    if (i >= to) {
      break;
    }
    i += pair ? 2 : 1;
  }
  std::string cut = bytes.substr(from, to - from);
  if (cutsFirst) {
    cut[0] = ' ';
  }
  if (cutsLast) {
    cut[cut.size() - 1] = ' ';
  }
  return DecodeCp932(cut);
}

/// The sort key of a list entry, its MidBytes slice; kept in `storage` when it is not the entry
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

int FindBytes(std::string_view text, std::string_view sought, int start) {
  std::string hay = EncodeCp932(text);
  std::string needle = EncodeCp932(sought);
  std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from > hay.size()) {
    return 0;
  }
  std::size_t at = hay.find(needle, from);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

double RoundTo(double x, int n) {
  double scale = n == 0 ? 1.0 : std::pow(10.0, n);
  return std::floor(x * scale + 0.5) / scale;
}

void GapHalvingOrder(const std::vector<const std::string*>& keys, int count,
                     std::vector<int>& order, int& lastMoved) {
  lastMoved = 0;
  order.resize(static_cast<std::size_t>(std::max(count, 0)) + 1);
  std::iota(order.begin(), order.end(), 0);
  if (count < 2) {
    return;
  }
  // Rank of each key among the distinct keys: the sort below then only compares ranks.
  // The first 8 bytes of a key as one big-endian number decide most comparisons; the texts
  // decide when those are equal (a shorter key, padded with zero bytes, then sorts first).
  std::vector<std::uint64_t> prefix(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) {
    const std::string& key = *keys[i];
    for (std::size_t k = 0; k < 8; ++k) {
      prefix[i] = (prefix[i] << 8) | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
    }
  }
  std::vector<int> byKey(order.begin() + 1, order.end());
  std::sort(byKey.begin(), byKey.end(), [&](int a, int b) {
    return prefix[a] != prefix[b] ? prefix[a] < prefix[b] : *keys[a] < *keys[b];
  });
  std::vector<int> rank(static_cast<std::size_t>(count) + 1, 0);
  for (std::size_t k = 1; k < byKey.size(); ++k) {
    bool same = *keys[byKey[k]] == *keys[byKey[k - 1]];
    rank[byKey[k]] = rank[byKey[k - 1]] + (same ? 0 : 1);
  }
  // The ranks travel with the items, so that a comparison reads two neighbouring numbers.
  std::vector<int> rankAt(rank);
  GapHalvingSort(
      count, [&](int a, int b) { return rankAt[a] > rankAt[b]; },
      [&](int a, int b) {
        std::swap(order[a], order[b]);
        std::swap(rankAt[a], rankAt[b]);
        lastMoved = order[b];
      });
}

void SortList(int count, int keyStart, int keyLength, std::vector<std::string>& list) {
  if (count < 2) {
    return;
  }
  // The key of an entry is computed once; the order is the one the comparison-time slices give.
  std::vector<std::string> slices(static_cast<std::size_t>(count) + 1);
  std::vector<const std::string*> keys(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    keys[i] = &SliceKey(list[i], keyStart, keyLength, slices[i]);
  }
  std::vector<int> order;
  int lastMoved = 0;
  GapHalvingOrder(keys, count, order, lastMoved);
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
