#pragma once

#include <string>

#include <QWidget>

namespace stablora {

/// Saves a picture of a window's widgets as they are drawn now (client area and menu bar) to a
/// PNG file; false when it could not be written.
bool SaveWindowImage(QWidget& window, const std::string& pngPath);

}  // namespace stablora
