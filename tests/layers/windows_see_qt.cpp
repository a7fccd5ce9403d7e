// The windows must not see the Qt front end.
#include "ui/qt/form_view.h"
