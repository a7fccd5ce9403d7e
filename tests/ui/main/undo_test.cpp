#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/lookups.h"
#include "store/save_test_support.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRestEveryGrade;
using test::kStallionRest;

// System horses ｱｵｲｶｾﾞ and ﾐﾅﾐﾉﾊﾅ, the user's +ﾀｹﾉｵｰ with a source row, standing in the
// pedigrees of *ｺｳﾏ and +ﾕｷﾉﾊﾅ (so a new mark of his reaches three files).
class UndoTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    reportStoreMessages = true;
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

  /// Every file of the data folder with its bytes (a folder shows as "<folder>").
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      files[entry.path().filename().string()] =
          entry.is_directory() ? "<folder>" : test::ReadBytes(entry.path());
    }
    return files;
  }

  /// The rows of the three tables the program edits, whatever their order.
  std::vector<std::string> Tables(Store& s) {
    std::vector<std::string> rows;
    auto add = [&rows](const std::string& kind, const auto& row) {
      std::string line = kind;
      for (std::size_t c = 1; c < row.size(); ++c) {  // column 0 is the sorts' scratch key
        line += "," + row[c];
      }
      rows.push_back(line);
    };
    for (int r = 1; r <= s.StallionCount; ++r) {
      add("m", s.StallionTable[r]);
    }
    for (int r = 1; r <= s.MareCount; ++r) {
      add("f", s.MareTable[r]);
    }
    for (int r = 1; r <= s.SourceCount; ++r) {
      add("i", s.InbreedSourceTable[r]);
    }
    std::sort(rows.begin(), rows.end());  // the order in force may differ from a fresh start
    return rows;
  }

  /// The tables a new session would load from the folder now.
  std::vector<std::string> TablesOnDisk() {
    Store fresh;
    fresh.Directory = dir;
    EXPECT_EQ(StartUp(fresh, false).status, StartUpResult::kOk);
    return Tables(fresh);
  }

  bool UndoEnabled() { return C("mnu_Edit_Undo").enabled; }
  bool RedoEnabled() { return C("mnu_Edit_Redo").enabled; }

  void PickSourceFromSearchWindow() {
    Click("opt_Key", 4);
    frontEnd.onModal = [](Form& search) {
      search.UserClick(search.Get("opt_Sel", 2));
      search.UserType(search.Get("txt_Uma_u"), "ﾆｼﾞ");
      search.UserClick(search.Get("chk_Koka_u", 3));
      search.UserClick(search.Get("psh_Yes"));
    };
    window->form().UserDblClick(C("txt_Uma_f", 1));
    frontEnd.onModal = nullptr;
  }
};

