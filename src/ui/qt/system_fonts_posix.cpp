/*
 * Has fontconfig load its configuration, and permits font lookups ahead of time.
 */
#include <fontconfig/fontconfig.h>

#include "ui/qt/system_fonts.h"

namespace stablora {

void ReadSystemFontConfiguration() {
  FcInit();
}

bool FontsMayBeLookedUpAhead() {
  return true;
}

}  // namespace stablora
