// The store must not see the engine.
#include "engine/pedigree.h"
