#include "text/kwxcom00.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "text/cp932.h"

namespace stablora {
namespace {

const char* const kGrowth = "超早早熟稍早普早普通稍晩晩成超晩不明";
const char* const kDistance = "短  短中中  中長長  不明";

TEST(ByteSliceTest, CodeTableExamples) {
  EXPECT_EQ(LeftBytes(kGrowth, 4), "超早");
  EXPECT_EQ(MidBytes(kGrowth, 5, 4), "早熟");
  EXPECT_EQ(MidBytes(kGrowth, 33, 0), "不明");
  EXPECT_EQ(RightBytes(kGrowth, 4), "不明");
  EXPECT_EQ(FindBytes(kDistance, "中長", 0), 13);
  EXPECT_EQ(FindBytes(kDistance, "不明", 0), 21);
  EXPECT_EQ(FindBytes(kDistance, "超早", 0), 0);
}

TEST(ByteSliceTest, ShortTextsAndEnds) {
  EXPECT_EQ(LeftBytes("ab", 10), "ab");
  EXPECT_EQ(LeftBytes("あい", 0), "");
  EXPECT_EQ(RightBytes("あい", 10), "あい");
  EXPECT_EQ(MidBytes("あい", 5, 2), "");
  EXPECT_EQ(MidBytes("abc", 2, 0), "bc");
  EXPECT_EQ(MidBytes("abc", 4, 1), "");
}

// A slice keeps its width in bytes: the half of a cut double-byte character becomes a blank.
TEST(ByteSliceTest, CutDoubleByteCharacterLeavesHalfWidthBlank) {
  EXPECT_EQ(LeftBytes("あい", 3), "あ ");
  EXPECT_EQ(RightBytes("あい", 3), " い");
  EXPECT_EQ(MidBytes("あい", 2, 2), "  ");
  EXPECT_EQ(MidBytes("aあb", 3, 0), " b");
  EXPECT_EQ(LeftBytes("ﾀﾞｲﾁあ", 5), "ﾀﾞｲﾁ ");
}

// A byte that is not Shift-JIS (its escape, U+F700 plus the byte) is one byte of its own, also
// a lead byte standing alone, and never pairs with what follows it.
TEST(ByteSliceTest, ByteEscapeIsOneByte) {
  EXPECT_EQ(LeftBytes("ア\uF782A", 3), "ア\uF782");
  EXPECT_EQ(MidBytes("ア\uF782A", 3, 1), "\uF782");
  EXPECT_EQ(RightBytes("ア\uF782A", 2), "\uF782A");
  EXPECT_EQ(LeftBytes("\uF7FFあ", 2), "\uF7FF ");
  // The same next to a character that has no CP932 form, which takes the other way through.
  EXPECT_EQ(LeftBytes("한\uF782A", 3), "?\uF782A");
  EXPECT_EQ(MidBytes("한\uF782A", 2, 1), "\uF782");
  EXPECT_EQ(RightBytes("한\uF782あ", 3), "\uF782あ");
}

// The slices as the byte view defines them: encode, cut, turn a cut half into a blank, decode.
std::string ReferenceSlice(const std::string& text, long from, long to) {
  std::string bytes = EncodeCp932(text);
  long n = static_cast<long>(bytes.size());
  from = std::clamp(from, 0L, n);
  to = std::clamp(to, from, n);
  std::vector<bool> pairStart(bytes.size(), false);
  for (long i = 0; i < n;) {
    bool pair = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < n;
    pairStart[i] = pair;
    i += pair ? 2 : 1;
  }
  std::string cut = bytes.substr(from, to - from);
  if (!cut.empty() && from > 0 && pairStart[from - 1]) {
    cut[0] = ' ';
  }
  if (!cut.empty() && pairStart[to - 1]) {
    cut.back() = ' ';
  }
  return DecodeCp932(cut);
}

TEST(ByteSliceTest, SlicesAgreeWithTheByteViewOnMixedTexts) {
  // Half-width kana, kanji, ASCII, a character that comes back as another one and one with no
  // CP932 form at all.
  const std::vector<std::string> pieces = {"ﾀ", "ﾞ", "馬", "あ", "A", " ", "¥", "😀", "ー", "Ｓ"};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 8);
    for (int k = 0; k < length; ++k) {
      text += pieces[random() % pieces.size()];
    }
    int start = 1 + static_cast<int>(random() % 12);
    int n = static_cast<int>(random() % 12);
    long total = static_cast<long>(EncodeCp932(text).size());
    ASSERT_EQ(LeftBytes(text, n), ReferenceSlice(text, 0, n)) << text;
    ASSERT_EQ(RightBytes(text, n), ReferenceSlice(text, std::max(0L, total - n), total)) << text;
    ASSERT_EQ(MidBytes(text, start, n),
              ReferenceSlice(text, start - 1, n == 0 ? total : start - 1 + n))
        << text;
  }
}

