/*
 * Turns key presses on a form into focus changes, clicks, selections and undo steps. UserKey is
 * the entry: it gives the control the focus, lets the control's kind decide what the key means,
 * and passes some unclaimed keys on to the menu shortcuts. Tab and the arrow keys in an option
 * group rest on TabOrder, a stored order by window position, while PersonReach is asked again at
 * each press because what can be reached may change. Typing undo runs through the state in
 * Control::typing, which NoteTyping fills and TypingKey swaps.
 */
#include <algorithm>
#include <tuple>

#include "ui/controls/form.h"
#include "ui/controls/person_reach.h"

namespace stablora {
namespace {

bool IsList(const Control& c) {
  return c.kind == ControlKind::ComboBox || c.kind == ControlKind::ListBox ||
         c.kind == ControlKind::Grid;
}

/// Where a control stands in reading order: its panel, then its top and left in the window
/// (its frames' offsets added), then the order it was added in.
struct ReadingPlace {
  int panel;
  int top;
  int left;
  std::size_t added;

  // Fields count strictly in this order: panel 0 at top 300 comes before panel 1 at top 10, and a
  // control one unit higher comes first however far right it stands.
  bool operator<(const ReadingPlace& other) const {
    return std::tie(panel, top, left, added) <
           std::tie(other.panel, other.top, other.left, other.added);
  }
};

ReadingPlace PlaceOf(const Form& form, const Control& control) {
  ReadingPlace place{control.panel, control.rect.top, control.rect.left, 0};
  const Control* c = &control;
  // The bound keeps frames that name each other from looping.
  for (std::size_t depth = 0; depth < form.controls().size() && !c->container.empty(); ++depth) {
    c = form.Find(c->container);
    if (c == nullptr || c->kind != ControlKind::Frame) {
      break;
    }
    place.top += c->rect.top;
    place.left += c->rect.left;
  }
  const auto& all = form.controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The index breaks ties, so two controls at the same spot still have a fixed order.
    if (all[i].get() == &control) {
      place.added = i;
    }
  }
  return place;
}

/// The option buttons of the control's group (its container) in reading order.
std::vector<Control*> OptionGroup(const Form& form, const Control& option) {
  std::vector<Control*> group;
  // TabOrder holds only controls with tabStop set, so an option button without it is in no group.
  for (Control* c : form.TabOrder()) {
    if (c->kind == ControlKind::OptionButton && c->container == option.container) {
      group.push_back(c);
    }
  }
  return group;
}

}  // namespace

const std::string& Form::TypedText(const Control& list) const {
  return list.allowTyping ? list.text : list.typedText;
}

std::vector<int> Form::Completions(const Control& list) const {
  std::vector<int> found;
  const std::string& typed = TypedText(list);
  // Without a rule or typed text nothing completes; an empty text does not offer the whole list.
  if (!list.completes || !completionRule_ || typed.empty()) {
    return found;
  }
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (completionRule_(list.items[i], typed)) {
      found.push_back(static_cast<int>(i));
    }
  }
  return found;
}

// Returns an index into the items, or -1 when nothing completes. An item typed in full wins over
// an earlier longer one; otherwise the first match is taken.
int Form::CurrentCompletion(const Control& list) const {
  const std::vector<int> found = Completions(list);
  if (found.empty()) {
    return -1;
  }
  const std::string& typed = TypedText(list);
  for (int i : found) {
    // An item that the typed text also completes to is the one typed in full.
    if (completionRule_(typed, list.items[i])) {
      return i;
    }
  }
  return found.front();
}

void Form::UserTypeInList(Control& list, std::string text) {
  // Must run before the assignment below, while typedText still holds the old text.
  NoteTyping(list, list.typedText);
  list.typedText = CutToMaxLength(list, text);
}

void Form::NoteTyping(Control& control, const std::string& before) {
  // Only the first change stores the old text, so a run of typing is undone in one step, back to
  // where it began.
  if (!control.typing.since) {
    control.typing.since = true;
    control.typing.before = before;
  }
  // New typing after an undo drops the text that could have been brought back.
  control.typing.undone = false;
  control.typing.typed.clear();
}

