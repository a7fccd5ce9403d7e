/*
 * Carries the model's state into the widgets of one window. Sync goes through the shown controls,
 * sending menu entries to SyncMenu and the rest to SyncControl, which sets place and look first,
 * then what the kind shows, then the reading aids; the focus comes last. Steps compare the model
 * with what Shown kept from the last sync, or with the widget itself, and write where they differ.
 * The first sync of a control has nothing kept to compare with, so `first` forces those writes.
 */
#include <algorithm>

#include <QSignalBlocker>

#include "ui/qt/form_view.h"
#include "ui/qt/form_view_shown.h"
#include "ui/qt/qt_colours.h"

namespace stablora {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// 2 is the partly checked state; any other value but 0 counts as checked, so -1 and 1 look alike.
Qt::CheckState CheckStateOf(int value) {
  return value == 2 ? Qt::PartiallyChecked : value != 0 ? Qt::Checked : Qt::Unchecked;
}

QStringList ItemTexts(const ItemList& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const std::string& item : items) {
    list.append(Q(item));
  }
  return list;
}

/// How many characters a person may type into a line: the model's maximum, but never less than
/// the text the program put there (the program may set a longer one, and it must show whole).
int TypingLimit(const Control& c, const QString& text) {
  // Zero or less means the model sets no limit; 32767 is QLineEdit's own default.
  if (c.maxLength <= 0) {
    return 32767;
  }
  // With a maximum of 5, a text of 8 characters gives 8 and one of 3 gives 5.
  return std::max<int>(c.maxLength, static_cast<int>(text.size()));
}

void SyncLineText(QLineEdit& line, const Control& c) {
  // A list that only offers its items shows what is being typed into it, else its choice.
  QString text = Q(!c.allowTyping && !c.typedText.empty() ? c.typedText : c.text);
  // The limit goes in before the text, because QLineEdit cuts a text that is longer than its
  // current limit.
  int limit = TypingLimit(c, text);
  if (line.maxLength() != limit) {
    line.setMaxLength(limit);
  }
  // Setting a text moves the cursor to the end, so an equal text is left alone while a person
  // types.
  if (line.text() != text) {
    line.setText(text);
  }
}

}  // namespace

bool FormView::ItemsChanged(Shown& shown, const Control& c, bool first) {
  if (!first && c.items.stamp() == shown.items.stamp()) {
    return false;
  }
  const bool changed = first || !(c.items == shown.items);
  // Kept even when the texts are equal, so that the next sync can stop at the stamp without
  // comparing them again.
  shown.items = c.items;
  return changed;
}

void FormView::Sync() {
  syncing_ = true;
  window_->setWindowTitle(title_.isEmpty() ? Q(form_.caption) : title_);
  for (const auto& shown : shown_) {
    if (shown->control->kind == ControlKind::Menu) {
      SyncMenu(*shown);
    } else {
      SyncControl(*shown);
    }
  }
  // Comes after the controls, since it relies on the visible and enabled states they have just
  // been given.
  SyncFocus();
  syncing_ = false;
}

// The title shows at once and is also kept, because Sync writes the window title each time and
// would otherwise bring the caption back.
void FormView::SetWindowTitle(const QString& title) {
  title_ = title;
  window_->setWindowTitle(title_.isEmpty() ? Q(form_.caption) : title_);
}

void FormView::SyncControl(Shown& shown) {
  const Control& c = *shown.control;
  // Blocks this widget's signals but not those of its children; SyncComboBox blocks its line edit
  // itself.
  QSignalBlocker blockWidget(*shown.widget);
  const bool first = !shown.synced;
  shown.synced = true;
  SyncPlaceAndLook(shown, first);
  // Both checks run for all kinds, as they also store the model's value for the next sync.
  const bool captionChanged = IsCaptionNew(shown, first);
  const bool lockChanged = IsLockNew(shown, first);
  switch (c.kind) {
    case ControlKind::TextBox:
      SyncTextBox(shown, first, lockChanged);
      break;
    case ControlKind::ComboBox:
      SyncComboBox(shown, first, lockChanged);
      break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::CommandButton:
      SyncButton(shown, captionChanged);
      break;
    case ControlKind::ListBox:
      SyncListBox(shown, first);
      break;
    case ControlKind::Frame:
      if (captionChanged) {
        shown.group->setTitle(Q(c.caption));
      }
      break;
    case ControlKind::Label:
      if (captionChanged) {
        shown.label->setText(Q(c.caption));
      }
      break;
    case ControlKind::Grid:
      SyncGrid(shown, first);
      break;
    case ControlKind::Menu:
      break;
  }
  SyncReadingAids(shown);
}

