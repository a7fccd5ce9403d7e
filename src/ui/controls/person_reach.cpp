#include "ui/controls/person_reach.h"

namespace stablora {

Reach PersonReach(const Form& form, const Control& control, PersonIntent intent) {
  bool hidden = false;
  bool disabled = false;
  const Control* c = &control;
  // A container chain cannot be deeper than the form has controls; the bound keeps a form whose
  // containers name each other from looping.
  for (std::size_t depth = 0; c != nullptr && depth <= form.controls().size(); ++depth) {
    hidden = hidden || !c->visible;
    disabled = disabled || !c->enabled;
    c = c->container.empty() ? nullptr : form.Find(c->container);
  }
  if (hidden) {
    return Reach::Hidden;
  }
  if (disabled || (control.kind == ControlKind::Menu && control.separator)) {
    return Reach::Disabled;
  }
  bool lockable = control.kind == ControlKind::TextBox || control.kind == ControlKind::ComboBox;
  if (intent == PersonIntent::Change && lockable && control.locked) {
    return Reach::Locked;
  }
  return Reach::Ok;
}

const char* ReachText(Reach reach) {
  switch (reach) {
    case Reach::Hidden:
      return "hidden";
    case Reach::Disabled:
      return "disabled";
    case Reach::Locked:
      return "locked";
    case Reach::Ok:
      break;
  }
  return "";
}

}  // namespace stablora