TEST(ByteSliceTest, FindTriesEveryByteOffset) {
  // "ア" is 0x83 0x41: its trail byte is the letter A.
  EXPECT_EQ(FindBytes("ア", "A", 0), 2);
  EXPECT_EQ(FindBytes("abcabc", "b", 3), 5);
  EXPECT_EQ(FindBytes("abc", "c", 4), 0);
  EXPECT_EQ(FindBytes("abc", "x", 1), 0);
}

TEST(RoundToTest, HalvesGoUp) {
  struct Case {
    double x;
    int places;
    double rounded;
  };
  const Case cases[] = {{44.5, 0, 45},  {2.5, 0, 3}, {-2.5, 0, -2}, {-2.6, 0, -3},  {-5, 0, -5},
                        {0.4999, 0, 0}, {0, 0, 0},   {-7.5, 0, -7}, {51.67, 0, 52}, {1.25, 1, 1.3}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RoundTo(c.x, c.places), c.rounded) << c.x;
  }
}

TEST(SortListTest, CodeUnitOrderPrefixFirst) {
  std::vector<std::string> list = {"slot", "b", "ｱ", "ab", "ア", "a", "B", "", "あ"};
  SortList(8, 1, 255, list);
  std::vector<std::string> sorted(list.begin() + 1, list.end());
  // No folding of case or width: "B" < "a" < "ab" < "b" < hiragana < katakana < half-width.
  EXPECT_EQ(sorted, (std::vector<std::string>{"", "B", "a", "ab", "b", "あ", "ア", "ｱ"}));
}

// The exact exchange order: equal keys are never exchanged by one comparison, yet the sort is
// not stable, and slot 0 holds the item of the last exchange.
TEST(SortListTest, ExchangeSortThroughSlotZero) {
  std::vector<std::string> list = {"slot", "c1", "a1", "a2", "a0"};
  SortList(4, 1, 1, list);
  EXPECT_EQ(list, (std::vector<std::string>{"c1", "a2", "a1", "a0", "c1"}));

  std::vector<std::string> equal = {"slot", "ax2", "ax1"};
  SortList(2, 1, 2, equal);
  EXPECT_EQ(equal, (std::vector<std::string>{"slot", "ax2", "ax1"}));
}

TEST(SortListTest, KeyIsTheByteSlice) {
  std::vector<std::string> list = {"", "あB", "xxA", "いC"};
  SortList(3, 3, 1, list);
  EXPECT_EQ(list[1], "xxA");
  EXPECT_EQ(list[2], "あB");
  EXPECT_EQ(list[3], "いC");
}

TEST(SortListTest, CountBelowTwoDoesNothing) {
  std::vector<std::string> list = {"slot", "b", "a"};
  SortList(0, 1, 255, list);
  SortList(1, 1, 255, list);
  EXPECT_EQ(list, (std::vector<std::string>{"slot", "b", "a"}));
}

TEST(SortRowsTest, MovesColumnsUpToLastTogether) {
  using Row = std::array<std::string, 4>;
  std::vector<Row> table = {Row{"0", "slot", "", ""}, Row{"k2", "ﾊﾔﾃ", "x2", "stay1"},
                            Row{"k1", "*ｱｵ", "x1", "stay2"}, Row{"k3", "ﾊﾔﾃ", "x3", "stay3"}};
  SortRows(3, 1, 2, table);
  EXPECT_EQ(table[1], (Row{"k1", "*ｱｵ", "x1", "stay1"}));
  EXPECT_EQ(table[2], (Row{"k2", "ﾊﾔﾃ", "x2", "stay2"}));
  EXPECT_EQ(table[3], (Row{"k3", "ﾊﾔﾃ", "x3", "stay3"}));
  EXPECT_EQ(table[0], (Row{"k2", "ﾊﾔﾃ", "x2", ""}));
}