void FormView::SyncPlaceAndLook(Shown& shown, bool first) {
  const Control& c = *shown.control;
  QWidget& widget = *shown.widget;
  if (first || c.rect.left != shown.rect.left || c.rect.top != shown.rect.top ||
      c.rect.width != shown.rect.width || c.rect.height != shown.rect.height) {
    shown.rect = c.rect;
    // A height of zero or less leaves the height to the widget's size hint; 300 twips give 20
    // pixels.
    int height = c.rect.height > 0 ? Pixels(c.rect.height) : widget.sizeHint().height();
    widget.setGeometry(Pixels(c.rect.left), Pixels(c.rect.top), Pixels(c.rect.width), height);
  }
  if (first || c.enabled != shown.enabled) {
    shown.enabled = c.enabled;
    widget.setEnabled(c.enabled);
  }
  if (first || c.visible != shown.visible) {
    shown.visible = c.visible;
    widget.setVisible(c.visible);
  }
  // Going from 1 to 2 colours a check box anew, going from 0 to 1 does not.
  int paletteValue = c.kind == ControlKind::CheckBox && c.value == 2 ? 2 : 0;
  if (first || c.back != shown.back || c.fore != shown.fore || paletteValue != shown.paletteValue) {
    shown.back = c.back;
    shown.fore = c.fore;
    shown.paletteValue = paletteValue;
    ApplyControlColours(widget, c);
  }
}

bool FormView::IsCaptionNew(Shown& shown, bool first) {
  const bool changed = first || shown.control->caption != shown.caption;
  shown.caption = shown.control->caption;
  return changed;
}

bool FormView::IsLockNew(Shown& shown, bool first) {
  const bool changed = first || shown.control->locked != shown.locked;
  shown.locked = shown.control->locked;
  return changed;
}

void FormView::SyncTextBox(Shown& shown, bool first, bool lockChanged) {
  const Control& c = *shown.control;
  if (shown.line != nullptr) {
    if (lockChanged) {
      shown.line->setReadOnly(c.locked);
    }
    SyncLineText(*shown.line, c);
    return;
  }
  if (lockChanged) {
    shown.plain->setReadOnly(c.locked);
  }
  // Compared with the model's text as last shown, not with the widget's, whose line breaks have
  // been converted and could differ for the same text.
  if (first || c.text != shown.plainText) {
    shown.plainText = c.text;
    QString text = Q(c.text);
    // Pairs go first: replacing single carriage returns before them would turn one "\r\n" into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    shown.plain->setPlainText(text);
  }
}

void FormView::SyncComboBox(Shown& shown, bool first, bool lockChanged) {
  const Control& c = *shown.control;
  QComboBox& combo = *shown.combo;
  // A box that has shown nothing yet keeps its own empty model for an empty list: a model
  // exchanged is a dozen signal connections, and most lists are still empty when a window is
  // first built.
  if (ItemsChanged(shown, c, first) && (shown.model != nullptr || !c.items.empty())) {
    QAbstractItemModel* model = models_->Exchange(shown.model, c.items);
    if (model != shown.model) {
      combo.setModel(model);
      shown.model = model;
    }
  }
  // Chosen after the model is exchanged, since a new model makes QComboBox reset its current
  // index. With 3 items, a list index of 3 or more gives -1, no choice.
  int index = c.listIndex < static_cast<int>(c.items.size()) ? c.listIndex : -1;
  if (combo.currentIndex() != index) {
    combo.setCurrentIndex(index);
  }
  // Choosing an index also writes that item's text into the line edit, so the model's own text is
  // put in afterwards.
  if (QLineEdit* edit = combo.lineEdit()) {
    QSignalBlocker blockEdit(edit);
    if (lockChanged) {
      edit->setReadOnly(c.locked);
    }
    SyncLineText(*edit, c);
    return;
  }
  // A list-only combo box whose text is no item of its list still shows the text.
  QString placeholder = index < 0 ? Q(c.text) : QString();
  if (combo.placeholderText() != placeholder) {
    combo.setPlaceholderText(placeholder);
  }
}

