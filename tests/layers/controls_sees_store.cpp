// The window model must not see the store.
#include "store/store.h"