// Swaps the shown text between two states. With "ab" before and "abc" shown, undo saves "abc" and
// shows "ab"; redo shows "abc" again. A second undo in a row does nothing.
void Form::TypingKey(Control& control, bool undo) {
  Control::Typing& typing = control.typing;
  if (undo == typing.undone) {
    return;  // nothing to take back, or nothing taken back to bring again
  }
  const bool inList = control.kind == ControlKind::ComboBox && !control.allowTyping;
  std::string& shown = inList ? control.typedText : control.text;
  if (undo) {
    typing.typed = shown;
    shown = typing.before;
  } else {
    shown = typing.typed;
    typing.typed.clear();
  }
  typing.undone = undo;
  // The text of a combo box that allows typing was replaced directly, so its index is looked up
  // again: the first item equal to the text, or -1.
  if (control.kind == ControlKind::ComboBox && !inList) {
    auto found = std::find(control.items.begin(), control.items.end(), control.text);
    control.listIndex =
        found == control.items.end() ? -1 : static_cast<int>(found - control.items.begin());
  }
}

bool Form::ClickMenuShortcut(Key key) {
  const std::string_view name = KeyName(key);
  for (const auto& c : controls_) {
    // A menu that cannot be reached is passed over, so a later one with the same shortcut can
    // still take the key.
    if (c->kind == ControlKind::Menu && c->shortcut == name &&
        PersonReach(*this, *c, PersonIntent::Use) == Reach::Ok) {
      UserClick(*c);
      return true;
    }
  }
  return false;
}

std::string_view KeyName(Key key) {
  switch (key) {
    case Key::Return:
      return "Return";
    case Key::Escape:
      return "Escape";
    case Key::Tab:
      return "Tab";
    case Key::Backtab:
      return "Backtab";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::CtrlZ:
      return "Ctrl+Z";
    case Key::CtrlY:
      return "Ctrl+Y";
    case Key::CtrlC:
      return "Ctrl+C";
    case Key::CtrlR:
      return "Ctrl+R";
    case Key::CtrlD:
      return "Ctrl+D";
    case Key::CtrlP:
      return "Ctrl+P";
    case Key::F1:
      return "F1";
  }
  return "";
}

const std::vector<Control*>& Form::TabOrder() const {
  if (tabOrderBuilt_) {
    return tabOrder_;
  }
  tabOrderBuilt_ = true;
  std::vector<std::pair<ReadingPlace, Control*>> placed;
  for (const auto& c : controls_) {
    if (c->tabStop && c->kind != ControlKind::Frame && c->kind != ControlKind::Menu) {
      placed.emplace_back(PlaceOf(*this, *c), c.get());
    }
  }
  // Each place was worked out once beforehand, so the sort does not walk the frames at every
  // comparison.
  std::sort(placed.begin(), placed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& p : placed) {
    tabOrder_.push_back(p.second);
  }
  return tabOrder_;
}

bool Form::IsTabStopNow(const Control& control) const {
  if (!control.tabStop || control.kind == ControlKind::Frame || control.kind == ControlKind::Menu) {
    return false;
  }
  if (PersonReach(*this, control, PersonIntent::Change) != Reach::Ok) {
    // Only a locked text or combo box refuses a change while it can be used; it only shows.
    return false;
  }
  if (control.kind != ControlKind::OptionButton) {
    return true;
  }
  // A group of option buttons is one stop: its first reachable chosen button or, with none chosen,
  // its first reachable button.
  const std::vector<Control*> group = OptionGroup(*this, control);
  Control* stop = nullptr;
  for (Control* c : group) {
    if (PersonReach(*this, *c, PersonIntent::Use) != Reach::Ok) {
      continue;
    }
    if (c->value != 0) {
      stop = c;
      break;
    }
    if (stop == nullptr) {
      stop = c;
    }
  }
  return stop == &control;
}

Control* Form::NextTabStop(const Control& from, bool forward) const {
  const std::vector<Control*>& order = TabOrder();
  if (order.empty()) {
    return nullptr;
  }
  // The search goes by place rather than by pointer, so it also works from a control that is not
  // in the order itself.
  const ReadingPlace here = PlaceOf(*this, from);
  // The first place after (or before) the control, then round the whole order once.
  const auto after = std::upper_bound(
      order.begin(), order.end(), here,
      [this](const ReadingPlace& p, const Control* c) { return p < PlaceOf(*this, *c); });
  const std::size_t n = order.size();
  std::size_t start = static_cast<std::size_t>(after - order.begin());
  for (std::size_t step = 0; step < n; ++step) {
    std::size_t i = 0;
    if (forward) {
      i = (start + step) % n;
    } else {
      // The control itself may stand in the order: backwards starts before it.
      std::size_t before = start;
      if (before > 0 && order[before - 1] == &from) {
        --before;
      }
      // Adding n keeps the unsigned sum from going below zero. With four controls and `from` at
      // index 1, before is 1 and the steps visit 0, 3, 2, 1.
      i = (before + n - 1 - step) % n;
    }
    if (order[i] != &from && IsTabStopNow(*order[i])) {
      return order[i];
    }
  }
  return nullptr;
}

