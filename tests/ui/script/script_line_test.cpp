#include "ui/script/script_line.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

TEST(ScriptLineTest, ParsesControlsTextsAndNumbers) {
  ScriptLine line;
  std::string error;
  ASSERT_TRUE(ParseScriptLine("select  cbo_Uma_m\t\"ｻﾝﾌﾟﾙ \\\"ｽﾀｰ\\\\\"", line, error)) << error;
  EXPECT_EQ(line.verb, ScriptVerb::Select);
  ASSERT_EQ(line.controls.size(), 1u);
  EXPECT_EQ(line.controls[0].name, "cbo_Uma_m");
  EXPECT_EQ(line.controls[0].index, -1);
  EXPECT_EQ(line.text, "ｻﾝﾌﾟﾙ \"ｽﾀｰ\\");

  ASSERT_TRUE(ParseScriptLine("pick cbo_Para_u[10] 3", line, error)) << error;
  EXPECT_EQ(WrittenName(line.controls[0]), "cbo_Para_u[10]");
  EXPECT_EQ(line.position, 3);

  ASSERT_TRUE(ParseScriptLine("dump txt_Nix txt_Uma_m[0] lst_Inb", line, error)) << error;
  EXPECT_EQ(line.controls.size(), 3u);
  ASSERT_TRUE(ParseScriptLine("dump", line, error)) << error;
  EXPECT_TRUE(line.controls.empty());

  ASSERT_TRUE(ParseScriptLine("answer no", line, error)) << error;
  EXPECT_EQ(line.answer, MsgAnswer::No);
  EXPECT_FALSE(line.answersFile);
  ASSERT_TRUE(ParseScriptLine("answer file \"../他の厩舎\"", line, error)) << error;
  EXPECT_TRUE(line.answersFile);
  EXPECT_EQ(line.text, "../他の厩舎");
  ASSERT_TRUE(ParseScriptLine("type txt_Uma_u \"\"", line, error)) << error;
  EXPECT_EQ(line.text, "");
}

TEST(ScriptLineTest, RefusesMalformedLines) {
  const char* bad[] = {
      "clik psh_Add",                // unknown verb
      "Click psh_Add",               // verbs are lower case
      "click",                       // missing control
      "click psh_Add psh_Upd",       // one control only
      "click \"psh_Add\"",           // a control is no text
      "click txt_Uma_m[]",           // empty index
      "click txt_Uma_m[-1]",         // not a number
      "click txt_Uma_m[3",           // unclosed bracket
      "click 3txt",                  // names begin with a letter
      "select cbo_Uma_m ｻﾝﾌﾟﾙ",      // the text must be quoted
      "select cbo_Uma_m \"open",     // unclosed quote
      "select cbo_Uma_m \"a\\nb\"",  // unknown escape
      "select cbo_Uma_m \"a\"b",     // a word glued to a text
      "pick cbo_Uma_m x",            // position is a number
      "close now",                   // close takes nothing
      "answer maybe",                // yes, no or ok
      "answer file",                 // a file answer needs its path
      "answer file data",            // in double quotes
      "answer \"data\"",             // a path needs the word file
      "\"type\" txt_Uma_u \"a\"",    // a verb is no text
  };
  for (const char* text : bad) {
    ScriptLine line;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(text, line, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ScriptLineTest, SkipsBlankAndCommentLines) {
  EXPECT_TRUE(IsSkippedScriptLine(""));
  EXPECT_TRUE(IsSkippedScriptLine("   \t\r"));
  EXPECT_TRUE(IsSkippedScriptLine("  # fixture: frontend"));
  EXPECT_FALSE(IsSkippedScriptLine("click psh_Add # not a comment"));
}

}  // namespace
}  // namespace stablora
