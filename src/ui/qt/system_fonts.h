#pragma once

namespace stablora {

/// Reads the system's font configuration, which Qt's font database reads when it is first asked
/// for a font: on Linux fontconfig's (its files parsed and its font list scanned, the longest part
/// of a first lookup); on Windows the system keeps the fonts itself and nothing is read here. Safe
/// on any thread, before or after the QApplication exists.
void ReadSystemFontConfiguration();

/// Whether the windows' fonts may be looked up on a thread of their own while the first window is
/// built (FontPreload): on Linux, where Qt's font database is safe from any thread; not on
/// Windows, where Qt's font database of the system's fonts is meant for the main thread alone.
bool FontsMayBeLookedUpAhead();

}  // namespace stablora
