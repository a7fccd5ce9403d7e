#pragma once

#include <string>

#include <QImage>
#include <QWidget>

namespace stablora {

/// Writes an image to a PNG file (8-bit RGB, or RGBA when the image has an alpha channel, its
/// resolution kept), replacing the file; false when the image is empty or the file could not be
/// written whole.
bool WritePngFile(const QImage& image, const std::string& pngPath);

/// Saves a picture of a window's widgets as they are drawn now (client area and menu bar) to a
/// PNG file; false when it could not be written.
bool SaveWindowImage(QWidget& window, const std::string& pngPath);

}  // namespace stablora
