/*
 * Drives the file and help menu items of the main window and checks what leaves the window:
 * folders handed to the opener, message boxes, and windows opened. The fixture starts on one
 * stallion and one mare, then installs an opener that records each folder instead of loading it.
 * Dialog answers are queued in the fake front end before the clicks that use them, and the tests
 * read the recorded requests afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

class FileMenuTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, test::kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾀｲﾖｳ"}, test::kMareRest),
             .sources = "ﾀｲﾖｳ,スピード,\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
    // Appends in call order, so opened.back() is the folder of the latest click.
    window->SetFolderOpener([this](const std::string& folder) { opened.push_back(folder); });
  }
  std::vector<std::string> opened;
};

// データフォルダを開く… gives the opener the folder chosen, starting where the window works;
// a cancelled dialog gives nothing. A recent folder is given as it stands in the list.
TEST_F(FileMenuTest, TheFolderChosenGoesToTheSessionAndACancelledDialogToNothing) {
  // One answer for each click, in order: the folder, then nullopt for the cancelled dialog. Both
  // clicks ask for a path, yet opened ends with one entry.
  frontEnd.paths = {std::string("../他の厩舎"), std::nullopt};
  Click("mnu_File_Open");
  Click("mnu_File_Open");
  ASSERT_EQ(frontEnd.pathRequests.size(), 2u);
  EXPECT_EQ(frontEnd.pathRequests[0].kind, PathKind::OpenFolder);
  EXPECT_EQ(frontEnd.pathRequests[0].title, "データフォルダを開く");
  EXPECT_EQ(frontEnd.pathRequests[0].start, dir.string());
  EXPECT_EQ(opened, std::vector<std::string>{"../他の厩舎"});

  // Captions count from 1 while indexes count from 0, so item 1 shows "&2 /data/b" and item 2
  // stays hidden.
  window->SetRecentFolders({"/data/a", "/data/b"});
  EXPECT_TRUE(C("mnu_File_RecentList").enabled);
  EXPECT_EQ(C("mnu_File_Recent", 1).caption, "&2 /data/b");
  EXPECT_FALSE(C("mnu_File_Recent", 2).visible);
  Click("mnu_File_Recent", 1);
  EXPECT_EQ(opened.back(), "/data/b");
  window->SetRecentFolders({});
  EXPECT_FALSE(C("mnu_File_RecentList").enabled);
  EXPECT_FALSE(C("mnu_File_Recent", 0).visible);
}

TEST_F(FileMenuTest, VersionBoxHasNoIconAndNamesTheVersionLicenceAndFolder) {
  window->SetProgramVersion("9.8.7");
  Click("mnu_Help_About");
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  const MessageRequest& box = frontEnd.messages[0];
  EXPECT_EQ(box.title, "バージョン情報");
  EXPECT_EQ(box.icon, MsgIcon::None);
  EXPECT_EQ(box.buttons, MsgButtons::Ok);
  EXPECT_NE(box.text.find("9.8.7"), std::string::npos);
  EXPECT_NE(box.text.find("MIT"), std::string::npos);
  EXPECT_NE(box.text.find(dir.string()), std::string::npos);
}

TEST_F(FileMenuTest, F1OpensTheUsageAndExitClosesTheWindow) {
  window->form().UserKey(C("txt_Uma_u"), Key::F1);  // 使い方, modal, closed by the fake
  EXPECT_EQ(frontEnd.opened, std::vector<std::string>{"frm_Stablora_Help"});
  Click("mnu_File_Exit");
  EXPECT_FALSE(window->form().isOpen());
}

}  // namespace
}  // namespace stablora