// The sorts exchange item numbers and move every item once at the end; the result must be the
// one that exchanging the items themselves through slot 0 gives, keys recomputed at every
// comparison.
template <typename Table, typename Key>
void ReferenceSort(int count, int lastColumn, Table& table, Key key) {
  GapHalvingSort(
      count, [&](int a, int b) { return key(table[a]) > key(table[b]); },
      [&](int a, int b) {
        for (int c = 0; c <= lastColumn; ++c) {
          table[0][c] = table[a][c];
          table[a][c] = table[b][c];
          table[b][c] = table[0][c];
        }
      });
}

TEST(SortRowsTest, SameAsExchangingRowsThroughSlotZero) {
  const std::vector<std::string> names = {"", "ﾊﾔﾃ", "*ﾊﾔﾃ", "ﾊﾔﾃ ", "ﾀﾞｲﾁﾉｵｳ", "ﾀﾞｲﾁ", "a", "ab"};
  std::mt19937 random(7);
  using Row = std::array<std::string, 4>;
  for (int round = 0; round < 200; ++round) {
    int count = static_cast<int>(random() % 40);
    std::vector<Row> table(count + 1, Row{"slot", "slot", "slot", "slot"});
    for (int r = 1; r <= count; ++r) {
      table[r] = Row{"k" + std::to_string(r), names[random() % names.size()], std::to_string(r),
                     "col3-" + std::to_string(r)};
    }
    std::vector<Row> expected = table;
    ReferenceSort(count, 2, expected, [](const Row& row) { return row[1]; });
    SortRows(count, 1, 2, table);
    ASSERT_EQ(table, expected) << "round " << round;
  }
}

/// Sorts the list entries 1..count by their byte slice [start, start + length) with SortList,
/// checks the result against the exchange through slot 0 that defines it, and gives the list.
std::vector<std::string> SortListCheckedAgainstExchanges(
    const std::vector<std::array<std::string, 1>>& entries, int start, int length, int round) {
  const int count = static_cast<int>(entries.size()) - 1;
  std::vector<std::array<std::string, 1>> expected = entries;
  ReferenceSort(count, 0, expected, [&](const std::array<std::string, 1>& entry) {
    return MidBytes(entry[0], start, length);
  });
  std::vector<std::string> list;
  for (const auto& entry : entries) {
    list.push_back(entry[0]);
  }
  SortList(count, start, length, list);
  for (int i = 0; i <= count; ++i) {
    if (list[i] != expected[i][0]) {
      ADD_FAILURE() << "round " << round << " entry " << i << ": " << list[i] << " instead of "
                    << expected[i][0];
      break;
    }
  }
  return list;
}

TEST(SortListTest, SameAsExchangingEntriesThroughSlotZero) {
  const std::vector<std::string> lines = {"",     "ﾊﾔﾃ系", "*ﾊﾔﾃ系", "ﾊﾔﾃ系x", "新系",
                                          "あい", "あう",  "\uFFFD", "?"};
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    int count = static_cast<int>(random() % 40);
    std::vector<std::array<std::string, 1>> entries(count + 1, {"slot"});
    for (int i = 1; i <= count; ++i) {
      entries[i][0] = lines[random() % lines.size()];
    }
    int start = static_cast<int>(random() % 3) + 1;
    int length = static_cast<int>(random() % 4);
    SortListCheckedAgainstExchanges(entries, start, length, round);
  }
}

