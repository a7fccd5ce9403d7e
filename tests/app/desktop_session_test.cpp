#include "app/desktop_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "app/session_folder.h"
#include "app/session_start.h"
#include "store/folder_lock.h"
#include "store/lookups.h"
#include "support/fixture_files.h"
#include "text/utf8.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_test_app.h"

namespace stablora {
namespace {

/// A data folder of its own with one stallion, one mare, a source and a nick row.
std::filesystem::path SmallDataFolder() {
  std::filesystem::path dir = test::MakeTempDir();
  test::WriteCp932File(
      dir / "Stablora_m.txt",
      "ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,ｶｾﾞﾉｵｳ,ｷﾝｲﾛ,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n");
  test::WriteCp932File(dir / "Stablora_f.txt",
                       "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,ﾊﾔﾃ,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n");
  test::WriteCp932File(dir / "Stablora_i.txt", "ﾊﾔﾃ,スピード,スタミナ\r\n");
  test::WriteCp932File(dir / "Stablora_n.txt", "*ｿﾗ系,*ﾂｷ系\r\n");
  return dir;
}

/// The bytes of every file of a folder, by name.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& dir) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    bytes[entry.path().filename().string()] = test::ReadBytes(entry.path());
  }
  return bytes;
}

// The desktop session as the program runs it, on the offscreen platform: what the person
// registers is noted, so that Ctrl+Z takes it back, and the 編集 menu drawn says so.
TEST(DesktopSessionTest, ARegisteredFoalIsTakenBackWithControlZ) {
  // [GIVEN] the desktop session opened on a data folder, its settings kept out of the person's
  test::QtTestApp();
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(test::MakeTempDir().string()));
  const std::filesystem::path dir = SmallDataFolder();
  QtFrontEnd frontEnd;
  DesktopSession session(dir);
  ASSERT_TRUE(session.Open(frontEnd));
  Form& form = session.window().form();
  FormView& view = *frontEnd.ViewOf(form);
  ASSERT_TRUE(view.window()->isVisible());
  QMenu* editMenu = nullptr;
  for (QAction* title : view.menuBar()->actions()) {
    if (title->text() == QString::fromUtf8("編集(&E)")) {
      editMenu = title->menu();
    }
  }
  ASSERT_NE(editMenu, nullptr);
  const QList<QAction*> edit = editMenu->actions();
  ASSERT_EQ(edit.size(), 2);
  QAction* undo = edit[0];
  QAction* redo = edit[1];
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  const auto before = FolderBytes(dir);
  const Store& store = session.window().store();
  const int stallions = store.StallionCount;

  // [WHEN] a foal of the two is registered with the real button
  frontEnd.PersonAction([&] {
    form.UserSelect(form.Get("cbo_Uma_m"), 1);
    form.UserSelect(form.Get("cbo_Uma_f"), 1);
    form.UserType(form.Get("txt_Uma_u"), "ﾆｭｰ");
    form.UserType(form.Get("txt_Kin_u"), "300");
  });
  view.window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view.window()));
  QTest::mouseClick(view.WidgetOf(form.Get("psh_Add")), Qt::LeftButton);

  // [THEN] it is stored and saved, and 元に戻す is offered
  ASSERT_EQ(store.StallionCount, stallions + 1);
  EXPECT_NE(FolderBytes(dir), before);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  // [WHEN] Ctrl+Z is pressed on a button
  QTest::keyClick(view.WidgetOf(form.Get("psh_Add")), Qt::Key_Z, Qt::ControlModifier);

  // [THEN] the foal is gone from the tables and the files, and やり直し is offered
  EXPECT_EQ(store.StallionCount, stallions);
  EXPECT_EQ(FolderBytes(dir), before);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  frontEnd.Release(form);
}

/// The desktop session's settings and own data kept out of the person's, fresh for each test.
void FreshSettings() {
  test::QtTestApp();
  const std::filesystem::path config = test::MakeTempDir();
  test::SetEnvironment("XDG_CONFIG_HOME", config.string().c_str());
  // On Windows a registry key of this test's own, as the tests run side by side.
  test::SetEnvironment("STABLORA_REGISTRY_KEY",
                       ("stablora-test-" + config.filename().string()).c_str());
  // The person's own data: under XDG_DATA_HOME on Linux, LOCALAPPDATA on Windows.
  const std::string data = test::MakeTempDir().string();
  test::SetEnvironment("XDG_DATA_HOME", data.c_str());
  test::SetEnvironment("LOCALAPPDATA", data.c_str());
  // Qt finds the settings' folder once a process: what an earlier test kept is cleared.
  QSettings settings = UserSettings();
  settings.clear();
  settings.sync();
}

