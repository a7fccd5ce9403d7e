#include "ui/qt/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>

namespace stablora {
namespace {

/// How far the frame stands out of the framed widget, and its width, in pixels.
constexpr int kMargin = 2;
constexpr int kWidth = 2;

}  // namespace

FocusFrame::FocusFrame(QWidget* area, std::function<QWidget*(QWidget*)> controlOf)
    : QWidget(area), area_(area), controlOf_(std::move(controlOf)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusFrame::Follow(QWidget* now) {
  // The focus gone to another window (a message box, the completion list) stays where it was
  // in this one.
  if (now != nullptr && now->window() != area_->window()) {
    return;
  }
  QWidget* control = nullptr;
  if (now != nullptr && area_->isAncestorOf(now)) {
    control = controlOf_(now);
  }
  if (control == target_) {
    Place();
    return;
  }
  if (target_ != nullptr) {
    target_->removeEventFilter(this);
  }
  target_ = control;
  if (target_ != nullptr) {
    target_->installEventFilter(this);
  }
  Place();
}

void FocusFrame::Place() {
  if (target_ == nullptr || !target_->isVisible()) {
    hide();
    return;
  }
  const QPoint topLeft = target_->mapTo(area_, QPoint(0, 0));
  setGeometry(QRect(topLeft, target_->size())
                  .adjusted(-kMargin, -kMargin, kMargin, kMargin)
                  .intersected(area_->rect()));
  raise();
  show();
  update();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Place();
        break;
      default:
        break;
    }
  }
  return false;
}

void FocusFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
  pen.setWidth(kWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the rectangle's edges: half its width inside.
  painter.drawRect(
      QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}

}  // namespace stablora
