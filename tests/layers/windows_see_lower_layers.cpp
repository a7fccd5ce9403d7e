// A layer sees the layers it uses: the windows see the store, the engine and the window model.
#include "engine/pedigree.h"
#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/main/mod_stablora.h"
