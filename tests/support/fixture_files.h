#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace stablora::test {

/// A fresh, empty folder for one test under the system's temporary folder.
std::filesystem::path MakeTempDir();

/// Writes a UTF-8 text into a file in CP932, as the program's data files are.
void WriteCp932File(const std::filesystem::path& path, std::string_view utf8);

/// The bytes of a file ("" when it does not exist).
std::string ReadBytes(const std::filesystem::path& path);

/// The text of a CP932 file, decoded to UTF-8.
std::string ReadCp932File(const std::filesystem::path& path);

/// Sets an environment variable of this process to `value`, or removes it when `value` is null.
void SetEnvironment(const char* name, const char* value);

}  // namespace stablora::test
