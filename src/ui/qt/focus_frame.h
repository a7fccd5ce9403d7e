#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

namespace stablora {

/// A frame in the system's highlight colour around the control that has the keyboard focus in
/// one window, drawn over the window's widgets: every kind of control shows its focus plainly and
/// the same way (a check box, an effect toggle, a fixed combo box as much as a text box), whatever
/// the style draws of its own. It lets every click through.
class FocusFrame : public QWidget {
 public:
  /// Follows the keyboard focus among the widgets of `area`; `controlOf` gives, for a widget that
  /// has the focus, the control's widget to frame (itself, or the combo box a line edit belongs
  /// to), or null for one that shows no frame.
  FocusFrame(QWidget* area, std::function<QWidget*(QWidget*)> controlOf);

  /// The widget framed now, or null.
  QWidget* target() const { return target_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QWidget* now);
  void Place();

  QWidget* area_;
  std::function<QWidget*(QWidget*)> controlOf_;
  QPointer<QWidget> target_;
};

}  // namespace stablora
