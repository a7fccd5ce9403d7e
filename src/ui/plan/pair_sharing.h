#pragma once

#include <filesystem>
#include <string>

#include "store/store.h"
#include "ui/controls/pair_sheet.h"

namespace stablora {

/// A pairing as text for the clipboard: the pair, its marks, every cross with its share, its
/// effects and where it stands on both sides, the share they sum to, then both pedigrees by
/// position (the path from the foal and the name, a crossed ancestor followed by its label).
/// Lines end in "\n". Both rows must be stored.
std::string PairText(const Store& store, int stallionRow, int mareRow);

/// The same pairing as a sheet to draw: the two pedigrees with the crossed ancestors' boxes
/// numbered by their cross, and the cross list.
PairSheet MakePairSheet(const Store& store, int stallionRow, int mareRow);

/// The name a picture is written under: `chosen` as it is when it ends in ".png" or ".pdf" (any
/// case), else with ".png" added.
std::string PictureFileName(const std::string& chosen);

}  // namespace stablora
