/*
 * Connects forms to their Qt windows and runs the message, file and print dialogs over them. Show
 * and RunModal follow one path: append a FormView to views_, watch the form, open it, sync, and
 * show the window if the form is still open. Closing comes back through the close observer to
 * FormClosed, which ends the dialog or hides the window. The order of views_ decides which window
 * owns a new dialog, and waitCursor_ records whether UpdatePointer has a wait cursor pushed.
 */
#include "ui/qt/qt_front_end.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>

#include "ui/qt/sheet_painter.h"

namespace stablora {
namespace {

QMessageBox::StandardButton ButtonOf(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Yes:
      return QMessageBox::Yes;
    case MsgAnswer::No:
      return QMessageBox::No;
    case MsgAnswer::Ok:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QtFrontEnd::QtFrontEnd() = default;

QtFrontEnd::~QtFrontEnd() {
  // The forms may already be gone; their observers are not touched here.
  views_.clear();
  // The override cursor belongs to the application, so one still pushed would outlast this object.
  if (waitCursor_) {
    QApplication::restoreOverrideCursor();
  }
}

// The close observer holds a reference to the view, so the form must be unwatched before its view
// is destroyed while the form lives on. Release and RunModal both keep that order.
void QtFrontEnd::Watch(FormView& view) {
  Form& form = view.form();
  form.SetCloseObserver([this, &view] { FormClosed(view); });
  form.SetPointerObserver([this] { UpdatePointer(); });
}

void QtFrontEnd::Unwatch(Form& form) {
  form.SetCloseObserver({});
  form.SetPointerObserver({});
}

FormView& QtFrontEnd::Show(Form& form) {
  // The first sync comes after the load event has filled the window.
  views_.push_back(
      std::make_unique<FormView>(form, this, FormView::Kind::TopLevel, nullptr, false));
  FormView& view = *views_.back();
  // Watching starts before Open, so a close or pointer change during loading is already noticed.
  Watch(view);
  form.Open();
  SyncAll();
  if (form.isOpen()) {
    view.FitToScreen();
    // Placement follows the fitting and precedes show, so the window first appears where the
    // placer put it.
    if (placer_) {
      placer_(form, *view.window());
    }
    view.window()->show();
    view.Sync();
  }
  return view;
}

// Does nothing for a form without a view, so a second call is harmless. The form must still exist,
// as its observers are cleared here.
void QtFrontEnd::Release(Form& form) {
  auto found = std::find_if(views_.begin(), views_.end(),
                            [&](const auto& v) { return &v->form() == &form; });
  if (found == views_.end()) {
    return;
  }
  Unwatch(form);
  views_.erase(found);
  UpdatePointer();
}

void QtFrontEnd::FormClosed(FormView& view) {
  if (QDialog* dialog = view.dialog()) {
    // Ends the exec loop in RunModal. Calling reject would not do for a FormDialog, whose override
    // only calls the close-box callback.
    dialog->done(0);
  } else {
    view.window()->hide();
  }
  UpdatePointer();
  // Only top-level windows are reported; RunModal removes a dialog's view itself once its loop has
  // ended.
  if (view.dialog() == nullptr && closedHandler_) {
    closedHandler_(view.form());
  }
}

FormView* QtFrontEnd::ViewOf(const Form& form) const {
  for (const auto& view : views_) {
    if (&view->form() == &form) {
      return view.get();
    }
  }
  return nullptr;
}

FormView* QtFrontEnd::ActiveView() const {
  // Searches from the newest view back, skipping closed forms that still have one: with A and B
  // open and a later C closed, the answer is B.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    if ((*it)->form().isOpen()) {
      return it->get();
    }
  }
  return nullptr;
}

void QtFrontEnd::SyncAll() {
  for (const auto& view : views_) {
    view->Sync();
  }
}

void QtFrontEnd::PersonAction(const std::function<void()>& action) {
  action();
  // Every view is synced, not just the one acted on, since an action may change other forms too.
  SyncAll();
}

void QtFrontEnd::UpdatePointer() {
  bool wait = false;
  for (const auto& view : views_) {
    wait =
        wait || (view->form().isOpen() && view->form().mousePointer() == MousePointer::Hourglass);
  }
  // Qt stacks override cursors, so one is pushed or popped only when the overall state changes.
  // Two forms showing the hourglass share one push, and the pop comes when the last of them closes
  // or changes its pointer.
  if (wait == waitCursor_) {
    return;
  }
  waitCursor_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

MsgAnswer QtFrontEnd::ShowMessage(const MessageRequest& request) {
  SyncAll();
  FormView* active = ActiveView();
  QMessageBox box(active != nullptr ? active->window() : nullptr);
  box.setWindowTitle(QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.text));
  box.setIcon(IconOf(request.icon));
  if (request.buttons == MsgButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // The buttons exist only once setStandardButtons has made them, so the captions and the
    // default button are set after it.
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8("はい"));
    box.button(QMessageBox::No)->setText(QString::fromUtf8("いいえ"));
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
  }
  box.setDefaultButton(ButtonOf(request.defaultAnswer));
  int chosen = RunMessageBox(box);
  // A button really clicked takes precedence over the returned number, which counts alone when a
  // runner answers without a click.
  if (QAbstractButton* clicked = box.clickedButton()) {
    chosen = box.standardButton(clicked);
  }
  // An answer that does not belong to the requested buttons becomes the default answer: Yes
  // returned for a box with only OK, for example.
  switch (chosen) {
    case QMessageBox::Yes:
      return request.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : request.defaultAnswer;
    case QMessageBox::No:
      return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : request.defaultAnswer;
    case QMessageBox::Ok:
      return request.buttons == MsgButtons::Ok ? MsgAnswer::Ok : request.defaultAnswer;
    default:
      return request.defaultAnswer;
  }
}

