#pragma once

#include <QWidget>

#include "ui/controls/form.h"

namespace stablora {

/// Gives a control's widget the control's back and fore colours: the window background and the
/// window text colour leave the widget's own palette as it fits the widget, the button face and
/// caption text colours take the system palette's button and highlighted-text colours, and an RGB
/// colour is used as it is. The back colour goes where the kind of widget shows it (the field of
/// a text box, combo box or list, the whole area of a check box, option button or frame, the face
/// of a button); a grayed check box gets the button face inside its box. Call again whenever the
/// colours or the value change.
void ApplyControlColours(QWidget& widget, const Control& control);

}  // namespace stablora
