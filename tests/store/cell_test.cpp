// Cells as pointers to interned texts: the empty cell before anything is interned, texts that stay
// where they are while many more are interned, the CP932 path that hands out the same cells as
// plain interning, and texts interned on the reading's thread used after it is joined.
#include "store/cell.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace stablora {
namespace {

// Read while the program's objects are made, in whatever order against the store's own.
const bool kEmptyCellReadEarly = Cell().empty() && Cell().str().empty() && Cell().size() == 0;
const Cell kInternedEarly("cell_test: interned before main");
const Cell kEmptyEarly;

/// A text of about `size` bytes that no other test interns, distinct for each number.
std::string TestText(int number, std::size_t size) {
  std::string text = "cell_test " + std::to_string(number) + " ";
  text.resize(std::max(size, text.size()), 'x');
  return text;
}

TEST(CellTest, EmptyCellBeforeAndAfterTextsAreInterned) {
  EXPECT_TRUE(kEmptyCellReadEarly);
  EXPECT_TRUE(kEmptyEarly.empty());
  EXPECT_EQ(kEmptyEarly, Cell());
  EXPECT_EQ(kInternedEarly, Cell("cell_test: interned before main"));
  EXPECT_EQ(kInternedEarly.str(), "cell_test: interned before main");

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
  EXPECT_TRUE(Cell::FindInterned("", found));
  EXPECT_TRUE(found.empty());
  Cell grown;
  grown += "cell_test: appended to empty";
  EXPECT_FALSE(grown.empty());
  EXPECT_EQ(grown, Cell("cell_test: appended to empty"));
}

TEST(CellTest, InternedTextsStayInPlaceWhileManyMoreAreInterned) {
  // Sizes on both sides of the string's own buffer.
  const std::size_t sizes[] = {1, 15, 16, 40, 54, 55, 56, 254, 255, 300};
  constexpr int kFirst = 1000;
  constexpr int kTexts = 200000;  // some MiB of texts: the set grows many times
  const std::size_t internedBefore = InternedCellTexts();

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
  EXPECT_EQ(InternedCellTexts() - internedBefore, static_cast<std::size_t>(kTexts));

  for (int i = 0; i < kFirst; ++i) {
    const std::string text = TestText(i, sizes[i % std::size(sizes)]);
    ASSERT_EQ(&first[i].str(), at[i]);
    ASSERT_EQ(first[i].str(), text);
    ASSERT_EQ(Cell(text), first[i]);
    Cell found;
    ASSERT_TRUE(Cell::FindInterned(text, found));
    ASSERT_EQ(found, first[i]);
  }
  // Texts interned last, found again after the set grew past them.
  for (int i = kTexts - 1000; i < kTexts; ++i) {
    Cell found;
    ASSERT_TRUE(Cell::FindInterned(TestText(i, sizes[i % std::size(sizes)]), found));
    ASSERT_EQ(found.str(), TestText(i, sizes[i % std::size(sizes)]));
  }
  EXPECT_EQ(
      &first[7].Derived(DerivedText::kNameKey, [](std::string_view) { return std::string(); }),
      &derived);
  EXPECT_EQ(derived, "key " + first[7].str());
  Cell missing;
  EXPECT_FALSE(Cell::FindInterned("cell_test: never interned", missing));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(InternedCellTexts() - internedBefore, static_cast<std::size_t>(kTexts));
}

TEST(CellTest, Cp932IndexGivesTheCellsOfPlainInterning) {
  // Texts met again, empty ones, and bytes too long for the CP932 index to remember. The bytes
  // are ASCII, so they decode to themselves.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    texts.push_back(i % 7 == 0 ? std::string() : TestText(2000000 + i % 90, i % 3 == 0 ? 30 : 12));
  }
  std::vector<std::string_view> views(texts.begin(), texts.end());

  Cp932CellIndex index;
  std::vector<Cell> decoded(texts.size(), Cell("cell_test: overwritten"));
  index.Intern(views, decoded);
  std::vector<Cell> again(texts.size());
  index.Intern(views, again);  // now from the index's remembered bytes

  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    const Cell single(texts[i]);
    EXPECT_EQ(decoded[i], single);
    EXPECT_EQ(again[i], single);
    EXPECT_EQ(again[i].str(), texts[i]);
    EXPECT_EQ(single.empty(), texts[i].empty());
  }
}

// Start-up interns on its reading thread and the program goes on with the cells once that thread
// is joined: the texts are found, equal and readable, and interning them again gives the same
// cells.
TEST(CellTest, TextsInternedOnAJoinedThreadAreTheProgramsOwn) {
  constexpr int kTexts = 20000;
  std::vector<std::string> texts;
  for (int i = 0; i < kTexts; ++i) {
    texts.push_back(TestText(3000000 + i, i % 5 == 0 ? 70 : 10 + i % 9));
  }
  const std::size_t internedBefore = InternedCellTexts();
  std::vector<Cell> cells(texts.size());
  std::thread reading([&] {
    Cp932CellIndex index;
    for (int i = 0; i < kTexts; ++i) {
      if (i % 2 == 0) {
        cells[i] = Cell(texts[i]);
      } else {
        std::string_view view = texts[i];
        index.Intern(std::span<const std::string_view>(&view, 1), std::span<Cell>(&cells[i], 1));
      }
    }
  });
  reading.join();
  EXPECT_EQ(InternedCellTexts() - internedBefore, static_cast<std::size_t>(kTexts));
  for (int i = 0; i < kTexts; ++i) {
    ASSERT_EQ(cells[i].str(), texts[i]) << i;
    ASSERT_EQ(Cell(texts[i]), cells[i]) << i;
    Cell found;
    ASSERT_TRUE(Cell::FindInterned(texts[i], found)) << i;
    ASSERT_EQ(found, cells[i]) << i;
  }
}

}  // namespace
}  // namespace stablora
