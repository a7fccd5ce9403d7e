/*
 * Reads a control array's boxes into a tick array, leaves the decisions to the engine's effect
 * functions, and writes results back as 0 or 1.
 */
#include "ui/main/effect_boxes.h"

#include "engine/effects.h"

namespace stablora {
namespace {

/// The ticked state of an array's boxes; a missing box counts as not ticked.
EffectTicks TicksOf(const Form& form, std::string_view arrayName) {
  EffectTicks ticks{};
  for (int i = 0; i < kEffectBoxes; ++i) {
    const Control* box = form.Find(arrayName, i);
    ticks[i] = box != nullptr && box->value != 0;
  }
  return ticks;
}

}  // namespace

void ToggleEffect(Form& form, std::string_view arrayName, int k) {
  // The ticks are read once, before any box changes; k counts from 1, but the returned numbers
  // serve directly as element indexes.
  for (int box : EffectBoxesToUntick(TicksOf(form, arrayName), k)) {
    form.SetValue(form.Get(arrayName, box), 0);
  }
}

std::vector<std::string> CheckedEffectNames(const Form& form, std::string_view arrayName) {
  return EffectNamesOf(TicksOf(form, arrayName));
}

void ShowEffectCode(Form& form, std::string_view arrayName, std::string_view code) {
  const EffectTicks ticks = EffectBoxesOfCode(code);
  // Writes unticked boxes too, so no tick of an earlier code remains.
  for (int i = 0; i < kEffectBoxes; ++i) {
    form.SetValue(form.Get(arrayName, i), ticks[i] ? 1 : 0);
  }
}

}  // namespace stablora
