#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora::test {

/// One record line of a data file: `fields` fields joined by commas and ended by CR LF, the
/// numbered fields (1-based) filled in and every other field empty.
inline std::string Record(int fields, std::initializer_list<std::pair<int, std::string>> cells) {
  std::string line;
  for (int f = 1; f <= fields; ++f) {
    if (f > 1) {
      line += ',';
    }
    for (const auto& [number, text] : cells) {
      if (number == f) {
        line += text;
      }
    }
  }
  return line + "\r\n";
}

/// A stallion record with a name and a line.
inline std::string Stallion(const std::string& name, const std::string& line) {
  return Record(30, {{1, name}, {2, line}});
}

/// A mare record with a name and a line.
inline std::string Mare(const std::string& name, const std::string& line) {
  return Record(27, {{1, name}, {2, line}});
}

/// Writes the four master files (CP932, from the UTF-8 texts given) into a fresh folder and
/// returns it.
inline std::filesystem::path WriteMasters(const std::string& stallions, const std::string& mares,
                                          const std::string& sources, const std::string& nicks) {
  std::filesystem::path dir = MakeTempDir();
  WriteCp932File(dir / kStallionMasterFile, stallions);
  WriteCp932File(dir / kMareMasterFile, mares);
  WriteCp932File(dir / kSourceMasterFile, sources);
  WriteCp932File(dir / kNickMasterFile, nicks);
  return dir;
}

}  // namespace stablora::test
