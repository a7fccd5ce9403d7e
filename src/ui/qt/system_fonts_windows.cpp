#include "ui/qt/system_fonts.h"

namespace stablora {

void ReadSystemFontConfiguration() {
  // The fonts are the system's own (GDI and DirectWrite): Qt asks for them as it needs them.
}

bool FontsMayBeLookedUpAhead() {
  return false;
}

}  // namespace stablora
