#pragma once

#include <array>
#include <string>

#include "store/store.h"

namespace stablora {

/// What a person enters for a horse, as a panel or the entry row holds it: the texts of its line,
/// price, grade combos 0..11 (nine grades, 遺伝, growth, distance; a mare's table keeps grades
/// 0..8 only) and its four values. Texts come trimmed; grades in their half-width form.
struct HorseEntry {
  std::string line;
  std::string price;
  std::array<std::string, 12> grades;
  std::array<std::string, 4> values;
};

/// Writes an entry into row `row` (1..count) of a horse table (kStallionKind or kMareKind) under
/// the given name, with status "U"; the pedigree and the row number stay.
void UpdateHorse(Store& store, TableKind kind, int row, const std::string& name,
                 const HorseEntry& entry);

/// Appends an empty row to a horse table with status "A", numbered by its row; returns the row,
/// or 0 when the table holds kMaxRows rows already (nothing changed).
int AppendHorseRow(Store& store, TableKind kind);

/// Appends a horse with its name, pedigree positions 1..15, an entry and status "A", numbered by
/// its row; returns the row, or 0 when the table holds kMaxRows rows already (nothing changed).
int AddHorse(Store& store, TableKind kind, const std::string& name,
             const std::array<std::string, 16>& pedigree, const HorseEntry& entry);

/// Removes row `row` (1..count) of a horse table: the rows after it move up one place.
void RemoveHorse(Store& store, TableKind kind, int row);

}  // namespace stablora
