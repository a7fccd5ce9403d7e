// Every input of the fuzz corpora (hand-made odd files, the sample data and anything the fuzzers
// once found) run through the same checks as the fuzz targets, in the normal build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/data_file_checks.h"
#include "fuzz/old_data_checks.h"
#include "store/data_file.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

/// Runs `check` over every file of a corpus folder; returns how many there were.
template <typename Check>
int ReplayCorpus(const std::filesystem::path& corpus, Check check) {
  EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(entry.path(), bytes)) << entry.path();
    EXPECT_EQ(check(bytes), "") << entry.path().filename();
    ++replayed;
  }
  return replayed;
}

TEST(FuzzCorpusReplayTest, EveryCorpusFilePassesTheChecks) {
  const std::filesystem::path corpus = STABLORA_FUZZ_CORPUS_DIR;
  EXPECT_GT(ReplayCorpus(corpus, fuzz::CheckDataFileInput), 0) << "the corpus is empty";
}

TEST(FuzzCorpusReplayTest, EveryOldDataCorpusFilePassesTheChecks) {
  const std::filesystem::path corpus =
      std::filesystem::path(STABLORA_FUZZ_CORPUS_DIR).parent_path() / "old_data_corpus";
  int replayed = ReplayCorpus(corpus, fuzz::CheckOldDataInput);
  EXPECT_GT(replayed, 0) << "the corpus is empty";
}

}  // namespace
}  // namespace stablora
