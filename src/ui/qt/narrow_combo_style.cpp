#include "ui/qt/narrow_combo_style.h"

#include <qdrawutil.h>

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
  if (sunken) {
    painter->setPen(combo->palette.dark().color());
    painter->setBrush(combo->palette.brush(QPalette::Button));
    painter->drawRect(button.adjusted(0, 0, -1, -1));
  } else {
    // The button's light edge in the button colour and its face in the light one.
    QPalette shade(combo->palette);
    shade.setColor(QPalette::Button, combo->palette.light().color());
    shade.setColor(QPalette::Light, combo->palette.button().color());
    qDrawWinButton(painter, button, shade, false, &combo->palette.brush(QPalette::Button));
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
