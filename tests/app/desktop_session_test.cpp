#include "app/desktop_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support/fixture_files.h"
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
  const QList<QAction*> edit = view.menuBar()->actions().back()->menu()->actions();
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

}  // namespace
}  // namespace stablora
