#pragma once

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/colour.h"

namespace stablora {

enum class ControlKind {
  TextBox,
  ComboBox,
  CheckBox,
  OptionButton,
  ListBox,
  CommandButton,
  Frame,
  Menu,
  Label,  ///< a line of text the program writes (the status line); no Tab stop
  Grid    ///< a table of rows and columns under a row of headers (see Control::headers)
};

enum class MousePointer { Default, Hourglass };

/// The keys a person presses that the windows answer (see Form::UserKey).
enum class Key {
  Return,
  Escape,
  Tab,
  Backtab,
  Up,
  Down,
  CtrlZ,
  CtrlY,
  CtrlC,
  CtrlR,
  CtrlD,
  CtrlP,
  F1
};

/// Every key of Key, in the order of its declaration.
inline constexpr Key kAllKeys[] = {Key::Return, Key::Escape, Key::Tab,   Key::Backtab, Key::Up,
                                   Key::Down,   Key::CtrlZ,  Key::CtrlY, Key::CtrlC,   Key::CtrlR,
                                   Key::CtrlD,  Key::CtrlP,  Key::F1};

/// The key as scripts and menu items write it: "Return", "Ctrl+Z", "F1".
std::string_view KeyName(Key key);

/// Position and size in twips, relative to the control's container.
struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// The items of a list control. Lists that hold the same texts may share them: a list is copied
/// only when one of its holders changes it. Every content carries a stamp, new at each change,
/// so two lists with the same stamp hold the same texts and a front end may keep what it made of
/// a list for as long as its stamp stays (the empty list has stamp 0). A list either keeps its
/// own copies of its texts or refers to texts that live for the whole process (KeptTexts), so a
/// list of 10,000 names made from a table costs one pointer a name.
class ItemList {
 public:
  /// Walks the texts in list order (random access).
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    const_iterator() = default;
    reference operator*() const { return **at_; }
    pointer operator->() const { return *at_; }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
    friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

   private:
    friend class ItemList;
    explicit const_iterator(const std::string* const* at) : at_(at) {}
    const std::string* const* at_ = nullptr;
  };

  /// An empty list.
  ItemList() = default;
  /// A list of copies of these texts, under a new stamp.
  ItemList(std::vector<std::string> items);  // NOLINT(google-explicit-constructor)
  /// A list of copies of these texts, under a new stamp.
  ItemList(std::initializer_list<std::string> items) : ItemList(std::vector<std::string>(items)) {}
  /// A list of the texts pointed to, under a new stamp, without copying them: each text must
  /// stay unchanged and in place for the whole process (the texts of table cells do).
  static ItemList KeptTexts(std::vector<const std::string*> texts);

  std::size_t size() const { return data_ ? data_->texts.size() : 0; }
  bool empty() const { return size() == 0; }
  /// Item `i`, which must exist.
  const std::string& operator[](std::size_t i) const { return *data_->texts[i]; }
  /// Item `i`, checked (throws std::out_of_range when there is none).
  const std::string& at(std::size_t i) const;
  /// The first and the last item; the list must not be empty.
  const std::string& front() const { return *data_->texts.front(); }
  const std::string& back() const { return *data_->texts.back(); }
  const_iterator begin() const { return const_iterator(data_ ? data_->texts.data() : nullptr); }
  const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(size()); }
  /// A copy of every text in list order.
  std::vector<std::string> values() const { return {begin(), end()}; }
  /// Whether the list holds exactly the texts pointed to, in this order (the same places, not
  /// only equal texts): a list made by KeptTexts of the same pointers does.
  bool HoldsTexts(const std::vector<const std::string*>& texts) const;
  /// The stamp of the content: equal stamps, equal texts.
  std::uint64_t stamp() const { return data_ ? data_->stamp : 0; }
  /// How many lists share these texts (0 for the empty list): a front end that holds a list
  /// may let go of what it made of it when it is the only holder left.
  long holders() const { return data_.use_count(); }

  /// Empties the list.
  void clear() { data_.reset(); }
  /// Appends a copy of a text (copying the list first while another holder shares it); a new
  /// stamp.
  void push_back(std::string item);

  /// Whether both hold the same texts (at once when they share them).
  friend bool operator==(const ItemList& a, const ItemList& b);
  friend bool operator==(const ItemList& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  /// The texts of a list with the stamp they were given: a pointer to each item's text, and the
  /// texts the list keeps itself (`ownedAt` gives, for each of them, its item).
  struct Shared {
    std::vector<const std::string*> texts;
    std::deque<std::string> owned;
    std::vector<std::size_t> ownedAt;
    std::uint64_t stamp = 0;
  };
  static std::uint64_t NextStamp();
  std::shared_ptr<Shared> data_;
};

