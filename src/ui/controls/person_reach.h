#pragma once

#include "ui/controls/form.h"

namespace stablora {

/// Whether a person can act on a control, and if not, why.
enum class Reach { Ok, Hidden, Disabled, Locked };

/// What a person is about to do with a control: use it (click, double click, focus) or change
/// its content (choose a list item, type a text).
enum class PersonIntent { Use, Change };

/// Whether a person can reach `control` of `form`: a control that is hidden or disabled, itself or
/// through a frame or menu that holds it, refuses every action (hidden wins over disabled); a
/// locked text box or combo box also refuses a change of its content, and a menu separator refuses
/// a click. The containers are looked up by name in the same form.
Reach PersonReach(const Form& form, const Control& control, PersonIntent intent);

/// "hidden", "disabled" or "locked" for a refusal; "" for Reach::Ok.
const char* ReachText(Reach reach);

}  // namespace stablora
