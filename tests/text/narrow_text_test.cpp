/*
 * Checks NarrowText against a table of pairs: full-width ASCII and katakana turn half-width, a
 * voiced kana becoming two characters, base plus mark.
 */
#include "text/narrow_text.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

TEST(NarrowTextTest, FullWidthFormsBecomeHalfWidth) {
  struct Case {
    std::string in;
    std::string out;
  };
  // ヶ, ヵ, ヰ, ヱ and ヮ have no half-width form, so they must pass through unchanged.
  const Case cases[] = {
      {"ＡＢｃ１２３", "ABc123"},
      {"Ｓ", "S"},
      {"？", "?"},
      {"ＳＳ", "SS"},
      {"ａ　ｂ", "a b"},
      {"＂，～", "\",~"},
      {"ダイチノオウ", "ﾀﾞｲﾁﾉｵｳ"},
      {"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
      {"ヴァ", "ｳﾞｧ"},
      {"ッャュョヲン", "ｯｬｭｮｦﾝ"},
      {"ー・「」。、゛゜", "ｰ･｢｣｡､ﾞﾟ"},
      {"漢字ひらがな", "漢字ひらがな"},
      {"ヶヵヰヱヮ", "ヶヵヰヱヮ"},
      {"ｶﾞ*+ ", "ｶﾞ*+ "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NarrowText(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace stablora
