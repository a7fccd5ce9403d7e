/*
 * Builds a small data folder, starts a store on it and compares the CSV files that ExportTables
 * writes with their expected bytes. The fixture writes CP932 masters and overlays first and then
 * runs StartUp, so the expected rows show loading and export together. Later tests change a loaded
 * table or block the target folder before exporting.
 */
#include "store/csv_export.h"

#include <gtest/gtest.h>

#include <string>

#include "store/data_set_fixture.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::ReadBytes;
using test::Record;
using test::WriteCp932File;

// The UTF-8 byte order mark. The expected text of each exported file starts with it.
const std::string kBom = "\xEF\xBB\xBF";

class CsvExportTest : public ::testing::Test {
 protected:
  // The files and store.Directory must be in place before StartUp reads them. If the ASSERT fails,
  // GoogleTest skips the test body, so no export runs on a half-loaded store.
  void SetUp() override {
    // The values are chosen for the quoting rules: a name with a comma and a line name with an
    // inner quote, the latter shared by the mare and the nick pair.
    dir =
        test::WriteMasters(Record(30, {{1, "\"ﾀﾞｲﾁ,ｵｳ\""},
                                       {2, "ﾀﾞｲﾁ系"},
                                       {3, "ﾁﾁ"},
                                       {17, "ｿｾﾝ"},
                                       {18, "350"},
                                       {19, "A"},
                                       {20, "B"},
                                       {23, "C"},
                                       {24, "S"},
                                       {25, "A"},
                                       {26, "D"},
                                       {28, "E"},
                                       {29, "早熟"},
                                       {30, "中"}}),
                           Record(27, {{1, "ﾐﾄﾞﾘ"}, {2, "a\"b"}, {19, "SS"}, {20, "?"}, {27, "A"}}),
                           "ﾊﾔﾃ,スピード,\r\n", "ﾀﾞｲﾁ系,a\"b\r\n");
    // These records come out with status A and row number 0002, after the single master record of
    // their table.
    WriteCp932File(dir / kStallionOverlayFile, Record(30, {{1, "+ｷﾝｸﾞ"}, {2, "ｷﾝｸﾞ系"}}));
    WriteCp932File(dir / kSourceOverlayFile, "*ｷﾝｸﾞ,根性,持続\r\n");
    store.Directory = dir;
    ASSERT_EQ(StartUp(store, false).status, StartUpResult::kOk);
  }

  std::filesystem::path dir;
  Store store;
};

TEST_F(CsvExportTest, WritesFiveFilesByteForByte) {
  // Two folder levels that the test does not create, so the export has to make both.
  std::filesystem::path out = dir / "export" / "deeper";
  std::string error;
  ASSERT_TRUE(ExportTables(store, out, error)) << error;

  EXPECT_EQ(ReadBytes(out / "stallions.csv"),
            kBom +
                "行番号,状態,馬名,系統,父,父父,母父,父父父,父母父,母父父,母母父,父父父父,父父母父,"
                "父母父父,父母母父,母父父父,母父母父,母母父父,母母母父,価格,スピ,スタ,根性,気性,"
                "パワ,瞬発,芝適,ダ適,体力,遺伝,成長,距離,SP値,ST値,芝値,ダ値\r\n"
                "0001,,\"ﾀﾞｲﾁ,ｵｳ\",ﾀﾞｲﾁ系,ﾁﾁ,,,,,,,,,,,,,,ｿｾﾝ,350,A,B,,,C,S,A,D,,E,早熟,中,"
                "50,40,52,32\r\n"
                "0002,A,+ｷﾝｸﾞ,ｷﾝｸﾞ系,,,,,,,,,,,,,,,,,,,,,,,,,,,,,-7,-2,-5,-5\r\n");
  EXPECT_EQ(ReadBytes(out / "mares.csv"),
            kBom +
                "行番号,状態,馬名,系統,父,父父,母父,父父父,父母父,母父父,母母父,父父父父,父父母父,"
                "父母父父,父母母父,母父父父,母父母父,母母父父,母母母父,価格,スピ,スタ,根性,気性,"
                "パワ,瞬発,芝適,ダ適,体力,SP値,ST値,芝値,ダ値\r\n"
                "0001,,ﾐﾄﾞﾘ,\"a\"\"b\",,,,,,,,,,,,,,,,,SS,?,,,,,,,A,70,0,8,8\r\n");
  // Row numbers do not give the output order here: the added source 0002 is listed ahead of 0001.
  EXPECT_EQ(ReadBytes(out / "sources.csv"), kBom +
                                                "行番号,状態,馬名,効果1,効果2\r\n"
                                                "0002,A,*ｷﾝｸﾞ,根性,持続\r\n"
                                                "0001,,ﾊﾔﾃ,スピード,\r\n");
  EXPECT_EQ(ReadBytes(out / "nicks.csv"), kBom + "父系統,母系統\r\nﾀﾞｲﾁ系,\"a\"\"b\"\r\n");
  // ﾀﾞｲﾁ系 occurs in a stallion and in the nick pair but is listed once; ｷﾝｸﾞ系 comes from the
  // overlay stallion.
  EXPECT_EQ(ReadBytes(out / "lines.csv"), kBom + "系統\r\n\"a\"\"b\"\r\nｷﾝｸﾞ系\r\nﾀﾞｲﾁ系\r\n");
}

TEST_F(CsvExportTest, FieldsWithLineEndsAreQuoted) {
  // Set straight in the table, because a line end in a data file would end the field. The export
  // must quote a lone CR as well as a lone LF and leave both unchanged inside the quotes.
  store.NickTable[1][col::NickSireLine] = "x\ry";
  store.NickTable[1][col::NickDamLine] = "x\ny";
  std::string error;
  ASSERT_TRUE(ExportTables(store, dir / "out", error));
  EXPECT_EQ(ReadBytes(dir / "out" / "nicks.csv"), kBom + "父系統,母系統\r\n\"x\ry\",\"x\ny\"\r\n");
}

TEST_F(CsvExportTest, UnwritableFolderIsReported) {
  // A plain file takes the folder's name, so a folder can be made neither there nor below it.
  test::WriteCp932File(dir / "taken", "a file, not a folder");
  std::string error;
  EXPECT_FALSE(ExportTables(store, dir / "taken", error));
  EXPECT_EQ(error, "保存できませんでした: " + (dir / "taken").string());
  EXPECT_FALSE(ExportTables(store, dir / "taken" / "below", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace stablora