/// One control of a window: exactly the state the windows' behaviour talks about, plus its layout.
struct Control {
  std::string name;
  int index = -1;  ///< element index in a control array; -1 for a control that is no element
  ControlKind kind = ControlKind::TextBox;
  /// The frame that holds it (empty: the form); for a menu item, the menu it belongs to (empty:
  /// a title of the menu bar).
  std::string container;
  TwipRect rect;
  std::string caption;
  std::string text;
  ItemList items;
  int listIndex = -1;
  int value = 0;  ///< check box 0, 1, 2 (grayed); option button and menu check mark 0 or 1
  bool enabled = true;
  bool locked = false;
  bool visible = true;
  Colour back = kWindowBackgroundColour;
  Colour fore = kWindowTextColour;
  /// Bytes of the Shift-JIS form a person may type (a full-width character takes 2); 0 = no limit.
  int maxLength = 0;
  double fontSize = 9.0;
  bool multiLine = false;
  bool rightAlign = false;
  bool graphical = false;    ///< a check box drawn as a toggle button
  bool allowTyping = false;  ///< a combo box that allows typing (otherwise it only offers its list)
  bool separator = false;    ///< a menu separator bar
  std::string shortcut;      ///< a menu item's key ("Ctrl+Z"), shown beside it; empty for none
  /// What a person learns of the control besides its state: the tooltip shown when the pointer
  /// rests on it, the name that assistive technology reads out, and whether Tab stops on it.
  std::string tip;
  std::string accessibleName;
  bool tabStop = true;
  /// A list's tooltip for each item, in item order (empty, or as many as there are items).
  std::vector<std::string> itemTips;
  /// A grid's column headers. Its rows are its items, each row's cells joined by tabs (a cell
  /// holds no tab), its chosen row listIndex; `value` is the column whose header was clicked
  /// last (-1 for none).
  std::vector<std::string> headers;
  /// A grid's column widths in twips, one for each header (empty: the front end's own).
  std::vector<int> columnWidths;
  /// A list of horse names: what is typed into it completes to the horses it offers.
  bool completes = false;
  /// What the person has typed into a completing list that only offers its items; its choice and
  /// text stay as they are until a horse is chosen.
  std::string typedText;
  /// The person's typing into a text box or a typing combo box since the program last set its
  /// text or a list item was chosen: what the box's own Ctrl+Z goes back to, and what its Ctrl+Y
  /// brings back after that.
  struct Typing {
    bool since = false;   ///< the person has typed since then: Ctrl+Z and Ctrl+Y are the box's
    bool undone = false;  ///< Ctrl+Z has taken the typing back
    std::string before;   ///< the typed text before the typing
    std::string typed;    ///< the typing that Ctrl+Z took back
  };
  Typing typing;
  /// The panel of the window the control belongs to: Tab visits the panels in this order, each
  /// from top to bottom and left to right.
  int panel = 0;

  /// The name as scripts write it: "txt_Uma_m[3]", or the plain name for a non-array control.
  std::string FullName() const;
};

/// A control of a layout in its design state: its name, array index (-1 for none), kind, the
/// frame it stands in ("" for the window) and its place; every other state at its default.
Control MakeControl(std::string name, int index, ControlKind kind, std::string container,
                    TwipRect rect);

/// What typing keeps of a text in the control: the longest run of whole characters from its start
/// whose Shift-JIS form fits the control's maximum length (the whole text without a limit).
std::string CutToMaxLength(const Control& control, std::string_view text);

