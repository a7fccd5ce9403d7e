#pragma once

#include <QComboBox>
#include <QProxyStyle>

namespace stablora {

/// The look of the narrow combo boxes (the grade boxes, 36 pixels wide): the application's style
/// with a slim drop-down button (11 pixels, a raised button with a small arrow) and the text 2
/// pixels from the left edge, which leaves room for "SS". One style serves every narrow box,
/// where a style sheet on each box cost much of a window's start.
class NarrowComboStyle : public QProxyStyle {
 public:
  /// The one instance, made at first use (the application must have its style by then) and
  /// owned by the application.
  static NarrowComboStyle* Instance();

  /// The rectangles of a combo box's parts: the drop-down button at the right end inside the
  /// one-pixel edge, 11 pixels wide, the text field from 2 pixels in up to the button; every
  /// other control as the base style has it.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  /// Draws a combo box as the base style does without its arrow, then the slim drop-down button
  /// with its arrow; every other control as the base style does.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  NarrowComboStyle();
};

/// A narrow combo box that only offers its list, drawn as NarrowComboStyle draws it without
/// taking that style as its own: a widget given a style of its own makes its drop-down list at
/// once, which at a window's start costs more than all its other combo boxes; this one makes it
/// when the list first opens. A combo box that allows typing takes the style itself (its text
/// field is placed by it).
class NarrowComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  /// Draws the box as QComboBox does, by NarrowComboStyle.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace stablora
