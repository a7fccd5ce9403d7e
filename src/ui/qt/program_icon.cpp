/*
 * Paints the icon as layered vector shapes: the rounded field, the outlined head, then the mane
 * and two dots over it, so the painting order matters. The painter's state is saved first and
 * restored at the end.
 */
#include "ui/qt/program_icon.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>

namespace stablora {

void DrawProgramIcon(QPainter& painter, int size) {
  QPainterPath head;
  head.moveTo(33, 5);
  head.lineTo(38, 14);
  head.cubicTo(47, 18, 53, 28, 55, 41);
  head.lineTo(56, 62);
  head.lineTo(30, 62);
  head.cubicTo(30, 53, 31, 48, 28, 44);
  head.lineTo(17, 48);
  head.cubicTo(12, 50, 7, 47, 8.5, 42);
  head.lineTo(10, 38);
  head.cubicTo(13, 31, 19, 22, 25, 15);
  head.lineTo(28, 9);
  head.closeSubpath();
  // Shares the head's back edge from (38, 14) to (56, 62), then returns along an inner line.
  QPainterPath mane;
  mane.moveTo(38, 14);
  mane.cubicTo(47, 18, 53, 28, 55, 41);
  mane.lineTo(56, 62);
  mane.lineTo(50, 62);
  mane.lineTo(49, 42);
  mane.cubicTo(47, 30, 43, 22, 36, 17);
  mane.closeSubpath();
  const QColor dark(0x3b, 0x24, 0x12);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Pens scale too: at size 16 the factor is 0.25, so a 2-unit pen becomes half a pixel. Dividing
  // by 64 as an integer would give 0 there.
  painter.scale(size / 64.0, size / 64.0);  // drawn on a 64-unit grid
  painter.setPen(QPen(QColor(0x1b, 0x4d, 0x23), 2));
  painter.setBrush(QColor(0x2f, 0x7d, 0x3a));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  painter.setPen(QPen(dark, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(QColor(0xf3, 0xe3, 0xc3));
  painter.drawPath(head);
  painter.setPen(Qt::NoPen);
  painter.setBrush(dark);
  painter.drawPath(mane);
  painter.drawEllipse(QPointF(25.5, 24.5), 2.6, 2.6);
  painter.drawEllipse(QPointF(12.5, 42), 1.6, 1.6);
  painter.restore();
}

}  // namespace stablora
