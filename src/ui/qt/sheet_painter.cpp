/*
 * Draws a pair sheet with one routine and sends the same drawing to a PNG, a PDF page or a printer
 * by scaling the painter. PaintSheet works in fixed point coordinates whose extent SheetSize works
 * out, so a change to the layout of one must be made in the other. The PDF and the printer go
 * through PaintFitted, which fits that extent to the page, while the PNG uses a fixed scale.
 * Writing a file first makes sure that an application object exists, since drawing text needs one.
 */
#include "ui/qt/sheet_painter.h"

#include <algorithm>
#include <memory>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

constexpr double kMargin = 24;
constexpr double kColumnWidth = 310;
constexpr double kRowHeight = 19;
constexpr double kIndent = 14;
constexpr double kPathWidth = 70;
constexpr double kListLine = 16;

/// The colour of cross i: light enough to read a name on, different for neighbours.
QColor CrossColour(int i) {
  // Eight colours, taken in turn: cross 8 gets the colour of cross 0 again. The index must not be
  // negative, so PaintSheet tests box.cross before it asks.
  static const QColor kColours[] = {QColor(0xFF, 0xB3, 0xBA), QColor(0xBA, 0xE1, 0xFF),
                                    QColor(0xBA, 0xFF, 0xC9), QColor(0xFF, 0xF0, 0x9A),
                                    QColor(0xE0, 0xBB, 0xFF), QColor(0xFF, 0xD7, 0xA8),
                                    QColor(0xB8, 0xF0, 0xF0), QColor(0xF0, 0xC0, 0xE0)};
  return kColours[i % static_cast<int>(std::size(kColours))];
}

/// The generation of a pedigree position, 0 for the horse itself (1, 2-3, 4-7, 8-15).
int Depth(int position) {
  // Halving leads from a position to the one a generation nearer the horse: 5 goes to 2, 1 and 0,
  // three steps, so its depth is 3.
  int depth = 0;
  while (position > 0) {
    position /= 2;
    ++depth;
  }
  return depth;
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

bool IsPdfName(const std::string& path) {
  return QString::fromStdString(path).endsWith(".pdf", Qt::CaseInsensitive);
}

/// An application object for drawing text while there is none (a scripted session without
/// windows): offscreen, gone when the drawing is done. Its arguments live as long as it does
/// (the application takes out those it reads, so each one gets its own).
struct DrawingApplication {
  DrawingApplication() : app(argc, argv) { SubstituteFormFont(); }
  char name[9] = "stablora";
  char platform[10] = "-platform";
  char offscreen[10] = "offscreen";
  char* argv[4] = {name, platform, offscreen, nullptr};
  int argc = 3;
  QGuiApplication app;
};

// Null means that an application is already running, not that making one failed. The caller holds
// the result until its drawing is over.
std::unique_ptr<DrawingApplication> ApplicationForDrawing() {
  if (QCoreApplication::instance() != nullptr) {
    return nullptr;
  }
  return std::make_unique<DrawingApplication>();
}

/// Draws the sheet scaled to fit a page rectangle (device units), centred at its top.
void PaintFitted(QPainter& painter, const PairSheet& sheet, const QRectF& page) {
  // The smaller ratio wins, so neither side overflows. A page of 1000 by 500 and a sheet of 692 by
  // 457 give ratios of about 1.45 and 1.09; at 1.09 the height is filled and the spare width is
  // split between left and right. The shift comes before the scaling because it is in device
  // units.
  const QSizeF size = SheetSize(sheet);
  const double scale = std::min(page.width() / size.width(), page.height() / size.height());
  painter.translate(page.left() + (page.width() - size.width() * scale) / 2, page.top());
  painter.scale(scale, scale);
  PaintSheet(painter, sheet);
}

}  // namespace

QSizeF SheetSize(const PairSheet& sheet) {
  const double width = kMargin * 3 + kColumnWidth * 2;
  // Mirrors the steps of y in PaintSheet: title 26, marks 20 and a gap of 10 (one step of 30
  // there), 17 rows for a heading and 16 boxes, a gap of 14, then a line for each cross and one
  // for the share. Without crosses the sheet is 692 by 457; each cross adds 16.
  const double height = kMargin + 26 + 20 + 10 + kRowHeight * 17 + 14 +
                        kListLine * static_cast<double>(sheet.crosses.size() + 1) + kMargin;
  return {width, height};
}

