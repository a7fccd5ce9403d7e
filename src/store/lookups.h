#pragma once

#include <span>
#include <string>
#include <string_view>

#include "store/store.h"

namespace stablora {

/// The first stallion row whose cell at pedigree position p (0: HorseName, 1..15: column p + 2)
/// equals the name, both compared without their origin mark; 0 when none.
int FindStallion(const Store& store, std::string_view name, int position);

/// The same over MareTable.
int FindMare(const Store& store, std::string_view name, int position);

/// The first source row whose SourceName equals the name, both without mark; 0 when none.
int FindSource(const Store& store, std::string_view name);

/// FindSource of every name at once: rows[i] is the first source row whose SourceName equals
/// names[i], both without mark (0 when none), found in one pass over the table. Expects as many
/// rows as names.
void FindSources(const Store& store, std::span<const std::string_view> names, std::span<int> rows);

/// Whether a stored name completes what a person typed: the typed text, narrowed to its
/// half-width form and without its origin mark, is a beginning of the name in the same form.
/// An empty typed text (after the mark) completes nothing.
bool NameCompletes(std::string_view name, std::string_view typed);

/// The row of a horse as a person names it on the command line or in a list: the first row of
/// the stallion table (`stallion`) or the mare table whose HorseName equals the name without
/// marks; when none does, the same with the name in its half-width form (NarrowText). 0: none.
int FindHorseByTypedName(const Store& store, bool stallion, std::string_view name);

}  // namespace stablora