/// The dialogs a session shows, answered in turn: message boxes (their texts noted; the choice of
/// folder answered by clicking the button of that object name) and folder dialogs (the folders
/// given, cancelled when none is left).
struct AnsweredDialogs {
  explicit AnsweredDialogs(QtFrontEnd& frontEnd) {
    frontEnd.SetMessageBoxRunner([this](QMessageBox& box) {
      texts.push_back(box.text().toStdString());
      if (!choices.empty()) {
        if (auto* button = box.findChild<QPushButton*>(QString::fromStdString(choices.front()))) {
          choices.erase(choices.begin());
          button->click();
          return 0;
        }
      }
      return static_cast<int>(QMessageBox::Ok);
    });
    frontEnd.SetFileDialogRunner([this](QFileDialog& dialog) {
      if (folders.empty()) {
        return static_cast<int>(QDialog::Rejected);
      }
      dialog.setDirectory(QString::fromStdString(folders.front().parent_path().string()));
      dialog.selectFile(QString::fromStdString(folders.front().string()));
      folders.erase(folders.begin());
      return static_cast<int>(QDialog::Accepted);
    });
  }
  std::vector<std::string> texts;
  std::vector<std::string> choices;  ///< "choose", "sample" or "quit", in turn
  std::vector<std::filesystem::path> folders;
};

TEST(DesktopSessionTest, AFolderInUseLeadsBackToTheChoiceUnlessNamedOnTheCommandLine) {
  FreshSettings();
  const std::filesystem::path held = SmallDataFolder();
  const std::filesystem::path free = SmallDataFolder();
  FolderLock otherWindow;
  ASSERT_EQ(otherWindow.Acquire(held), FolderLock::Outcome::kHeld);
  const std::string busy = "このデータフォルダは別のウィンドウで使用中です: " + held.string();

  {
    // [GIVEN] the remembered folder is in use [WHEN] the window starts [THEN] it says so and
    // lets the person choose another, which opens
    RememberFolder(held);
    QtFrontEnd frontEnd;
    AnsweredDialogs dialogs(frontEnd);
    dialogs.choices = {"choose"};
    dialogs.folders = {free};
    DesktopSession session(std::filesystem::path{});
    ASSERT_TRUE(session.Open(frontEnd));
    EXPECT_EQ(session.folder(), free);
    ASSERT_FALSE(dialogs.texts.empty());
    EXPECT_EQ(dialogs.texts.front(), busy);
    EXPECT_EQ(frontEnd.ViewOf(session.window().form())->window()->windowTitle(),
              QString::fromUtf8("Gallopia 配合検索ツール - ") +
                  QString::fromStdString(free.filename().string()));
    EXPECT_EQ(session.window().form().caption, "Gallopia 配合検索ツール");
    frontEnd.Release(session.window().form());
  }
  {
    // [WHEN] the folder in use was named on the command line [THEN] the message, and the end
    QtFrontEnd frontEnd;
    AnsweredDialogs dialogs(frontEnd);
    DesktopSession session(held);
    EXPECT_FALSE(session.Open(frontEnd));
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{busy});
  }
}

TEST(DesktopSessionTest, WithNoDataAnywhereTheSampleIsCopiedOnceAndOpened) {
  FreshSettings();
  const std::filesystem::path empty = test::MakeTempDir();
  {
    QtFrontEnd frontEnd;
    AnsweredDialogs dialogs(frontEnd);
    dialogs.choices = {"choose", "sample"};  // the folder dialog cancelled: the choice again
    DesktopSession session(empty);
    ASSERT_TRUE(session.Open(frontEnd));
    EXPECT_EQ(session.folder(), OwnSampleFolder());
    EXPECT_GT(session.window().store().StallionCount, 0);
    ASSERT_FALSE(dialogs.texts.empty());
    EXPECT_EQ(dialogs.texts.front(), "データファイルが見つかりません: " + empty.string() +
                                         "（Stablora_m.txt, Stablora_f.txt, Stablora_i.txt, "
                                         "Stablora_n.txt）");
    frontEnd.Release(session.window().form());
  }
  // The person's copy is theirs: a later try opens it as it is.
  test::WriteCp932File(OwnSampleFolder() / "Stablora_m.txt",
                       "ｼﾞﾌﾞﾝﾉｳﾏ,*ｿﾗ系,ﾊﾔﾃ,,,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n");
  EXPECT_EQ(OwnSampleCopy(OwnSampleFolder()), OwnSampleFolder());
  QtFrontEnd frontEnd;
  AnsweredDialogs dialogs(frontEnd);
  dialogs.choices = {"sample"};
  DesktopSession again(empty);
  ASSERT_TRUE(again.Open(frontEnd));
  EXPECT_GT(FindStallion(again.window().store(), "ｼﾞﾌﾞﾝﾉｳﾏ", 0), 0);
  frontEnd.Release(again.window().form());
}

