// What a window or scripted session tells the person as it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/startup_reading.h"
#include "ui/main/main_window_fixture.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

using test::Record;

using test::kStallionRest;

// Changes of system horses that the master files no longer hold are kept, and the session says
// so once at its start, in a plain box without icon; the reload after an undo says nothing.
TEST(SessionStartTest, KeptChangesOfHorsesTheMasterLacksAreToldOnceAtTheStart) {
  const std::filesystem::path dir = test::MakeTempDir();
  test::WriteDataFiles(dir,
                       {.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, kStallionRest),
                        .stallionOverlay = Record("ｷｴﾀｳﾏ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, kStallionRest) +
                                           Record("ﾓｳﾋﾄﾂ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ"}, kStallionRest),
                        .mares = "",
                        .sources = "",
                        .nicks = ""});
  StartUpReading reading;
  reading.Start(dir);
  test::FakeFrontEnd frontEnd;
  FrontEndStoreMessages messages(frontEnd);
  ASSERT_TRUE(StartUpWithFrontEnd(reading, messages, frontEnd));
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  const MessageRequest& told = frontEnd.messages[0];
  EXPECT_EQ(told.title, "読込確認");
  EXPECT_EQ(told.text, "元のデータにない馬の変更を 2 件そのまま残しています: Stablora_m_Upd.txt");
  EXPECT_EQ(told.icon, MsgIcon::None);
  EXPECT_EQ(told.buttons, MsgButtons::Ok);

  // A change and its undo, whose reload reads the tables again: nothing more is said, and the
  // kept records are still in the overlay.
  MainWindow window(reading.store(), frontEnd);
  window.form().Open();
  frontEnd.messages.clear();
  window.form().UserClick(window.form().Get("opt_Key", 0));
  Control& list = window.form().Get("cbo_Uma_m");
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (list.items[i] == "ｱｵｲｶｾﾞ") {
      window.form().UserSelect(list, static_cast<int>(i));
    }
  }
  window.form().UserType(window.form().Get("txt_Kin_m"), "650");
  window.form().UserClick(window.form().Get("psh_Upd"));
  window.form().UserClick(window.form().Get("mnu_Edit_Undo"));
  EXPECT_TRUE(frontEnd.messages.empty());
  const std::string overlay = test::ReadCp932File(dir / kStallionOverlayFile);
  EXPECT_NE(overlay.find("ｷｴﾀｳﾏ,"), std::string::npos) << overlay;
  EXPECT_NE(overlay.find("ﾓｳﾋﾄﾂ,"), std::string::npos) << overlay;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stablora