int QtFrontEnd::RunMessageBox(QMessageBox& box) {
  SyncAll();
  // The box is not a wait: the person sees the normal pointer over it.
  bool waiting = waitCursor_;
  if (waiting) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  int chosen = runner_ ? runner_(box) : box.exec();
  if (waiting) {
    QApplication::restoreOverrideCursor();
  }
  return chosen;
}

std::optional<std::string> QtFrontEnd::AskPath(const PathRequest& request) {
  SyncAll();
  FormView* active = ActiveView();
  QFileDialog dialog(active != nullptr ? active->window() : nullptr,
                     QString::fromStdString(request.title));
  // Qt's own dialog: the same on every desktop, and in Japanese with the program's translations.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (request.kind == PathKind::OpenFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.filters.empty()) {
      // Filters arrive as one string: "A (*.a);;B (*.b)" becomes two choices.
      dialog.setNameFilters(QString::fromStdString(request.filters).split(QStringLiteral(";;")));
    }
  }
  if (!request.start.empty()) {
    QString start = QString::fromStdString(request.start);
    if (request.kind == PathKind::OpenFolder) {
      dialog.setDirectory(start);
    } else {
      // A save request's start may include a file name, which selectFile offers for editing; a
      // folder request only needs the directory to open in.
      dialog.selectFile(start);
    }
  }
  bool waiting = waitCursor_;
  if (waiting) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  int result = fileRunner_ ? fileRunner_(dialog) : dialog.exec();
  if (waiting) {
    QApplication::restoreOverrideCursor();
  }
  const QStringList chosen = dialog.selectedFiles();
  // The result is checked as well as the list, because a cancelled dialog can still report a
  // selection.
  if (result != QDialog::Accepted || chosen.isEmpty()) {
    return std::nullopt;
  }
  return chosen.front().toStdString();
}

void QtFrontEnd::SetClipboard(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

bool QtFrontEnd::WriteSheet(const PairSheet& sheet, const std::string& path) {
  return WriteSheetFile(sheet, path);
}

bool QtFrontEnd::PrintSheet(const PairSheet& sheet) {
  SyncAll();
  FormView* active = ActiveView();
  return PrintSheetWithDialog(sheet, active != nullptr ? active->window() : nullptr);
}

void QtFrontEnd::RunModal(Form& form) {
  // The owner shows its latest state (a highlighted box, say) while the dialog stands over it.
  SyncAll();
  // Chosen before the new view is appended, since once open the new form would itself be the
  // active one. With no open form the dialog has no owner.
  FormView* owner = ActiveView();
  views_.push_back(std::make_unique<FormView>(form, this, FormView::Kind::Dialog,
                                              owner != nullptr ? owner->window() : nullptr, false));
  // Points at the FormView itself, not at its slot in views_, so it stays valid when a nested
  // dialog makes the vector grow.
  FormView* view = views_.back().get();
  Watch(*view);
  form.Open();
  SyncAll();
  if (form.isOpen()) {
    view->FitToScreen();
    view->dialog()->exec();
  }
  // The dialog's loop also ends when the application is quitting; the window then closes as its
  // close box does, so that the action that opened it can finish.
  if (form.isOpen()) {
    // The form is still watched here, so this close also passes through FormClosed.
    form.Close();
  }
  Unwatch(form);
  // Looks the view up again rather than relying on a position, as views_ may have changed while
  // the dialog ran.
  views_.erase(
      std::find_if(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == view; }));
  // Follows the erase, so the removed form's hourglass no longer counts; the sync after it shows
  // the remaining windows what the dialog changed.
  UpdatePointer();
  SyncAll();
}

}  // namespace stablora
