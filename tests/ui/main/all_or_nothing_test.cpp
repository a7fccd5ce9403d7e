// The changes of the main window that write several files, killed at every step of their file
// calls, and the start-ups after them killed at every step too: the next start finds every file
// as before the change or every file as after it, never a mix.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "store/file_change.h"
#include "store/overlay_save.h"
#include "store/plans.h"
#include "store/save_test_support.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRestEveryGrade;
using test::kStallionRest;

using Files = std::map<std::string, std::string>;

/// How the kills of one change came out.
struct KillFigures {
  int kills = 0;          // kills of the change
  int recoveryKills = 0;  // kills of the start-ups after them
  int before = 0;         // start-ups that found every file as before the change
  int after = 0;          // ... as after it
};

// System horses ｱｵｲｶｾﾞ and ﾐﾅﾐﾉﾊﾅ, the user's +ﾀｹﾉｵｰ with a source row, standing in the
// pedigrees of *ｺｳﾏ and +ﾕｷﾉﾊﾅ (so a new mark of his reaches three files).
class AllOrNothingTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ", "ｸﾞﾚｲﾄｷﾝｸﾞ", "ﾊﾔﾃ"},
                                 "500,A,B,S,C,C,S,A,D,B,SS,普通,中"),
             .stallionOverlay =
                 Record("+ﾀｹﾉｵｰ", "*ｱｵｲｶｾﾞ", {"ｱｵｲｶｾﾞ", "ﾉｰｻﾞﾝ", "ﾀｲﾖｳ"}, kStallionRest) +
                 Record("*ｺｳﾏ", "*ﾀｹﾉｵｰ", {"+ﾀｹﾉｵｰ", "ｱｵｲｶｾﾞ"}, kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ", "ﾕｳﾋ", "ﾂｷ"}, kMareRestEveryGrade),
             .mareOverlay = Record("+ﾕｷﾉﾊﾅ", "*ｱｵｲｶｾﾞ", {"+ﾀｹﾉｵｰ", "ｱｵｲｶｾﾞ"}, kMareRestEveryGrade),
             .sources = "ｸﾞﾚｲﾄｷﾝｸﾞ,スピード,スタミナ\r\n",
             .sourceOverlay = "+ﾀｹﾉｵｰ,持続,\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }

  /// The next start, as a new session makes it: start-up (which settles a journal first), then
  /// the removal of leftover temporary files; then the data files.
  Files NextStart() {
    Store fresh;
    fresh.Directory = dir;
    EXPECT_EQ(StartUp(fresh, false).status, StartUpResult::kOk);
    RemoveLeftoverTemporaryFiles(dir);
    Files all = test::FolderFiles(dir);
    for (const auto& [name, bytes] : all) {
      EXPECT_FALSE(name.starts_with(".")) << "left in the folder: " << name;
    }
    return all;
  }

  /// Kills `change` (after `prepare`, which runs unkilled) at every step; after each kill, kills
  /// the next start at every step of its own before letting one run through; each start that
  /// runs through must find every file before the change or every file after it.
  KillFigures KillAtEveryStep(const std::function<void()>& prepare,
                              const std::function<void()>& change) {
    KillFigures figures;
    const Files start = test::FolderFiles(dir);
    // The files before and after the change, from children that run it through.
    Files before;
    Files after;
    test::PutFolderFiles(dir, start);
    RunThrough(prepare, [] {});
    before = test::DataFilesOf(test::FolderFiles(dir));
    test::PutFolderFiles(dir, start);
    RunThrough(prepare, change);
    after = test::DataFilesOf(test::FolderFiles(dir));
    EXPECT_NE(before, after) << "the change writes nothing";

    figures.kills = test::KillAtEveryStep(
        *store, [&] { test::PutFolderFiles(dir, start); },
        [&] {
          // The change's preparation goes through the system's calls; only the change is killed.
          FileSystem* killing = store->Files;
          store->Files = &SystemFileSystem();
          prepare();
          store->Files = killing;
          change();
        },
        [&](int n) {
          const Files left = test::FolderFiles(dir);
          // The start after the kill, killed at every step of its own.
          Store starting;
          starting.Directory = dir;
          figures.recoveryKills += test::KillAtEveryStep(
              starting, [&] { test::PutFolderFiles(dir, left); },
              [&] { (void)StartUp(starting, false); }, [](int) {});
          test::PutFolderFiles(dir, left);
          const Files found = test::DataFilesOf(NextStart());
          EXPECT_TRUE(found == before || found == after) << "after a kill at step " << n;
          (found == after ? figures.after : figures.before) += 1;
        });
    test::PutFolderFiles(dir, start);
    return figures;
  }

  /// Runs `prepare` and `change` through in a child, on the folder.
  void RunThrough(const std::function<void()>& prepare, const std::function<void()>& change) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      prepare();
      change();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  void Report(const char* what, const KillFigures& f) {
    std::printf(
        "[ kill test ] %s: %d kills, %d kills of the next start; %d found before, %d after\n", what,
        f.kills, f.recoveryKills, f.before, f.after);
    RecordProperty(std::string(what) + "_kills", f.kills);
    EXPECT_GT(f.kills, 3);
    EXPECT_GT(f.before, 0);
    EXPECT_GT(f.after, 0);
  }

  void RegisterFoalWithEffects() {
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
    Type("txt_Uma_u", "ﾆｭｰ");
    Type("txt_Kin_u", "300");
    Click("chk_Koka_u", 0);
    Click("psh_Add");
  }

  void GiveTakenoOwnMark() {
    Click("opt_Key", 0);
    Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
    Click("chk_Own_m");
    Click("psh_Upd");
  }
};