void Form::UserKey(Control& control, Key key) {
  if (focus_ != &control) {
    UserFocus(control);
  }
  switch (key) {
    case Key::Return:
      if (control.kind == ControlKind::CommandButton) {
        UserClick(control);
        return;
      }
      if (control.kind == ControlKind::TextBox) {
        // The window hears of it (a note is kept on Enter); a multi-line box keeps the key, in
        // any other box it is the default button's as elsewhere.
        Raise(control, "KeyReturn");
        if (control.multiLine) {
          return;
        }
      }
      if (control.kind == ControlKind::Grid) {
        // Return acts as a double click on the selected row; without a selection the key is used
        // up and the default button is not pressed.
        if (control.listIndex >= 0 &&
            PersonReach(*this, control, PersonIntent::Change) == Reach::Ok) {
          UserDblClick(control);
        }
        return;
      }
      if (control.completes && IsList(control) &&
          PersonReach(*this, control, PersonIntent::Change) == Reach::Ok) {
        // Has to be found before typedText is cleared, since the match may be read from it.
        const int chosen = CurrentCompletion(control);
        // With no match the key ends here, so a mistyped name does not press the default button.
        if (chosen < 0) {
          return;
        }
        control.typedText.clear();
        UserSelect(control, chosen);
        return;
      }
      if (Control* button = defaultButton_.empty() ? nullptr : Find(defaultButton_)) {
        if (PersonReach(*this, *button, PersonIntent::Use) == Reach::Ok) {
          UserClick(*button);
        }
      }
      return;
    case Key::Escape: {
      Control* cancel = cancelButton_.empty() ? nullptr : Find(cancelButton_);
      if (cancel != nullptr && PersonReach(*this, *cancel, PersonIntent::Use) == Reach::Ok) {
        UserClick(*cancel);
      }
      return;
    }
    case Key::Tab:
    case Key::Backtab:
      if (Control* next = NextTabStop(control, key == Key::Tab)) {
        UserFocus(*next);
      }
      return;
    case Key::Up:
    case Key::Down: {
      const int step = key == Key::Down ? 1 : -1;
      if (control.kind == ControlKind::OptionButton) {
        std::vector<Control*> group = OptionGroup(*this, control);
        // Unreachable buttons are taken out first, so the arrows step over them.
        group.erase(std::remove_if(group.begin(), group.end(),
                                   [this](const Control* c) {
                                     return PersonReach(*this, *c, PersonIntent::Use) != Reach::Ok;
                                   }),
                    group.end());
        auto at = std::find(group.begin(), group.end(), &control);
        if (at == group.end() || group.size() < 2) {
          return;
        }
        const int n = static_cast<int>(group.size());
        // Wraps at both ends: Up from the first of three gives (0 - 1 + 3) % 3 = 2, the last.
        Control* next = group[((at - group.begin()) + step + n) % n];
        UserFocus(*next);
        UserClick(*next);
        return;
      }
      if (IsList(control) && PersonReach(*this, control, PersonIntent::Change) == Reach::Ok) {
        const int next = control.listIndex + step;
        // Lists do not wrap: a step past either end leaves the selection alone. From listIndex -1,
        // Down selects item 0.
        if (next >= 0 && next < static_cast<int>(control.items.size())) {
          UserSelect(control, next);
        }
      }
      return;
    }
    case Key::CtrlZ:
    case Key::CtrlY:
      // Once typing is noted the control keeps both keys, even when there is nothing to swap;
      // otherwise they go to the menus.
      if (control.typing.since) {
        TypingKey(control, key == Key::CtrlZ);
        return;
      }
      break;
    case Key::CtrlC:
      if (control.kind == ControlKind::Grid) {
        Raise(control, "Copy");
        return;
      }
      break;
    case Key::CtrlR:
    case Key::CtrlD:
    case Key::CtrlP:
    case Key::F1:
      break;
  }
  ClickMenuShortcut(key);
}

}  // namespace stablora
