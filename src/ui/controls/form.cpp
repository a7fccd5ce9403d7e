/*
 * Keeps the state of a window's controls and reports changes to one event handler, called directly
 * from the method that made the change. State is written before the event is raised, so a handler
 * sees the new values and may call back into the form. Changes by the program raise Click when
 * something changed, while a person's click or choice raises it even if the value stays. List
 * texts sit in blocks that ItemList shares between holders and copies before a shared one is
 * changed.
 */
#include "ui/controls/form.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "text/cp932.h"
#include "text/utf8.h"

namespace stablora {

// The first stamp is 1, which leaves 0 to the empty list. The counter is atomic, so lists made on
// different threads get different stamps too.
std::uint64_t ItemList::NextStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

ItemList::ItemList(std::vector<std::string> items) {
  // An empty list keeps a null data_, which stamp() and size() report as 0.
  if (items.empty()) {
    return;
  }
  data_ = std::make_shared<Shared>();
  Shared& d = *data_;
  d.texts.reserve(items.size());
  d.ownedAt.reserve(items.size());
  for (std::string& item : items) {
    // The position is noted before the pointer is added, while the size of texts is still the new
    // item's index.
    d.ownedAt.push_back(d.texts.size());
    // A deque does not move its elements when it grows at the end, so pointers taken earlier stay
    // valid; a vector would break them.
    d.texts.push_back(&d.owned.emplace_back(std::move(item)));
  }
  d.stamp = NextStamp();
}

ItemList ItemList::KeptTexts(std::vector<const std::string*> texts) {
  ItemList list;
  if (!texts.empty()) {
    list.data_ = std::make_shared<Shared>();
    list.data_->texts = std::move(texts);
    list.data_->stamp = NextStamp();
  }
  return list;
}

const std::string& ItemList::at(std::size_t i) const {
  if (i >= size()) {
    throw std::out_of_range("ItemList::at");
  }
  return (*this)[i];
}

bool ItemList::HoldsTexts(const std::vector<const std::string*>& texts) const {
  if (!data_) {
    return texts.empty();
  }
  // Compares the pointers, so no text is read and equal texts stored elsewhere do not match.
  return data_->texts == texts;
}

void ItemList::push_back(std::string item) {
  if (!data_) {
    data_ = std::make_shared<Shared>();
  } else if (data_.use_count() > 1) {
    // The copy keeps its own texts where the shared one did, and points to the same kept texts.
    auto copy = std::make_shared<Shared>(*data_);
    // The copied pointers still lead into the old block's deque and would dangle once its other
    // holders let go. With one kept text followed by one owned text, ownedAt is {1} and just
    // texts[1] is redirected.
    for (std::size_t k = 0; k < copy->owned.size(); ++k) {
      copy->texts[copy->ownedAt[k]] = &copy->owned[k];
    }
    data_ = std::move(copy);
  }
  Shared& d = *data_;
  d.ownedAt.push_back(d.texts.size());
  d.texts.push_back(&d.owned.emplace_back(std::move(item)));
  // A sole holder changes its block in place, so the new stamp is what tells a front end that its
  // cached form is stale.
  d.stamp = NextStamp();
}

bool operator==(const ItemList& a, const ItemList& b) {
  // This also covers two empty lists, whose data_ are both null.
  if (a.data_ == b.data_) {
    return true;
  }
  if (a.size() != b.size()) {
    return false;
  }
  // Texts in the same place are equal without reading them.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string* x = a.data_->texts[i];
    const std::string* y = b.data_->texts[i];
    if (x != y && *x != *y) {
      return false;
    }
  }
  return true;
}

Control MakeControl(std::string name, int index, ControlKind kind, std::string container,
                    TwipRect rect) {
  Control c;
  c.name = std::move(name);
  c.index = index;
  c.kind = kind;
  c.container = std::move(container);
  c.rect = rect;
  return c;
}