TEST_F(UndoTest, EveryKindOfChangeIsTakenBackAndDoneAgainAndSurvivesARestart) {
  struct Case {
    const char* what;
    const char* status;  ///< what the status line says of the change
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"stallion foal in mode 3 with its effects", "登録しました: +ﾆｭｰ",
       [this] {
         Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
         Type("txt_Uma_u", "ﾆｭｰ");
         Type("txt_Kin_u", "300");
         Click("chk_Koka_u", 0);
         Click("psh_Add");
       }},
      {"mare foal in mode 4", "登録しました: +ﾊﾙｶｾﾞ",
       [this] {
         Click("opt_Key", 3);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
         Type("txt_Uma_u", "ﾊﾙｶｾﾞ");
         Type("txt_Kin_u", "120");
         Click("psh_Add");
       }},
      {"update of a system stallion in mode 1", "更新しました: ｱｵｲｶｾﾞ",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Type("txt_Kin_m", "650");
         Click("psh_Upd");
       }},
      {"a new own mark propagated to pedigrees and the source row", "更新しました: *ﾀｹﾉｵｰ",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Click("chk_Own_m");
         Click("psh_Upd");
       }},
      {"deleting a user mare in mode 2", "削除しました: +ﾕｷﾉﾊﾅ（Ctrl+Z で元に戻せます）",
       [this] {
         Click("opt_Key", 1);
         Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
         Click("psh_Del");
       }},
      {"deleting a user stallion in mode 1", "削除しました: *ｺｳﾏ（Ctrl+Z で元に戻せます）",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "*ｺｳﾏ");
         Click("psh_Del");
       }},
      {"the source panel's 更新", "インブリード効果を更新しました: +ﾀｹﾉｵｰ",
       [this] {
         Select("cbo_Uma_i", "+ﾀｹﾉｵｰ");
         Click("chk_Koka_i", 1);
         Click("psh_Inb");
       }},
      {"a source row registered through the search window", "インブリード効果を更新しました: +ﾆｼﾞ",
       [this] { PickSourceFromSearchWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    const auto filesBefore = Files();
    const auto tablesBefore = Tables(*store);
    c.change();
    ASSERT_TRUE(frontEnd.messages.empty());
    const auto filesAfter = Files();
    const auto tablesAfter = TablesOnDisk();
    ASSERT_NE(filesAfter, filesBefore);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    EXPECT_EQ(window->StatusText(), c.status);

    Click("mnu_Edit_Undo");
    EXPECT_EQ(window->StatusText(), std::string("元に戻しました: ") + c.status);
    EXPECT_EQ(Files(), filesBefore);
    EXPECT_EQ(Tables(*store), tablesBefore);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(RedoEnabled());

    Click("mnu_Edit_Redo");
    EXPECT_EQ(window->StatusText(), std::string("やり直しました: ") + c.status);
    EXPECT_EQ(Files(), filesAfter);
    EXPECT_EQ(Tables(*store), tablesAfter);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    // Taken back again, and a new session: what it loads is the state before the change, and
    // it has nothing to take back.
    Click("mnu_Edit_Undo");
    Start();
    EXPECT_EQ(Files(), filesBefore);
    EXPECT_EQ(Tables(*store), tablesBefore);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());
    EXPECT_TRUE(frontEnd.messages.empty());
  }
}

