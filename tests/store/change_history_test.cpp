#include "store/change_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// A store on a folder of its own whose overlay writes are noted in a history.
struct HistoryFixture {
  HistoryFixture() {
    store.Directory = test::MakeTempDir();
    store.Messages = &messages;
    store.Changes = &history;
  }
  std::filesystem::path File(const std::string& name) const { return store.Directory / name; }
  /// One change of the person: writes each (file, bytes) through the overlay writer.
  void Change(std::initializer_list<std::pair<std::string, std::string>> writes) {
    history.Open();
    for (const auto& [name, bytes] : writes) {
      EXPECT_TRUE(WriteOverlayFile(store, name, bytes));
    }
    history.Close();
  }
  bool Reloaded() {
    ++reloads;
    return reloadSucceeds;
  }
  bool Undo() {
    return history.Undo(store, [this] { return Reloaded(); });
  }
  bool Redo() {
    return history.Redo(store, [this] { return Reloaded(); });
  }

  Store store;
  test::RecordingMessages messages;
  ChangeHistory history{3};
  int reloads = 0;
  bool reloadSucceeds = true;
};

const char* const kFileA = "Stablora_m_Upd.txt";
const char* const kFileB = "Stablora_i_Upd.txt";

TEST(ChangeHistoryTest, ChangesAreTakenBackInTurnAndRedoneUntilANewChange) {
  HistoryFixture f;
  WriteBytes(f.File(kFileA), "a0");
  f.Change({{kFileA, "a1"}, {kFileB, "b1"}, {kFileA, "a2"}});  // a file not there before
  f.Change({{kFileA, "a3"}});
  ASSERT_TRUE(f.history.CanUndo());
  EXPECT_FALSE(f.history.CanRedo());

  EXPECT_TRUE(f.Undo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a2");
  EXPECT_TRUE(f.Undo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a0");  // before the change's first write
  EXPECT_FALSE(std::filesystem::exists(f.File(kFileB)));
  EXPECT_FALSE(f.history.CanUndo());
  EXPECT_FALSE(f.Undo());

  EXPECT_TRUE(f.Redo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a2");  // after the change's last write
  EXPECT_EQ(test::ReadBytes(f.File(kFileB)), "b1");
  EXPECT_EQ(f.reloads, 3);
  EXPECT_TRUE(f.history.CanRedo());

  // A new change forgets what could be redone.
  f.Change({{kFileB, "b2"}});
  EXPECT_FALSE(f.history.CanRedo());
  EXPECT_FALSE(f.Redo());
  EXPECT_TRUE(f.messages.errors.empty());
}

TEST(ChangeHistoryTest, EachChangeKeepsItsOwnWordsThroughUndoAndRedo) {
  HistoryFixture f;
  auto described = [&f](const std::string& bytes, const std::string& words) {
    f.history.Open();
    EXPECT_TRUE(WriteOverlayFile(f.store, kFileA, bytes));
    f.history.Describe(words);
    f.history.Close();
  };
  EXPECT_EQ(f.history.UndoText(), "");
  described("a1", "登録しました: +ﾊﾔﾃ");
  described("a2", "削除しました: +ﾊﾔﾃ");
  // A change that wrote nothing is not kept, and its words do not stick to the next change.
  f.history.Open();
  f.history.Describe("更新しました: +ﾂｷｶｹﾞ");
  f.history.Close();
  f.Change({{kFileA, "a3"}});

  EXPECT_EQ(f.history.UndoText(), "");
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(f.history.UndoText(), "削除しました: +ﾊﾔﾃ");
  EXPECT_EQ(f.history.RedoText(), "");
  ASSERT_TRUE(f.Undo());
  EXPECT_EQ(f.history.UndoText(), "登録しました: +ﾊﾔﾃ");
  EXPECT_EQ(f.history.RedoText(), "削除しました: +ﾊﾔﾃ");
  ASSERT_TRUE(f.Redo());
  EXPECT_EQ(f.history.UndoText(), "削除しました: +ﾊﾔﾃ");
  EXPECT_EQ(f.history.RedoText(), "");
}

TEST(ChangeHistoryTest, OnlyOpenChangesThatWroteAFileAreKeptAndTheOldestGoFirst) {
  HistoryFixture f;
  EXPECT_TRUE(WriteOverlayFile(f.store, kFileA, "outside"));  // no change open: not noted
  f.Change({});                                               // wrote nothing
  EXPECT_FALSE(f.history.CanUndo());

  // An open inside an open change joins it.
  f.history.Open();
  f.history.Open();
  EXPECT_TRUE(WriteOverlayFile(f.store, kFileA, "n1"));
  f.history.Close();
  EXPECT_FALSE(f.history.CanUndo());
  f.history.Close();
  EXPECT_TRUE(f.history.CanUndo());

  for (const char* bytes : {"n2", "n3", "n4"}) {
    f.Change({{kFileA, bytes}});
  }
  // The history holds three: n1's change is forgotten.
  EXPECT_TRUE(f.Undo());
  EXPECT_TRUE(f.Undo());
  EXPECT_TRUE(f.Undo());
  EXPECT_FALSE(f.Undo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "n1");
}

TEST(ChangeHistoryTest, RestoreThatCannotBeWrittenChangesNothing) {
  HistoryFixture f;
  WriteBytes(f.File(kFileA), "a0");
  WriteBytes(f.File(kFileB), "b0");
  f.Change({{kFileA, "a1"}, {kFileB, "b1"}});

  // Both files are given back at once or not at all: whichever step before the journal is in
  // place fails, no file changes.
  for (FileCallKind kind : {kOpenCall, kWriteCall, kFsyncCall, kRenameCall}) {
    SCOPED_TRACE(kind);
    f.messages.errors.clear();
    {
      test::FileFaultGuard guard(
          f.store, FileFault{kind == kRenameCall ? 1 : 2, false, FileError::kOther, kind});
      EXPECT_FALSE(f.Undo());
    }
    ASSERT_EQ(f.messages.errors.size(), 1u);
    EXPECT_EQ(f.messages.errors[0].first, "保存エラー");
    EXPECT_TRUE(f.messages.errors[0].second.starts_with("保存できませんでした: "));
    EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a1");
    EXPECT_EQ(test::ReadBytes(f.File(kFileB)), "b1");
    EXPECT_EQ(f.reloads, 0);
    EXPECT_TRUE(f.history.CanUndo());
    EXPECT_FALSE(f.history.CanRedo());
  }
  for (const auto& entry : std::filesystem::directory_iterator(f.store.Directory)) {
    EXPECT_EQ(entry.path().filename().string().front(), 'S') << entry.path();
  }

  // A reload that fails puts the files back too.
  f.messages.errors.clear();
  f.reloadSucceeds = false;
  EXPECT_FALSE(f.Undo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a1");
  EXPECT_EQ(test::ReadBytes(f.File(kFileB)), "b1");
  EXPECT_TRUE(f.history.CanUndo());

  f.reloadSucceeds = true;
  EXPECT_TRUE(f.Undo());
  EXPECT_EQ(test::ReadBytes(f.File(kFileA)), "a0");
  EXPECT_EQ(test::ReadBytes(f.File(kFileB)), "b0");
}

// Another program's change to a file of the change since this session wrote it (a line added by
// hand, the file replaced or removed) refuses 元に戻す and やり直し: giving the file its old bytes
// would drop that change without a word. No file changes and the history is cleared.
TEST(ChangeHistoryTest, FileChangedElsewhereRefusesUndoAndRedo) {
  struct Case {
    const char* what;
    bool redo;
    std::function<void(const std::filesystem::path&)> meddle;
  };
  for (const Case& c : {
           Case{"a line added", false,
                [](const std::filesystem::path& p) { std::ofstream(p, std::ios::app) << "x\r\n"; }},
           Case{"removed", false,
                [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
           Case{"written back before the redo", true,
                [](const std::filesystem::path& p) { WriteBytes(p, "a9"); }},
       }) {
    SCOPED_TRACE(c.what);
    HistoryFixture f;
    WriteBytes(f.File(kFileA), "a0");
    f.Change({{kFileA, "a1"}, {kFileB, "b1"}});
    if (c.redo) {
      ASSERT_TRUE(f.Undo());
    }
    c.meddle(f.File(kFileA));
    const bool exists = std::filesystem::exists(f.File(kFileA));
    const std::string meddled = exists ? test::ReadBytes(f.File(kFileA)) : "";
    const bool bExists = std::filesystem::exists(f.File(kFileB));
    EXPECT_FALSE(c.redo ? f.Redo() : f.Undo());
    ASSERT_EQ(f.messages.errors.size(), 1u);
    EXPECT_EQ(f.messages.errors[0].first, "保存エラー");
    EXPECT_EQ(f.messages.errors[0].second,
              std::string("上書き用ファイルがほかで変更されたため元に戻せません: ") + kFileA);
    EXPECT_EQ(std::filesystem::exists(f.File(kFileA)), exists);
    if (exists) {
      EXPECT_EQ(test::ReadBytes(f.File(kFileA)), meddled);
    }
    EXPECT_EQ(std::filesystem::exists(f.File(kFileB)), bExists);
    EXPECT_FALSE(f.history.CanUndo());
    EXPECT_FALSE(f.history.CanRedo());
  }
}

TEST(ChangeHistoryTest, FailedWriteIsNotPartOfTheChange) {
  HistoryFixture f;
  // An overlay that is a folder can be neither read nor replaced: only the other file is noted.
  std::filesystem::create_directory(f.File(kFileA));
  f.history.Open();
  EXPECT_FALSE(WriteOverlayFile(f.store, kFileA, "a1"));
  EXPECT_TRUE(WriteOverlayFile(f.store, kFileB, "b1"));
  f.history.Close();
  f.messages.errors.clear();
  EXPECT_TRUE(f.Undo());
  EXPECT_FALSE(std::filesystem::exists(f.File(kFileB)));
  EXPECT_TRUE(std::filesystem::is_directory(f.File(kFileA)));
  EXPECT_TRUE(f.messages.errors.empty());
}

}  // namespace
}  // namespace stablora
