/*
 * Presses the add, update and delete buttons of the main window and checks what reaches the
 * store's tables and the data files. Each test picks a screen mode through opt_Key, whose index is
 * the mode less one, fills the panels or the entry row as a person would, presses a button and
 * then reads messages and table rows. Accepted changes are often read twice, before and after
 * another Start(), to show that they were written and not just held in memory. Refused ones must
 * leave one message and the files byte for byte as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/pedigree.h"
#include "store/lookups.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRestEveryGrade;
using test::kStallionRest;

// Two fully known pedigrees (ｱｵｲｶｾﾞ and ﾐﾅﾐﾉﾊﾅ) for the foal rule, and user horses around
// +ﾀｹﾉｵｰ, who has a source row and stands in the pedigrees of *ｺｳﾏ and +ﾕｷﾉﾊﾅ. ｷｴﾀｳﾏ stands
// only in its marked form, in +ﾕｷﾉﾊﾅ's pedigree and as a source; ﾎｳｾｷ is a source and no horse.
class CommitsTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    reportStoreMessages = true;
    StartOn({.stallions = Record("ｱｵｲｶｾﾞ", "*ﾉｰｻﾞﾝ",
                                 {"ﾉｰｻﾞﾝ", "ｸﾞﾚｲﾄｷﾝｸﾞ", "ﾊﾔﾃ", "ｵｵｿﾞﾗ", "ﾐﾈ", "ﾀｷ", "ｻﾜ", "ｳﾐ",
                                  "ｲｿ", "ﾊﾏ", "ﾓﾘ", "ﾊﾔｼ", "ﾀﾆ", "ｶﾜ", "ﾇﾏ"},
                                 "500,A,B,S,C,C,S,A,D,B,SS,普通,中"),
             .stallionOverlay =
                 Record("+ﾀｹﾉｵｰ", "*ｱｵｲｶｾﾞ", {"ｱｵｲｶｾﾞ", "ﾉｰｻﾞﾝ", "ﾀｲﾖｳ"}, kStallionRest) +
                 Record("*ｺｳﾏ", "*ﾀｹﾉｵｰ", {"+ﾀｹﾉｵｰ", "ｱｵｲｶｾﾞ"}, kStallionRest),
             .mares = Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ",
                             {"ﾀｲﾖｳ", "ﾕｳﾋ", "ﾂｷ", "ﾎｼ", "ｿﾗ", "ｸﾓ", "ｱﾒ", "ﾕｷ", "ｷﾘ", "ｶｾﾞ", "ﾗｲ",
                              "ﾂﾕ", "ｼﾓ", "ﾋｮｳ", "ｱﾗﾚ"},
                             kMareRestEveryGrade),
             .mareOverlay = Record("+ﾕｷﾉﾊﾅ", "*ｱｵｲｶｾﾞ", {"+ﾀｹﾉｵｰ", "ｱｵｲｶｾﾞ", "+ｷｴﾀｳﾏ", "*ｺｳﾏ"},
                                   kMareRestEveryGrade),
             .sources = "ｸﾞﾚｲﾄｷﾝｸﾞ,スピード,スタミナ\r\nﾎｳｾｷ,根性,\r\n",
             .sourceOverlay = "+ﾀｹﾉｵｰ,持続,\r\n+ｷｴﾀｳﾏ,パワー,\r\n",
             .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }

  // Mode 3 (the start-up mode) with a chosen pair and a complete entry row.
  void PrepareStallionFoal(const std::string& name) {
    // The pair comes first because choosing it fills the grades that the check for missing input
    // asks for. The own box and the effect boxes stay unticked, so a horse added from here gets
    // the mark + and no effects unless the test ticks more. An empty name is allowed and leaves
    // that entry missing.
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
    Type("txt_Uma_u", name);
    Type("txt_Kin_u", "300");
  }

  // EXPECT is used because gtest's ASSERT macros cannot leave a function that returns a value, so
  // after a miss the helper still reads the row at the index it was given. An unmarked name also
  // finds a marked row, which is why tests compare the stored name as well. The reference points
  // into the table, so look the horse up again after Start().
  const HorseRow& Stallion(const std::string& name) {
    int row = FindStallion(*store, name, 0);
    EXPECT_GT(row, 0) << name;
    return store->StallionTable[row];
  }
  const HorseRow& Mare(const std::string& name) {
    int row = FindMare(*store, name, 0);
    EXPECT_GT(row, 0) << name;
    return store->MareTable[row];
  }
  const SourceRow& Source(const std::string& name) {
    int row = FindSource(*store, name);
    EXPECT_GT(row, 0) << name;
    return store->InbreedSourceTable[row];
  }

  // Takes the contents of the four master and three overlay files, keyed by file name, so that one
  // comparison of two such maps covers them all.
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const char* file :
         {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile,
          kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile}) {
      files[file] = test::ReadBytes(dir / file);
    }
    return files;
  }
};

TEST_F(CommitsTest, StallionFoalInMode3TakesItsPedigreeByTheFoalRule) {
  PrepareStallionFoal("テスト");  // full-width katakana
  // The own box decides the mark: ticked, the name typed as テスト is stored as *ﾃｽﾄ, also turned to
  // half width. Effect boxes 0 and 3 give スピード and 根性 in the source row checked below.
  Click("chk_Own_u");
  Click("chk_Koka_u", 0);
  Click("chk_Koka_u", 3);
  int before = store->StallionCount;
  // Read before the press, because a successful registration empties the entry row.
  std::vector<std::string> shownValues;
  for (int i = 0; i <= 3; ++i) {
    shownValues.push_back(C("txt_Para_u", i).text);
  }
  EXPECT_FALSE(shownValues[0].empty());
  Click("psh_Add");

  ASSERT_TRUE(frontEnd.messages.empty());
  ASSERT_EQ(store->StallionCount, before + 1);
  const HorseRow& foal = Stallion("*ﾃｽﾄ");
  EXPECT_EQ(foal[col::HorseName], "*ﾃｽﾄ");
  // Position 1 is the sire. Positions 2, 4-5 and 8-11 are his own positions 1, 2-3 and 4-7, while
  // 3, 6-7 and 12-15 are the dam's 1, 2-3 and 4-7. So position 6 is her second ancestor ﾕｳﾋ and
  // position 8 his fourth, ｵｵｿﾞﾗ; the parents' positions 8-15 drop out.
  const std::vector<std::string> pedigree = {"ｱｵｲｶｾﾞ", "ﾉｰｻﾞﾝ", "ﾀｲﾖｳ",  "ｸﾞﾚｲﾄｷﾝｸﾞ", "ﾊﾔﾃ",
                                             "ﾕｳﾋ",    "ﾂｷ",    "ｵｵｿﾞﾗ", "ﾐﾈ",        "ﾀｷ",
                                             "ｻﾜ",     "ﾎｼ",    "ｿﾗ",    "ｸﾓ",        "ｱﾒ"};
  for (int p = 1; p <= 15; ++p) {
    // Pedigree position p lies in column p + 2, so the fifteen ancestors fill columns 3 to 17.
    EXPECT_EQ(foal[p + 2], pedigree[p - 1]) << "position " << p;
  }
  for (int c = 1; c <= 30; ++c) {
    EXPECT_NE(foal[c], "ﾐﾅﾐﾉﾊﾅ") << "column " << c;  // the dam herself is stored nowhere
  }
  EXPECT_EQ(foal[col::LineName], "*ﾉｰｻﾞﾝ");
  EXPECT_EQ(foal[col::Price], "300");
  // The dam's nine grades and the sire's heredity, growth and distance, stored half width.
  const std::vector<std::string> grades = {"B", "C", "A", "D", "E", "?", "S", "A", "B", "SS"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(foal[col::GradeSpeed + i], grades[i]) << "grade " << i;
  }
  EXPECT_EQ(foal[col::Growth], "普通");
  EXPECT_EQ(foal[col::Distance], "中");
  for (int i = 0; i <= 3; ++i) {
    // A value shown as empty is stored as 0, so the cell is never blank.
    EXPECT_EQ(foal[col::SpValue + i], shownValues[i].empty() ? "0" : shownValues[i]);
  }
  EXPECT_EQ(foal[col::RowStatus], "A");
  EXPECT_EQ(foal[col::RowNumber], FormatRowNumber(store->StallionCount));
  EXPECT_EQ(Source("*ﾃｽﾄ")[col::Effect1], "スピード");
  EXPECT_EQ(Source("*ﾃｽﾄ")[col::Effect2], "根性");
  // Everything is emptied for the next registration.
  EXPECT_EQ(C("txt_Uma_u").text, "");
  EXPECT_EQ(C("cbo_Uma_m").text, "");
  EXPECT_EQ(window->form().focus(), &C("txt_Uma_u"));

  // The second start reads the foal and its source row back from the files.
  Start();
  EXPECT_EQ(Stallion("*ﾃｽﾄ")[col::Pedigree3], "ﾀｲﾖｳ");
  EXPECT_EQ(Source("*ﾃｽﾄ")[col::Effect2], "根性");
}

TEST_F(CommitsTest, MareFoalInMode4KeepsTheMarksOfTheCopiedCells) {
  Click("opt_Key", 3);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
  Type("txt_Uma_u", "ﾊﾙｶｾﾞ");
  Type("txt_Kin_u", "120");
  Click("psh_Add");

  ASSERT_TRUE(frontEnd.messages.empty());
  const HorseRow& foal = Mare("+ﾊﾙｶｾﾞ");
  EXPECT_EQ(foal[col::HorseName], "+ﾊﾙｶｾﾞ");
  // By the same rule position 3 is the dam's first ancestor and 6 and 7 are her second and third.
  // +ﾀｹﾉｵｰ therefore stands both as sire and as the dam's sire, and +ｷｴﾀｳﾏ keeps its mark although
  // no horse of that name exists.
  EXPECT_EQ(foal[ColumnOfPosition(1)], "+ﾀｹﾉｵｰ");
  EXPECT_EQ(foal[ColumnOfPosition(2)], "ｱｵｲｶｾﾞ");
  EXPECT_EQ(foal[ColumnOfPosition(3)], "+ﾀｹﾉｵｰ");
  EXPECT_EQ(foal[ColumnOfPosition(6)], "ｱｵｲｶｾﾞ");
  EXPECT_EQ(foal[ColumnOfPosition(7)], "+ｷｴﾀｳﾏ");
  EXPECT_EQ(foal[col::LineName], "*ｱｵｲｶｾﾞ");
  EXPECT_EQ(foal[col::GradeHeredity], "");  // a mare has no 遺伝, growth or distance
  EXPECT_EQ(foal[col::Growth], "");
  EXPECT_EQ(foal[col::Distance], "");
}

TEST_F(CommitsTest, OnlyAMareInMode6MayBeRegisteredWithoutAPrice) {
  for (int mode : {3, 4, 5, 6}) {
    SCOPED_TRACE(mode);
    frontEnd.messages.clear();
    Click("opt_Key", mode - 1);
    Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
    Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
    Type("txt_Uma_u", "ﾅﾅｼ" + std::to_string(mode));
    Type("txt_Kin_u", "");
    int stallions = store->StallionCount;
    int mares = store->MareCount;
    Click("psh_Add");
    // Modes 3 and 5 register stallions and 4 and 6 mares, so this branch covers both kinds of
    // stallion and the mare bred from a chosen pair. Neither table may grow there.
    if (mode != 6) {
      ASSERT_EQ(frontEnd.messages.size(), 1u);
      EXPECT_EQ(frontEnd.messages[0].text, "未入力の項目があります");
      EXPECT_EQ(frontEnd.messages[0].title, "入力エラー");
      EXPECT_EQ(store->StallionCount, stallions);
      EXPECT_EQ(store->MareCount, mares);
      continue;
    }
    ASSERT_TRUE(frontEnd.messages.empty());
    const HorseRow& foal = Mare("+ﾅﾅｼ6");
    // The empty price is stored as 0 and not as an empty cell.
    EXPECT_EQ(foal[col::Price], "0");
    // In the register modes the foal rule reads the names in the panels' boxes.
    EXPECT_EQ(foal[col::Pedigree1], "ｱｵｲｶｾﾞ");
    EXPECT_EQ(foal[col::Pedigree1 + 1], "ﾉｰｻﾞﾝ");
    EXPECT_EQ(foal[col::Pedigree3], "ﾀｲﾖｳ");
  }
}

// After "未入力の項目があります" the focus stands on the first empty entry, in the order the
// check reads them, so that a person finds the one missing among many.
TEST_F(CommitsTest, MissingInputLeadsTheFocusToTheFirstEmptyEntry) {
  struct Case {
    const char* label;
    std::function<void()> act;
    const char* focused;
  };
  const Case cases[] = {
      {"no name in mode 3", [this] { PrepareStallionFoal(""); }, "txt_Uma_u"},
      {"no price in mode 3",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         Type("txt_Kin_u", "");
       },
       "txt_Kin_u"},
      {"the eighth grade of the foal",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         // Two grades are emptied on purpose: the focus must go to index 7, the earlier one, and
         // not to index 9.
         window->form().UserSelect(C("cbo_Para_u", 7), 0);
         window->form().UserSelect(C("cbo_Para_u", 9), 0);
       },
       "cbo_Para_u[7]"},
      {"a grade of the stallion in mode 1",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         window->form().UserSelect(C("cbo_Para_m", 3), 0);
       },
       "cbo_Para_m[3]"},
      {"a pedigree box in mode 6",
       [this] {
         Click("opt_Key", 5);
         Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Type("txt_Uma_u", "ﾃｽﾄ");
         // Nine grades are enough for a mare, who has no heredity, growth or distance. With these
         // set, and the price allowed to be missing in mode 6, the first gap left is in the mare
         // panel's pedigree.
         for (int i = 0; i <= 8; ++i) {
           window->form().UserSelect(C("cbo_Para_u", i), 1);
         }
       },
       "txt_Uma_f[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh start per case brings back mode 3 and drops the choices of the case before.
    Start();
    frontEnd.messages.clear();
    c.act();
    Click("psh_Add");
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, "未入力の項目があります");
    ASSERT_NE(window->form().focus(), nullptr);
    EXPECT_EQ(window->form().focus()->FullName(), c.focused);
  }
}

TEST_F(CommitsTest, NameAlreadyInUseIsRefused) {
  struct Case {
    const char* name;
    bool taken;
  };
  // An ancestor's name blocks a new horse only where it is stored without a mark, whereas a
  // horse's own name blocks under any mark. That is why ﾀｹﾉｵｰ is refused and ｷｴﾀｳﾏ accepted.
  const Case cases[] = {
      {"ｸﾞﾚｲﾄｷﾝｸﾞ", true},  // an ancestor stored without mark
      {"ﾀｹﾉｵｰ", true},      // a horse's name, whatever its mark
      {"ﾎｳｾｷ", true},       // a source name
      {"ｷｴﾀｳﾏ", false},     // stands only as +ｷｴﾀｳﾏ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frontEnd.messages.clear();
    PrepareStallionFoal(c.name);
    int before = store->StallionCount;
    Click("psh_Add");
    if (c.taken) {
      ASSERT_EQ(frontEnd.messages.size(), 1u);
      EXPECT_EQ(frontEnd.messages[0].title, "関連エラー");
      EXPECT_EQ(frontEnd.messages[0].text, "入力した馬名は既に登録されています");
      EXPECT_EQ(frontEnd.messages[0].icon, MsgIcon::Error);
      EXPECT_EQ(frontEnd.messages[0].buttons, MsgButtons::Ok);
      EXPECT_EQ(store->StallionCount, before);
    } else {
      EXPECT_TRUE(frontEnd.messages.empty());
      EXPECT_EQ(store->StallionCount, before + 1);
    }
  }
}

TEST_F(CommitsTest, RefusedInputChangesNoFile) {
  struct Case {
    const char* label;
    std::function<void()> act;
    const char* title;
    const char* text;
  };
  auto registerAs = [this](const std::string& name) {
    // The inner lambda runs long after registerAs has returned, so it must hold its own copy of
    // the name; a captured reference would dangle.
    return [this, name] {
      PrepareStallionFoal(name);
      Click("psh_Add");
    };
  };
  const Case cases[] = {
      {"no name", registerAs(""), "入力エラー", "未入力の項目があります"},
      {"full-width blank name", registerAs("　"), "入力エラー", "未入力の項目があります"},
      {"blank name of both widths", registerAs(" 　 "), "入力エラー", "未入力の項目があります"},
      {"price in words",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         Type("txt_Kin_u", "約300");
         Click("psh_Add");
       },
       "入力エラー", "価格は数字で入力してください"},
      {"negative price",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         Type("txt_Kin_u", "-5");
         Click("psh_Add");
       },
       "入力エラー", "価格は数字で入力してください"},
      {"update with a price in words",
       [this] {
         Click("opt_Key", 1);
         Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
         Type("txt_Kin_f", "ＡＢＣ");
         Click("psh_Upd");
       },
       "入力エラー", "価格は数字で入力してください"},
      {"update after typing another stallion",
       [this] {
         // Both names exist, but the panel still holds +ﾀｹﾉｵｰ's data. Saving under the typed name
         // would write one horse's cells into another's row, so a mismatch is refused.
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Type("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Click("psh_Upd");
       },
       "入力エラー", "一覧の馬名と表示中の馬が一致しません"},
      {"delete after typing another user stallion",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Type("cbo_Uma_m", "*ｺｳﾏ");
         Click("psh_Del");
       },
       "入力エラー", "一覧の馬名と表示中の馬が一致しません"},
      {"update after typing another mare",
       [this] {
         Click("opt_Key", 1);
         Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
         Type("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
         Click("psh_Upd");
       },
       "入力エラー", "一覧の馬名と表示中の馬が一致しません"},
      {"comma", registerAs("ﾃ,ｽﾄ"), "入力エラー", "使用できない文字が含まれています"},
      {"full-width comma", registerAs("ﾃ，ｽﾄ"), "入力エラー", "使用できない文字が含まれています"},
      {"double quote", registerAs("ﾃ\"ｽﾄ"), "入力エラー", "使用できない文字が含まれています"},
      {"no Shift-JIS form", registerAs("ﾃ🐴ｽﾄ"), "入力エラー", "使用できない文字が含まれています"},
      {"stored as another character", registerAs("ﾃ¥ｽﾄ"), "入力エラー",
       "使用できない文字が含まれています"},
      {"typed origin mark", registerAs("＊ﾃｽﾄ"), "入力エラー", "使用できない文字が含まれています"},
      {"typed sire",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         // A name found in no table gets its own message, unlike the mismatch of two known horses
         // above.
         Type("cbo_Uma_m", "ﾅｲｳﾏ");
         Click("psh_Add");
       },
       "入力エラー", "該当馬が見つかりません"},
      {"update of a typed name",
       [this] {
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Type("cbo_Uma_m", "ﾅｲｳﾏ");
         Click("psh_Upd");
       },
       "入力エラー", "該当馬が見つかりません"},
      {"delete of a typed name",
       [this] {
         Click("opt_Key", 1);
         Select("cbo_Uma_f", "+ﾕｷﾉﾊﾅ");
         Type("cbo_Uma_f", "ﾅｲｳﾏ");
         Click("psh_Del");
       },
       "入力エラー", "該当馬が見つかりません"},
      {"delete of a system horse typed in",
       [this] {
         // Shown and typed horse differ here as well, yet the message is the one about system
         // horses: for a delete that check comes before the comparison of names.
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         Type("cbo_Uma_m", "ｱｵｲｶｾﾞ");
         Click("psh_Del");
       },
       "入力エラー", "システム馬は削除できません"},
      {"delete with an empty grade",
       [this] {
         // Even a delete needs a complete panel, so one emptied grade is enough to stop it.
         Click("opt_Key", 0);
         Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
         window->form().UserSelect(C("cbo_Para_m", 3), 0);
         Click("psh_Del");
       },
       "入力エラー", "未入力の項目があります"},
      {"full table",
       [this] {
         PrepareStallionFoal("ﾃｽﾄ");
         // The table is grown before the count is raised, so that the count does not run past the
         // rows that exist. 9999 is then the last row, and one more horse is refused.
         EnsureRow(store->StallionTable, kMaxRows);
         store->StallionCount = kMaxRows;
         Click("psh_Add");
       },
       "登録エラー", "これ以上登録できません（上限 9999 件）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    frontEnd.messages.clear();
    // Taken after Start() and before the action, so that only what the action itself writes can
    // make a difference.
    std::map<std::string, std::string> files = DataFiles();
    int stallions = store->StallionCount;
    int mares = store->MareCount;
    int sources = store->SourceCount;
    c.act();
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].title, c.title);
    EXPECT_EQ(frontEnd.messages[0].text, c.text);
    EXPECT_EQ(frontEnd.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(DataFiles(), files);
    // That case sets the stallion count itself, so the count from before the action no longer
    // applies.
    if (std::string(c.label) != "full table") {
      EXPECT_EQ(store->StallionCount, stallions);
    }
    EXPECT_EQ(store->MareCount, mares);
    EXPECT_EQ(store->SourceCount, sources);
  }
}

TEST_F(CommitsTest, RefusedUpdateOfATypedNameLeavesBothHorsesAsTheyWere) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Type("txt_Kin_m", "999");
  Type("cbo_Uma_m", "*ｺｳﾏ");
  // Column 0 is the list's sort key, which every rebuild writes: the stored cells follow it.
  auto cells = [this](const std::string& name) {
    const HorseRow& row = Stallion(name);
    // Returns a copy, so the cells kept in shown and typed do not follow later changes to the
    // table.
    return std::vector<std::string>(row.begin() + 1, row.end());
  };
  const std::vector<std::string> shown = cells("+ﾀｹﾉｵｰ");
  const std::vector<std::string> typed = cells("*ｺｳﾏ");
  // The price 999 typed above belongs to neither horse after the refusal; both rows are compared
  // cell by cell to prove it.
  Click("psh_Upd");
  Click("psh_Upd");  // a second press is refused alike: the panel still shows +ﾀｹﾉｵｰ
  EXPECT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(cells("+ﾀｹﾉｵｰ"), shown);
  EXPECT_EQ(cells("*ｺｳﾏ"), typed);

  // The name of the shown horse typed back, under either mark or none, updates it.
  for (const char* name : {"ﾀｹﾉｵｰ", "+ﾀｹﾉｵｰ"}) {
    SCOPED_TRACE(name);
    frontEnd.messages.clear();
    // Choosing the horse again reloads the panel and puts the list's text back in step with it
    // before the name is retyped.
    Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
    Type("txt_Kin_m", "３５０");
    Type("cbo_Uma_m", name);
    Click("psh_Upd");
    EXPECT_TRUE(frontEnd.messages.empty());
    EXPECT_EQ(Stallion("+ﾀｹﾉｵｰ")[col::Price], "350");
  }
  EXPECT_EQ(cells("*ｺｳﾏ"), typed);
}

TEST_F(CommitsTest, FullWidthPriceIsStoredInHalfWidthDigits) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Blanks around the number go, a decimal point stays and a unit after the digits is cut off:
  // 300万 becomes 300. Text before the digits, such as 約300, is refused in the test above.
  const Case cases[] = {
      {"３００", "300"}, {"　１２０　", "120"}, {"１２.５", "12.5"}, {"300万", "300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    frontEnd.messages.clear();
    // The offset in the array numbers the names ﾃｽﾄ0 to ﾃｽﾄ3. All four are added in one session,
    // and a repeated name would be refused as already in use.
    std::string name = std::string("ﾃｽﾄ") + std::to_string(&c - cases);
    PrepareStallionFoal(name);
    Type("txt_Kin_u", c.typed);
    Click("psh_Add");
    ASSERT_TRUE(frontEnd.messages.empty());
    EXPECT_EQ(Stallion("+" + name)[col::Price], c.stored);
  }
}

TEST_F(CommitsTest, NewOwnMarkReachesTheSourceRowAndUserPedigreesAndSurvivesARestart) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Click("chk_Own_m");
  Click("psh_Upd");
  ASSERT_TRUE(frontEnd.messages.empty());

  // The first pass reads the tables as the update left them. Start() at the end of the pass loads
  // the files again, so the second pass reads what was saved.
  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    EXPECT_EQ(Stallion("ﾀｹﾉｵｰ")[col::HorseName], "*ﾀｹﾉｵｰ");
    EXPECT_EQ(Source("ﾀｹﾉｵｰ")[col::SourceName], "*ﾀｹﾉｵｰ");
    EXPECT_EQ(Source("ﾀｹﾉｵｰ")[col::Effect1], "持続");
    EXPECT_EQ(Stallion("*ｺｳﾏ")[col::Pedigree1], "*ﾀｹﾉｵｰ");
    EXPECT_EQ(Mare("+ﾕｷﾉﾊﾅ")[col::Pedigree1], "*ﾀｹﾉｵｰ");
    // One system stallion and two user stallions: the new mark changes the existing row and does
    // not add a second ﾀｹﾉｵｰ.
    EXPECT_EQ(store->StallionCount, 3);
    Start();
  }
}

TEST_F(CommitsTest, NewMarkWithoutASourceRowChangesOnlyTheHorsesOwnRow) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "*ｺｳﾏ");
  Click("chk_Own_m");  // unticks: another breeder's horse now
  Click("psh_Upd");

  EXPECT_EQ(Stallion("ｺｳﾏ")[col::HorseName], "+ｺｳﾏ");
  // Position 4 of the mare's pedigree keeps the old mark. *ｺｳﾏ has no source row, and without one
  // the change is not carried into other horses' pedigrees.
  EXPECT_EQ(Mare("+ﾕｷﾉﾊﾅ")[col::Pedigree1 + 3], "*ｺｳﾏ");
  Start();
  EXPECT_EQ(Stallion("ｺｳﾏ")[col::HorseName], "+ｺｳﾏ");
  EXPECT_EQ(store->StallionCount, 3);
}

TEST_F(CommitsTest, MasterUpdateKeepsTheNameAndSurvivesARestart) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "ｱｵｲｶｾﾞ");
  Select("cbo_Para_m", "SS", 0);
  Type("txt_Kin_m", "650");
  // Typing the name with a mark must not turn the system horse into a user horse.
  Type("cbo_Uma_m", "+ｱｵｲｶｾﾞ");
  Click("psh_Upd");
  ASSERT_TRUE(frontEnd.messages.empty());

  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    const HorseRow& row = Stallion("ｱｵｲｶｾﾞ");
    EXPECT_EQ(row[col::HorseName], "ｱｵｲｶｾﾞ");
    EXPECT_EQ(row[col::GradeSpeed], "SS");
    EXPECT_EQ(row[col::Price], "650");
    EXPECT_EQ(row[col::Pedigree1], "ﾉｰｻﾞﾝ");
    // The row is marked U for a changed horse, where a newly registered one gets A. The count of 3
    // shows that the system horse was changed in place.
    EXPECT_EQ(row[col::RowStatus], "U");
    EXPECT_EQ(store->StallionCount, 3);
    Start();
  }
}

TEST_F(CommitsTest, DeletedUserHorseIsGoneButItsSourceRowStays) {
  Click("opt_Key", 0);
  Select("cbo_Uma_m", "+ﾀｹﾉｵｰ");
  Click("psh_Del");

  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    // The search without a mark finds nothing under either mark, so the horse is gone from the
    // table. His source row is kept apart from him and still carries 持続.
    EXPECT_EQ(FindStallion(*store, "ﾀｹﾉｵｰ", 0), 0);
    EXPECT_EQ(store->StallionCount, 2);
    EXPECT_EQ(Source("+ﾀｹﾉｵｰ")[col::Effect1], "持続");
    Start();
  }
}

TEST_F(CommitsTest, RegistrationWithoutEffectsTouchesOnlyAnExistingSourceRow) {
  std::string sources = test::ReadBytes(dir / kSourceOverlayFile);
  // No effect box is ticked, so there is nothing to store for a new name, and the overlay file
  // must stay the same to the byte.
  PrepareStallionFoal("ﾆｭｰ");
  Click("psh_Add");
  EXPECT_EQ(FindSource(*store, "ﾆｭｰ"), 0);
  EXPECT_EQ(test::ReadBytes(dir / kSourceOverlayFile), sources);

  // +ｷｴﾀｳﾏ has a source row under that name: registering the horse empties its effects.
  PrepareStallionFoal("ｷｴﾀｳﾏ");
  Click("psh_Add");
  // The row held パワー before. It is kept with an empty effect and marked as changed, not removed.
  EXPECT_EQ(Source("ｷｴﾀｳﾏ")[col::Effect1], "");
  EXPECT_EQ(Source("ｷｴﾀｳﾏ")[col::SourceRowStatus], "U");
}

}  // namespace
}  // namespace stablora