// The ranks, the insertion sorts that settle each gap and the exchanges of the last gap must give
// the order and the last exchange of the plain sort, on lists of every kind and size.
TEST(GapHalvingOrderTest, SameAsExchangingItemsOneByOne) {
  // Keys that share long starts, that the denser code orders across its boundaries (U+007F,
  // U+0080, U+FF60..U+FFA0, a four-byte form), an empty one, one with a zero byte, and one that
  // is not UTF-8 (every key then takes its bytes).
  const std::vector<std::string> shapes = {
      "ﾀﾞｲﾁﾉｵｳｻﾏﾀﾞ", "ﾀﾞｲﾁﾉｵｳｻﾏﾀﾞｲ", "ﾀﾞｲﾁﾉｵｳｻﾏﾀ", "\x7f",       "\u0080", "\uff60",
      "\uff61",      "\uff9f",       "\uffa0",     "\U0001F600", "",       std::string("a\0", 2),
      "a",           "馬",           "ﾊﾔﾃ"};
  std::mt19937 random(13);
  for (int round = 0; round < 60; ++round) {
    int count =
        round < 40 ? static_cast<int>(random() % 300) : 1500 + static_cast<int>(random() % 800);
    int kind = round % 4;
    bool broken = round % 5 == 4;
    std::vector<std::string> texts(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
      switch (kind) {
        case 0:  // few keys, many times each
          texts[i] = shapes[random() % shapes.size()];
          break;
        case 1:  // nearly all distinct
          texts[i] = shapes[random() % shapes.size()] + std::to_string(random() % 100000);
          break;
        case 2:  // in order already, with a few out of place
          texts[i] = std::to_string(100000 + i + (random() % 10 == 0 ? -50 : 0));
          break;
        default:  // in reverse order
          texts[i] = std::to_string(1000000 - i / 2);
          break;
      }
    }
    if (broken && count > 0) {
      texts[1 + random() % count] = "\xff\xfe";
    }
    std::vector<const std::string*> keys(texts.size());
    for (int i = 1; i <= count; ++i) {
      keys[i] = &texts[i];
    }
    std::vector<int> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0);
    int expectedLast = 0;
    GapHalvingSort(
        count, [&](int a, int b) { return texts[expected[a]] > texts[expected[b]]; },
        [&](int a, int b) {
          std::swap(expected[a], expected[b]);
          expectedLast = expected[b];
        });
    std::vector<int> order;
    int lastMoved = -1;
    GapHalvingOrder(keys, count, order, lastMoved);
    ASSERT_EQ(order, expected) << "round " << round;
    ASSERT_EQ(lastMoved, expectedLast) << "round " << round;
  }
}

// Long lists with the same entries many times over, as the line list has them, sliced anywhere.
TEST(SortListTest, LongListsOfRepeatedEntries) {
  const std::vector<std::string> lines = {"*ﾀﾞｲﾁ系",   "ﾀﾞｲﾁ系", "ﾊﾔﾃ系",   "",   "あい", "\uFFFD",
                                          "ﾀﾞｲﾁ系ﾊﾔﾃ", "?",      "ﾀﾞｲﾁ系 ", "ab", "ac",   "ad"};
  std::mt19937 random(17);
  for (int round = 0; round < 12; ++round) {
    int count = 200 + static_cast<int>(random() % 400);
    int start = static_cast<int>(random() % 3) + 1;
    int length = round % 3 == 0 ? 255 : static_cast<int>(random() % 4);
    std::vector<std::array<std::string, 1>> entries(count + 1, {"slot"});
    for (int i = 1; i <= count; ++i) {
      entries[i][0] = lines[random() % lines.size()];
    }
    const std::vector<std::string> list =
        SortListCheckedAgainstExchanges(entries, start, length, round);
    // Then the runs of equal keys, as the format defines them, slicing every entry.
    std::vector<std::string> deduped = list;
    int kept = count;
    DedupList(kept, start, length, deduped);
    std::vector<std::string> reference = list;
    std::string previous;
    int referenceKept = 0;
    for (int j = 1; j <= count; ++j) {
      std::string key = MidBytes(list[j], start, length);
      if (key != previous) {
        previous = key;
        reference[++referenceKept] = list[j];
      }
    }
    ASSERT_EQ(kept, referenceKept) << "round " << round;
    ASSERT_EQ(deduped, reference) << "round " << round;
  }
}

TEST(ByteSliceTest, FindSearchesEachTextAnew) {
  // The encoded form of the text searched last is kept: a different text must not find it.
  EXPECT_EQ(FindBytes(kDistance, "中長", 0), 13);
  EXPECT_EQ(FindBytes(kGrowth, "中長", 0), 0);
  EXPECT_EQ(FindBytes(kGrowth, "普通", 0), 17);
  EXPECT_EQ(FindBytes(kDistance, "普通", 0), 0);
  EXPECT_EQ(FindBytes("短  短中", "短", 2), 5);
  EXPECT_EQ(FindBytes("短  短中x", "短", 2), 5);
}

TEST(DedupListTest, KeepsFirstOfEachRunAndDropsEmptyKeys) {
  std::vector<std::string> list = {"slot", "", "", "A", "A", "B"};
  int count = 5;
  DedupList(count, 1, 255, list);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, (std::vector<std::string>{"slot", "A", "B", "A", "A", "B"}));

  std::vector<std::string> sliced = {"", "AB1", "AB2", "AC"};
  count = 3;
  DedupList(count, 1, 2, sliced);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(sliced[1], "AB1");
  EXPECT_EQ(sliced[2], "AC");
}

}  // namespace
}  // namespace stablora
