#pragma once

#include <functional>

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace stablora {

/// The top-level widget of a window shown on its own. Its close box calls `onCloseBox` and
/// leaves the closing to it: the widget hides when its model window has closed.
class FormTopWindow : public QWidget {
 public:
  /// `onCloseBox` may be empty: then the close box does nothing.
  explicit FormTopWindow(std::function<void()> onCloseBox) : onCloseBox_(std::move(onCloseBox)) {}

 protected:
  /// The close box: the model decides, and the window stays while its model is open.
  void closeEvent(QCloseEvent* event) override {
    if (onCloseBox_) {
      onCloseBox_();
    }
    if (isVisible()) {
      event->ignore();
      return;
    }
    event->accept();
  }

 private:
  std::function<void()> onCloseBox_;
};

/// The dialog of a modal window. Its close box calls `onCloseBox`; Escape does not close it, as
/// none of the windows has a cancel key.
class FormDialog : public QDialog {
 public:
  /// `onCloseBox` may be empty: then the close box does nothing.
  FormDialog(QWidget* owner, std::function<void()> onCloseBox)
      : QDialog(owner), onCloseBox_(std::move(onCloseBox)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  }

  /// Called by the close box (through closeEvent); the dialog ends when its model window closes.
  void reject() override {
    if (onCloseBox_) {
      onCloseBox_();
    }
  }

 protected:
  /// Swallows Escape, which a dialog would otherwise take as its close box.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  std::function<void()> onCloseBox_;
};

}  // namespace stablora