/// A window of the model: its controls by name and index, caption, mouse pointer and open state.
/// Every event goes to one handler as "control_Event" and the control's index (0 for a control
/// that is no array element), as the windows' dispatchers expect. Changes that the program makes
/// raise the events that a classic forms toolkit raises (Click for check box and option values
/// and list choices, GotFocus for the focus); setting a text raises nothing.
class Form {
 public:
  using EventHandler = std::function<void(const std::string& eventName, int index)>;

  /// An empty, closed window; `width` and `height` are the size of its client area in twips.
  Form(std::string name, std::string caption, int width, int height);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  /// The window's form name ("frm_Stablora").
  const std::string& name() const { return name_; }
  std::string caption;
  int width;  ///< size in twips of the client area (below the menu bar)
  int height;

  /// Adds a control; the reference stays valid for the form's life.
  Control& Add(Control control);
  /// The control of that name and index (-1: not an array element), or null.
  Control* Find(std::string_view name, int index = -1);
  const Control* Find(std::string_view name, int index = -1) const;
  /// The control of that name and index; the control must exist.
  Control& Get(std::string_view name, int index = -1);
  /// Every control in the order it was added (the menus in menu order).
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  /// The one handler that receives every event of the window.
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
  /// Called whenever the mouse pointer changes (the front end shows it at once).
  void SetPointerObserver(std::function<void()> observer) {
    pointerObserver_ = std::move(observer);
  }
  /// Called at the moment an open window closes (by the program or by its close box), before the
  /// code that closed it goes on, so that a front end can take the window down in step.
  void SetCloseObserver(std::function<void()> observer) { closeObserver_ = std::move(observer); }

  /// Whether the window is open (between Open and Close).
  bool isOpen() const { return open_; }
  /// The pointer the window shows.
  MousePointer mousePointer() const { return pointer_; }
  /// The control that has the focus, or null.
  Control* focus() const { return focus_; }

  // --- Changes made by the program ---

  /// Sets a check box's value (0, 1, 2) or an option button's (selecting one clears the others of
  /// its container) or a menu item's check mark. Raises Click for a check box whose value changed
  /// and for an option button that became selected; a menu's check mark raises nothing.
  void SetValue(Control& control, int value);
  /// Chooses a list item (-1: none); the text becomes the item's. Raises Click when it changed.
  void SetListIndex(Control& control, int index);
  /// Sets a text. A list-only combo box chooses the equal item (none if absent). Raises nothing.
  void SetText(Control& control, std::string text);
  /// Removes every item of a list; the choice and the text are emptied.
  void ClearItems(Control& control);
  /// Appends an item to a list; the choice stays as it is.
  void AddItem(Control& control, std::string item);
  /// Replaces every item of a list by `items` (shared, not copied); the choice, the text and the
  /// item tooltips are emptied, as ClearItems followed by AddItem of each item.
  void SetItems(Control& control, ItemList items);
  /// Moves the focus; raises GotFocus.
  void SetFocus(Control& control);
  /// Sets the window's pointer and tells the pointer observer.
  void SetMousePointer(MousePointer pointer);

  // --- A person's actions (the front ends call these) ---

  /// A click: a check box turns not ticked into ticked and ticked or grayed into not ticked; an
  /// option button is selected; then Click is raised.
  void UserClick(Control& control);
  /// The person chooses item `index` of a list; raises Click.
  void UserSelect(Control& control, int index);
  /// The person replaces the text by typing, cut to the maximum length (CutToMaxLength); raises
  /// nothing.
  void UserType(Control& control, std::string text);
  /// The person double clicks the control; raises DblClick.
  void UserDblClick(Control& control);
  /// The focus arrives at the control; raises GotFocus.
  void UserFocus(Control& control);
  /// The person clicks the header of column `column` of a grid: `value` becomes the column and
  /// HeaderClick is raised; a column the grid does not have changes nothing.
  void UserHeaderClick(Control& grid, int column);

  // --- Keys, completion and the Tab order (form_keys.cpp) ---

