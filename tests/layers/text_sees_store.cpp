// The text layer must not see the store.
#include "store/store.h"