void FormView::SyncButton(Shown& shown, bool captionChanged) {
  const Control& c = *shown.control;
  QAbstractButton& button = *shown.button;
  if (captionChanged) {
    button.setText(Q(c.caption));
  }
  if (c.kind == ControlKind::CommandButton) {
    return;
  }
  // A check box shows its three states; a toggle button and an option button show two.
  if (auto* check = qobject_cast<QCheckBox*>(&button)) {
    if (check->checkState() != CheckStateOf(c.value)) {
      check->setCheckState(CheckStateOf(c.value));
    }
  } else if (button.isChecked() != (c.value != 0)) {
    // An exclusive group refuses to uncheck its checked option button here; SyncReadingAids, which
    // runs next, lifts the exclusivity and clears it.
    button.setChecked(c.value != 0);
  }
}

void FormView::SyncListBox(Shown& shown, bool first) {
  const Control& c = *shown.control;
  QListWidget& list = *shown.list;
  bool itemsChanged = ItemsChanged(shown, c, first);
  if (itemsChanged) {
    list.clear();
    list.addItems(ItemTexts(c.items));
  }
  // Rebuilt items carry no tooltips, so the tips are set again even when they are the same as
  // before.
  if (itemsChanged || c.itemTips != shown.itemTips) {
    shown.itemTips = c.itemTips;
    for (int i = 0; i < list.count(); ++i) {
      // The tips may be fewer than the items: with 3 items and 1 tip, the last two get an empty
      // tooltip, which also removes an old one.
      bool tipped = i < static_cast<int>(c.itemTips.size()) && !c.itemTips[i].empty();
      list.item(i)->setToolTip(tipped ? Q(c.itemTips[i]) : QString());
    }
  }
  int row = c.listIndex < static_cast<int>(c.items.size()) ? c.listIndex : -1;
  if (list.currentRow() != row) {
    list.setCurrentRow(row);
  }
  // Having no current row does not by itself mean that nothing is selected.
  if (row < 0) {
    list.clearSelection();
  }
}

void FormView::SyncMenu(Shown& shown) {
  const Control& c = *shown.control;
  QAction& action = *shown.action;
  QSignalBlocker blockAction(action);
  bool first = !shown.synced;
  shown.synced = true;
  // A separator has no caption to show; a menu takes it as its title, a plain item as its action's
  // text.
  if ((first || c.caption != shown.caption) && !c.separator) {
    shown.caption = c.caption;
    if (shown.menu != nullptr) {
      shown.menu->setTitle(Q(c.caption));
    } else {
      action.setText(Q(c.caption));
    }
  }
  if (first || c.enabled != shown.enabled) {
    shown.enabled = c.enabled;
    action.setEnabled(c.enabled);
  }
  if (first || c.visible != shown.visible) {
    shown.visible = c.visible;
    action.setVisible(c.visible);
  }
  if (shown.menu == nullptr && !c.separator) {
    // Only a ticked item is checkable, so an item without a tick looks like a plain command.
    bool ticked = c.value != 0;
    if (action.isCheckable() != ticked) {
      action.setCheckable(ticked);
    }
    if (action.isChecked() != ticked) {
      action.setChecked(ticked);
    }
  }
}

void FormView::SyncFocus() {
  Control* focus = form_.focus();
  if (focus == nullptr || !form_.isOpen()) {
    return;
  }
  QWidget* widget = WidgetOf(*focus);
  // Asks whether the widget would show once the window does, so the focus can be set before the
  // window is shown.
  if (widget == nullptr || !widget->isVisibleTo(window_) || !widget->isEnabled()) {
    return;
  }
  QWidget* current = window_->focusWidget();
  // Focus inside the widget, say in a combo box's line edit, counts as its own and is not taken
  // away.
  if (current == widget || (current != nullptr && widget->isAncestorOf(current)) ||
      (current != nullptr && current == widget->focusProxy())) {
    return;
  }
  // Unlike the Tab reasons, this one does not make a line edit select its whole text.
  widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace stablora
