#include "ui/qt/qt_colours.h"

#include <QApplication>
#include <QPalette>

namespace stablora {
namespace {

/// The colour a model colour stands for, or an invalid colour where the widget keeps its own.
QColor Resolve(Colour colour) {
  if (!IsSystemColour(colour)) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  }
  const QPalette& system = QApplication::palette();
  if (colour == kButtonFaceColour) {
    return system.color(QPalette::Button);
  }
  if (colour == kCaptionTextColour) {
    return system.color(QPalette::HighlightedText);
  }
  return QColor();
}

void SetAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  palette.setColor(QPalette::All, role, colour);
}

void SetEnabledGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
  // The disabled group keeps its own text colour, so a disabled control still looks disabled.
  palette.setColor(QPalette::Active, role, colour);
  palette.setColor(QPalette::Inactive, role, colour);
}

}  // namespace

void ApplyControlColours(QWidget& widget, const Control& control) {
  // A palette whose roles are unset inherits them from the parent; only the roles set here
  // override.
  QPalette palette;
  bool fillsArea = false;
  QColor back = Resolve(control.back);
  if (back.isValid()) {
    switch (control.kind) {
      case ControlKind::TextBox:
      case ControlKind::ListBox:
        SetAllGroups(palette, QPalette::Base, back);
        break;
      case ControlKind::ComboBox:
        SetAllGroups(palette, QPalette::Base, back);
        SetAllGroups(palette, QPalette::Button, back);
        break;
      case ControlKind::CheckBox:
        if (control.graphical) {
          SetAllGroups(palette, QPalette::Button, back);
          break;
        }
        [[fallthrough]];
      case ControlKind::OptionButton:
      case ControlKind::Frame:
        // The area is filled with the widget's background role (Button for the boxes).
        SetAllGroups(palette, QPalette::Window, back);
        SetAllGroups(palette, widget.backgroundRole(), back);
        fillsArea = true;
        break;
      case ControlKind::CommandButton:
        SetAllGroups(palette, QPalette::Button, back);
        break;
      case ControlKind::Menu:
      case ControlKind::Label:
      case ControlKind::Grid:
        break;
    }
  }
  if (control.kind == ControlKind::CheckBox && !control.graphical && control.value == 2) {
    SetAllGroups(palette, QPalette::Base, QApplication::palette().color(QPalette::Button));
  }
  QColor fore = control.fore == kWindowTextColour ? QColor() : Resolve(control.fore);
  if (fore.isValid()) {
    SetEnabledGroups(palette, QPalette::Text, fore);
    SetEnabledGroups(palette, QPalette::WindowText, fore);
    SetEnabledGroups(palette, QPalette::ButtonText, fore);
  }
  // A widget that keeps every colour it inherits, and never had one of its own, already shows
  // what an empty palette would give it; most controls are such, and a palette set is a
  // propagation through the widget and its children.
  if (palette.resolveMask() == 0 && !fillsArea && !widget.testAttribute(Qt::WA_SetPalette) &&
      !widget.autoFillBackground()) {
    return;
  }
  widget.setPalette(palette);
  widget.setAutoFillBackground(fillsArea);
}

}  // namespace stablora
