#include <QAbstractItemView>
#include <QRadioButton>
#include <QStringListModel>

#include "ui/controls/person_reach.h"
#include "ui/qt/form_view.h"
#include "ui/qt/form_view_shown.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

bool IsReturn(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

/// Ctrl+Z and Ctrl+Y: the window's model says whether they are the box's own or the menu's, so
/// neither the widget's own undo nor the menu's shortcut takes them first.
bool IsUndoKey(const QKeyEvent& event) {
  return event.modifiers() == Qt::ControlModifier &&
         (event.key() == Qt::Key_Z || event.key() == Qt::Key_Y);
}

}  // namespace

void FormView::ApplyReadingAids() {
  QWidget* previous = nullptr;
  for (Control* c : form_.TabOrder()) {
    QWidget* widget = WidgetOf(*c);
    if (widget == nullptr) {
      continue;
    }
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, widget);
    }
    previous = widget;
  }
  for (const auto& owned : shown_) {
    Shown& shown = *owned;
    const Control& c = *shown.control;
    if (shown.widget == nullptr) {
      continue;
    }
    shown.tip = c.tip;
    shown.widget->setToolTip(Q(c.tip));
    if (!c.accessibleName.empty()) {
      shown.widget->setAccessibleName(Q(c.accessibleName));
      if (shown.combo != nullptr && shown.combo->lineEdit() != nullptr) {
        shown.combo->lineEdit()->setAccessibleName(Q(c.accessibleName));
      }
    }
    if (c.kind == ControlKind::OptionButton) {
      QButtonGroup*& group = optionGroups_[c.container];
      if (group == nullptr) {
        group = new QButtonGroup(window_);
        group->setExclusive(true);
      }
      group->addButton(shown.button, c.index);
      // An exclusive button is what assistive technology announces as a radio button.
      shown.button->setAutoExclusive(true);
    }
  }
}

void FormView::SetUpCompletion(Shown& shown) {
  Control* control = shown.control;
  auto* completer = new QCompleter(new QStringListModel(this), this);
  // The rows are the model's completions already: the completer shows them all, unfiltered.
  completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer->setWidget(shown.combo->lineEdit());
  completer->setMaxVisibleItems(16);
  completer->popup()->setFont(FormFont(9));
  completer->popup()->setAccessibleName(Q(control->accessibleName + " 候補"));
  connect(completer, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
          [this, control](const QModelIndex& index) { ChooseCompletion(*control, index.row()); });
  // Installed after the completer's own filter, so it sees the popup's keys first.
  completer->popup()->installEventFilter(this);
  popups_[completer->popup()] = control;
  completers_[control] = completer;
}

void FormView::ShowCompletions(Control& control) {
  if (dying_ || !control.completes) {
    return;
  }
  auto found = completers_.find(&control);
  if (found == completers_.end()) {
    // The completer and its popup list are made when a person first types into the box: most
    // sessions never do.
    Shown* shown = ShownOf(control);
    if (shown == nullptr || shown->combo == nullptr || shown->combo->lineEdit() == nullptr) {
      return;
    }
    SetUpCompletion(*shown);
    found = completers_.find(&control);
  }
  QCompleter* completer = found->second;
  std::vector<int>& rows = completionRows_[&control];
  rows = form_.Completions(control);
  QStringList texts;
  for (int position : rows) {
    texts << Q(control.items[position]);
  }
  static_cast<QStringListModel*>(completer->model())->setStringList(texts);
  if (texts.isEmpty()) {
    completer->popup()->hide();
    return;
  }
  completer->complete();
  // The row that looks chosen is the one Enter chooses, and Down goes on from it.
  const int current = form_.CurrentCompletion(control);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (rows[row] == current) {
      QAbstractItemView* popup = completer->popup();
      popup->setCurrentIndex(completer->completionModel()->index(static_cast<int>(row), 0));
    }
  }
}

void FormView::ChooseCompletion(Control& control, int row) {
  const std::vector<int>& rows = completionRows_[&control];
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    return;
  }
  const int position = rows[row];
  Person([this, &control, position] {
    if (PersonReach(form_, control, PersonIntent::Change) == Reach::Ok) {
      form_.UserSelect(control, position);
    }
  });
}

