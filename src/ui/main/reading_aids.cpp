/*
 * Supplies the wording that explains boxes and abbreviations, and attaches it to controls. The
 * texts come from two constant tables, one indexed by pedigree position and one searched by
 * caption. Describe is the one function here that changes a control.
 */
#include "ui/main/reading_aids.h"

#include <array>

#include "text/utf8.h"

namespace stablora {
namespace {

/// Pedigree positions 0..15 by name, as the export's column headers write them.
constexpr std::array<const char*, 16> kPositionNames = {
    "本馬",     "父",       "父父",     "母父",     "父父父",   "父母父",   "母父父",   "母母父",
    "父父父父", "父父母父", "父母父父", "父母母父", "母父父父", "母父母父", "母母父父", "母母母父"};

struct CaptionWords {
  const char* caption;
  const char* words;
};

/// Every abbreviation the windows show, with its full words.
constexpr CaptionWords kCaptionWords[] = {
    {"スピ", "スピード"},
    {"スタ", "スタミナ"},
    {"パワ", "パワー"},
    {"瞬発", "瞬発力"},
    {"芝適", "芝の適性"},
    {"ダ適", "ダートの適性"},
    {"遺伝", "遺伝（産駒に能力を伝える力）"},
    {"持続", "持続力"},
    {"気難", "気性難"},
    {"不明", "不明（効果がまだわからない）"},
    {"SP値", "スピード値（スピから計算、種馬は距離も加味）"},
    {"ST値", "スタミナ値（スタから計算、種馬は距離も加味）"},
    {"芝値", "芝の能力値（SP値・ST値・瞬発・芝適から計算）"},
    {"ダ値", "ダートの能力値（SP値・ST値・パワ・ダ適から計算）"},
    {"ﾆｯｸｽ", "ニックス（種馬と肌馬の系統の相性が良い）"},
    {"ｲﾝ B", "インブリード（共通の祖先がいる）"},
    {"ｱｳﾄB", "アウトブリード（共通の祖先がいない）"},
    {"奇跡", "3x4 または 4x3 のクロス"},
    {"自", "自家生産馬"},
    {"自家", "自家生産馬"},
    {"万", "価格の単位（万）"},
};

}  // namespace

// The position is the table index, so it is checked at both ends before use.
std::string PedigreePositionName(int position) {
  if (position < 0 || position >= static_cast<int>(kPositionNames.size())) {
    return {};
  }
  return kPositionNames[position];
}

std::string PedigreePositionTip(int position) {
  const std::string name = PedigreePositionName(position);
  // Position 0 must stop here: "本馬" is one word, not a chain of parents, and would be spelt "本の馬".
  if (position < 2) {
    return name;
  }
  // "父母父" reads "父の母の父": each character the parent of the one before it.
  std::string spelt;
  // Decoded first because each of these characters takes several bytes. Position 3, "母父", becomes
  // "母父（母の父）".
  for (char32_t c : DecodeUtf8(name)) {
    if (!spelt.empty()) {
      spelt += "の";
    }
    AppendUtf8(spelt, c);
  }
  return name + "（" + spelt + "）";
}

// Captions must match in full, which is why "自" and "自家" each have an entry.
std::string CaptionTip(std::string_view caption) {
  for (const CaptionWords& c : kCaptionWords) {
    if (caption == c.caption) {
      return c.words;
    }
  }
  return {};
}

void Describe(Control& control, std::string access, std::string tip) {
  control.accessibleName = std::move(access);
  // The accessible name is replaced on each call, but a tooltip already set wins over the new one.
  if (control.tip.empty()) {
    control.tip = std::move(tip);
  }
}

}  // namespace stablora
