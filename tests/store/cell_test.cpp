// Cells as handles to texts kept in one region: the empty cell before anything is kept, texts that
// stay where they are while the region grows, and the batch and CP932 paths that hand out the same
// handles as a single keep.
#include "store/cell.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace stablora {
namespace {

// Read while the program's objects are made, in whatever order against the store's own.
const bool kEmptyCellReadEarly = Cell().empty() && Cell().str().empty() && Cell().size() == 0;
const Cell kKeptEarly("cell_test: kept before main");
const Cell kEmptyEarly;

/// A text of about `size` bytes that no other test keeps, distinct for each number.
std::string TestText(int number, std::size_t size) {
  std::string text = "cell_test " + std::to_string(number) + " ";
  text.resize(std::max(size, text.size()), 'x');
  return text;
}

TEST(CellTest, EmptyCellBeforeAndAfterTextsAreKept) {
  EXPECT_TRUE(kEmptyCellReadEarly);
  EXPECT_TRUE(kEmptyEarly.empty());
  EXPECT_EQ(kEmptyEarly, Cell());
  EXPECT_EQ(kKeptEarly, Cell("cell_test: kept before main"));
  EXPECT_EQ(kKeptEarly.str(), "cell_test: kept before main");

  for (const Cell& empty : {Cell(), Cell(""), Cell(std::string()), Cell(Cell("x").substr(1))}) {
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, Cell());
    EXPECT_EQ(empty.str(), "");
    EXPECT_EQ(empty.c_str()[0], '\0');
  }
  Cell cleared("cell_test: cleared");
  cleared.clear();
  EXPECT_TRUE(cleared.empty());
  Cell found("cell_test: to be found empty");
  EXPECT_TRUE(Cell::FindKept("", found));
  EXPECT_TRUE(found.empty());
  Cell grown;
  grown += "cell_test: appended to empty";
  EXPECT_FALSE(grown.empty());
  EXPECT_EQ(grown, Cell("cell_test: appended to empty"));
}

TEST(CellTest, KeptTextsStayInPlaceWhileManyMoreAreKept) {
  // Sizes on both sides of the string's own buffer, of a pool slot's bytes and of its size byte.
  const std::size_t sizes[] = {1, 15, 16, 40, 54, 55, 56, 254, 255, 300};
  constexpr int kFirst = 1000;
  constexpr int kTexts = 200000;  // some MiB of kept texts: several chunks of the region
  const std::size_t keptBefore = KeptCellTexts();

  std::vector<Cell> first;
  std::vector<const std::string*> at;
  for (int i = 0; i < kFirst; ++i) {
    first.emplace_back(TestText(i, sizes[i % std::size(sizes)]));
    at.push_back(&first.back().str());
  }
  const std::string& derived = first[7].Derived(
      DerivedText::kNameKey, [](std::string_view t) { return "key " + std::string(t); });

  for (int i = kFirst; i < kTexts; ++i) {
    Cell cell(TestText(i, sizes[i % std::size(sizes)]));
    ASSERT_EQ(cell.str(), TestText(i, sizes[i % std::size(sizes)]));
  }
  EXPECT_EQ(KeptCellTexts() - keptBefore, static_cast<std::size_t>(kTexts));

  for (int i = 0; i < kFirst; ++i) {
    const std::string text = TestText(i, sizes[i % std::size(sizes)]);
    ASSERT_EQ(&first[i].str(), at[i]);
    ASSERT_EQ(first[i].str(), text);
    ASSERT_EQ(Cell(text), first[i]);
    Cell found;
    ASSERT_TRUE(Cell::FindKept(text, found));
    ASSERT_EQ(found, first[i]);
  }
  // Texts kept last, found again after the pool's table grew past them.
  for (int i = kTexts - 1000; i < kTexts; ++i) {
    Cell found;
    ASSERT_TRUE(Cell::FindKept(TestText(i, sizes[i % std::size(sizes)]), found));
    ASSERT_EQ(found.str(), TestText(i, sizes[i % std::size(sizes)]));
  }
  EXPECT_EQ(
      &first[7].Derived(DerivedText::kNameKey, [](std::string_view) { return std::string(); }),
      &derived);
  EXPECT_EQ(derived, "key " + first[7].str());
  Cell missing;
  EXPECT_FALSE(Cell::FindKept("cell_test: never kept", missing));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(KeptCellTexts() - keptBefore, static_cast<std::size_t>(kTexts));
}

TEST(CellTest, BatchAndCp932KeepsGiveTheCellsOfSingleKeeps) {
  // More than one batch, with texts met again within and across batches, empty ones, and bytes
  // too long for the CP932 index to remember. The bytes are ASCII, so they decode to themselves.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    texts.push_back(i % 7 == 0 ? std::string() : TestText(2000000 + i % 90, i % 3 == 0 ? 30 : 12));
  }
  std::vector<std::string_view> views(texts.begin(), texts.end());

  std::vector<Cell> batch(texts.size(), Cell("cell_test: overwritten"));
  Cell::KeepAll(views, batch);
  Cp932CellIndex index;
  std::vector<Cell> decoded(texts.size(), Cell("cell_test: overwritten"));
  index.Keep(views, decoded);
  std::vector<Cell> again(texts.size());
  index.Keep(views, again);  // now from the index's remembered bytes

  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const Cell single(texts[i]);
    EXPECT_EQ(batch[i], single);
    EXPECT_EQ(decoded[i], single);
    EXPECT_EQ(again[i], single);
    EXPECT_EQ(again[i].str(), texts[i]);
    EXPECT_EQ(single.empty(), texts[i].empty());
  }
}

// Two threads keeping texts at once, each through all three ways and in opposite orders, many
// of them new to both: each text gets one cell whichever thread kept it first, and reads back.
TEST(CellTest, TextsKeptFromTwoThreadsAtOnceAreKeptOnce) {
  constexpr int kTexts = 20000;  // enough for the pool's tables to grow while both keep
  std::vector<std::string> texts;
  for (int i = 0; i < kTexts; ++i) {
    texts.push_back(TestText(3000000 + i, i % 5 == 0 ? 70 : 10 + i % 9));
  }
  const std::size_t keptBefore = KeptCellTexts();
  auto keep = [&texts](bool backwards, std::vector<Cell>& cells) {
    cells.resize(texts.size());
    std::vector<std::string_view> views;
    Cp932CellIndex index;
    for (int k = 0; k < kTexts; ++k) {
      const int i = backwards ? kTexts - 1 - k : k;
      if (i % 3 == 0) {
        cells[i] = Cell(texts[i]);
      } else {
        views.assign({texts[i]});
        if (i % 3 == 1) {
          Cell::KeepAll(views, std::span<Cell>(&cells[i], 1));
        } else {
          index.Keep(views, std::span<Cell>(&cells[i], 1));
        }
      }
    }
  };
  std::vector<Cell> forwards;
  std::vector<Cell> backwards;
  std::thread other([&] { keep(true, backwards); });
  keep(false, forwards);
  other.join();
  EXPECT_EQ(KeptCellTexts() - keptBefore, static_cast<std::size_t>(kTexts));
  for (int i = 0; i < kTexts; ++i) {
    ASSERT_EQ(forwards[i], backwards[i]) << i;
    ASSERT_EQ(forwards[i].str(), texts[i]) << i;
    Cell found;
    ASSERT_TRUE(Cell::FindKept(texts[i], found)) << i;
    ASSERT_EQ(found, forwards[i]) << i;
  }
}

}  // namespace
}  // namespace stablora
