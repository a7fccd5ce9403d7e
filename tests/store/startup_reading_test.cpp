/*
 * Checks that start-up split into a reading step and a finishing step builds the same store as one
 * call of StartUp. Both tests load the folder made by RichFolder twice, once with StartUp as the
 * reference and once through a StartUpReading, and compare the outcomes. The split path runs in a
 * fixed order: Start, then Wait, then, after a good status, FinishStartUp on the reading's own
 * store. When the reading fails, the status and file name from Wait are compared with those of
 * StartUp.
 */
#include "store/startup_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/data_set_fixture.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::Mare;
using test::Record;
using test::Stallion;
using test::WriteCp932File;
using test::WriteMasters;

/// A folder with all that start-up does to the tables: a user stallion and a changed master row
/// in the stallion overlay, sources out of name order with an overlay that adds one, lines met
/// more than once.
std::filesystem::path RichFolder() {
  // The source names stand in the order ﾐﾄﾞﾘ, ｱｵｿﾞﾗ so that sorting has something to move, and
  // ﾀﾞｲﾁ系 and ﾊﾔﾃ系 occur twice among the horses so that the line list has repeats to drop.
  auto dir = WriteMasters(
      Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系") + Stallion("ｱｵｿﾞﾗ", "ﾀﾞｲﾁ系") + Stallion("ﾀﾞｲﾁﾉｵｳ", "ﾀﾞｲﾁ系"),
      Mare("ﾐﾄﾞﾘ", "ｱｵ系") + Mare("ｻｸﾗ", "ﾊﾔﾃ系"), "ﾐﾄﾞﾘ,,\r\nｱｵｿﾞﾗ,スピード,\r\n",
      "ﾀﾞｲﾁ系,ｱｵ系\r\nﾊﾔﾃ系,ｱｵ系\r\n");
  // The marked +ﾕｳﾋ is appended as row 4 and the unmarked ﾊﾔﾃ replaces master row 1, so three
  // master stallions become four.
  WriteCp932File(dir / kStallionOverlayFile,
                 Record(42, {{1, "+ﾕｳﾋ"}, {2, "ｾｷﾖｳ系"}, {41, "1"}, {42, "0004"}}) +
                     Record(42, {{1, "ﾊﾔﾃ"}, {2, "ﾊﾔﾃ系"}, {18, "500"}, {41, "2"}, {42, "0001"}}));
  // The plus sign sorts before half-width katakana, so this added source ends up in row 1, which
  // the first test uses to see that sorting took place.
  WriteCp932File(dir / kSourceOverlayFile, "+ﾕｳﾋ,根性,1\r\n");
  return dir;
}

// Being a helper, it is left early by a failed ASSERT without ending the test that called it; the
// loop over the purposes then goes on.
void ExpectSameStore(const Store& split, const Store& whole) {
  EXPECT_EQ(split.StallionCount, whole.StallionCount);
  EXPECT_EQ(split.MareCount, whole.MareCount);
  EXPECT_EQ(split.SourceCount, whole.SourceCount);
  EXPECT_EQ(split.NickCount, whole.NickCount);
  EXPECT_EQ(split.LineCount, whole.LineCount);
  EXPECT_EQ(split.MasterStallionCount, whole.MasterStallionCount);
  EXPECT_EQ(split.MasterMareCount, whole.MasterMareCount);
  EXPECT_EQ(split.MasterSourceCount, whole.MasterSourceCount);
  EXPECT_TRUE(split.StallionTable == whole.StallionTable);
  EXPECT_TRUE(split.MareTable == whole.MareTable);
  EXPECT_TRUE(split.InbreedSourceTable == whole.InbreedSourceTable);
  EXPECT_TRUE(split.NickTable == whole.NickTable);
  EXPECT_EQ(split.LineList, whole.LineList);
  EXPECT_TRUE(split.StallionMasterCopy == whole.StallionMasterCopy);
  EXPECT_TRUE(split.MareMasterCopy == whole.MareMasterCopy);
  EXPECT_TRUE(split.SourceMasterCopy == whole.SourceMasterCopy);
  EXPECT_EQ(split.CurrentStallionRow, whole.CurrentStallionRow);
  EXPECT_EQ(split.CurrentMareRow, whole.CurrentMareRow);
  EXPECT_EQ(split.CurrentSourceRow, whole.CurrentSourceRow);
  EXPECT_EQ(split.CurrentNickRow, whole.CurrentNickRow);
  EXPECT_EQ(split.BusyFlag, whole.BusyFlag);
  EXPECT_EQ(split.Revision, whole.Revision);
  // The loop indexes both lists by the size of the first, so unequal sizes must stop here.
  ASSERT_EQ(split.OverlaysOnDisk.size(), whole.OverlaysOnDisk.size());
  for (std::size_t i = 0; i < split.OverlaysOnDisk.size(); ++i) {
    EXPECT_EQ(split.OverlaysOnDisk[i].name, whole.OverlaysOnDisk[i].name);
    EXPECT_EQ(split.OverlaysOnDisk[i].size, whole.OverlaysOnDisk[i].size);
    // Equal inodes are expected only because both stores read the same files in the same folder.
    EXPECT_EQ(split.OverlaysOnDisk[i].inode, whole.OverlaysOnDisk[i].inode);
    // Both pointers are tested before the next line dereferences them.
    ASSERT_TRUE(split.OverlaysOnDisk[i].bytes && whole.OverlaysOnDisk[i].bytes);
    EXPECT_EQ(*split.OverlaysOnDisk[i].bytes, *whole.OverlaysOnDisk[i].bytes);
  }
}

