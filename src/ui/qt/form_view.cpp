#include "ui/qt/form_view.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/qt/form_view_shown.h"
#include "ui/qt/form_window.h"
#include "ui/qt/narrow_combo_style.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Focus that arrives by other ways, such as a call to setFocus or a window becoming active, is not
// a person's choice and must not reach the model as one.
bool IsPersonFocusReason(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

/// Buttons and boxes take a double click as two clicks, as the windows expect; the other kinds
/// raise DblClick.
bool TakesDoubleClick(const Control& c) {
  return c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox ||
         c.kind == ControlKind::ListBox || c.kind == ControlKind::Frame;
}

/// What typing keeps of a line's new text (CutToMaxLength, a limit in Shift-JIS bytes that the
/// line's own limit in characters cannot express); a longer text is cut in the line at once, the
/// cursor staying where it stood, so the line never shows more than the model holds.
std::string KeptTyping(QLineEdit& line, const Control& c, const QString& text) {
  std::string typed = text.toStdString();
  std::string kept = CutToMaxLength(c, typed);
  if (kept.size() != typed.size()) {
    // Signals are blocked so that putting the shortened text back is not taken for another edit.
    // The cursor is limited to the new length because the cut may have removed the place where it
    // stood.
    QSignalBlocker block(line);
    int cursor = line.cursorPosition();
    QString cut = QString::fromStdString(kept);
    line.setText(cut);
    line.setCursorPosition(std::min<int>(cursor, static_cast<int>(cut.size())));
  }
  return kept;
}

}  // namespace

FormView::FormView(Form& form, ViewHost* host, Kind kind, QWidget* owner, bool syncNow)
    : form_(form), host_(host), models_(&ItemModels::Instance()) {
  std::function<void()> closeBox;
  if (host_ != nullptr) {
    closeBox = [this] {
      Person([this] {
        if (form_.isOpen()) {
          form_.Close();
        }
      });
    };
  }
  if (kind == Kind::Dialog) {
    window_ = new FormDialog(owner, std::move(closeBox));
  } else {
    window_ = new FormTopWindow(std::move(closeBox));
  }
  window_->setWindowTitle(Q(form_.caption));
  window_->setFont(FormFont(9));

  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The form's size is that of its client area; the menu bar stands above it.
  client_ = new QWidget;
  client_->setFixedSize(Pixels(form_.width), Pixels(form_.height));
  BuildMenus();
  if (menuBar_ != nullptr) {
    layout->setMenuBar(menuBar_);
  }
  layout->addWidget(client_);

  for (const auto& c : form_.controls()) {
    if (c->kind != ControlKind::Menu) {
      BuildControl(*c);
    }
  }
  ApplyReadingAids();
  focusFrame_ = new FocusFrame(client_, [this](QWidget* w) { return FocusableControlWidget(w); });
  if (syncNow) {
    Sync();
  }
}

void FormView::FitToScreen() {
  QScreen* screen = window_->screen();
  if (screen == nullptr) {
    return;
  }
  // Room for the title bar and the borders that the window manager adds around the window.
  constexpr int kFrameWidth = 16;
  constexpr int kFrameHeight = 48;
  FitInto(screen->availableGeometry().adjusted(0, 0, -kFrameWidth, -kFrameHeight));
}

