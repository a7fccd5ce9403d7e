#include "ui/qt/narrow_combo_style.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace stablora {
namespace {

constexpr int kArrowWidth = 11;
constexpr int kLeftPadding = 2;

/// Fills the one-pixel edge of a rectangle: its top and left in `light` (up to the pixel before
/// the far corner), its bottom and right in `shadow`.
void DrawRaisedEdge(QPainter& painter, const QRect& r, const QColor& light, const QColor& shadow) {
  if (r.width() < 2 || r.height() < 2) {
    return;
  }
  painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
  painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), light);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), shadow);
}

}  // namespace

NarrowComboStyle::NarrowComboStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

NarrowComboStyle* NarrowComboStyle::Instance() {
  static QPointer<NarrowComboStyle> instance;
  if (instance.isNull()) {
    instance = new NarrowComboStyle;
    instance->setParent(qApp);
  }
  return instance;
}

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
  if (control != CC_ComboBox) {
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }
  const QRect r = option->rect;
  // The button stands inside the box's one-pixel edge, at its right end.
  const QRect arrow(r.right() - kArrowWidth, r.top() + 1, kArrowWidth, r.height() - 2);
  switch (sub) {
    case SC_ComboBoxArrow:
      return visualRect(option->direction, r, arrow);
    case SC_ComboBoxEditField: {
      QRect field(r.left() + kLeftPadding, r.top(), arrow.left() - r.left() - kLeftPadding,
                  r.height());
      return visualRect(option->direction, r, field);
    }
    default:
      return QProxyStyle::subControlRect(control, option, sub, widget);
  }
}

}  // namespace stablora

namespace stablora {

void NarrowComboStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
  const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  if (control != CC_ComboBox || combo == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  QStyleOptionComboBox body(*combo);
  body.subControls &= ~SC_ComboBoxArrow;
  QProxyStyle::drawComplexControl(control, &body, painter, widget);
  if ((combo->subControls & SC_ComboBoxArrow) == 0) {
    return;
  }
  const QRect button = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
  const bool sunken =
      combo->activeSubControls == SC_ComboBoxArrow && (combo->state & State_Sunken) != 0;
  // The edges are filled as rectangles, not drawn as lines: a line's end pixels may be left out
  // where a clip cuts the line, and a window drawn in parts must look as it does drawn whole.
  if (sunken) {
    painter->fillRect(button, combo->palette.dark().color());
    painter->fillRect(button.adjusted(1, 1, -1, -1), combo->palette.brush(QPalette::Button));
  } else {
    // A raised button: the outer edge in the button colour above and left and the shadow below
    // and right, inside it the light colour above and left and the dark shade below and right,
    // the face in the button colour.
    DrawRaisedEdge(*painter, button, combo->palette.button().color(),
                   combo->palette.shadow().color());
    if (button.width() > 4 && button.height() > 4) {
      DrawRaisedEdge(*painter, button.adjusted(1, 1, -1, -1), combo->palette.light().color(),
                     combo->palette.dark().color());
      painter->fillRect(button.adjusted(2, 2, -2, -2), combo->palette.brush(QPalette::Button));
    }
  }
  QStyleOption arrow(*combo);
  arrow.rect = button.adjusted(3, 3, -3, -3);
  arrow.state = State_None;
  if ((combo->state & State_Enabled) != 0) {
    arrow.state |= State_Enabled;
  }
  if ((combo->state & State_HasFocus) != 0) {
    arrow.state |= State_HasFocus;
  }
  if (sunken) {
    arrow.state |= State_Sunken;
  }
  drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

}  // namespace stablora

namespace stablora {

void NarrowComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStyle* style = NarrowComboStyle::Instance();
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
  if (currentIndex() < 0 && !placeholderText().isEmpty()) {
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = placeholderText();
  }
  style->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
}

}  // namespace stablora