TEST(DesktopSessionTest, TheWindowComesBackWhereItWasAndTheFolderIsRecent) {
  FreshSettings();
  const std::filesystem::path dir = SmallDataFolder();
  const QPoint place(123, 145);
  {
    QtFrontEnd frontEnd;
    DesktopSession session(dir);
    ASSERT_TRUE(session.Open(frontEnd));
    QWidget* window = frontEnd.ViewOf(session.window().form())->window();
    window->setGeometry(QRect(place, window->size()));
    session.window().form().Close();
    frontEnd.Release(session.window().form());
  }
  for (int start = 0; start < 3; ++start) {
    QtFrontEnd frontEnd;
    DesktopSession session(dir);
    ASSERT_TRUE(session.Open(frontEnd));
    QWidget* window = frontEnd.ViewOf(session.window().form())->window();
    EXPECT_EQ(window->geometry().topLeft(), place) << "start " << start;
    const Control& recent = session.window().form().Get("mnu_File_Recent", 0);
    EXPECT_TRUE(recent.visible);
    EXPECT_EQ(recent.caption, "&1 " + dir.string());
    session.window().form().Close();
    frontEnd.Release(session.window().form());
  }
}

TEST(DesktopSessionTest, ARecentFolderThatHasGoneIsToldOfAndLeavesTheList) {
  FreshSettings();
  const std::filesystem::path other = SmallDataFolder();
  const std::filesystem::path gone = SmallDataFolder();
  const std::filesystem::path dir = SmallDataFolder();
  RememberFolder(other);
  RememberFolder(gone);
  std::filesystem::remove_all(gone);
  QtFrontEnd frontEnd;
  AnsweredDialogs dialogs(frontEnd);
  DesktopSession session(dir);
  ASSERT_TRUE(session.Open(frontEnd));
  Form& form = session.window().form();
  ASSERT_EQ(form.Get("mnu_File_Recent", 1).caption, "&2 " + gone.string());

  // [WHEN] the folder that has gone is chosen [THEN] its message, the list without it, and the
  // session goes on
  form.UserClick(form.Get("mnu_File_Recent", 1));
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0].rfind("データファイルが見つかりません: " + gone.string(), 0), 0u);
  EXPECT_EQ(RecentFolders(), (std::vector<std::string>{dir.string(), other.string()}));
  EXPECT_EQ(form.Get("mnu_File_Recent", 1).caption, "&2 " + other.string());
  EXPECT_FALSE(form.Get("mnu_File_Recent", 2).visible);
  EXPECT_TRUE(form.isOpen());

  // [WHEN] the session's own folder is chosen [THEN] nothing happens; [WHEN] another [THEN] the
  // window closes with the other folder claimed for the next session
  form.UserClick(form.Get("mnu_File_Recent", 0));
  EXPECT_TRUE(form.isOpen());
  form.UserClick(form.Get("mnu_File_Recent", 1));
  EXPECT_FALSE(form.isOpen());
  std::unique_ptr<SessionStart> next = session.TakeNextStart();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->folder(), other);
  EXPECT_TRUE(next->claimed());
  frontEnd.Release(form);
}

TEST(DesktopSessionTest, TheSessionsOwnFolderUnderAnotherNameIsNotOpenedAgain) {
  FreshSettings();
  const std::filesystem::path dir = SmallDataFolder();
#ifdef _WIN32
  // Windows names a folder without regard to letter case.
  std::string upper = dir.filename().string();
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  ASSERT_NE(upper, dir.filename().string());
  const std::filesystem::path link = dir.parent_path() / upper;
#else
  const std::filesystem::path link = dir.parent_path() / (dir.filename().string() + "-link");
  std::error_code error;
  std::filesystem::create_directory_symlink(dir, link, error);
  ASSERT_FALSE(error) << error.message();
#endif
  QtFrontEnd frontEnd;
  AnsweredDialogs dialogs(frontEnd);
  DesktopSession session(dir);
  ASSERT_TRUE(session.Open(frontEnd));
  // [WHEN] the folder is chosen through another name [THEN] nothing happens: no message, nothing
  // claimed, the session goes on
  OtherFolder other = ClaimOtherFolder(dir, Utf8FromPath(link), frontEnd);
  EXPECT_EQ(other.start, nullptr);
  EXPECT_FALSE(other.withoutData);
  EXPECT_TRUE(dialogs.texts.empty());
  EXPECT_TRUE(session.window().form().isOpen());
  session.window().form().Close();
  frontEnd.Release(session.window().form());
}

}  // namespace
}  // namespace stablora