void FormView::FitInto(const QRect& area) {
  const QSize whole = window_->sizeHint();
  if (scroll_ != nullptr || (whole.width() <= area.width() && whole.height() <= area.height())) {
    return;
  }
  Sync();  // every widget in its place before some move
  auto* layout = static_cast<QVBoxLayout*>(window_->layout());
  layout->removeWidget(client_);
  // The labels along the client area's bottom (the status line) stay in sight under the scroll
  // area, in a strip of their own.
  const int bottom = client_->height();
  int stripTop = bottom;
  std::vector<QWidget*> strip;
  for (const auto& shown : shown_) {
    const Control& c = *shown->control;
    if (c.kind == ControlKind::Label && c.container.empty() && shown->widget != nullptr &&
        Pixels(c.rect.top + c.rect.height) >= bottom - 1) {
      stripTop = std::min(stripTop, Pixels(c.rect.top));
      strip.push_back(shown->widget);
    }
  }
  QWidget* stripWidget = nullptr;
  if (!strip.empty() && stripTop > 0) {
    stripWidget = new QWidget;
    stripWidget->setFixedHeight(bottom - stripTop);
    for (QWidget* label : strip) {
      const QRect place = label->geometry();
      const bool shown = !label->isHidden();
      label->setParent(stripWidget);
      label->setGeometry(place.translated(0, -stripTop));
      label->setVisible(shown);
    }
    client_->setFixedHeight(stripTop);
  }
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  // The scroll area is no stop of its own: Tab goes from control to control as without it.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidget(client_);
  layout->addWidget(scroll_);
  scroll_->show();  // (a window shown already shows what is added to it only when told)
  if (stripWidget != nullptr) {
    layout->addWidget(stripWidget);
    stripWidget->show();
  }
  layout->setSizeConstraint(QLayout::SetDefaultConstraint);
  const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize most = whole + QSize(bar, bar);
  // The fixed size the layout gave the window goes: it may be as small as the area.
  window_->setMinimumSize(QSize(0, 0));
  window_->setMaximumSize(most);
  window_->resize(most.boundedTo(area.size()));
  layout->activate();
  // Tab reaches every control: the one that gets the focus is scrolled into sight.
  connect(qApp, &QApplication::focusChanged, scroll_, [this](QWidget*, QWidget* now) {
    if (now != nullptr && client_->isAncestorOf(now)) {
      scroll_->ensureWidgetVisible(now, 8, 8);
    }
  });
}

QWidget* FormView::FocusableControlWidget(QWidget* widget) const {
  for (QWidget* w = widget; w != nullptr && w != client_; w = w->parentWidget()) {
    auto found = watched_.find(w);
    if (found == watched_.end()) {
      continue;
    }
    const Control& c = *found->second;
    if (c.kind == ControlKind::Frame || c.kind == ControlKind::Menu ||
        c.kind == ControlKind::Label) {
      return nullptr;
    }
    return WidgetOf(c);
  }
  return nullptr;
}

FormView::~FormView() {
  // Nothing a widget signals while it is taken down is a person's action.
  dying_ = true;
  watched_.clear();
  // The widgets are deleted before their item models are released, so no list is left showing a
  // model that is gone.
  delete window_;
  if (models_ != nullptr) {
    for (const auto& shown : shown_) {
      models_->Release(shown->model);
    }
  }
}

QDialog* FormView::dialog() const {
  return qobject_cast<QDialog*>(window_);
}

// Returns null for a control that has not been built, including a menu item that BuildMenus
// skipped.
FormView::Shown* FormView::ShownOf(const Control& control) const {
  auto found = shownOf_.find(&control);
  return found == shownOf_.end() ? nullptr : found->second;
}

QWidget* FormView::WidgetOf(const Control& control) const {
  Shown* shown = ShownOf(control);
  return shown == nullptr ? nullptr : shown->widget;
}

QAction* FormView::ActionOf(const Control& control) const {
  Shown* shown = ShownOf(control);
  return shown == nullptr ? nullptr : shown->action;
}

// Finds the parent widget for a control. A missing container, one that is not a frame, or the
// control itself as container all lead to the client area.
QWidget* FormView::ContainerOf(const Control& control) {
  if (control.container.empty()) {
    return client_;
  }
  Control* frame = form_.Find(control.container);
  if (frame == nullptr || frame->kind != ControlKind::Frame || frame == &control) {
    return client_;
  }
  // The form may list a control before its frame, so the frame is built on demand. BuildControl
  // later passes over it because it is already registered.
  if (ShownOf(*frame) == nullptr) {
    BuildControl(*frame);
  }
  Shown* shown = ShownOf(*frame);
  // A frame still under construction has no widget yet. If frame A names B and B names A, building
  // A starts B, which finds A without a widget and settles in the client area, and the recursion
  // ends.
  return shown != nullptr && shown->widget != nullptr ? shown->widget : client_;
}

