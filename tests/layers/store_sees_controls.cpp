// The store must not see the window model.
#include "ui/controls/form.h"
