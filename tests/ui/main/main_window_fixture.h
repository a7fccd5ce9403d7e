#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "store/startup.h"
#include "store/store.h"
#include "support/data_files.h"
#include "support/fake_front_end.h"
#include "support/fixture_files.h"
#include "ui/main/mod_stablora.h"

namespace stablora::test {

/// Appends a horse to a table with its name, line and row number, as start-up leaves them.
inline void AddHorse(HorseGrid& table, int& count, const std::string& name,
                     const std::string& line) {
  ++count;
  EnsureRow(table, count);
  table[count][col::HorseName] = name;
  table[count][col::LineName] = line;
  table[count][col::RowNumber] = FormatRowNumber(count);
}

/// Appends a source row that names a horse and has no effects.
inline void AddSource(Store& store, const std::string& name) {
  ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, store.SourceCount);
  store.InbreedSourceTable[store.SourceCount][col::SourceName] = name;
}

/// A main window on a store built in memory, opened (its load event run) unless `open` is false.
struct WindowOnStore {
  explicit WindowOnStore(Store built = {}, bool open = true) : store(std::move(built)) {
    if (open) {
      form.Open();
    }
  }

  /// The person clicks the option button of a mode.
  void ClickMode(int mode) { form.UserClick(form.Get("opt_Key", mode - 1)); }

  Store store;
  FakeFrontEnd frontEnd;
  MainWindow window{store, frontEnd};
  Form& form = window.form();
};

/// A main window on a store started from a data folder of the test's own, with the person's
/// actions on it by control name.
class MainWindowTest : public ::testing::Test {
 protected:
  /// Writes the data files into a fresh folder and starts the program on it.
  void StartOn(const DataFiles& files) {
    dir = MakeTempDir();
    WriteDataFiles(dir, files);
    Start();
  }

  /// Starts the program (again) on the folder, as a new session would: a fresh store, start-up,
  /// and the main window opened on it.
  void Start() {
    window.reset();
    store = std::make_unique<Store>();
    store->Directory = dir;
    ASSERT_EQ(StartUp(*store, false).status, StartUpResult::kOk);
    if (reportStoreMessages) {
      messages = std::make_unique<FrontEndStoreMessages>(frontEnd);
      store->Messages = messages.get();
    }
    window = std::make_unique<MainWindow>(*store, frontEnd);
    window->form().Open();
  }

  Control& C(const std::string& name, int index = -1) { return window->form().Get(name, index); }
  void Click(const std::string& name, int index = -1) { window->form().UserClick(C(name, index)); }
  void Type(const std::string& name, const std::string& text) {
    window->form().UserType(C(name), text);
  }
  /// Chooses the first item of a list whose text equals `item`.
  void Select(const std::string& name, const std::string& item, int index = -1) {
    Control& list = C(name, index);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (list.items[i] == item) {
        window->form().UserSelect(list, static_cast<int>(i));
        return;
      }
    }
    FAIL() << name << " has no item " << item;
  }

  /// Set before starting: store messages (a failed save) reach the front end as message boxes.
  bool reportStoreMessages = false;

  std::filesystem::path dir;
  FakeFrontEnd frontEnd;
  std::unique_ptr<FrontEndStoreMessages> messages;
  std::unique_ptr<Store> store;
  std::unique_ptr<MainWindow> window;
};

/// The main window on system horses ｱｵｲｶｾﾞ and ﾐﾅﾐﾉﾊﾅ and the user's +ﾀｹﾉｵｰ with a source row,
/// who stands in the pedigrees of *ｺｳﾏ and +ﾕｷﾉﾊﾅ (so a new mark of his reaches three files),
/// with the changes that write several of those files.
class OwnMarkFolderTest : public MainWindowTest {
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

  /// With the window in 種馬(検索), as it opens: the foal ﾆｭｰ of ｱｵｲｶｾﾞ and ﾐﾅﾐﾉﾊﾅ registered with
  /// its first effect ticked, so that a source row is written with it.
  void RegisterFoalWithEffects() {
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
    Type("txt_Uma_u", "ﾆｭｰ");
    Type("txt_Kin_u", "300");
    Click("chk_Koka_u", 0);
    Click("psh_Add");
  }

  /// In 種馬(更新): +ﾀｹﾉｵｰ made the user's own (*ﾀｹﾉｵｰ), written to all three overlays.
  void GiveTakenoOwnMark() {
    Click("opt_Key", 0);
    Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
    Click("chk_Own_m");
    Click("psh_Upd");
  }

  /// In 種馬(更新): the price of the system stallion ｱｵｲｶｾﾞ changed, one overlay written.
  void UpdateAoikazePrice(const std::string& price) {
    Click("opt_Key", 0);
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Type("txt_Kin_m", price);
    Click("psh_Upd");
  }
};

}  // namespace stablora::test