TEST_F(UndoTest, ChangesAreTakenBackInTurnAndANewChangeEndsTheRedo) {
  const auto files0 = Files();
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Type("txt_Kin_m", "650");
  Click("psh_Upd");
  const auto files1 = Files();
  Select("cbo_Uma_m", "*ｺｳﾏ");
  Click("psh_Del");
  const auto files2 = Files();

  Click("mnu_Edit_Undo");
  EXPECT_EQ(Files(), files1);
  Click("mnu_Edit_Undo");
  EXPECT_EQ(Files(), files0);
  EXPECT_FALSE(UndoEnabled());
  Click("mnu_Edit_Redo");
  EXPECT_EQ(Files(), files1);
  EXPECT_TRUE(RedoEnabled());

  // Choosing a horse or sorting writes nothing and keeps the redo; a new change ends it.
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Click("mnu_Sort_m_chk1", 1);
  EXPECT_TRUE(RedoEnabled());
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Type("txt_Kin_m", "700");
  Click("psh_Upd");
  EXPECT_FALSE(RedoEnabled());
  Click("mnu_Edit_Redo");  // nothing to redo: nothing changes
  EXPECT_NE(Files(), files2);
  Click("mnu_Edit_Undo");
  EXPECT_EQ(Files(), files1);
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(UndoTest, CtrlZInABoxTypedIntoTakesBackTheTypingAndElsewhereTheLastChange) {
  Form& form = window->form();
  auto key = [&form, this](const char* name, Key k) { form.UserKey(C(name), k); };
  // A registration, then the next foal begun: a stallion chosen and a name typed.
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Type("txt_Uma_u", "ﾆｭｰ");
  Type("txt_Kin_u", "300");
  Click("psh_Add");
  const auto registered = Files();
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Type("txt_Uma_u", "ﾊﾔﾃ");
  Type("txt_Uma_u", "ﾊﾔﾃｵｰ");

  // The box's own: back to the text before the typing, and forward again; nothing else moves.
  key("txt_Uma_u", Key::CtrlZ);
  EXPECT_EQ(C("txt_Uma_u").text, "");
  EXPECT_EQ(C("cbo_Uma_m").text, "+ﾀｹﾉｵｰ");
  EXPECT_EQ(Files(), registered);
  key("txt_Uma_u", Key::CtrlZ);  // nothing more to take back: still the box's, still nothing
  EXPECT_EQ(Files(), registered);
  key("txt_Uma_u", Key::CtrlY);
  EXPECT_EQ(C("txt_Uma_u").text, "ﾊﾔﾃｵｰ");
  EXPECT_TRUE(UndoEnabled());

  // A name typed into a horse list: the typing goes, the horse chosen before comes back.
  const int chosen = C("cbo_Uma_m").listIndex;
  Type("cbo_Uma_m", "ｺｳ");
  key("cbo_Uma_m", Key::CtrlZ);
  EXPECT_EQ(C("cbo_Uma_m").text, "+ﾀｹﾉｵｰ");
  EXPECT_EQ(C("cbo_Uma_m").listIndex, chosen);
  EXPECT_EQ(Files(), registered);

  // A box the program filled (the price shown with the horse), a button: the 編集 menu's.
  key("txt_Kin_m", Key::CtrlZ);
  EXPECT_NE(Files(), registered);
  EXPECT_EQ(window->StatusText(), "元に戻しました: 登録しました: +ﾆｭｰ");
  key("psh_Add", Key::CtrlY);
  EXPECT_EQ(Files(), registered);
  EXPECT_EQ(window->StatusText(), "やり直しました: 登録しました: +ﾆｭｰ");
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(UndoTest, ARefusedChangeLeavesTheStatusLineAsItWas) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Type("txt_Kin_m", "650");
  Click("psh_Upd");
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Click("psh_Del");  // a system horse is never deleted
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(window->StatusText(), "更新しました: ｱｵｲｶｾﾞ");
}

TEST_F(UndoTest, AChangeWithAFailedSaveLeavesTheStatusLineAsItWas) {
  // Each change writes several overlays; its files cannot be made, so it never happens.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"a source row registered through the search window",
       [this] { PickSourceFromSearchWindow(); }},
      {"stallion foal in mode 3 with effects",
       [this] {
         Click("opt_Key", 2);
         Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
         Type("txt_Uma_u", "ﾆｭｰ");
         Type("txt_Kin_u", "300");
         Click("chk_Koka_u", 0);
         Click("psh_Add");
       }},
      {"a new own mark carried to the mares and the source row",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Click("chk_Own_m");
         Click("psh_Upd");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Click("opt_Key", 0);
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Type("txt_Kin_m", "650");
    Click("psh_Upd");
    ASSERT_EQ(window->StatusText(), "更新しました: ｱｵｲｶｾﾞ");
    frontEnd.messages.clear();
    {
      test::FileFaultGuard noNewFiles(*store, {1, true, FileError::kNoSpace, kOpenCall});
      c.change();
    }
    ASSERT_FALSE(frontEnd.messages.empty());
    EXPECT_EQ(frontEnd.messages[0].title, "保存エラー");
    EXPECT_EQ(frontEnd.messages[0].text.rfind("保存できませんでした: ", 0), 0u)
        << frontEnd.messages[0].text;
    EXPECT_EQ(window->StatusText(), "更新しました: ｱｵｲｶｾﾞ");
  }
}

TEST_F(UndoTest, AOneFileChangeWhoseFileCannotBeReplacedLeavesTheStatusLineAsItWas) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Type("txt_Kin_m", "650");
  Click("psh_Upd");
  ASSERT_EQ(window->StatusText(), "更新しました: ｱｵｲｶｾﾞ");
  frontEnd.messages.clear();
  std::filesystem::remove(dir / kStallionOverlayFile);
  std::filesystem::create_directory(dir / kStallionOverlayFile);
  Type("txt_Kin_m", "700");
  Click("psh_Upd");
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text,
            std::string("保存できませんでした: ") + kStallionOverlayFile);
  EXPECT_EQ(window->StatusText(), "更新しました: ｱｵｲｶｾﾞ");
}