bool FormView::CompletionPopupKey(QObject* popup, QEvent* event) {
  auto found = popups_.find(popup);
  if (found == popups_.end() || event->type() != QEvent::KeyPress) {
    return false;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (!IsReturn(key->key())) {
    return false;
  }
  Control* control = found->second;
  auto* view = static_cast<QAbstractItemView*>(popup);
  const int row = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
  view->hide();
  if (row >= 0) {
    ChooseCompletion(*control, row);
  } else {
    Person([this, control] { form_.UserKey(*control, Key::Return); });
  }
  return true;
}

bool FormView::PersonKey(Control& control, QKeyEvent& event) {
  if (event.type() == QEvent::ShortcutOverride) {
    if (IsUndoKey(event)) {
      // Taken from the menu's shortcut: the key press comes here and goes to the model.
      event.accept();
      return true;
    }
    return false;
  }
  if (IsUndoKey(event)) {
    const Key key = event.key() == Qt::Key_Z ? Key::CtrlZ : Key::CtrlY;
    Person([this, &control, key] { form_.UserKey(control, key); });
    return true;
  }
  if (control.kind == ControlKind::Grid && event.matches(QKeySequence::Copy)) {
    Person([this, &control] { form_.UserKey(control, Key::CtrlC); });
    return true;
  }
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  const int k = event.key();
  if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
    Person([this, &control] { form_.UserKey(control, Key::Backtab); });
    return true;
  }
  if (mods != Qt::NoModifier) {
    return false;
  }
  Key key = Key::Return;
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A multi-line box keeps its own Enter; elsewhere the model knows what Enter does there.
      if (control.multiLine) {
        return false;
      }
      if (control.kind == ControlKind::TextBox && form_.defaultButton().empty()) {
        // The window hears of it; the key goes on to the box.
        Person([this, &control] { form_.UserKey(control, Key::Return); });
        return false;
      }
      if (control.kind != ControlKind::CommandButton && control.kind != ControlKind::TextBox &&
          control.kind != ControlKind::Grid && !control.completes &&
          form_.defaultButton().empty()) {
        return false;
      }
      key = Key::Return;
      break;
    case Qt::Key_Escape:
      key = Key::Escape;
      break;
    case Qt::Key_Tab:
      key = Key::Tab;
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Arrows move within an option group and step a combo box's choice; elsewhere (a text, a
      // list box) they stay the widget's own.
      if (control.kind != ControlKind::OptionButton && control.kind != ControlKind::ComboBox) {
        return false;
      }
      if (control.kind == ControlKind::ComboBox && k != Qt::Key_Up && k != Qt::Key_Down) {
        return false;
      }
      key = k == Qt::Key_Up || k == Qt::Key_Left ? Key::Up : Key::Down;
      break;
    default:
      return false;
  }
  Person([this, &control, key] { form_.UserKey(control, key); });
  return true;
}

void FormView::SyncReadingAids(Shown& shown) {
  const Control& c = *shown.control;
  if (c.kind == ControlKind::Frame || c.kind == ControlKind::Menu || c.kind == ControlKind::Label) {
    return;
  }
  // Tab moves through the model's stops; the focus policy tells the same to Qt's own chain and
  // to assistive technology.
  const Qt::FocusPolicy policy = form_.IsTabStopNow(c) ? Qt::StrongFocus : Qt::ClickFocus;
  // A cross adds its explanation to the tooltips of the boxes it colours, and takes it back.
  if (c.tip != shown.tip) {
    shown.tip = c.tip;
    shown.widget->setToolTip(Q(c.tip));
  }
  if (shown.widget->focusPolicy() != policy) {
    shown.widget->setFocusPolicy(policy);
  }
  if (c.kind == ControlKind::OptionButton && c.value == 0 && shown.button->isChecked()) {
    // An exclusive group refuses to clear its checked button; the model may show no choice.
    QButtonGroup* group = shown.button->group();
    if (group != nullptr) {
      group->setExclusive(false);
    }
    shown.button->setAutoExclusive(false);
    shown.button->setChecked(false);
    shown.button->setAutoExclusive(true);
    if (group != nullptr) {
      group->setExclusive(true);
    }
  }
}

}  // namespace stablora
