#pragma once

#include <filesystem>
#include <string>

#include "store/store.h"

namespace stablora {

/// How a person names a file of a data folder in a message: the name alone in the current
/// directory ("."), otherwise the folder joined with the name.
std::string FileInFolder(const std::filesystem::path& folder, const std::string& name);

/// Loads the data set of `folder` as start-up does, without the take-over of old data, for the
/// read-only command-line forms (no lock is taken); false after telling why on standard error.
bool LoadForReading(Store& store, const std::filesystem::path& folder);

}  // namespace stablora