std::string Control::FullName() const {
  return index < 0 ? name : name + "[" + std::to_string(index) + "]";
}

Form::Form(std::string name, std::string caption_, int width_, int height_)
    : caption(std::move(caption_)), width(width_), height(height_), name_(std::move(name)) {}

Control& Form::Add(Control control) {
  // Each control has its own allocation, so growth of the vector moves pointers and not controls;
  // byName_, focus_ and callers' references rely on that.
  controls_.push_back(std::make_unique<Control>(std::move(control)));
  Control* added = controls_.back().get();
  // The entry is filed under the name held now; a later change of the control's name would not
  // reach the lookup.
  byName_[added->name].push_back(added);
  return *added;
}

Control* Form::Find(std::string_view name, int index) {
  auto found = byName_.find(name);
  if (found == byName_.end()) {
    return nullptr;
  }
  // If two controls share a name and index, the one added first is found.
  for (Control* c : found->second) {
    if (c->index == index) {
      return c;
    }
  }
  return nullptr;
}

const Control* Form::Find(std::string_view name, int index) const {
  return const_cast<Form*>(this)->Find(name, index);
}

// For names the program itself relies on: a missing control ends the process. Find is the call for
// a control that may be absent.
Control& Form::Get(std::string_view name, int index) {
  Control* c = Find(name, index);
  if (c == nullptr) {
    std::cerr << "internal error: " << name_ << " has no control " << name << "[" << index << "]\n";
    std::abort();
  }
  return *c;
}

void Form::Raise(const Control& control, std::string_view event) {
  if (handler_) {
    // Element 3 of an array "opt" arrives as "opt_Click" with 3. A control outside any array
    // reports 0, the same as element 0 of one.
    handler_(control.name + "_" + std::string(event), control.index < 0 ? 0 : control.index);
  }
}

// A group is the option buttons with the same container, so those placed directly on the form make
// up one group. The cleared buttons raise nothing.
void Form::ClearOtherOptions(const Control& selected) {
  for (auto& c : controls_) {
    if (c.get() != &selected && c->kind == ControlKind::OptionButton &&
        c->container == selected.container) {
      c->value = 0;
    }
  }
}

void Form::SetValue(Control& control, int value) {
  int old = control.value;
  control.value = value;
  // Done before the test for a change, so selecting an already selected button still clears its
  // neighbours, and before Click, so the handler finds one selected.
  if (control.kind == ControlKind::OptionButton && value != 0) {
    ClearOtherOptions(control);
  }
  if (old == value) {
    return;
  }
  // An option button raises Click when it becomes the selected one, never when it is cleared.
  if (control.kind == ControlKind::CheckBox ||
      (control.kind == ControlKind::OptionButton && value != 0)) {
    Raise(control, "Click");
  }
}

void Form::SetListIndex(Control& control, int index) {
  // With three items, index 3 becomes -1 and the text is emptied.
  if (index < -1 || index >= static_cast<int>(control.items.size())) {
    index = -1;
  }
  int old = control.listIndex;
  control.listIndex = index;
  control.text = index >= 0 ? control.items[index] : std::string();
  // What was typed is dropped even when the choice stays the same, and before Click runs.
  control.typedText.clear();
  control.typing = {};
  if (old != index) {
    Raise(control, "Click");
  }
}