// One control may be watched through several objects, such as a list and its viewport, and events
// from each lead back to the same control.
void FormView::Watch(QObject* object, Control& control) {
  watched_[object] = &control;
  object->installEventFilter(this);
}

// The single way from a widget to the model. Handlers must use it rather than call the form
// directly, or a view without a host would start changing the model.
void FormView::Person(const std::function<void()>& action) {
  if (dying_) {
    return;
  }
  if (host_ == nullptr) {
    // A view without a host only shows: whatever the widget did is taken back.
    Sync();
    return;
  }
  host_->PersonAction(action);
}

void FormView::BuildControl(Control& c) {
  if (ShownOf(c) != nullptr) {
    return;
  }
  // Registered before the container is built, so a frame that names itself as its container
  // cannot recurse.
  auto owned = std::make_unique<Shown>();
  Shown& shown = *owned;
  shown.control = &c;
  shownOf_[&c] = &shown;
  shown_.push_back(std::move(owned));
  QWidget* parent = ContainerOf(c);

  switch (c.kind) {
    case ControlKind::TextBox:
      BuildTextBox(shown, parent);
      break;
    case ControlKind::ComboBox:
      BuildComboBox(shown, parent);
      break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::CommandButton:
      BuildButton(shown, parent);
      break;
    case ControlKind::ListBox:
      BuildListBox(shown, parent);
      break;
    case ControlKind::Frame:
      shown.group = new QGroupBox(parent);
      shown.widget = shown.group;
      break;
    case ControlKind::Label:
      BuildLabel(shown, parent);
      break;
    case ControlKind::Grid:
      BuildGrid(shown, parent);
      break;
    case ControlKind::Menu:
      return;
  }
  if (c.fontSize != 9.0) {
    shown.widget->setFont(FormFont(c.fontSize));
  }
  Watch(shown.widget, c);
}

void FormView::BuildTextBox(Shown& shown, QWidget* parent) {
  Control* control = shown.control;
  if (control->multiLine) {
    auto* plain = new QPlainTextEdit(parent);
    plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    plain->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->document()->setDocumentMargin(1);
    connect(plain, &QPlainTextEdit::textChanged, this, [this, control, plain] {
      std::string typed = plain->toPlainText().toStdString();
      if (Shown* s = ShownOf(*control)) {
        s->plainText = typed;
      }
      Person([this, control, typed] { form_.UserType(*control, typed); });
    });
    shown.plain = plain;
    shown.widget = plain;
    Watch(plain->viewport(), *control);
    return;
  }
  auto* line = new QLineEdit(parent);
  // A box higher than a line shows its text on the first line, not in the middle.
  Qt::Alignment vertical = control->rect.height > 450 ? Qt::AlignTop : Qt::AlignVCenter;
  line->setAlignment((control->rightAlign ? Qt::AlignRight : Qt::AlignLeft) | vertical);
  connect(line, &QLineEdit::textEdited, this, [this, control, line](const QString& text) {
    std::string typed = KeptTyping(*line, *control, text);
    Person([this, control, typed] { form_.UserType(*control, typed); });
  });
  shown.line = line;
  shown.widget = line;
}

bool FormView::IsNarrowBox(const Control& c) {
  // The grade boxes are 36 pixels wide: a slimmer arrow leaves room for "SS".
  return c.rect.width < 700;
}

bool FormView::TakesTyping(const Control& c) {
  return c.allowTyping || c.completes;
}

