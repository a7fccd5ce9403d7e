// The Qt front end must not see the windows.
#include "ui/main/mod_stablora.h"