namespace {

/// The position of the first item equal to the text, or -1.
int IndexOfItem(const Control& control, const std::string& text) {
  for (std::size_t i = 0; i < control.items.size(); ++i) {
    if (control.items[i] == text) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

void Form::SetText(Control& control, std::string text) {
  if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::ListBox) {
    // The search needs the text before it is moved away below. A text that equals no item is still
    // stored, with listIndex at -1.
    control.listIndex = IndexOfItem(control, text);
  }
  control.text = std::move(text);
  control.typing = {};
}

// Raises nothing, even when a chosen item disappears. Other holders of the same texts keep them.
void Form::ClearItems(Control& control) {
  control.items.clear();
  control.itemTips.clear();
  control.typedText.clear();
  control.typing = {};
  control.listIndex = -1;
  control.text.clear();
}

void Form::AddItem(Control& control, std::string item) {
  // If the list is shared, this append copies it first; later ones go in place until it is shared
  // again.
  control.items.push_back(std::move(item));
}

void Form::SetItems(Control& control, ItemList items) {
  // `items` is this method's own hold on the texts, so clearing cannot free them even when the
  // caller passed the control's own list.
  ClearItems(control);
  control.items = std::move(items);
}

void Form::SetFocus(Control& control) {
  // Set before the event, so a handler asking for focus() gets this control. GotFocus is raised
  // even if it had the focus already.
  focus_ = &control;
  Raise(control, "GotFocus");
}

void Form::SetMousePointer(MousePointer pointer) {
  pointer_ = pointer;
  if (pointerObserver_) {
    pointerObserver_();
  }
}

// Does not test enabled or visible; the caller decides whether the control can be clicked.
void Form::UserClick(Control& control) {
  if (control.kind == ControlKind::CheckBox) {
    control.value = control.value == 0 ? 1 : 0;
  } else if (control.kind == ControlKind::OptionButton) {
    control.value = 1;
    ClearOtherOptions(control);
  }
  Raise(control, "Click");
}

void Form::UserSelect(Control& control, int index) {
  // A position outside the list is ignored and the choice stays, where SetListIndex would clear
  // it.
  if (index < 0 || index >= static_cast<int>(control.items.size())) {
    return;
  }
  control.listIndex = index;
  control.text = control.items[index];
  control.typedText.clear();
  control.typing = {};
  Raise(control, "Click");
}

std::string CutToMaxLength(const Control& control, std::string_view text) {
  if (control.maxLength <= 0) {
    return std::string(text);
  }
  // A character is never cut in two: the one that would pass the limit is left out whole.
  std::size_t bytes = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    NextCodePoint(text, i);
    // `bytes` counts Shift-JIS bytes while `end` is a UTF-8 position. With a limit of 5, "あいう"
    // adds up to 2, 4, 6: the third character breaks off and `end` stays at 6, the UTF-8 length of
    // the first two.
    bytes += Cp932Length(text.substr(start, i - start));
    if (bytes > static_cast<std::size_t>(control.maxLength)) {
      break;
    }
    end = i;
  }
  return std::string(text.substr(0, end));
}

void Form::UserType(Control& control, std::string text) {
  // Has to come before the text is replaced, since it needs what stood there before the typing.
  NoteTyping(control, control.text);
  text = CutToMaxLength(control, text);
  if (control.kind == ControlKind::ComboBox) {
    // Looks up the text after the cut, so the choice matches what is stored.
    control.listIndex = IndexOfItem(control, text);
  }
  control.text = std::move(text);
}

void Form::UserDblClick(Control& control) {
  Raise(control, "DblClick");
}

void Form::UserHeaderClick(Control& grid, int column) {
  // The kind is tested because `value` is a check state in other controls and would be overwritten
  // by a column.
  if (grid.kind != ControlKind::Grid || column < 0 ||
      column >= static_cast<int>(grid.headers.size())) {
    return;
  }
  grid.value = column;
  Raise(grid, "HeaderClick");
}

void Form::UserFocus(Control& control) {
  focus_ = &control;
  Raise(control, "GotFocus");
}

void Form::Open() {
  open_ = true;
  if (handler_) {
    // An EventTable turns this name into FORM_LOAD, the key it lets through while its window is
    // busy. The window already counts as open, so the handler may close it.
    handler_("Form_Load", 0);
  }
}

void Form::Close() {
  if (!open_) {
    return;
  }
  // Cleared before the observer runs, so a Close called from there returns at the test above and
  // the observer is told once.
  open_ = false;
  if (closeObserver_) {
    closeObserver_();
  }
}

}  // namespace stablora
