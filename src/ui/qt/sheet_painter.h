#pragma once

#include <string>

#include <QPainter>
#include <QPrinter>
#include <QSizeF>

#include "ui/controls/pair_sheet.h"

namespace stablora {

/// The size of a sheet's picture in points (1/72 inch): the two pedigrees side by side above the
/// cross list.
QSizeF SheetSize(const PairSheet& sheet);

/// Draws the sheet on a painter whose device is at least SheetSize(sheet) large in its units
/// (scaled by the caller for a printer or a PDF page): the title and marks, both pedigrees box by
/// box (a crossed ancestor's box filled with its cross's colour) and the cross list with a
/// swatch of each cross's colour.
void PaintSheet(QPainter& painter, const PairSheet& sheet);

/// Writes the sheet to `path`: a PDF (an A4 page, landscape) when the name ends in ".pdf" (any
/// case), else a PNG at twice the point size. Works with or without an application object (it
/// makes an offscreen one when there is none). False when the file cannot be written.
bool WriteSheetFile(const PairSheet& sheet, const std::string& path);

/// Prints the sheet through the system's print dialog over `parent`; false when the dialog was
/// cancelled or printing failed.
bool PrintSheetWithDialog(const PairSheet& sheet, QWidget* parent);

/// Prints the sheet on a printer set up already (by the dialog, or to a PDF file), scaled to fit
/// its page; false when printing failed.
bool PrintSheetTo(QPrinter& printer, const PairSheet& sheet);

}  // namespace stablora
