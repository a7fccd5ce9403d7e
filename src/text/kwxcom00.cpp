#include "text/kwxcom00.h"

#include <algorithm>
#include <cmath>

#include "text/cp932.h"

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

std::string SliceKey(const std::string& entry, int start, int length) {
  if (start <= 1 && static_cast<long>(Cp932Length(entry)) <= length) {
    return entry;
  }
  return MidBytes(entry, start, length);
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
  double scale = std::pow(10.0, n);
  return std::floor(x * scale + 0.5) / scale;
}

void SortList(int count, int keyStart, int keyLength, std::vector<std::string>& list) {
  if (count < 2) {
    return;
  }
  // The key of an entry is computed once; the order is the one the comparison-time slices give.
  std::vector<std::string> keys(count + 1);
  for (int i = 1; i <= count; ++i) {
    keys[i] = SliceKey(list[i], keyStart, keyLength);
  }
  GapHalvingSort(
      count, [&](int a, int b) { return keys[a] > keys[b]; },
      [&](int a, int b) {
        list[0] = std::move(list[a]);
        list[a] = std::move(list[b]);
        list[b] = list[0];
        std::swap(keys[a], keys[b]);
      });
}

void DedupList(int& count, int keyStart, int keyLength, std::vector<std::string>& list) {
  std::string previous;
  int kept = 0;
  for (int j = 1; j <= count; ++j) {
    std::string key = SliceKey(list[j], keyStart, keyLength);
    if (key != previous) {
      ++kept;
      if (kept != j) {
        list[kept] = list[j];
      }
      previous = std::move(key);
    }
  }
  count = kept;
}

}  // namespace stablora
