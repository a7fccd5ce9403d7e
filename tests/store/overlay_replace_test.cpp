// How a save replaces an overlay file: a fresh temporary file each time, created exclusively and
// never through a link, the old file's permission bits kept, a linked overlay replaced by a plain
// file in the folder and what it leads to left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::ReadBytes;

/// Records the names of the files a save creates; plants a symbolic link at the name of the
/// first one just before it is created, as another program might.
class WatchingFileSystem : public NativeFileSystem {
 public:
  explicit WatchingFileSystem(std::filesystem::path dir, std::filesystem::path linkTarget = {})
      : dir_(std::move(dir)), linkTarget_(std::move(linkTarget)) {}

  Handle CreateNew(Handle folder, const std::string& name, std::uint32_t permissions) override {
    std::filesystem::path path = dir_ / name;
    created.emplace_back(path);
    if (!linkTarget_.empty() && created.size() == 1) {
      std::filesystem::create_symlink(linkTarget_, path);
    }
    return NativeFileSystem::CreateNew(folder, name, permissions);
  }

  std::vector<std::string> created;

 private:
  std::filesystem::path dir_;
  std::filesystem::path linkTarget_;
};

struct ReplaceFixture {
  ReplaceFixture() {
    store.Directory = dir;
    store.Messages = &messages;
    test::AppendHorse(store, kStallionKind, test::HorseCells({"+ﾀｹﾉｵｰ", "*ﾉｰｻﾞﾝ"}), false);
  }
  ~ReplaceFixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(outside);
  }
  std::filesystem::path Overlay() const { return dir / kStallionOverlayFile; }

  std::filesystem::path dir = test::MakeTempDir();
  std::filesystem::path outside = test::MakeTempDir();
  Store store;
  test::RecordingMessages messages;
};

