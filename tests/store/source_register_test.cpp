#include "store/source_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/file_ops.h"
#include "store/lookups.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;
using test::ReadCp932File;
using test::RecordingMessages;

struct RegisterFixture {
  RegisterFixture() {
    store.Directory = test::MakeTempDir();
    // The store points at the fixture's own recorder, so the fixture has to stay where it was
    // built.
    store.Messages = &messages;
    AppendHorse(store, kStallionKind, HorseCells({"サンデー", "サンデー系"}), true);
    AppendHorse(store, kMareKind, HorseCells({"ダイナ", "ノーザン系"}), true);
    AppendSource(store, "サンデー", "スピード", "", true);
    store.StallionSortKey = 101;
    store.MareSortKey = 101;
  }
  ~RegisterFixture() { std::filesystem::remove_all(store.Directory); }

  std::filesystem::path File(const char* name) const { return store.Directory / name; }

  // The search starts at row 1, which leaves 0 free to mean that no row has the name.
  int RowNamed(const std::string& name) const {
    for (int r = 1; r <= store.SourceCount; ++r) {
      if (store.InbreedSourceTable[r][col::SourceName] == name) {
        return r;
      }
    }
    return 0;
  }

  Store store;
  RecordingMessages messages;
};

TEST(SourceRegisterTest, NewNameWithEffectsIsAppendedAndSaved) {
  RegisterFixture f;
  EXPECT_TRUE(RegisterSourceEffects(f.store, "*新馬", "スピード", "根性"));
  ASSERT_EQ(f.store.SourceCount, 2);
  int row = f.RowNamed("*新馬");
  ASSERT_NE(row, 0);
  const SourceRow& source = f.store.InbreedSourceTable[row];
  EXPECT_EQ(source[col::Effect1], "スピード");
  EXPECT_EQ(source[col::Effect2], "根性");
  EXPECT_EQ(source[col::SourceRowStatus], "A");
  EXPECT_EQ(source[col::SourceRowNumber], "0002");
  EXPECT_EQ(ReadCp932File(f.File(kSourceOverlayFile)), "*新馬,スピード,根性\r\n");
  // Registering saves the horse tables too, although neither horse here names the new source.
  EXPECT_TRUE(std::filesystem::exists(f.File(kStallionOverlayFile)));
  EXPECT_TRUE(std::filesystem::exists(f.File(kMareOverlayFile)));
}

// The mark does not count when the row is looked for: +旧馬 becomes *旧馬 in place, so the count stays
// 2 and the row number 0002. Empty effects overwrite the old ones instead of leaving them.
TEST(SourceRegisterTest, RowFoundUnderTheOtherMarkTakesNameAndEffects) {
  RegisterFixture f;
  AppendSource(f.store, "+旧馬", "パワー", "持続", false);
  AppendHorse(f.store, kStallionKind, HorseCells({"+子", "系", "+旧馬"}), false);
  EXPECT_TRUE(RegisterSourceEffects(f.store, "*旧馬", "", ""));
  EXPECT_EQ(f.store.SourceCount, 2);
  int row = f.RowNamed("*旧馬");
  ASSERT_NE(row, 0);
  const SourceRow& source = f.store.InbreedSourceTable[row];
  EXPECT_EQ(source[col::Effect1], "");
  EXPECT_EQ(source[col::Effect2], "");
  EXPECT_EQ(source[col::SourceRowStatus], "U");
  EXPECT_EQ(source[col::SourceRowNumber], "0002");
  // An added source with no effect left is not written.
  EXPECT_EQ(ReadCp932File(f.File(kSourceOverlayFile)), "");
  // The new mark reached the user horse's pedigree before the stallions were saved.
  EXPECT_EQ(f.store.StallionTable[2][col::Pedigree1], "*旧馬");
  // The comma that ends the sought text makes the third field match as a whole.
  EXPECT_NE(ReadCp932File(f.File(kStallionOverlayFile)).find("+子,系,*旧馬,"), std::string::npos);
}

