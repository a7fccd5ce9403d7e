#pragma once

#include <QPainter>

namespace stablora {

/// The sizes the program's icon is drawn at: every size a window manager or Explorer asks for.
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

/// Draws the program's icon, a horse's head on a green field (the same drawing as
/// packaging/stablora.svg), `size` pixels square from the painter's origin onto a transparent
/// ground. Drawn on a pixmap for the windows; on an image, which needs no QGuiApplication, for
/// the Windows program's resources by the build with this machine's Qt.
void DrawProgramIcon(QPainter& painter, int size);

}  // namespace stablora