void FormView::BuildComboBox(Shown& shown, QWidget* parent) {
  Control* control = shown.control;
  const bool narrow = IsNarrowBox(*control);
  const bool typing = TakesTyping(*control);
  QComboBox* combo = narrow && !typing ? new NarrowComboBox(parent) : new QComboBox(parent);
  combo->setMaxVisibleItems(16);
  if (narrow && typing) {
    combo->setStyle(NarrowComboStyle::Instance());
  }
  if (typing) {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, control, combo](const QString& text) {
              std::string typed = KeptTyping(*combo->lineEdit(), *control, text);
              Person([this, control, typed] {
                // A list that only offers its items keeps its choice while a name is typed.
                if (control->allowTyping) {
                  form_.UserType(*control, typed);
                } else {
                  form_.UserTypeInList(*control, typed);
                }
              });
              ShowCompletions(*control);
            });
    Watch(combo->lineEdit(), *control);
  }
  connect(combo, &QComboBox::activated, this, [this, control](int index) {
    Person([this, control, index] { form_.UserSelect(*control, index); });
  });
  shown.combo = combo;
  shown.widget = combo;
}

void FormView::BuildButton(Shown& shown, QWidget* parent) {
  Control* control = shown.control;
  switch (control->kind) {
    case ControlKind::CheckBox:
      if (control->graphical) {
        auto* toggle = new QPushButton(parent);
        toggle->setCheckable(true);
        toggle->setAutoDefault(false);
        shown.button = toggle;
      } else {
        auto* check = new QCheckBox(parent);
        check->setTristate(true);
        shown.button = check;
      }
      break;
    case ControlKind::OptionButton: {
      auto* radio = new QRadioButton(parent);
      // The model keeps the group's rule (by container), so that it can also show no choice.
      radio->setAutoExclusive(false);
      shown.button = radio;
      break;
    }
    default: {
      auto* push = new QPushButton(parent);
      push->setAutoDefault(false);
      // The default button is drawn as such: Enter presses it.
      push->setDefault(control->name == form_.defaultButton());
      shown.button = push;
      break;
    }
  }
  shown.widget = shown.button;
  connect(shown.button, &QAbstractButton::clicked, this,
          [this, control] { Person([this, control] { form_.UserClick(*control); }); });
}

void FormView::BuildListBox(Shown& shown, QWidget* parent) {
  Control* control = shown.control;
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  connect(list, &QListWidget::currentRowChanged, this, [this, control](int row) {
    if (row >= 0) {
      Person([this, control, row] { form_.UserSelect(*control, row); });
    }
  });
  shown.list = list;
  shown.widget = list;
  Watch(list->viewport(), *control);
}

void FormView::BuildLabel(Shown& shown, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  shown.label = label;
  shown.widget = label;
}

void FormView::BuildGrid(Shown& shown, QWidget* parent) {
  Control* control = shown.control;
  auto* table = new QTableView(parent);
  auto* grid = new GridModel(table);
  table->setModel(grid);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  // Every row is one line high, so the view never measures the rows it does not paint.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 4);
  table->horizontalHeader()->setSectionsClickable(true);
  table->horizontalHeader()->setHighlightSections(false);
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, control](const QModelIndex& current) {
            if (current.isValid() && current.row() != control->listIndex) {
              const int row = current.row();
              Person([this, control, row] { form_.UserSelect(*control, row); });
            }
          });
  connect(table, &QAbstractItemView::doubleClicked, this, [this, control](const QModelIndex&) {
    Person([this, control] { form_.UserDblClick(*control); });
  });
  connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this, control](int column) {
            Person([this, control, column] { form_.UserHeaderClick(*control, column); });
          });
  shown.table = table;
  shown.grid = grid;
  shown.widget = table;
  Watch(table->viewport(), *control);
}