TEST_F(UndoTest, UndoKeepsModeSortAndFilterAndClearsThePanels) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "*ｺｳﾏ");
  Click("psh_Del");
  // After the change: stallions by name, only the user's own; mares by 系統.
  Click("mnu_Sort_m_chk1", 1);
  Click("mnu_Sel_m_chk1", 3);
  Click("mnu_Sort_f_chk1", 2);
  ASSERT_EQ(C("cbo_Uma_m").items, (std::vector<std::string>{""}));
  Type("txt_Kin_m", "999");

  Click("mnu_Edit_Undo");
  EXPECT_EQ(window->ScreenMode, 1);
  EXPECT_EQ(C("opt_Key", 0).value, 1);
  EXPECT_EQ(store->StallionSortKey, 102);
  EXPECT_EQ(store->StallionFilter, 104);
  EXPECT_EQ(store->MareSortKey, 103);
  EXPECT_EQ(C("mnu_Sort_m_chk1", 1).value, 1);
  EXPECT_EQ(C("mnu_Sel_m_chk1", 3).value, 1);
  // *ｺｳﾏ is back, in name order among the user's own horses (the list's first item is blank).
  EXPECT_EQ(C("cbo_Uma_m").items, (std::vector<std::string>{"", "*ｺｳﾏ"}));
  EXPECT_EQ(C("cbo_Uma_m").text, "");
  EXPECT_EQ(C("txt_Kin_m").text, "");
  EXPECT_EQ(store->StallionTable[1][col::HorseName], "*ｺｳﾏ");

  // Redo removes it again, the order and filter still in force.
  Click("mnu_Edit_Redo");
  EXPECT_EQ(C("cbo_Uma_m").items, (std::vector<std::string>{""}));
  EXPECT_EQ(store->StallionSortKey, 102);
  EXPECT_EQ(FindStallion(*store, "ｺｳﾏ", 0), 0);
}

TEST_F(UndoTest, RestoreThatCannotBeWrittenIsToldAndChangesNothing) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Click("chk_Own_m");
  Click("psh_Upd");  // writes all three overlays
  ASSERT_TRUE(frontEnd.messages.empty());

  const auto files = Files();
  const auto tables = Tables(*store);
  {
    // The journal of the three files cannot be put in place: no file is.
    test::FileFaultGuard guard(*store, FileFault{1, false, FileError::kOther, kRenameCall});
    Click("mnu_Edit_Undo");
  }
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, "保存エラー");
  EXPECT_TRUE(frontEnd.messages[0].text.starts_with("保存できませんでした: "));
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(Tables(*store), tables);
  EXPECT_TRUE(UndoEnabled());
  EXPECT_FALSE(RedoEnabled());
}

// A line added by hand to an overlay since the change: 元に戻す would drop it, so it is refused,
// nothing changes on disk, and the history is gone.
TEST_F(UndoTest, UndoAfterAnotherProgramChangedAnOverlayIsRefused) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Type("txt_Kin_m", "650");
  Click("psh_Upd");
  ASSERT_TRUE(frontEnd.messages.empty());
  {
    std::ofstream(dir / kStallionOverlayFile, std::ios::binary | std::ios::app)
        << test::Record("+ﾃｶﾞｷ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, kStallionRest);
  }
  const auto files = Files();
  Click("mnu_Edit_Undo");
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, "保存エラー");
  EXPECT_EQ(
      frontEnd.messages[0].text,
      std::string("上書き用ファイルがほかで変更されたため元に戻せません: ") + kStallionOverlayFile);
  EXPECT_EQ(Files(), files);
  EXPECT_FALSE(UndoEnabled());
  EXPECT_FALSE(RedoEnabled());
}

}  // namespace
}  // namespace stablora
