#pragma once

#include <filesystem>
#include <string>

#include "store/store.h"

namespace stablora {

/// Writes stallions.csv, mares.csv, sources.csv, nicks.csv, lines.csv and plans.csv into `dir`
/// (created if needed): UTF-8 with a byte-order mark, CR LF, RFC 4180 quoting, a header row first.
/// Returns false and sets `error` when a file cannot be written.
bool ExportTables(const Store& store, const std::filesystem::path& dir, std::string& error);

}  // namespace stablora
