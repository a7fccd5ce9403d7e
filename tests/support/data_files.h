#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora::test {

/// One horse record: name, line, pedigree positions 1..15 (missing ones empty), then the rest of
/// the fields as written (price and grades; for a stallion also 遺伝, growth and distance).
inline std::string Record(const std::string& name, const std::string& line,
                          std::vector<std::string> pedigree, const std::string& rest) {
  pedigree.resize(15);
  std::string record = name + "," + line;
  for (const std::string& ancestor : pedigree) {
    record += "," + ancestor;
  }
  return record + "," + rest + "\r\n";
}

/// The rest of a stallion record with middling grades: price, ten grades, growth, distance.
inline constexpr const char* kStallionRest = "300,A,B,C,A,B,C,A,B,C,A,普通,中";
/// The rest of a mare record with middling grades: price and nine grades.
inline constexpr const char* kMareRest = "200,A,B,C,A,B,C,A,B,C";
/// The rest of a mare record with every kind of grade (SS aside): E, ? and S among them.
inline constexpr const char* kMareRestEveryGrade = "200,B,C,A,D,E,?,S,A,B";

/// The texts of a data folder, in UTF-8; a file left unset is not written at all. (Each member
/// names its default so that a designated initializer may leave it out.)
struct DataFiles {
  std::optional<std::string> stallions = std::nullopt;        ///< the stallion master file
  std::optional<std::string> stallionOverlay = std::nullopt;  ///< the user's stallions
  std::optional<std::string> mares = std::nullopt;            ///< the mare master file
  std::optional<std::string> mareOverlay = std::nullopt;      ///< the user's mares
  std::optional<std::string> sources = std::nullopt;          ///< the source master file
  std::optional<std::string> sourceOverlay = std::nullopt;    ///< the user's sources
  std::optional<std::string> nicks = std::nullopt;            ///< the nick master file
};

/// Writes every text that is set into its file in `dir`, in CP932.
inline void WriteDataFiles(const std::filesystem::path& dir, const DataFiles& files) {
  const std::pair<const std::optional<std::string>*, const char*> named[] = {
      {&files.stallions, kStallionMasterFile}, {&files.stallionOverlay, kStallionOverlayFile},
      {&files.mares, kMareMasterFile},         {&files.mareOverlay, kMareOverlayFile},
      {&files.sources, kSourceMasterFile},     {&files.sourceOverlay, kSourceOverlayFile},
      {&files.nicks, kNickMasterFile},
  };
  for (const auto& [text, file] : named) {
    if (text->has_value()) {
      WriteCp932File(dir / file, **text);
    }
  }
}

}  // namespace stablora::test
