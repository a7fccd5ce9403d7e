/*
 * Opens the pedigree search window on the fixture data, plays a person who decides or cancels, and
 * checks what comes back. Each run passes the person's actions as the modal callback, so checks on
 * the open form sit inside the lambda, while checks on the pick, the messages, the store and the
 * overlay file follow once the window has returned. Slots 2 and 3 search for an existing stallion
 * or mare; slot 1 with mode 3 or 4 builds a new horse from a typed name and the two shown sides.
 */
#include <gtest/gtest.h>

#include "store/lookups.h"
#include "store/startup.h"
#include "support/fake_front_end.h"
#include "support/fixture_files.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_test_support.h"

namespace stablora {
namespace {

using test::Choose;
using test::Click;
using test::FakeFrontEnd;
using test::Type;

/// The answer entries 1..16 of a pick.
std::vector<std::string> Entries(const AncestorPick& pick) {
  // Skips element 0, so position p of the result is Answer[p + 1].
  return {pick.Answer.begin() + 1, pick.Answer.end()};
}

// GoogleTest builds a new object for each test, so a source row added by one test is not seen by
// the next. Several runs inside one test do share the store, the front end and the pick.
class HandBackTest : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadPedigreeDataSet(store); }

  /// Opens the window for `slot` in `mode` and lets the person act in it.
  void Run(int slot, int mode, std::function<void(Form&)> person) {
    pick.PickSlot = slot;
    pick.InitialMode = mode;
    // The pick is reused between runs of a test, so an earlier accepted answer must not be left to
    // stand in for this run's result. The recorded messages are not cleared here; a test that
    // counts them per run does so itself.
    pick.ResetAnswer();
    frontEnd.onModal = std::move(person);
    OpenPedigreeSearch(store, frontEnd, pick);
  }

  // Reads the file on disk, not the table in memory, so a test can tell whether a row was really
  // saved.
  std::string SourceOverlay() const {
    return test::ReadCp932File(store.Directory / kSourceOverlayFile);
  }

  Store store;
  FakeFrontEnd frontEnd;
  AncestorPick pick;
};