TEST_F(AllOrNothingTest, KilledRegistrationWithEffectsLeavesEveryFileBeforeOrAfterIt) {
  Report("registration with effects",
         KillAtEveryStep([] {}, [this] { RegisterFoalWithEffects(); }));
}

TEST_F(AllOrNothingTest, KilledMarkChangeLeavesEveryFileBeforeOrAfterIt) {
  Report("mark change", KillAtEveryStep([] {}, [this] { GiveTakenoOwnMark(); }));
}

TEST_F(AllOrNothingTest, KilledChangeOfAnOverlayAndThePlanLeavesBothBeforeOrAfterIt) {
  // [GIVEN] a plan file beside the overlays
  store->Plans = {{"ｱｵｲｶｾﾞ", "ﾐﾅﾐﾉﾊﾅ", "早めに", "2027/01/04"}};
  ASSERT_TRUE(SavePlans(*store));
  // [WHEN] one change gives +ﾀｹﾉｵｰ his mark and plans one more pair, killed at every step
  Report("a mark change with the plan",
         KillAtEveryStep([] {},
                         [this] {
                           OpenFileChange(*store);
                           GiveTakenoOwnMark();
                           store->Plans.push_back({"+ﾀｹﾉｵｰ", "+ﾕｷﾉﾊﾅ", "", "2027/01/05"});
                           SavePlans(*store);
                           CloseFileChange(*store);
                         }));
  // [THEN] each start found the plan with the overlays, both before or both after (checked in
  // KillAtEveryStep), and no temporary plan file was left
}

TEST_F(AllOrNothingTest, KilledUndoAndRedoLeaveEveryFileBeforeOrAfterThem) {
  Report("undo",
         KillAtEveryStep([this] { GiveTakenoOwnMark(); }, [this] { Click("mnu_Edit_Undo"); }));
  Report("redo", KillAtEveryStep(
                     [this] {
                       GiveTakenoOwnMark();
                       Click("mnu_Edit_Undo");
                     },
                     [this] { Click("mnu_Edit_Redo"); }));
}

}  // namespace
}  // namespace stablora