TEST(SourceRegisterTest, NoRowAndNoEffectChangesNothing) {
  RegisterFixture f;
  EXPECT_FALSE(RegisterSourceEffects(f.store, "+新馬", "", ""));
  EXPECT_EQ(f.store.SourceCount, 1);
  EXPECT_EQ(f.store.CurrentSourceRow, 0);
  EXPECT_TRUE(std::filesystem::is_empty(f.store.Directory));
}

// The three overlays a mark may change are one change of the files: when it cannot be made, the
// person hears of it once and no file is written.
TEST(SourceRegisterTest, SavesStallionsMaresAndSourcesAsOneChange) {
  RegisterFixture f;
  test::FileFaultGuard guard(f.store, FileFault{1, true, FileError::kOther, kRenameCall});
  EXPECT_TRUE(RegisterSourceEffects(f.store, "*新馬", "スピード", ""));
  using Message = std::pair<std::string, std::string>;
  EXPECT_EQ(f.messages.errors,
            (std::vector<Message>{{"保存エラー", "保存できませんでした: Stablora_m_Upd.txt"}}));
  EXPECT_TRUE(std::filesystem::is_empty(f.store.Directory));
  // The row stays in memory; the window reads the tables again after such a change.
  EXPECT_NE(f.RowNamed("*新馬"), 0);
}

// A horse's mark changes and its source row is a master row (found by the name without mark):
// the master row keeps its name, so that the next start does not bring it back beside a renamed
// copy; a row the person added takes the new mark.
TEST(SourceRegisterTest, MarkChangeRenamesOnlyASourceRowThePersonAdded) {
  for (bool registering : {false, true}) {
    SCOPED_TRACE(registering ? "effects registered" : "renamed");
    RegisterFixture f;
    AppendSource(f.store, "+自家", "根性", "", false);
    for (const char* marked : {"*サンデー", "*自家"}) {
      if (registering) {
        RegisterSourceEffects(f.store, marked, "持続", "");
      } else {
        RenameSource(f.store, FindSource(f.store, marked), marked);
      }
    }
    EXPECT_NE(f.RowNamed("サンデー"), 0);
    EXPECT_EQ(f.RowNamed("*サンデー"), 0);
    EXPECT_NE(f.RowNamed("*自家"), 0);
    for (int kind : {kStallionKind, kMareKind}) {
      std::filesystem::path name = kind == kStallionKind ? kStallionMasterFile : kMareMasterFile;
      test::WriteCp932File(f.store.Directory / name, "");
    }
    test::WriteCp932File(f.File(kSourceMasterFile), "サンデー,スピード,\r\n");
    test::WriteCp932File(f.File(kNickMasterFile), "");
    Store again;
    again.Directory = f.store.Directory;
    ASSERT_EQ(StartUp(again, false).status, StartUpResult::kOk);
    ASSERT_EQ(again.SourceCount, 2) << "a source row came back twice";
    EXPECT_EQ(again.InbreedSourceTable[1][col::SourceName], "*自家");
    EXPECT_EQ(again.InbreedSourceTable[2][col::SourceName], "サンデー");
    EXPECT_EQ(again.InbreedSourceTable[2][col::Effect1], registering ? "持続" : "スピード");
  }
}

TEST(SourceRegisterTest, FullSourceTableRefusesANewRow) {
  RegisterFixture f;
  // Raising the count is enough to make the table full; EnsureRow makes the rows up to kMaxRows
  // exist without filling them.
  f.store.SourceCount = kMaxRows;
  EnsureRow(f.store.InbreedSourceTable, kMaxRows);
  EXPECT_FALSE(RegisterSourceEffects(f.store, "*新馬", "スピード", ""));
  EXPECT_EQ(f.store.SourceCount, kMaxRows);
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.messages.errors[0].first, "登録エラー");
  EXPECT_EQ(f.messages.errors[0].second, "これ以上登録できません（上限 9999 件）");
}

}  // namespace
}  // namespace stablora
