#pragma once

namespace stablora {

/// Reads the system's font configuration, which Qt's font database reads when it is first asked
/// for a font: on Linux fontconfig's (its files parsed and its font list scanned, the longest part
/// of a first lookup); on Windows the system keeps the fonts itself and nothing is read here. Safe
/// on any thread, before or after the QApplication exists.
void ReadSystemFontConfiguration();

}  // namespace stablora
