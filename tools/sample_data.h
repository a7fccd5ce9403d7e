#pragma once

#include <filesystem>

namespace stablora::tools {

/// How large a made-up data set is. The four totals are what the tables hold once the overlays
/// are merged; the overlay counts say how many of those stallions and mares are user horses added
/// by the overlays, and how many master rows the overlays change.
struct DataSetSize {
  int stallions;
  int mares;
  int sources;
  int nicks;
  int userStallions = 6;
  int changedStallions = 4;
  int userMares = 8;
  int changedMares = 4;
};

/// The bundled sample set and the full size that the benchmarks use.
constexpr DataSetSize kSampleSize{300, 500, 200, 60, 6, 4, 8, 4};
constexpr DataSetSize kFullSize{1024, 1024, 2048, 512, 150, 150, 100, 100};

/// The most rows a table may hold.
constexpr int kMaxTableRows = 9999;

/// The benchmarks' set at the table limit: every table at 9999 rows, but for one free stallion
/// row (a foal can still be registered) and room for 199 more source rows (each registration with
/// an effect adds one). The nick table gets the distinct pairs of lines the set has (fewer).
constexpr DataSetSize kLimitSize{9998, 9999, 9800, 9999, 1464, 1464, 976, 976};

/// A set with `rows` rows in each of the four tables and user and changed horses in the full
/// size's shares (about one in seven stallions and mares added or changed, one in ten mares
/// added). Expects 1..kMaxTableRows; GenerateDataSet refuses a result too small to make.
DataSetSize SizeWithRows(int rows);

/// The seed of the bundled sample set in data/sample.
constexpr unsigned kSampleSeed = 1220;

/// Writes a coherent, entirely made-up data set in CP932 into `dir` (created when missing): the
/// four master files and small overlays with user horses ("*" and "+") and changed master rows.
/// The same size and seed give the same files. Needs at least 8 master stallions and 1 master
/// mare (totals minus user horses), no more changed rows than master rows, and room in the source
/// total for the overlay's source rows; gives false, writing nothing, for a size it cannot make,
/// and false when a file cannot be written. A set too thin to have that many distinct ancestors or
/// pairs of lines gets fewer sources or nicks than asked; the sizes in use get exactly theirs.
bool GenerateDataSet(const std::filesystem::path& dir, const DataSetSize& size, unsigned seed);

}  // namespace stablora::tools