// The reading on its worker thread and the rest of start-up after it give the very store that
// StartUp gives, for editing and for reading only.
TEST(StartUpReadingTest, SplitStartUpGivesTheTablesOfStartUp) {
  auto dir = RichFolder();
  for (LoadPurpose purpose : {LoadPurpose::kEditing, LoadPurpose::kReadingOnly}) {
    SCOPED_TRACE(purpose == LoadPurpose::kEditing ? "editing" : "reading only");
    Store whole;
    whole.Directory = dir;
    ASSERT_EQ(StartUp(whole, false, purpose).status, StartUpResult::kOk);
    ASSERT_EQ(whole.StallionCount, 4);  // the fixture really merged its overlay
    ASSERT_EQ(whole.InbreedSourceTable[1][col::SourceName], "+ﾕｳﾋ");  // and sorted the sources

    StartUpReading reading;
    reading.Start(dir, purpose);
    ASSERT_TRUE(reading.Started());
    // The store is not touched until Wait has returned, since the worker thread fills it up to
    // then.
    ASSERT_EQ(reading.Wait().status, StartUpResult::kOk);
    EXPECT_EQ(reading.store().Directory, dir);
    FinishStartUp(reading.store(), false);
    ExpectSameStore(reading.store(), whole);
  }
}

// A reading that fails stops as StartUp stops, naming the same file.
TEST(StartUpReadingTest, FailedReadingGivesTheResultOfStartUp) {
  struct Case {
    const char* what;
    void (*spoil)(const std::filesystem::path& dir);
    StartUpResult::Status status;
  };
  const Case cases[] = {
      {"missing master",
       [](const std::filesystem::path& dir) { std::filesystem::remove(dir / kNickMasterFile); },
       StartUpResult::kUnreadableMaster},
      {"overlay that is a folder",
       [](const std::filesystem::path& dir) {
         // RichFolder has already written a file of this name, and a folder cannot be made while
         // it is there.
         std::filesystem::remove(dir / kSourceOverlayFile);
         std::filesystem::create_directory(dir / kSourceOverlayFile);
       },
       StartUpResult::kUnreadableOverlay},
      {"too many rows",
       [](const std::filesystem::path& dir) {
         std::string nicks;
         // Names n0 to n9999 make 10000 records, one more than the 9999 rows a table may hold.
         for (int i = 0; i < 10000; ++i) {
           nicks += "n" + std::to_string(i) + ",x\r\n";
         }
         WriteCp932File(dir / kNickMasterFile, nicks);
       },
       StartUpResult::kTooManyRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dir = RichFolder();
    c.spoil(dir);
    Store whole;
    whole.Directory = dir;
    StartUpResult expected = StartUp(whole, false);
    // The reference run must fail in the intended way first; otherwise two equal but unintended
    // results would pass.
    ASSERT_EQ(expected.status, c.status);
    StartUpReading reading;
    reading.Start(dir);
    StartUpResult result = reading.Wait();
    EXPECT_EQ(result.status, expected.status);
    EXPECT_EQ(result.file, expected.file);
  }
}

}  // namespace
}  // namespace stablora
