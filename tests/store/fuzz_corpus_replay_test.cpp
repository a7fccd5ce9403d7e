// Every input of the fuzz corpus (hand-made odd files, the sample data and anything the fuzzer
// once found) run through the same checks as the fuzz target, in the normal build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/data_file_checks.h"
#include "store/data_file.h"

namespace stablora {
namespace {

TEST(FuzzCorpusReplayTest, EveryCorpusFilePassesTheChecks) {
  const std::filesystem::path corpus = STABLORA_FUZZ_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(entry.path(), bytes)) << entry.path();
    EXPECT_EQ(fuzz::CheckDataFileInput(bytes), "") << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0) << "the corpus is empty";
}

}  // namespace
}  // namespace stablora
