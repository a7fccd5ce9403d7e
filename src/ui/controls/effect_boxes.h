#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/form.h"

namespace stablora {

/// The effect name of effect box i (0..7): スピード, スタミナ, 持続, 根性, パワー, 瞬発力, 気性難,
/// 不明.
std::string EffectNameOfBox(int box);

/// The rule of the eight effect boxes of an array (entry row, source panel, search window) after
/// box k (1..8, the element index + 1) was clicked: at most two named effects, and "不明" (box 8)
/// excludes them all. A click that unchecked the box changes nothing.
void ToggleEffect(Form& form, std::string_view arrayName, int k);

/// The effect names of the checked boxes of an array, in box order.
std::vector<std::string> CheckedEffectNames(const Form& form, std::string_view arrayName);

}  // namespace stablora
