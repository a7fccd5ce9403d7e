#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/form.h"

namespace stablora {

/// Applies the effect-box rule (EffectBoxesToUntick) to the eight boxes of an array (entry row,
/// source panel, search window) after box k (1..8, the element index + 1) was clicked.
void ToggleEffect(Form& form, std::string_view arrayName, int k);

/// The effect names of the checked boxes of an array, in box order; a missing box counts as not
/// checked.
std::vector<std::string> CheckedEffectNames(const Form& form, std::string_view arrayName);

/// Ticks the boxes of an array that an effect code names and unticks the others.
void ShowEffectCode(Form& form, std::string_view arrayName, std::string_view code);

}  // namespace stablora