// Each input is followed by 決定, which must show one error, leave the window open and hand back
// nothing.
TEST_F(HandBackTest, DecideRefusesIncompleteOrUnusableInput) {
  struct Case {
    const char* what;
    int slot;
    int mode;
    std::function<void(Form&)> input;
    const char* title;
    const char* text;
  };
  // Search modes fail for lack of a chosen horse, register modes because of the typed name. A name
  // clashes even without its origin mark: ｼﾝｾｲ is refused because the table holds +ｼﾝｾｲ.
  const Case cases[] = {
      {"no stallion chosen", 2, 1, [](Form&) {}, "入力エラー", "未入力の項目があります"},
      {"no stallion found", 2, 1, [](Form& f) { Click(f, "chk_Sel_m", 1); }, "入力エラー",
       "未入力の項目があります"},
      {"no mare chosen", 3, 2, [](Form&) {}, "入力エラー", "未入力の項目があります"},
      {"no name typed", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "  "); }, "入力エラー",
       "未入力の項目があります"},
      {"only full-width blanks", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", " 　"); }, "入力エラー",
       "未入力の項目があります"},
      {"a stored stallion", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ﾀｲﾖｳ"); }, "関連エラー",
       "入力した馬名は既に登録されています"},
      {"an ancestor in a pedigree", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｶﾜ"); }, "関連エラー",
       "入力した馬名は既に登録されています"},
      // Names that one table alone holds: each check of the name rule is reached.
      {"only a stallion", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ﾂｷﾐﾁ"); }, "関連エラー",
       "入力した馬名は既に登録されています"},
      {"only a stallion's sire", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｶｾﾞ"); }, "関連エラー",
       "入力した馬名は既に登録されています"},
      {"only a stallion's last ancestor", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ﾊﾔｼ"); },
       "関連エラー", "入力した馬名は既に登録されています"},
      {"a user stallion without its mark", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｼﾝｾｲ"); },
       "関連エラー", "入力した馬名は既に登録されています"},
      {"only a mare", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ﾓﾓ"); }, "関連エラー",
       "入力した馬名は既に登録されています"},
      {"a comma", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｱ,ｲ"); }, "入力エラー",
       "使用できない文字が含まれています"},
      {"a full-width comma", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｱ，ｲ"); }, "入力エラー",
       "使用できない文字が含まれています"},
      {"a double quote", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "ｱ\"ｲ"); }, "入力エラー",
       "使用できない文字が含まれています"},
      {"no Shift-JIS form", 1, 4, [](Form& f) { Type(f, "txt_Uma_u", "ｱ한"); }, "入力エラー",
       "使用できない文字が含まれています"},
      {"a typed origin mark", 1, 3, [](Form& f) { Type(f, "txt_Uma_u", "+ｱｲ"); }, "入力エラー",
       "使用できない文字が含まれています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages pile up across runs; without this the count of one would fail from the second case
    // on.
    frontEnd.messages.clear();
    bool stayedOpen = false;
    Run(c.slot, c.mode, [&](Form& form) {
      c.input(form);
      Click(form, "psh_Yes");
      // Sampled before ｷｬﾝｾﾙ closes the window, as it could not be seen after the run. The initial
      // false also makes the test fail if the callback never runs.
      stayedOpen = form.isOpen();
      Click(form, "psh_Can");
    });
    EXPECT_TRUE(stayedOpen);
    // Stops the test before messages[0] is read from an empty list.
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].title, c.title);
    EXPECT_EQ(frontEnd.messages[0].text, c.text);
    EXPECT_EQ(frontEnd.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(frontEnd.messages[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(pick.Accepted);
    EXPECT_EQ(pick.AnswerKind, 0);
  }
}

// Position p of the entries is the name in box p, with the horse itself at 0: box 12 shows ﾀｷ and
// Answer[13] holds it. The effect text that a box shows beside the name is left out.
TEST_F(HandBackTest, SearchModeHandsBackTheShownPedigree) {
  Run(2, 1, [](Form& form) {
    Choose(form, "cbo_Uma_m", 0, "ｱｶﾂｷ");
    Click(form, "psh_Yes");
  });
  EXPECT_TRUE(pick.Accepted);
  EXPECT_EQ(pick.AnswerKind, 1);
  EXPECT_EQ(pick.AnswerName, "ｱｶﾂｷ");
  EXPECT_EQ(Entries(pick),
            (std::vector<std::string>{"ｱｶﾂｷ", "ﾀｲﾖｳ", "ｿﾗ", "ﾔﾏ", "ｵｵｿﾞﾗ", "ｶﾜ", "ﾐﾈ", "ﾉﾊﾗ", "ｱﾏ",
                                      "ｳﾐ", "ｲｿ", "ﾊﾏ", "ﾀｷ", "ｻﾜ", "ﾓﾘ", "ﾊﾔｼ"}));
  EXPECT_TRUE(frontEnd.messages.empty());
}

// 決定 is the window's default button: Enter where it has no other use presses it; in a list
// that completes it chooses, and on a button it presses that button.
TEST_F(HandBackTest, EnterIsDecideExceptWhereItChoosesOrPressesAnotherButton) {
  Run(1, 3, [](Form& form) {
    form.UserType(form.Get("txt_Uma_u"), "ﾆｭｰｽﾀｰ");
    form.UserTypeInList(form.Get("cbo_Uma_m", 0), "ﾀｲ");
    form.UserKey(form.Get("cbo_Uma_m", 0), Key::Return);  // chooses ﾀｲﾖｳ, stays open
    // Inside a lambda this leaves just the callback; the checks after the run still execute.
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(form.Get("cbo_Uma_m", 0).text, "ﾀｲﾖｳ");
    form.UserKey(form.Get("txt_Uma_u"), Key::Return);
    EXPECT_FALSE(form.isOpen());
  });
  EXPECT_TRUE(pick.Accepted);
  EXPECT_EQ(pick.AnswerName, "+ﾆｭｰｽﾀｰ");
  EXPECT_EQ(pick.Answer[2], "ﾀｲﾖｳ");

  Run(1, 3, [](Form& form) {
    form.UserType(form.Get("txt_Uma_u"), "ﾆｭｰｽﾀｰ");
    form.UserKey(form.Get("psh_Can"), Key::Return);
  });
  // The run before was accepted, so this also depends on the pick having been reset.
  EXPECT_FALSE(pick.Accepted);
}

// Half-width kana take one byte each in code page 932. The 21-byte name is shown with one blank in
// its 22-byte slot, while the answer keeps 19 bytes and so loses the final ﾄﾅ.
TEST_F(HandBackTest, LongSiresSireShowsWholeButIsHandedBackIn19Bytes) {
  std::string shown;
  Run(2, 1, [&](Form& form) {
    Choose(form, "cbo_Uma_m", 0, "ﾁｮｳﾒｲ");
    shown = form.Get("txt_Uma_m", 2).text;
    Click(form, "psh_Yes");
  });
  EXPECT_EQ(shown, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ ");
  EXPECT_EQ(pick.Answer[3], "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ");
  EXPECT_EQ(pick.Answer[2], "ｶｾﾞ");
}

// The foal's pedigree moves each parent's boxes one generation back. The stallion's name goes to
// position 1 and his boxes 6 and 7 (ｲｿ, ﾊﾏ) to 10 and 11; the mare's box 5 (ｶﾜ) goes to 13, and
// her own name does not appear. With no stallion found, his positions stay empty and the 該当馬なし
// text is not taken for a sire.
TEST_F(HandBackTest, RegisterModeHandsBackTheFoalOfTheShownSides) {
  struct Case {
    const char* what;
    std::function<void(Form&)> sides;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"both sides",
       [](Form& f) {
         Choose(f, "cbo_Uma_m", 0, "ﾀｲﾖｳ");
         Choose(f, "cbo_Uma_f", 0, "ﾕｷﾉ");
       },
       {"+ﾆｭｰｽﾀｰ", "ﾀｲﾖｳ", "ｿﾗ", "ﾀｲﾖｳ", "ｵｵｿﾞﾗ", "ｶﾜ", "ｿﾗ", "ｶﾜ", "ｱﾏ", "ｳﾐ", "ｲｿ", "ﾊﾏ", "ｵｵｿﾞﾗ",
        "ｶﾜ", "", ""}},
      {"no stallion found, a mare shown",
       [](Form& f) {
         Click(f, "chk_Sel_m", 1);
         Choose(f, "cbo_Uma_f", 0, "ﾊﾅｺ");
       },
       {"+ﾆｭｰｽﾀｰ", "", "", "ﾔﾏ", "", "", "ﾐﾈ", "ｿﾗ", "", "", "", "", "ﾀｷ", "ｻﾜ", "ｵｵｿﾞﾗ", "ｳﾐ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(1, 3, [&](Form& form) {
      Type(form, "txt_Uma_u", "ニュースター");  // full-width: handed back half-width
      c.sides(form);
      Click(form, "psh_Yes");
    });
    EXPECT_TRUE(pick.Accepted);
    EXPECT_EQ(pick.AnswerKind, 3);
    EXPECT_EQ(pick.AnswerName, "+ﾆｭｰｽﾀｰ");
    EXPECT_EQ(Entries(pick), c.entries);
  }
}

// A new name with no effect ticked needs no source row, so the table count and the file must equal
// the copies taken before the run. Ticking chk_Own_u turns the mark from + into *.
TEST_F(HandBackTest, RegisterWithoutEffectsStoresNothing) {
  const int sources = store.SourceCount;
  const std::string overlay = SourceOverlay();
  Run(1, 3, [](Form& form) {
    Type(form, "txt_Uma_u", "ﾆｭｰｽﾀｰ");
    Click(form, "chk_Own_u");
    Click(form, "psh_Yes");
  });
  EXPECT_TRUE(pick.Accepted);
  EXPECT_FALSE(pick.SourceRegistered);
  EXPECT_EQ(pick.AnswerName, "*ﾆｭｰｽﾀｰ");
  EXPECT_EQ(pick.Answer[1], "*ﾆｭｰｽﾀｰ");
  EXPECT_EQ(store.SourceCount, sources);
  EXPECT_EQ(SourceOverlay(), overlay);
  EXPECT_FALSE(std::filesystem::exists(store.Directory / kMareOverlayFile));
}

// Ticked effects are packed from the first column on: boxes 0 and 4 fill Effect1 and Effect2, with
// no gap for the boxes between.
TEST_F(HandBackTest, RegisterWithEffectsAddsASourceRowAndSavesIt) {
  const int sources = store.SourceCount;
  Run(1, 3, [](Form& form) {
    Type(form, "txt_Uma_u", "ﾆｭｰｽﾀｰ");
    Click(form, "chk_Koka_u", 0);
    Click(form, "chk_Koka_u", 4);
    Click(form, "psh_Yes");
  });
  EXPECT_TRUE(pick.Accepted);
  EXPECT_TRUE(pick.SourceRegistered);
  EXPECT_EQ(store.SourceCount, sources + 1);
  const int row = FindSource(store, "+ﾆｭｰｽﾀｰ");
  // Guards the table reads below against a failed lookup.
  ASSERT_GT(row, 0);
  EXPECT_EQ(store.InbreedSourceTable[row][col::SourceName], "+ﾆｭｰｽﾀｰ");
  EXPECT_EQ(store.InbreedSourceTable[row][col::Effect1], "スピード");
  EXPECT_EQ(store.InbreedSourceTable[row][col::Effect2], "パワー");
  // The saved line ends right after the second effect, with no trailing commas.
  EXPECT_NE(SourceOverlay().find("+ﾆｭｰｽﾀｰ,スピード,パワー\r\n"), std::string::npos);
}

// An existing source row is updated even though no effect is ticked, unlike a new name, which
// would add nothing. The row takes the new mark, loses its old effect and gets status U, and the
// count stays the same. The name rule does not refuse a name known just from the source table.
TEST_F(HandBackTest, NameOfAnEarlierSourceRowChangesThatRow) {
  const int sources = store.SourceCount;
  Run(1, 3, [](Form& form) {
    Type(form, "txt_Uma_u", "ﾏｴﾉｳﾏ");  // stored as +ﾏｴﾉｳﾏ with 持続 by an earlier pick
    Click(form, "chk_Own_u");
    Click(form, "psh_Yes");
  });
  EXPECT_TRUE(pick.SourceRegistered);
  EXPECT_EQ(store.SourceCount, sources);
  // Looked up without a mark, yet it finds the row stored as *ﾏｴﾉｳﾏ.
  const int row = FindSource(store, "ﾏｴﾉｳﾏ");
  ASSERT_GT(row, 0);
  EXPECT_EQ(store.InbreedSourceTable[row][col::SourceName], "*ﾏｴﾉｳﾏ");
  EXPECT_EQ(store.InbreedSourceTable[row][col::Effect1], "");
  EXPECT_EQ(store.InbreedSourceTable[row][col::SourceRowStatus], "U");
  EXPECT_EQ(pick.AnswerName, "*ﾏｴﾉｳﾏ");
}

// The form is filled in far enough that 決定 would store a source row and hand back ﾀｲﾖｳ as sire, so
// an untouched pick and count show that leaving either way discards it.
TEST_F(HandBackTest, CancelOrCloseBoxHandsBackNothing) {
  const int sources = store.SourceCount;
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "ｷｬﾝｾﾙ");
    Run(1, 3, [&](Form& form) {
      Type(form, "txt_Uma_u", "ﾆｭｰｽﾀｰ");
      Click(form, "chk_Koka_u", 1);
      Choose(form, "cbo_Uma_m", 0, "ﾀｲﾖｳ");
      if (closeBox) {
        form.Close();
      } else {
        Click(form, "psh_Can");
        EXPECT_FALSE(form.isOpen());
      }
    });
    EXPECT_FALSE(pick.Accepted);
    EXPECT_EQ(pick.AnswerKind, 0);
    EXPECT_EQ(pick.AnswerName, "");
    EXPECT_EQ(pick.Answer[2], "");
    EXPECT_EQ(store.SourceCount, sources);
  }
  EXPECT_TRUE(frontEnd.messages.empty());
}

// Mode 4 lets a blank name through, where mode 3 refuses it with 未入力の項目があります. The pick is still
// accepted, with sixteen empty entries.
TEST_F(HandBackTest, MareRegisterModeAcceptsAnEmptyWindow) {
  // A name of blanks alone is no name: nothing is handed back in its place, not even "+ ".
  for (const char* typed : {"", "　"}) {
    SCOPED_TRACE(typed);
    Run(1, 4, [typed](Form& form) {
      Type(form, "txt_Uma_u", typed);
      Click(form, "psh_Yes");
    });
    EXPECT_TRUE(pick.Accepted);
    EXPECT_EQ(pick.AnswerKind, 4);
    EXPECT_EQ(pick.AnswerName, "");
    EXPECT_EQ(Entries(pick), std::vector<std::string>(16));
  }
}

}  // namespace
}  // namespace stablora
