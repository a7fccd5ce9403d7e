/*
 * Drives the inbreeding source panel as a person would, by choosing, typing and clicking, and
 * checks that the controls, the store's source table and the source overlay file agree afterwards.
 * Each test begins with the horses and sources written by SetUp. Naming a horse in any of the
 * lists or boxes fills the source panel, the effect boxes are then clicked, and psh_Inb stores the
 * result. Start opens a new session on the same data folder, so what earlier steps saved is still
 * there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/cells.h"
#include "engine/pedigree.h"
#include "store/lookups.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRest;
using test::kStallionRest;

// Sources: ﾉｰｻﾞﾝ (スピード, 不明), ｶﾗｯﾎﾟ (no effects) and ﾎｳｾｷ (根性). ﾊﾔﾃ stands in both
// horses' pedigrees and has no source row.
class SourcePanelTest : public test::MainWindowTest {
 protected:
  // The three source rows fix later expectations: an appended row becomes number 0004. No source
  // overlay is given, so a test that finds no overlay file knows nothing was saved.
  void SetUp() override {
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ", {"ﾉｰｻﾞﾝ", "ﾊﾔﾃ"}, kStallionRest),
             .stallionOverlay = Record("+ﾀｹﾉｵｰ", "*ｱｵｲｶｾﾞ", {"ｱｵｲｶｾﾞ"}, kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"ﾊﾔﾃ"}, kMareRest),
             .sources = "ﾉｰｻﾞﾝ,スピード,不明\r\nｶﾗｯﾎﾟ,,\r\nﾎｳｾｷ,根性,\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }

  // Collects the indexes of the effect boxes that are not 0. ﾉｰｻﾞﾝ with スピード and 不明 gives {0, 7},
  // a horse without effects an empty set.
  std::set<int> CheckedBoxes() {
    std::set<int> checked;
    for (int i = 0; i < 8; ++i) {
      if (C("chk_Koka_i", i).value != 0) {
        checked.insert(i);
      }
    }
    return checked;
  }

  std::string SourceOverlay() { return test::ReadCp932File(dir / kSourceOverlayFile); }
};

TEST_F(SourcePanelTest, PanelShowsTheEffectsOfTheNamedHorse) {
  struct Case {
    const char* label;
    std::function<void()> act;
    const char* shown;
    std::set<int> checked;
    bool enabled;
    bool ownEnabled;
  };
  // A name is enough to enable the panel, even one without a source row. The own-bred box opens
  // only for the user's horse, and an empty name closes everything.
  const Case cases[] = {
      {"スピード and 不明", [this] { Select("cbo_Uma_i", "ﾉｰｻﾞﾝ"); }, "ﾉｰｻﾞﾝ", {0, 7}, true, false},
      {"no effects", [this] { Select("cbo_Uma_i", "ｶﾗｯﾎﾟ"); }, "ｶﾗｯﾎﾟ", {}, true, false},
      {"no source row", [this] { Select("cbo_Uma_m", "ｱｵｲｶｾﾞ"); }, "ｱｵｲｶｾﾞ", {}, true, false},
      {"user horse", [this] { Select("cbo_Uma_m", "+ﾀｹﾉｵｰ"); }, "+ﾀｹﾉｵｰ", {}, true, true},
      {"empty name", [this] { Select("cbo_Uma_i", ""); }, "", {}, false, false},
      {"no candidate",
       [this] {
         // The direct call skips the event dispatch, so the busy flag is raised and lowered by
         // hand around it. The text 該当馬なし must end as an empty name, not be shown as a horse.
         store->BusyFlag = -1;
         window->ShowInbreedSource("該当馬なし");
         store->BusyFlag = 0;
       },
       "",
       {},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Select("cbo_Uma_i", "ﾎｳｾｷ");  // something checked and enabled before
    c.act();
    EXPECT_EQ(C("cbo_Uma_i").text, c.shown);
    EXPECT_EQ(CheckedBoxes(), c.checked);
    EXPECT_EQ(C("psh_Inb").enabled, c.enabled);
    EXPECT_EQ(C("chk_Koka_i", 3).enabled, c.enabled);
    EXPECT_EQ(C("chk_Own_i").enabled, c.ownEnabled);
  }
}

// The horse has no source row and no box is checked, so there is nothing to store: 更新 must neither
// add an empty row nor show a message.
TEST_F(SourcePanelTest, UpdateWithoutARowAndWithoutEffectsChangesNothing) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  int sources = store->SourceCount;
  Click("psh_Inb");
  EXPECT_EQ(store->SourceCount, sources);
  EXPECT_FALSE(std::filesystem::exists(dir / kSourceOverlayFile));
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(SourcePanelTest, AppendedRowIsFoundByNameAndItsCodeShowsInThePanels) {
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  // Focusing a pedigree box carries its name to the source panel. ﾊﾔﾃ is position 2 for the
  // stallion and position 1 for the mare, so one new row must change a box in both panels.
  window->form().UserFocus(C("txt_Uma_m", 2));  // ﾊﾔﾃ
  ASSERT_EQ(C("cbo_Uma_i").text, "ﾊﾔﾃ");
  Click("chk_Koka_i", 1);
  Click("chk_Koka_i", 5);
  Click("psh_Inb");

  const SourceRow& row = store->InbreedSourceTable[FindSource(*store, "ﾊﾔﾃ")];
  EXPECT_EQ(row[col::Effect1], "スタミナ");
  EXPECT_EQ(row[col::Effect2], "瞬発力");
  EXPECT_EQ(row[col::SourceRowStatus], "A");
  EXPECT_EQ(row[col::SourceRowNumber], "0004");
  // The list is in kana order, not table order: ﾊﾔﾃ is the fourth row but stands before ﾎｳｾｷ.
  EXPECT_EQ(C("cbo_Uma_i").items, (std::vector<std::string>{"", "ｶﾗｯﾎﾟ", "ﾉｰｻﾞﾝ", "ﾊﾔﾃ", "ﾎｳｾｷ"}));
  EXPECT_EQ(C("cbo_Uma_i").text, "ﾊﾔﾃ");
  EXPECT_EQ(CheckedBoxes(), (std::set<int>{1, 5}));
  EXPECT_EQ(C("txt_Uma_m", 2).text, "ﾊﾔﾃ" + std::string(16, ' ') + "ST 瞬");
  EXPECT_EQ(C("txt_Uma_f", 1).text, "ﾊﾔﾃ" + std::string(16, ' ') + "     ST 瞬");
  // Only the new row goes to the overlay; the three loaded rows stay out of it.
  EXPECT_EQ(SourceOverlay(), "ﾊﾔﾃ,スタミナ,瞬発力\r\n");

  Start();
  EXPECT_EQ(store->InbreedSourceTable[FindSource(*store, "ﾊﾔﾃ")][col::Effect2], "瞬発力");
}

// Box 3 holds the only effect of ﾎｳｾｷ. Since the row exists, it is kept and saved with two empty
// fields, unlike the horse without a row, for whom nothing is written.
TEST_F(SourcePanelTest, RowWithEveryBoxUncheckedKeepsEmptyEffects) {
  Select("cbo_Uma_i", "ﾎｳｾｷ");
  Click("chk_Koka_i", 3);
  Click("psh_Inb");

  const SourceRow& row = store->InbreedSourceTable[FindSource(*store, "ﾎｳｾｷ")];
  EXPECT_EQ(row[col::Effect1], "");
  EXPECT_EQ(row[col::Effect2], "");
  EXPECT_EQ(row[col::SourceRowStatus], "U");
  EXPECT_EQ(SourceOverlay(), "ﾎｳｾｷ,,\r\n");
}

TEST_F(SourcePanelTest, NameIsStoredExactlyAsShown) {
  for (const char* name : {"ｱｵｲｶｾﾞ", "+ﾀｹﾉｵｰ"}) {
    SCOPED_TRACE(name);
    Select("cbo_Uma_m", name);
    Click("chk_Koka_i", 4);
    Click("psh_Inb");
    int row = FindSource(*store, name);
    // FindSource returns 0 when there is no match, so the index must be above 0 before the row is
    // read.
    ASSERT_GT(row, 0);
    EXPECT_EQ(store->InbreedSourceTable[row][col::SourceName], name);
    EXPECT_EQ(store->InbreedSourceTable[row][col::Effect1], "パワー");
  }
}

TEST_F(SourcePanelTest, OtherMarkTypedChangesTheStoredRowAndTheBoxesKeepTheStoredName) {
  struct Case {
    const char* horse;   // chosen in the stallion list
    const char* stored;  // the source row's name
    const char* typed;   // typed into the source panel
    int box;             // the stallion panel position where the name stands (0: the list)
  };
  const Case cases[] = {
      {"+ﾀｹﾉｵｰ", "+ﾀｹﾉｵｰ", "*ﾀｹﾉｵｰ", 0},
      {"ｱｵｲｶｾﾞ", "ﾉｰｻﾞﾝ", "*ﾉｰｻﾞﾝ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Start();
    Select("cbo_Uma_m", c.horse);
    // The first horse has no source row yet, so one is made under the stored name; ﾉｰｻﾞﾝ has its
    // row from the start. The count is taken after this, so a second row for the other mark would
    // show.
    if (FindSource(*store, c.stored) == 0) {
      window->form().UserType(C("cbo_Uma_i"), c.stored);
      Click("chk_Koka_i", 4);
      Click("psh_Inb");
    }
    int sources = store->SourceCount;
    window->form().UserType(C("cbo_Uma_i"), c.typed);
    Click("chk_Koka_i", 5);
    Click("psh_Inb");

    EXPECT_TRUE(frontEnd.messages.empty());
    EXPECT_EQ(store->SourceCount, sources);
    const SourceRow& row = store->InbreedSourceTable[FindSource(*store, c.stored)];
    EXPECT_EQ(row[col::SourceName], c.stored);
    EXPECT_TRUE(row[col::Effect1] == "瞬発力" || row[col::Effect2] == "瞬発力");
    EXPECT_EQ(C("cbo_Uma_i").text, c.stored);
    // A pedigree box can hold effect codes behind the name, so the name has to be cut out before
    // comparing; the list holds the name alone.
    std::string shown = c.box == 0 ? C("cbo_Uma_m").text : NameFromBox(C("txt_Uma_m", c.box).text);
    EXPECT_EQ(shown, c.stored);
    for (int k = 1; k < kPedigreePositions; ++k) {
      EXPECT_EQ(C("txt_Uma_m", k).text.find(c.typed), std::string::npos) << "box " << k;
    }
  }
}

TEST_F(SourcePanelTest, UnstorableNameOrFullTableIsRefused) {
  struct Case {
    const char* typed;
    int sourceCount;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"ﾃ,ｽﾄ", 0, "入力エラー", "使用できない文字が含まれています"},
      {"ﾃ🐴ｽﾄ", 0, "入力エラー", "使用できない文字が含まれています"},
      {"ﾃ\x7fｽﾄ", 0, "入力エラー", "使用できない文字が含まれています"},
      {"  ", 0, "入力エラー", "未入力の項目があります"},
      // A name of only a mark names nobody: its row would lend effects to empty boxes.
      {"*", 0, "入力エラー", "未入力の項目があります"},
      {" + ", 0, "入力エラー", "未入力の項目があります"},
      {"　", 0, "入力エラー", "未入力の項目があります"},
      {"*　 ", 0, "入力エラー", "未入力の項目があります"},
      {"ﾃｽﾄ", kMaxRows, "登録エラー", "これ以上登録できません（上限 9999 件）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Start();
    frontEnd.messages.clear();
    if (c.sourceCount > 0) {
      // The table is grown before the count is raised, so that every counted row exists. With the
      // count at kMaxRows, a name that is otherwise valid must be refused.
      EnsureRow(store->InbreedSourceTable, c.sourceCount);
      store->SourceCount = c.sourceCount;
    }
    int sources = store->SourceCount;
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    window->form().UserType(C("cbo_Uma_i"), c.typed);
    // One effect is checked because a name without a row and without effects is passed over
    // silently, and the refusal would never be reached.
    Click("chk_Koka_i", 0);
    Click("psh_Inb");
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].title, c.title);
    EXPECT_EQ(frontEnd.messages[0].text, c.text);
    EXPECT_EQ(store->SourceCount, sources);
    EXPECT_FALSE(std::filesystem::exists(dir / kSourceOverlayFile));
  }
}

}  // namespace
}  // namespace stablora
