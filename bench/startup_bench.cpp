// Start-up on the full-size data set (the four master files, the three overlays,
// derived values, the source sort and the line list), beside the bare cost of reading the same
// files and decoding them from CP932. The start-up benchmark reports its time as a multiple of
// that bare cost (counter "x_read_decode"; the aim is at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "store/data_file.h"
#include "store/startup.h"
#include "text/cp932.h"

namespace stablora {
namespace {

const char* const kDataFiles[] = {kStallionMasterFile, kStallionOverlayFile, kMareMasterFile,
                                  kMareOverlayFile,    kSourceMasterFile,    kSourceOverlayFile,
                                  kNickMasterFile};

/// Reads every data file of the folder and decodes it; returns the number of characters.
std::size_t ReadAndDecode(const std::filesystem::path& dir) {
  std::size_t characters = 0;
  for (const char* file : kDataFiles) {
    std::string bytes;
    if (ReadWholeFile(dir / file, bytes)) {
      characters += DecodeCp932(bytes).size();
    }
  }
  return characters;
}

double SecondsOf(const std::function<void()>& work, int repeats) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    work();
  }
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / repeats;
}

void BM_ReadAndDecode(benchmark::State& state) {
  const std::filesystem::path dir = bench::FullSizeDataDir();
  DecodeCp932("\x82\xa0");  // the codec's tables are built once per program
  std::size_t bytes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes = ReadAndDecode(dir));
  }
  state.counters["utf8_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
  const std::filesystem::path dir = bench::FullSizeDataDir();
  DecodeCp932("\x82\xa0");
  double seconds = 0;
  int runs = 0;
  Store last;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    Store store;
    store.Directory = dir;
    StartUpResult result = StartUp(store, false);
    benchmark::DoNotOptimize(result);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    seconds += elapsed.count();
    ++runs;
    if (result.status != StartUpResult::kOk) {
      state.SkipWithError(StartUpErrorText(result).c_str());
      return;
    }
    state.PauseTiming();
    last = std::move(store);
    state.ResumeTiming();
  }
  double bare = SecondsOf([&] { benchmark::DoNotOptimize(ReadAndDecode(dir)); }, 20);
  state.counters["x_read_decode"] = bare > 0 ? seconds / runs / bare : 0;
  state.counters["stallions"] = last.StallionCount;
  state.counters["mares"] = last.MareCount;
  state.counters["sources"] = last.SourceCount;
  state.counters["nicks"] = last.NickCount;
  state.counters["lines"] = last.LineCount;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stablora