void PaintSheet(QPainter& painter, const PairSheet& sheet) {
  const QSizeF size = SheetSize(sheet);
  painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
  painter.setPen(Qt::black);
  QFont title = FormFont(14);
  title.setBold(true);
  painter.setFont(title);
  double y = kMargin;
  painter.drawText(QRectF(kMargin, y, size.width() - 2 * kMargin, 24),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(sheet.title));
  y += 26;
  painter.setFont(FormFont(10));
  painter.drawText(QRectF(kMargin, y, size.width() - 2 * kMargin, 18),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(sheet.marks));
  y += 30;

  const QFont boxFont = FormFont(9);
  QFont heading = FormFont(10);
  heading.setBold(true);
  for (int side = 0; side < 2; ++side) {
    const double left = kMargin + side * (kColumnWidth + kMargin);
    painter.setFont(heading);
    painter.drawText(QRectF(left, y, kColumnWidth, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     Q(sheet.headings[side]));
    painter.setFont(boxFont);
    for (int p = 0; p < 16; ++p) {
      const PairSheet::Box& box = sheet.boxes[side][p];
      // Row 0 holds the heading, so box p stands in row p + 1.
      const double top = y + kRowHeight * (p + 1);
      const double indent = kIndent * Depth(p);
      painter.setPen(QColor(0x55, 0x55, 0x55));
      painter.drawText(QRectF(left + indent, top, kPathWidth, kRowHeight - 2),
                       Qt::AlignLeft | Qt::AlignVCenter, Q(box.path));
      // The indent is taken off the name's width, so all boxes of a side end at the same right
      // edge: position 15, at depth 4, is indented by 56 and has 184 left for the name.
      const QRectF nameRect(left + indent + kPathWidth, top + 1, kColumnWidth - indent - kPathWidth,
                            kRowHeight - 3);
      // A negative cross means that the ancestor is in no cross. Otherwise the number picks the
      // same colour as the swatch of that entry in the list below.
      painter.fillRect(nameRect,
                       box.cross >= 0 ? CrossColour(box.cross) : QColor(0xF7, 0xF7, 0xF7));
      painter.setPen(QColor(0xA0, 0xA0, 0xA0));
      painter.drawRect(nameRect);
      painter.setPen(Qt::black);
      painter.drawText(nameRect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       Q(box.name));
    }
  }
  y += kRowHeight * 17 + 14;

  painter.setFont(FormFont(9));
  for (std::size_t i = 0; i < sheet.crosses.size(); ++i) {
    const QRectF swatch(kMargin, y + 3, 12, kListLine - 6);
    painter.fillRect(swatch, CrossColour(static_cast<int>(i)));
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kMargin + 18, y, size.width() - 2 * kMargin - 18, kListLine),
                     Qt::AlignLeft | Qt::AlignVCenter, Q(sheet.crosses[i]));
    y += kListLine;
  }
  // The share takes the line that SheetSize adds to the number of crosses, so it is there even
  // when the list is empty.
  painter.drawText(QRectF(kMargin, y, size.width() - 2 * kMargin, kListLine),
                   Qt::AlignLeft | Qt::AlignVCenter, Q(sheet.share));
}

bool WriteSheetFile(const PairSheet& sheet, const std::string& path) {
  // Declared first so that it is destroyed last, after the painters, fonts and images that depend
  // on it.
  std::unique_ptr<DrawingApplication> app = ApplicationForDrawing();
  const QString file = QString::fromStdString(path);
  if (IsPdfName(path)) {
    bool painted = false;
    {
      // The inner block destroys the writer, and so closes the file, before its size is read
      // below.
      QPdfWriter pdf(file);
      pdf.setCreator("stablora");
      pdf.setTitle(Q(sheet.title));
      // At 72 dots per inch a device unit is one point, the unit of the margins and of the sheet.
      pdf.setResolution(72);
      pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(24, 24, 24, 24), QPageLayout::Point));
      QPainter painter;
      if (painter.begin(&pdf)) {
        PaintFitted(painter, sheet, QRectF(0, 0, pdf.width(), pdf.height()));
        painted = painter.end();
      }
    }
    return painted && QFileInfo(file).size() > 0;
  }
  const QSizeF size = SheetSize(sheet);
  constexpr double kScale = 2;
  // A sheet without crosses, 692 by 457, becomes 1384 by 914 pixels.
  QImage image(static_cast<int>(size.width() * kScale), static_cast<int>(size.height() * kScale),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kScale, kScale);
    PaintSheet(painter, sheet);
  }
  return image.save(file, "PNG");
}

bool PrintSheetWithDialog(const PairSheet& sheet, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Q(sheet.title));
  // Set before the dialog is made, so that it opens with landscape chosen.
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("印刷");
  if (dialog.exec() != QDialog::Accepted) {
    return false;
  }
  return PrintSheetTo(printer, sheet);
}

bool PrintSheetTo(QPrinter& printer, const PairSheet& sheet) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    return false;
  }
  // Only the size of the printable area is used: the painter's origin already lies at its top-left
  // corner.
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  PaintFitted(painter, sheet, QRectF(0, 0, paint.width(), paint.height()));
  return painter.end();
}

}  // namespace stablora
