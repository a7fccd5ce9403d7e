/*
 * Translates between the eight effect boxes, their names and the two-byte abbreviations in effect
 * codes. Both tables are fixed-width strings in box order, so they must be changed together.
 */
#include "engine/effects.h"

#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr const char* kEffectNameSlots =
    "スピードスタミナ持続    根性    パワー  瞬発力  気性難  不明    ";
/// The two-byte abbreviation of each effect box, as effect codes write them.
constexpr const char* kEffectAbbreviations = "SPST持根PW瞬難？";

}  // namespace

std::string EffectNameOfBox(int box) {
  // MidBytes counts from 1 and a Japanese character takes two bytes: box 2 reads bytes 17 to 24,
  // and Trim drops the padding.
  return Trim(MidBytes(kEffectNameSlots, 8 * box + 1, 8));
}

std::vector<int> EffectBoxesToUntick(const EffectTicks& ticked, int k) {
  if (k < 1 || k > kEffectBoxes || !ticked[k - 1]) {
    return {};
  }
  int checked = 0;
  for (int i = 0; i <= 6; ++i) {
    checked += ticked[i] ? 1 : 0;
  }
  if (k == 8) {
    return {0, 1, 2, 3, 4, 5, 6};
  }
  // The count includes the box just clicked: with boxes 0 and 1 ticked, k = 3 makes three, so box
  // 2 itself is undone.
  if (checked >= 3) {
    return {7, k - 1};
  }
  return {7};
}

std::vector<std::string> EffectNamesOf(const EffectTicks& ticked) {
  std::vector<std::string> names;
  for (int i = 0; i < kEffectBoxes; ++i) {
    if (ticked[i]) {
      names.push_back(EffectNameOfBox(i));
    }
  }
  return names;
}

EffectTicks EffectBoxesOfCode(std::string_view code) {
  const std::string first = MidBytes(code, 1, 2);
  // Byte 3 is the blank between the two effects.
  const std::string second = MidBytes(code, 4, 2);
  EffectTicks ticks{};
  for (int i = 0; i < kEffectBoxes; ++i) {
    const std::string abbreviation = MidBytes(kEffectAbbreviations, 2 * i + 1, 2);
    ticks[i] = first == abbreviation || second == abbreviation;
  }
  return ticks;
}

}  // namespace stablora
