/*
 * Checks how a horse's cells become the fixed-width texts of the two windows, how ancestors get
 * their effect codes and how a name is read back from a box. The tests push rows onto a Store and
 * raise the matching count with them; the first pushed row is row 1, because row 0 of each table
 * is a placeholder. Widths are CP932 bytes, in which half-width kana take one byte and kanji two,
 * so expected texts are put together from a name and counted blanks.
 */
#include "engine/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp932.h"

namespace stablora {
namespace {

// Raises the count together with the table, since a row beyond the count is not part of it.
void AddSource(Store& store, const std::string& name, const std::string& effect1,
               const std::string& effect2) {
  SourceRow row;
  row[col::SourceName] = name;
  row[col::Effect1] = effect1;
  row[col::Effect2] = effect2;
  store.InbreedSourceTable.push_back(row);
  ++store.SourceCount;
}

/// A horse row whose own name and every pedigree cell hold `name`.
HorseRow RowNamedThroughout(const std::string& name) {
  HorseRow row;
  row[col::HorseName] = name;
  for (int c = col::Pedigree1; c <= col::Pedigree15; ++c) {
    row[c] = name;
  }
  // These cells differ from the repeated name, so a case that read a neighbouring column would
  // show it.
  row[col::LineName] = "*ﾀﾞｲﾁﾉｵｳ";
  row[col::Price] = "350";
  row[col::Growth] = "早熟";
  return row;
}

// A blank is one byte in CP932, so n is also the width in bytes.
std::string Blanks(int n) {
  return std::string(n, ' ');
}

TEST(EffectCodeTest, AbbreviatesBothEffectsInFiveBytes) {
  struct Case {
    const char* effect1;
    const char* effect2;
    const char* code;
  };
  // A code is two bytes, a blank and two bytes. 持 fills its half alone, as SP does with two
  // letters. A missing effect leaves two blanks, and so does 底力, which is why 瞬 is followed by
  // three.
  const std::vector<Case> cases{
      {"スピード", "スタミナ", "SP ST"}, {"スピード", "気性難", "SP 難"},
      {"スピード", "", "SP   "},         {"持続", "不明", "持 ？"},
      {"根性", "パワー", "根 PW"},       {"瞬発力", "底力", "瞬   "},
      {"", "スタミナ", "   ST"},
  };
  for (const Case& c : cases) {
    // A new store for each case, because the first row of a name wins and an earlier case's row
    // would hide the later one.
    Store store;
    AddSource(store, "ﾐﾗｲ", c.effect1, c.effect2);
    std::string code = EffectCode(store, "ﾐﾗｲ");
    EXPECT_EQ(code, c.code) << c.effect1 << " / " << c.effect2;
    EXPECT_EQ(Cp932Length(code), 5u);
  }
}

// Marks are ignored on both sides of the comparison, and the first match in table order wins: ﾐﾗｲ
// meets the row of *ﾐﾗｲ and gets SP ST, not the code of the later ﾐﾗｲ row with パワー. A trailing
// blank, however, belongs to the name and prevents a match.
TEST(EffectCodeTest, FindsTheFirstSourceRowWhateverTheMarks) {
  Store store;
  AddSource(store, "ｱｻﾋ", "根性", "");
  AddSource(store, "*ﾐﾗｲ", "スピード", "スタミナ");
  AddSource(store, "ﾐﾗｲ", "パワー", "");
  AddSource(store, "ﾊﾔﾃ", "瞬発力", "");
  EXPECT_EQ(EffectCode(store, "ﾐﾗｲ"), "SP ST");
  EXPECT_EQ(EffectCode(store, "+ﾐﾗｲ"), "SP ST");
  EXPECT_EQ(EffectCode(store, "*ﾊﾔﾃ"), "瞬   ");
  EXPECT_EQ(EffectCode(store, "ﾐﾗｲ "), "");
  EXPECT_EQ(EffectCode(store, "ﾋｶﾘ"), "");
}

TEST(FormatCellTest, PedigreeBoxesOfBothWindows) {
  const std::string name = "ﾀﾞｲﾁﾉｵｳ";  // 7 bytes
  // The name slot is 19 bytes (7 + 12 blanks), and 22 bytes (7 + 15) for column 4 in the search
  // window.
  const std::string slot19 = name + Blanks(12);
  const std::string slot22 = name + Blanks(15);
  Store store;
  AddSource(store, name, "スピード", "スタミナ");
  store.StallionTable.push_back(RowNamedThroughout(name));
  store.StallionCount = 1;
  struct Case {
    int column;
    CellStyle style;
    std::string text;
  };
  // Column 1 is the horse and columns 3 to 17 are its ancestors. In the main window column 3 puts
  // five blanks before the code, columns 4 to 9 none, and 10 to 17 one, which makes 19 + 5 + 5 =
  // 29, 24 and 25 bytes. The search window shows only the code for columns 1, 3 and 5. Columns 2,
  // 18 and 29 lie outside the pedigree and come back as stored.
  const std::vector<Case> cases{
      {1, kMainWindowBox, " SP ST"},
      {3, kMainWindowBox, slot19 + "     SP ST"},
      {4, kMainWindowBox, slot19 + "SP ST"},
      {5, kMainWindowBox, slot19 + "SP ST"},
      {9, kMainWindowBox, slot19 + "SP ST"},
      {10, kMainWindowBox, slot19 + " SP ST"},
      {17, kMainWindowBox, slot19 + " SP ST"},
      {1, kSearchWindowBox, "SP ST "},
      {3, kSearchWindowBox, "SP ST "},
      {4, kSearchWindowBox, slot22 + "SP ST"},
      {5, kSearchWindowBox, "SP ST "},
      {6, kSearchWindowBox, slot19 + "SP ST"},
      {9, kSearchWindowBox, slot19 + "SP ST"},
      {10, kSearchWindowBox, slot19 + " SP ST"},
      {1, kStoredText, name},
      {4, kStoredText, name},
      {2, kMainWindowBox, "*ﾀﾞｲﾁﾉｵｳ"},
      {18, kSearchWindowBox, "350"},
      {29, kMainWindowBox, "早熟"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCell(store, true, 1, c.column, c.style), c.text)
        << "column " << c.column << " style " << c.style;
  }
  // The box widths of the main window: 6, 29, 19 + code, 25.
  EXPECT_EQ(Cp932Length(FormatCell(store, true, 1, 1, kMainWindowBox)), 6u);
  EXPECT_EQ(Cp932Length(FormatCell(store, true, 1, 3, kMainWindowBox)), 29u);
  EXPECT_EQ(Cp932Length(FormatCell(store, true, 1, 10, kMainWindowBox)), 25u);
}

// Without a source row most boxes still keep their full width. The name takes 3 of 19 bytes, hence
// 16 blanks; column 3 adds 10 more and column 12 adds 6. Column 6 is the exception: it ends after
// the name slot, 19 bytes instead of 24.
TEST(FormatCellTest, HorseWithoutSourceRowShowsBlanksForItsCode) {
  const std::string name = "ﾊﾔﾃ";
  Store store;
  store.StallionTable.push_back(RowNamedThroughout(name));
  store.StallionCount = 1;
  EXPECT_EQ(FormatCell(store, true, 1, 1, kMainWindowBox), Blanks(6));
  EXPECT_EQ(FormatCell(store, true, 1, 3, kMainWindowBox), name + Blanks(16) + Blanks(10));
  EXPECT_EQ(FormatCell(store, true, 1, 6, kMainWindowBox), name + Blanks(16));
  EXPECT_EQ(FormatCell(store, true, 1, 12, kMainWindowBox), name + Blanks(16) + Blanks(6));
  EXPECT_EQ(FormatCell(store, true, 1, 1, kSearchWindowBox), Blanks(6));
}

TEST(FormatCellTest, MareNameIsShownAsStoredInEveryStyle) {
  Store store;
  // The source row gives the name a code, so the test would notice if a mare's own cell were
  // formatted like a stallion's.
  AddSource(store, "ﾐﾗｲ", "スピード", "スタミナ");
  store.MareTable.push_back(RowNamedThroughout("ﾐﾗｲ"));
  store.MareCount = 1;
  for (CellStyle style : {kStoredText, kMainWindowBox, kSearchWindowBox}) {
    EXPECT_EQ(FormatCell(store, false, 1, 1, style), "ﾐﾗｲ") << style;
  }
  // Only the mare's own name is exempt; her ancestors are laid out like a stallion's.
  EXPECT_EQ(FormatCell(store, false, 1, 3, kMainWindowBox), "ﾐﾗｲ" + Blanks(16) + "     SP ST");
}

TEST(FormatCellTest, LongNamesAreCutAtTheirSlot) {
  Store store;
  HorseRow row;
  row[col::Pedigree1 + 1] = "ABCDEFGHIJKLMNOPQRSTU";  // position 2, 21 bytes
  row[col::Pedigree1 + 3] = "一二三四五六七八九十";   // position 4, 20 bytes
  store.StallionTable.push_back(row);
  row[col::Pedigree1 + 1] = "A一二三四五六七八九十壱";  // 23 bytes
  store.StallionTable.push_back(row);
  store.StallionCount = 2;
  // The same 21-byte name loses two letters in the 19-byte slot and gains one blank in the 22-byte
  // slot.
  EXPECT_EQ(FormatCell(store, true, 1, 4, kMainWindowBox), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(FormatCell(store, true, 1, 4, kSearchWindowBox), "ABCDEFGHIJKLMNOPQRSTU ");
  // A full-width character cut in two leaves a blank for its first half.
  EXPECT_EQ(FormatCell(store, true, 1, 6, kMainWindowBox), "一二三四五六七八九 ");
  // The limit of 22 bytes holds A and ten full characters, 1 + 20 = 21 bytes, and half of the
  // eleventh, which becomes the last blank.
  EXPECT_EQ(FormatCell(store, true, 2, 4, kSearchWindowBox), "A一二三四五六七八九十 ");
}

TEST(FormatCellTest, OneCharacterGradesComeFullWidth) {
  struct Case {
    bool stallion;
    int column;
    const char* cell;
    const char* text;
  };
  // Only a single character is widened, so SS and an empty cell stay as they are. Column 28 counts
  // as a grade for stallions alone, and column 18 for neither sex.
  const std::vector<Case> cases{
      {true, 19, "S", "Ｓ"}, {true, 20, "?", "？"}, {true, 21, "SS", "SS"}, {true, 22, "E", "Ｅ"},
      {true, 23, "", ""},    {true, 28, "A", "Ａ"}, {false, 27, "B", "Ｂ"}, {false, 19, "C", "Ｃ"},
      {false, 28, "A", "A"},  // mares have no heredity grade
      {true, 18, "5", "5"},   // the price is no grade
  };
  for (const Case& c : cases) {
    Store store;
    HorseRow row;
    row[c.column] = c.cell;
    (c.stallion ? store.StallionTable : store.MareTable).push_back(row);
    (c.stallion ? store.StallionCount : store.MareCount) = 1;
    // The widening does not depend on the style; it applies to the stored text too.
    for (CellStyle style : {kStoredText, kMainWindowBox, kSearchWindowBox}) {
      EXPECT_EQ(FormatCell(store, c.stallion, 1, c.column, style), c.text)
          << (c.stallion ? "stallion" : "mare") << " column " << c.column << " style " << style;
    }
  }
}

// Row 1 of a table without horses and the placeholder row 0 both give an empty text instead of
// failing.
TEST(FormatCellTest, CellOutsideTheTableIsEmpty) {
  Store store;
  EXPECT_EQ(FormatCell(store, true, 1, 3, kMainWindowBox), "");
  EXPECT_EQ(FormatCell(store, false, 0, 51, kStoredText), "");
}

// The sixteen boxes of a row at once are the cells one by one: repeated ancestors, marks on
// either side, a name whose first source row comes after another's, names without a source row,
// empty cells, both tables, every style, and rows outside the table.
TEST(FormatPedigreeCellsTest, GivesWhatFormatCellGivesForEachPosition) {
  Store store;
  AddSource(store, "ｱｻﾋ", "根性", "");
  AddSource(store, "*ﾐﾗｲ", "スピード", "スタミナ");
  AddSource(store, "ﾐﾗｲ", "パワー", "");
  AddSource(store, "+ﾊﾔﾃ", "瞬発力", "気性難");
  AddSource(store, "ﾊﾔﾃ", "持続力", "");
  const std::vector<std::string> names = {"ﾐﾗｲ", "*ﾐﾗｲ", "+ﾊﾔﾃ", "ﾊﾔﾃ", "ｱｻﾋ", "",
                                          "ﾋｶﾘ", "*ｱｻﾋ", "ｱｻﾋ ", "ﾐﾗｲ", "ﾐﾗｲ", "ｿﾗ",
                                          "",    "ﾊﾔﾃ",  "+ﾐﾗｲ", "ﾋｶﾘ"};
  HorseRow row;
  for (int p = 0; p < kPedigreePositions; ++p) {
    row[ColumnOfPosition(p)] = names[p];
  }
  for (bool stallion : {true, false}) {
    HorseGrid& table = stallion ? store.StallionTable : store.MareTable;
    table.push_back(row);
    (stallion ? store.StallionCount : store.MareCount) = 1;
    for (CellStyle style : {kStoredText, kMainWindowBox, kSearchWindowBox}) {
      // Row 1 is the only horse; 0, 2 and -1 cover the placeholder row, the row past the end and a
      // negative number.
      for (int r : {0, 1, 2, -1}) {
        const auto boxes = FormatPedigreeCells(store, stallion, r, style);
        for (int p = 0; p < kPedigreePositions; ++p) {
          EXPECT_EQ(boxes[p], FormatCell(store, stallion, r, ColumnOfPosition(p), style))
              << "stallion " << stallion << " style " << style << " row " << r << " box " << p;
        }
      }
    }
  }
}

TEST(MainBoxTextTest, MatchesTheCellTextsOfTheMainWindow) {
  Store store;
  AddSource(store, "ﾐﾗｲ", "持続", "");
  store.StallionTable.push_back(RowNamedThroughout("ﾐﾗｲ"));
  store.StallionCount = 1;
  // MainBoxText gets the code from its caller and not from the store, so one lookup serves all
  // sixteen boxes.
  std::string code = EffectCode(store, "ﾐﾗｲ");
  for (int p = 0; p < 16; ++p) {
    // Column 2 is no pedigree cell, so every position after 0 is shifted by two: position 1 is
    // column 3 and position 15 is column 17.
    int column = p == 0 ? 1 : p + 2;
    EXPECT_EQ(MainBoxText(p, "ﾐﾗｲ", code), FormatCell(store, true, 1, column, kMainWindowBox)) << p;
  }
  // Positions end at 15, and the next one gives an empty text.
  EXPECT_EQ(MainBoxText(16, "ﾐﾗｲ", code), "");
}

// The name is what stands in the first 19 bytes, without the blanks around it. The code lies
// behind the slot and is not read, while a mark and a blank inside the name are kept.
TEST(NameFromBoxTest, ReadsBackTheNameSlot) {
  EXPECT_EQ(NameFromBox(MainBoxText(1, "ﾊﾔﾃ", "SP ST")), "ﾊﾔﾃ");
  EXPECT_EQ(NameFromBox(MainBoxText(9, "+ﾊﾔﾃ ﾌﾞﾙｰ", "")), "+ﾊﾔﾃ ﾌﾞﾙｰ");
  EXPECT_EQ(NameFromBox("  ﾊﾔﾃ"), "ﾊﾔﾃ");
  EXPECT_EQ(NameFromBox(""), "");
  // A name longer than its slot reads back cut.
  EXPECT_EQ(NameFromBox(MainBoxText(4, "一二三四五六七八九十", "SP ST")), "一二三四五六七八九");
  // The cut applies to any text, also one without padding: 21 letters come back as 19.
  EXPECT_EQ(NameFromBox("ABCDEFGHIJKLMNOPQRSTU"), "ABCDEFGHIJKLMNOPQRS");
}

}  // namespace
}  // namespace stablora
