#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "ui/controls/form.h"
#include "ui/qt/focus_frame.h"
#include "ui/qt/item_models.h"

namespace stablora {

/// Where a window's view sends what a person does.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  /// Runs a person's action on a window's model, then brings every shown window in line with
  /// the models.
  virtual void PersonAction(const std::function<void()>& action) = 0;
};

/// The Qt widgets of one window of the model: every control a widget at its place (1 pixel per
/// 15 twips, inside its frame's group box), the menus in a menu bar above the client area. Sync
/// brings the widgets in line with the model with their signals blocked; what a person does with
/// a widget goes to the host as the Form's User* call. Without a host the view only shows.
class FormView : public QObject {
 public:
  enum class Kind { TopLevel, Dialog };

  /// Builds the widgets of `form` (which must outlive the view) and syncs them once, unless
  /// `syncNow` is false (the caller syncs before anything is shown, say after the window's load
  /// event changed the form, so the widgets are set once and not twice); nothing is shown yet. A
  /// dialog stands over `owner`. `host` may be null.
  FormView(Form& form, ViewHost* host, Kind kind, QWidget* owner = nullptr, bool syncNow = true);
  ~FormView() override;
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  /// The model window.
  Form& form() const { return form_; }
  /// The top-level widget (a dialog for Kind::Dialog).
  QWidget* window() const { return window_; }
  /// The dialog of a Kind::Dialog view, or null.
  QDialog* dialog() const;
  /// The menu bar, or null when the window has no menus.
  QMenuBar* menuBar() const { return menuBar_; }
  /// The client area below the menu bar; the controls of the form itself are its children.
  QWidget* client() const { return client_; }
  /// The widget of a control (a frame's group box), or null for a menu or an unknown control.
  QWidget* WidgetOf(const Control& control) const;
  /// The action of a menu item (a menu title's menu action), or null.
  QAction* ActionOf(const Control& control) const;

  /// Brings every widget in line with the model, signals blocked, and gives the model's focus
  /// control the keyboard focus.
  void Sync();

  /// Makes a window that would not fit on its screen's free area (with room for the frame that
  /// the window manager adds) reachable whole: FitInto that area. Call before the window is shown.
  void FitToScreen();
  /// When the window is larger than `area`, shows its client area in a scroll area and makes the
  /// window as large as fits; the control with the focus is scrolled into sight. A window that
  /// fits stays as it is.
  void FitInto(const QRect& area);
  /// The scroll area that shows the client area of a window too large for its screen, or null.
  QScrollArea* scrollArea() const { return scroll_; }

  /// The frame that shows which control has the keyboard focus.
  FocusFrame* focusFrame() const { return focusFrame_; }
  /// The widget of the control that `widget` (one of its own children, say a combo box's line
  /// edit) belongs to, when that control can take the focus; null otherwise.
  QWidget* FocusableControlWidget(QWidget* widget) const;

  /// Gives the window a title of its own in place of the form's caption (which stays as it is);
  /// an empty title shows the caption again.
  void SetWindowTitle(const QString& title);

 protected:
  /// Double clicks, the focus arriving, and the keys and clicks a locked combo box must refuse.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Shown;

  Shown* ShownOf(const Control& control) const;
  QWidget* ContainerOf(const Control& control);
  /// Builds one control's widget inside its container, by its kind, and watches it.
  void BuildControl(Control& control);
  void BuildTextBox(Shown& shown, QWidget* parent);
  void BuildComboBox(Shown& shown, QWidget* parent);
  void BuildButton(Shown& shown, QWidget* parent);
  void BuildListBox(Shown& shown, QWidget* parent);
  void BuildLabel(Shown& shown, QWidget* parent);
  void BuildGrid(Shown& shown, QWidget* parent);
  /// Whether a combo box is one of the narrow grade boxes, which need a slimmer arrow.
  static bool IsNarrowBox(const Control& c);
  /// Whether a combo box takes typing (its own text, or a name typed to complete).
  static bool TakesTyping(const Control& c);
  void BuildMenus();
  void Watch(QObject* object, Control& control);
  void Person(const std::function<void()>& action);
  /// Brings one control's widget in line with the model: its place and look, then what its kind
  /// shows, then its reading aids.
  void SyncControl(Shown& shown);
  void SyncPlaceAndLook(Shown& shown, bool first);
  /// Whether the caption (the lock) must be shown anew; notes the model's as shown.
  static bool IsCaptionNew(Shown& shown, bool first);
  static bool IsLockNew(Shown& shown, bool first);
  void SyncTextBox(Shown& shown, bool first, bool lockChanged);
  void SyncComboBox(Shown& shown, bool first, bool lockChanged);
  void SyncButton(Shown& shown, bool captionChanged);
  void SyncListBox(Shown& shown, bool first);
  void SyncMenu(Shown& shown);
  /// Brings a grid's table in line with its control: its rows (when their stamp changed), its
  /// column widths, its chosen row (form_view_grid.cpp).
  void SyncGrid(Shown& shown, bool first);
  void SyncFocus();
  /// Whether a list's items must be shown anew: at the first sync, or when they carry another
  /// stamp and other texts than those shown (a list rebuilt with the same texts keeps what its
  /// widget shows). Notes the model's items as shown.
  static bool ItemsChanged(Shown& shown, const Control& c, bool first);
  // Keys, completion, tooltips and accessible names (form_view_keys.cpp)
  void ApplyReadingAids();
  /// Makes the completer of a completing combo box (with its popup list) and watches its keys.
  void SetUpCompletion(Shown& shown);
  /// Offers the model's completions of a completing list in its popup, making the completer
  /// the first time.
  void ShowCompletions(Control& control);
  void ChooseCompletion(Control& control, int row);
  bool PersonKey(Control& control, QKeyEvent& event);
  bool CompletionPopupKey(QObject* popup, QEvent* event);
  void SyncReadingAids(Shown& shown);

  Form& form_;
  ViewHost* host_;
  QWidget* window_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  std::vector<std::unique_ptr<Shown>> shown_;
  std::unordered_map<const Control*, Shown*> shownOf_;
  std::unordered_map<const QObject*, Control*> watched_;
  /// The completer of each completing list, and the list positions of the rows it offers.
  std::unordered_map<const Control*, QCompleter*> completers_;
  std::unordered_map<const Control*, std::vector<int>> completionRows_;
  std::unordered_map<const QObject*, Control*> popups_;
  /// One exclusive group for the option buttons of each container.
  std::unordered_map<std::string, QButtonGroup*> optionGroups_;
  /// Where the combo boxes' models come from (shared by every view of the process).
  QPointer<ItemModels> models_;
  QString title_;  ///< the window's own title, empty: the form's caption
  FocusFrame* focusFrame_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  bool syncing_ = false;
  bool dying_ = false;
};

}  // namespace stablora
