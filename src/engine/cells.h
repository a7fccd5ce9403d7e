#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/pedigree.h"
#include "store/store.h"

namespace stablora {

/// Which box family a cell text is made for.
enum CellStyle { kStoredText = 0, kMainWindowBox = 1, kSearchWindowBox = 2 };

/// The 5-byte code of a horse's two inbreeding effects from its source row ("SP ST", "持 ？"),
/// or the empty text when it has none. Names are compared without their origin mark.
std::string EffectCode(const Store& store, std::string_view name);

/// The text filled up with blanks or cut to w bytes of its CP932 form (pad-left in the program's
/// words: the text stands at the left).
std::string PadLeft(std::string_view text, int width);

/// The text right-aligned in w bytes (blanks before it, cut from the left when longer).
std::string PadRight(std::string_view text, int width);

/// The text one cell of StallionTable (stallion = true) or MareTable shows in a box of the given
/// style; grade cells of one character come in their full-width form. Empty for a row or column
/// outside the table.
std::string FormatCell(const Store& store, bool stallion, int row, int column, CellStyle style);

/// The texts of pedigree positions 0..15 of StallionTable (stallion = true) or MareTable row
/// `row`, each as FormatCell gives it for that position's column, with the source table read
/// once for all of them.
std::array<std::string, kPedigreePositions> FormatPedigreeCells(const Store& store, bool stallion,
                                                                int row, CellStyle style);

/// The text of a main-window pedigree box at position k for a name: box 0 the code only (6 bytes
/// right-aligned), box 1 the 19-byte name and the code in 10 bytes, boxes 2..7 name and code,
/// boxes 8..15 name and the code in 6 bytes. Empty for a position outside 0..15.
std::string MainBoxText(int position, std::string_view name, std::string_view code);

/// A name read back from a pedigree box: its first 19 bytes, trimmed.
std::string NameFromBox(std::string_view boxText);

}  // namespace stablora