  /// Whether a stored item completes a typed text; the window sets the rule its lists share.
  using CompletionRule = std::function<bool(std::string_view item, std::string_view typed)>;
  /// Sets the rule by which the completing lists match what is typed.
  void SetCompletionRule(CompletionRule rule) { completionRule_ = std::move(rule); }
  /// The command button that Escape presses (empty: Escape does nothing).
  void SetCancelButton(std::string name) { cancelButton_ = std::move(name); }
  /// The command button that Return presses where the control it is pressed on has no use for it
  /// (empty: none).
  void SetDefaultButton(std::string name) { defaultButton_ = std::move(name); }
  /// The default button's name, empty when the window has none.
  const std::string& defaultButton() const { return defaultButton_; }
  /// What has been typed into a completing list: its text where typing is allowed, else the
  /// typed text kept beside its choice.
  const std::string& TypedText(const Control& list) const;
  /// The positions of the items of a completing list that complete what was typed into it, in
  /// list order; none for a list that does not complete or when nothing was typed.
  std::vector<int> Completions(const Control& list) const;
  /// The completion that Return chooses in a completing list: the item equal to what was typed
  /// (as the completion rule compares them) when there is one, else the first completion; -1 when
  /// nothing completes.
  int CurrentCompletion(const Control& list) const;
  /// The person types into a completing list that only offers its items: the typed text is kept
  /// beside the list's choice, which does not change; raises nothing.
  void UserTypeInList(Control& list, std::string text);
  /// The person presses a key on the control, the focus moving there first (GotFocus when it
  /// moves): Return presses a command button and, on a completing list, chooses the item equal
  /// to what was typed or else its first completion (as choosing it from the list), and elsewhere
  /// presses the window's default button; Escape
  /// presses the window's cancel button; Tab and Backtab move the focus to the next or previous
  /// Tab stop; Up and Down move the choice of an option group or a list one step. On a text box
  /// Return raises KeyReturn. On a grid, Return with a row chosen raises DblClick (the row is
  /// chosen as by a double click) and Ctrl+C raises Copy. Ctrl+Z and Ctrl+Y in a box the person
  /// has typed into since the program last set it (Control::typing) take that typing back and
  /// bring it again; there and on every other control, a key that a menu item of the window shows
  /// as its shortcut clicks that item when a person can reach it. A key a control cannot take
  /// changes nothing.
  void UserKey(Control& control, Key key);
  /// Every control that can take a Tab stop, in reading order: by panel, then top to bottom,
  /// then left to right. Computed once, when first asked for, after the layout is complete.
  const std::vector<Control*>& TabOrder() const;
  /// Whether Tab stops on the control now: it takes Tab stops, a person can reach it, it is not
  /// a locked text or combo box, and of an option group only the selected button (the first
  /// when none is) stops.
  bool IsTabStopNow(const Control& control) const;
  /// The Tab stop after (`forward`) or before the control in TabOrder, wrapping; null when the
  /// window has none. A control that is no Tab stop starts from its place in reading order.
  Control* NextTabStop(const Control& from, bool forward) const;

  /// Opens the window and raises its load event.
  void Open();
  /// Closes the window (the close box, or the program closing it); an already closed window
  /// stays as it is.
  void Close();

 private:
  void Raise(const Control& control, std::string_view event);
  /// Notes that the person types into the control, whose typed text was `before`.
  void NoteTyping(Control& control, const std::string& before);
  /// The box's own Ctrl+Z (`undo`) or Ctrl+Y.
  void TypingKey(Control& control, bool undo);
  /// Clicks the menu item that shows `key` as its shortcut when a person can reach it; false when
  /// there is none.
  bool ClickMenuShortcut(Key key);
  void ClearOtherOptions(const Control& selected);

  std::string name_;
  std::vector<std::unique_ptr<Control>> controls_;
  /// The controls of each name with their indices, for quick lookups by name and index.
  std::map<std::string, std::vector<Control*>, std::less<>> byName_;
  EventHandler handler_;
  std::function<void()> pointerObserver_;
  std::function<void()> closeObserver_;
  bool open_ = false;
  MousePointer pointer_ = MousePointer::Default;
  Control* focus_ = nullptr;
  CompletionRule completionRule_;
  std::string cancelButton_;
  std::string defaultButton_;
  mutable std::vector<Control*> tabOrder_;
  mutable bool tabOrderBuilt_ = false;
};

}  // namespace stablora
