/*
 * Cuts a box's label out of one fixed-width string, and enforces the tick rule by rewriting
 * sibling boxes through the form, which holds all the state involved.
 */
#include "ui/controls/effect_boxes.h"

#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {
namespace {

// Each slot is 8 bytes wide in Shift-JIS, padded with blanks, so box 2 starts at byte 17 and trims
// to 持続.
constexpr const char* kEffectNameSlots =
    "スピードスタミナ持続    根性    パワー  瞬発力  気性難  不明    ";

}  // namespace

std::string EffectNameOfBox(int box) {
  return Trim(MidBytes(kEffectNameSlots, 8 * box + 1, 8));
}

void ToggleEffect(Form& form, std::string_view arrayName, int k) {
  if (form.Get(arrayName, k - 1).value == 0) {
    return;
  }
  int checked = 0;
  for (int i = 0; i <= 6; ++i) {
    checked += form.Get(arrayName, i).value != 0 ? 1 : 0;
  }
  if (k == 8) {
    for (int i = 0; i <= 6; ++i) {
      form.SetValue(form.Get(arrayName, i), 0);
    }
    return;
  }
  form.SetValue(form.Get(arrayName, 7), 0);
  // The count includes the box just clicked: 3 means two were already ticked, so this click is
  // undone.
  if (checked >= 3) {
    form.SetValue(form.Get(arrayName, k - 1), 0);
  }
}

std::vector<std::string> CheckedEffectNames(const Form& form, std::string_view arrayName) {
  std::vector<std::string> names;
  for (int i = 0; i <= 7; ++i) {
    const Control* box = form.Find(arrayName, i);
    if (box != nullptr && box->value != 0) {
      names.push_back(EffectNameOfBox(i));
    }
  }
  return names;
}

}  // namespace stablora
