#pragma once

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

}  // namespace stablora
