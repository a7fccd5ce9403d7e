#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>

namespace stablora {

/// Prepares the running QApplication for the windows: the Fusion style (it honours the windows'
/// own colours on every kind of control), IPAGothic as the stand-in for "ＭＳ ゴシック" where
/// that font is missing, and Qt's own dialogs in Japanese (the Japanese locale, with Qt's
/// translation when it is installed). Call once, after the QApplication exists and before a window
/// is shown.
void PrepareQtApplication();

/// The windows' font "ＭＳ ゴシック" at a point size (9 for most controls, 11.25 for the big
/// buttons).
QFont FormFont(double pointSize);

/// Where a window of `size` opens that was last at `saved` (its frame's top-left corner): there
/// when a strip along its top, where the title bar is, lies on a screen (at least 64 by 16 pixels
/// of it); otherwise centred on the primary screen (a screen was unplugged, the resolution fell).
QPoint WindowPlace(const QPoint& saved, const QSize& size);

}  // namespace stablora