mode_t Permissions(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(OverlayReplaceTest, EverySaveCreatesAFreshTemporaryFileExclusively) {
  ReplaceFixture f;
  WatchingFileSystem files(f.dir);
  f.store.Files = &files;
  for (int i = 0; i < 5; ++i) {
    // New bytes each time: a save of the bytes already on disk replaces nothing (below).
    f.store.StallionTable[1][col::Price] = std::to_string(100 + i);
    ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  }
  ASSERT_EQ(files.created.size(), 5u);
  EXPECT_EQ(std::set<std::string>(files.created.begin(), files.created.end()).size(), 5u);
  for (std::size_t i = 0; i < files.created.size(); ++i) {
    std::filesystem::path temp = files.created[i];
    EXPECT_EQ(temp.parent_path(), f.dir);
    EXPECT_TRUE(temp.filename().string().starts_with(".Stablora_m_Upd.txt.")) << temp;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
  }
  EXPECT_TRUE(test::ReadCp932File(f.Overlay()).starts_with("+ﾀｹﾉｵｰ,"));
}

// A save of the bytes that the file holds as this store last wrote or read it replaces nothing;
// a file changed, replaced or removed behind the store's back is written again.
TEST(OverlayReplaceTest, SameBytesOnTheUntouchedFileAreNotWrittenAgain) {
  ReplaceFixture f;
  WatchingFileSystem files(f.dir);
  f.store.Files = &files;
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  const std::string saved = ReadBytes(f.Overlay());
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_EQ(files.created.size(), 1u) << "the same bytes are on disk already";
  // Another program writes the file: the next save puts the table's bytes back.
  {
    std::ofstream out(f.Overlay(), std::ios::binary | std::ios::trunc);
    out << "x";
  }
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_EQ(files.created.size(), 2u);
  EXPECT_EQ(ReadBytes(f.Overlay()), saved);
  std::filesystem::remove(f.Overlay());
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_EQ(files.created.size(), 3u);
  EXPECT_EQ(ReadBytes(f.Overlay()), saved);
  // An overlay read at start-up counts as on disk: a save of its own bytes replaces nothing.
  for (const char* master :
       {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile}) {
    std::ofstream(f.dir / master, std::ios::binary);
  }
  Store loaded;
  loaded.Directory = f.dir;
  ASSERT_EQ(StartUp(loaded, false).status, StartUpResult::kOk);
  loaded.Files = &files;
  ASSERT_TRUE(SaveOverlay(loaded, kStallionKind, 0));
  EXPECT_EQ(files.created.size(), 3u);
}

// A link at the name a save is about to use must not make it write outside the folder: the name
// is passed over for another.
TEST(OverlayReplaceTest, LinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  ReplaceFixture f;
  std::filesystem::path victim = f.outside / "victim.txt";
  test::WriteCp932File(victim, "持ち主のファイル");
  const std::string victimBytes = ReadBytes(victim);
  // Also at the fixed name that earlier versions used.
  std::filesystem::create_symlink(victim, f.dir / ".Stablora_m_Upd.txt.tmp");
  WatchingFileSystem files(f.dir, victim);
  f.store.Files = &files;

  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_TRUE(f.messages.errors.empty());
  EXPECT_EQ(ReadBytes(victim), victimBytes);
  ASSERT_EQ(files.created.size(), 2u);  // the planted name, then a fresh one
  EXPECT_NE(files.created[0], files.created[1]);
  EXPECT_TRUE(std::filesystem::is_symlink(files.created[0]));
  EXPECT_FALSE(std::filesystem::is_symlink(f.Overlay()));
  EXPECT_TRUE(test::ReadCp932File(f.Overlay()).starts_with("+ﾀｹﾉｵｰ,"));
}

TEST(OverlayReplaceTest, NewOverlayKeepsTheOldFilesPermissionBits) {
  for (mode_t mode : {0600, 0640, 0444, 0664}) {
    SCOPED_TRACE(mode);
    ReplaceFixture f;
    test::WriteCp932File(f.Overlay(), "+ﾌﾙｲ,L\r\n");
    ASSERT_EQ(::chmod(f.Overlay().c_str(), mode), 0);
    ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
    EXPECT_EQ(Permissions(f.Overlay()), mode);
    EXPECT_TRUE(test::ReadCp932File(f.Overlay()).starts_with("+ﾀｹﾉｵｰ,"));
  }
}

// A data folder from someone else may hold a link where an overlay stands: the overlay is read
// through it, but a save puts a plain file in the folder and never writes where the link leads,
// nor creates a file there when it leads nowhere.
TEST(OverlayReplaceTest, LinkedOverlayIsReplacedByAPlainFileAndItsTargetLeftAlone) {
  struct Case {
    const char* what;
    bool relative;
    bool chained;
    bool dangling;
  };
  for (const Case& c :
       {Case{"absolute link", false, false, false}, Case{"relative link", true, false, false},
        Case{"link to a link", false, true, false}, Case{"dangling link", false, false, true}}) {
    SCOPED_TRACE(c.what);
    ReplaceFixture f;
    std::filesystem::path target = f.outside / "mine.txt";
    if (!c.dangling) {
      test::WriteCp932File(target, "+ﾌﾙｲ,L\r\n");
      ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }
    const std::string targetBytes = c.dangling ? "" : ReadBytes(target);
    std::filesystem::path linkTo = target;
    if (c.chained) {
      linkTo = f.outside / "middle.txt";
      std::filesystem::create_symlink(target, linkTo);
    }
    std::filesystem::create_symlink(c.relative ? std::filesystem::relative(linkTo, f.dir) : linkTo,
                                    f.Overlay());

    ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
    EXPECT_FALSE(std::filesystem::is_symlink(f.Overlay()));
    EXPECT_TRUE(test::ReadCp932File(f.Overlay()).starts_with("+ﾀｹﾉｵｰ,"));
    if (c.dangling) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    } else {
      EXPECT_EQ(ReadBytes(target), targetBytes);
      EXPECT_EQ(Permissions(target), 0640);
      EXPECT_EQ(Permissions(f.Overlay()), 0640) << "the bits of the file it stood for";
    }
    // No temporary file is left beside the target or in the folder.
    for (const auto& folder : {f.dir, f.outside}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace stablora