// Builds menus and items in the form's order. A menu must be listed before its items, because an
// item whose parent has no QMenu yet is skipped.
void FormView::BuildMenus() {
  // Collected in a pass of its own, so that the second pass knows whether an entry becomes a menu
  // or a plain item before it meets the entry's children.
  std::set<std::string, std::less<>> holders;
  for (const auto& c : form_.controls()) {
    if (c->kind == ControlKind::Menu && !c->container.empty()) {
      holders.insert(c->container);
    }
  }
  for (const auto& owned : form_.controls()) {
    Control& c = *owned;
    if (c.kind != ControlKind::Menu) {
      continue;
    }
    if (menuBar_ == nullptr) {
      menuBar_ = new QMenuBar;
      // Keeps the bar inside the window on platforms that would move it to the desktop's own menu
      // bar.
      menuBar_->setNativeMenuBar(false);
      menuBar_->setFont(FormFont(9));
    }
    QMenu* parentMenu = nullptr;
    if (!c.container.empty()) {
      const Control* holder = form_.Find(c.container);
      Shown* holderShown = holder != nullptr ? ShownOf(*holder) : nullptr;
      parentMenu = holderShown != nullptr ? holderShown->menu : nullptr;
      if (parentMenu == nullptr) {
        continue;  // an item whose menu is not a menu of this window
      }
    }
    auto owned2 = std::make_unique<Shown>();
    Shown& shown = *owned2;
    shown.control = &c;
    shownOf_[&c] = &shown;
    shown_.push_back(std::move(owned2));

    // An element of a control array has an index of 0 or more and remains a plain item even if its
    // name is used as a container.
    if (holders.count(c.name) != 0 && c.index < 0) {
      QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(Q(c.caption))
                                          : menuBar_->addMenu(Q(c.caption));
      menu->setFont(FormFont(9));
      shown.menu = menu;
      // A menu's own action is kept as well, so ActionOf answers for menus and items alike.
      shown.action = menu->menuAction();
      continue;
    }
    if (c.separator) {
      shown.action = parentMenu != nullptr ? parentMenu->addSeparator() : menuBar_->addSeparator();
      continue;
    }
    shown.action = parentMenu != nullptr ? parentMenu->addAction(Q(c.caption))
                                         : menuBar_->addAction(Q(c.caption));
    if (!c.shortcut.empty()) {
      shown.action->setShortcut(QKeySequence(Q(c.shortcut)));
    }
    Control* control = &c;
    connect(shown.action, &QAction::triggered, this,
            [this, control] { Person([this, control] { form_.UserClick(*control); }); });
  }
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  // Comes before the lookup, so the completion list gets its keys even from an object that is not
  // in watched_.
  if (CompletionPopupKey(watched, event)) {
    return true;
  }
  auto found = watched_.find(watched);
  if (found == watched_.end()) {
    return false;
  }
  Control* control = found->second;
  // Qt sends ShortcutOverride before a shortcut takes the key, so PersonKey also sees keys that a
  // menu item would otherwise claim.
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
      PersonKey(*control, *static_cast<QKeyEvent*>(event))) {
    return true;
  }
  switch (event->type()) {
    case QEvent::FocusIn: {
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus moved by Sync, or already recorded in the model, is not reported again.
      if (!syncing_ && IsPersonFocusReason(reason) && form_.focus() != control) {
        Person([this, control] { form_.UserFocus(*control); });
      }
      // The event goes on to the widget, which still has to draw its cursor and focus.
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (TakesDoubleClick(*control) &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Person([this, control] { form_.UserDblClick(*control); });
        // Consumed here, so the widget does not add its own reaction, such as selecting a word.
        return true;
      }
      break;
    default:
      break;
  }
  // A locked combo box keeps its choice: its list does not open and its keys do not change it.
  if (control->kind == ControlKind::ComboBox && control->locked) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        return true;
      case QEvent::KeyPress: {
        int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab pass, or the focus could not leave a locked box by keyboard. PersonKey
        // has already had its turn, so keys it handles still work.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
      }
      default:
        break;
    }
  }
  return false;
}

}  // namespace stablora
