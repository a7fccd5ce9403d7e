#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFileDialog>
#include <QMessageBox>

#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/qt/form_view.h"

namespace stablora {

/// The desktop front end: shows windows of the model as Qt widgets, feeds a person's actions to
/// them and keeps every shown window in line with its model after each action. Message boxes are
/// real QMessageBoxes, a modal window a QDialog run with exec, the hourglass the application's
/// override cursor. Needs a QApplication (PrepareQtApplication called).
class QtFrontEnd : public FrontEnd, public ViewHost {
 public:
  /// Runs a prepared message box and returns the standard button chosen; the default execs it.
  using MessageBoxRunner = std::function<int(QMessageBox& box)>;
  /// Runs a prepared file dialog and returns QDialog::Accepted or Rejected; the default execs it.
  using FileDialogRunner = std::function<int(QFileDialog& dialog)>;

  QtFrontEnd();
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  /// Shows `form` as a window of its own: builds its widgets, opens it (its load event runs),
  /// brings the widgets in line and shows them. The form must outlive its view, or be released
  /// first (Release). Returns the view.
  FormView& Show(Form& form);
  /// Takes down the view of a form shown with Show (its widgets are deleted) and stops watching
  /// the form.
  void Release(Form& form);

  /// Shows a QMessageBox with the request's title, text, icon, buttons and default button over
  /// the active window, after bringing the windows in line so the person sees what it is about.
  MsgAnswer ShowMessage(const MessageRequest& request) override;
  /// Brings the windows in line, shows `form` as a modal dialog over the active window, opens it
  /// (its load event runs) and returns when the model window has closed (by the program, or by
  /// the close box).
  void RunModal(Form& form) override;
  /// Runs a message box the caller made (one with buttons of its own) over the active window, as
  /// ShowMessage runs its boxes (the runner when set), and returns what its exec returned.
  int RunMessageBox(QMessageBox& box);
  /// Shows a QFileDialog over the active window: a folder chooser, or a file to write with the
  /// request's filters. Returns the chosen path, or nothing when cancelled.
  std::optional<std::string> AskPath(const PathRequest& request) override;
  /// Puts the text on the application's clipboard.
  void SetClipboard(const std::string& text) override;
  /// Writes the sheet as a PNG or PDF (WriteSheetFile).
  bool WriteSheet(const PairSheet& sheet, const std::string& path) override;
  /// The system's print dialog over the active window, then the sheet printed.
  bool PrintSheet(const PairSheet& sheet) override;
  /// Runs a person's action, then brings every shown window in line with its model.
  void PersonAction(const std::function<void()>& action) override;

  /// Brings every shown window in line with its model.
  void SyncAll();
  /// The view of a shown form, or null.
  FormView* ViewOf(const Form& form) const;
  /// The topmost view whose window is open, or null.
  FormView* ActiveView() const;

  /// Replaces how message boxes are run (tests inspect the box and answer it).
  void SetMessageBoxRunner(MessageBoxRunner runner) { runner_ = std::move(runner); }
  /// Replaces how file dialogs are run (tests inspect the dialog and answer it).
  void SetFileDialogRunner(FileDialogRunner runner) { fileRunner_ = std::move(runner); }
  /// Called with a window shown by Show and its widget just before the widget first appears, to
  /// put it in place (the desktop session puts its main window where it was last).
  void SetWindowPlacer(std::function<void(Form&, QWidget&)> placer) { placer_ = std::move(placer); }
  /// Called when a window shown with Show closes (the desktop session ends with its main window).
  void SetWindowClosedHandler(std::function<void(Form&)> handler) {
    closedHandler_ = std::move(handler);
  }

 private:
  void Watch(FormView& view);
  void Unwatch(Form& form);
  void FormClosed(FormView& view);
  void UpdatePointer();

  std::vector<std::unique_ptr<FormView>> views_;  ///< shown windows, the modal ones last
  MessageBoxRunner runner_;
  FileDialogRunner fileRunner_;
  std::function<void(Form&)> closedHandler_;
  std::function<void(Form&, QWidget&)> placer_;
  bool waitCursor_ = false;
};

}  // namespace stablora
