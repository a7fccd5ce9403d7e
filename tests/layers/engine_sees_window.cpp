// The engine must not see the windows.
#include "ui/main/mod_stablora.h"
