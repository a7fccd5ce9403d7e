#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace stablora {

/// The number of inbreeding effects a horse may name: seven effects and "不明".
constexpr int kEffectBoxes = 8;
/// Which of the eight effects are ticked, by box (0..7).
using EffectTicks = std::array<bool, kEffectBoxes>;

/// The effect name of effect box i (0..7): スピード, スタミナ, 持続, 根性, パワー, 瞬発力, 気性難,
/// 不明.
std::string EffectNameOfBox(int box);

/// The rule of the eight effect boxes after box k (1..8, the element index + 1) was clicked into
/// the state `ticked`: at most two named effects, and "不明" (box 8) excludes them all. Returns
/// the boxes (0..7) to untick, in the order they are unticked; none when the click unticked box
/// k.
std::vector<int> EffectBoxesToUntick(const EffectTicks& ticked, int k);

/// The effect names of the ticked boxes, in box order.
std::vector<std::string> EffectNamesOf(const EffectTicks& ticked);

/// The boxes an effect code ("SP ST", "持 ？"; see EffectCode) ticks: each box whose two-byte
/// abbreviation stands as the code's first or second effect.
EffectTicks EffectBoxesOfCode(std::string_view code);

}  // namespace stablora
