#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_data.h"
#include "store/grades.h"
#include "store/overlay_save.h"
#include "store/source_register.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "text/kwxcom00.h"

namespace stablora {
namespace {

/// Full-size stallion rows when the generated data set is not there: 824 master rows, every
/// fourth of them changed, and 200 user horses, so that about 400 rows are written.
void MakeStallions(Store& store) {
  const char* grades[] = {"SS", "S", "A", "B", "C", "D", "E", "?"};
  for (int r = 1; r <= 1024; ++r) {
    ++store.StallionCount;
    EnsureRow(store.StallionTable, r);
    HorseRow& row = store.StallionTable[r];
    bool added = r > 824;
    row[col::HorseName] =
        (added ? (r % 2 ? "*自家" : "+他家") : "種馬") + std::to_string(r * 7919 % 10007);
    row[col::LineName] = "系統" + std::to_string(r % 40);
    for (int c = col::Pedigree1; c <= col::Pedigree15; ++c) {
      row[c] = "祖先" + std::to_string((r * c) % 997);
    }
    row[col::Price] = std::to_string(r * 13 % 3000);
    for (int c = col::GradeSpeed; c <= col::GradeHeredity; ++c) {
      row[c] = grades[(r + c) % 8];
    }
    row[col::Growth] = "普通";
    row[col::Distance] = "中長";
    ComputeStallionValues(store, r);
    row[col::RowNumber] = FormatRowNumber(r);
    if (!added) {
      ++store.MasterStallionCount;
      EnsureRow(store.StallionMasterCopy, r);
      for (int c = 1; c <= kStallionFields; ++c) {
        store.StallionMasterCopy[r][c] = row[c];
      }
      if (r % 4 == 0) {
        row[col::Price] = "9999";
        row[col::RowStatus] = "U";
      }
    } else {
      row[col::RowStatus] = "A";
    }
  }
}

/// Points a store at a folder of its own for this run (`prefix` and the process id) to save
/// into, and puts its stallions in 名前 order from the initial order.
void SaveIntoOwnFolder(Store& s, const std::string& prefix) {
  s.Directory = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
  std::filesystem::create_directories(s.Directory);
  s.StallionSortKey = 101;
  s.MareSortKey = 101;
  OrderHorseTable(s, kStallionKind, 102);
}

/// The full-size stallion table, in 名前 order, saving into a folder of its own.
Store& NameOrderedStore() {
  static Store store = [] {
    Store s;
    bench::LoadFullSizeData(s);
    if (s.StallionCount < 1024) {
      s = Store{};
      MakeStallions(s);
    }
    SaveIntoOwnFolder(s, "stablora_save_bench_");
    return s;
  }();
  return store;
}

int WrittenRows(const Store& store) {
  int rows = 0;
  for (int r = 1; r <= store.StallionCount; ++r) {
    rows += store.StallionTable[r][col::RowStatus].empty() ? 0 : 1;
  }
  return rows;
}

/// SaveOverlay as a commit runs it: initial order, compare, write and sync, rename, the
/// person's order back.
void BM_SaveStallionOverlayInNameOrder(benchmark::State& state) {
  Store& store = NameOrderedStore();
  for (auto _ : state) {
    bool saved = SaveOverlay(store, kStallionKind, 0);
    benchmark::DoNotOptimize(saved);
  }
  state.counters["rows"] = store.StallionCount;
  state.counters["rows_with_status"] = WrittenRows(store);
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(store.Directory / kStallionOverlayFile));
}
BENCHMARK(BM_SaveStallionOverlayInNameOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Only writing and syncing the same bytes once, for comparison.
void BM_WriteAndSyncSameBytes(benchmark::State& state) {
  Store& store = NameOrderedStore();
  SaveOverlay(store, kStallionKind, 0);
  std::string bytes;
  {
    std::filesystem::path path = store.Directory / kStallionOverlayFile;
    bytes.resize(std::filesystem::file_size(path));
    int fd = open(path.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
    close(fd);
  }
  std::filesystem::path plain = store.Directory / "plain_write.txt";
  for (auto _ : state) {
    int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
    fsync(fd);
    close(fd);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteAndSyncSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The in-memory part of a save: initial order and the 名前 order back.
void BM_InitialOrderAndBack(benchmark::State& state) {
  Store& store = NameOrderedStore();
  for (auto _ : state) {
    SortRows(store.StallionCount, col::RowNumber, col::RowNumber, store.StallionTable);
    store.StallionSortKey = 101;
    OrderHorseTable(store, kStallionKind, 102);
  }
}
BENCHMARK(BM_InitialOrderAndBack)->Unit(benchmark::kMicrosecond);

/// A new stallion's effects stored from the main or the search window: the three overlays saved
/// one after the other. Uses a loaded store of its own, so the stallion table above stays as it is.
void BM_RegisterSourceEffectsSavesThreeOverlays(benchmark::State& state) {
  static Store store = [] {
    Store s;
    bench::LoadFullSizeData(s);
    SaveIntoOwnFolder(s, "stablora_register_bench_");
    OrderHorseTable(s, kMareKind, 201);
    return s;
  }();
  bool speed = false;
  for (auto _ : state) {
    speed = !speed;
    SourceRegistration changed =
        RegisterSourceEffects(store, "*ベンチ馬", speed ? "スピード" : "根性", "");
    benchmark::DoNotOptimize(changed);
  }
  state.counters["stallions"] = store.StallionCount;
  state.counters["mares"] = store.MareCount;
  state.counters["sources"] = store.SourceCount;
}
BENCHMARK(BM_RegisterSourceEffectsSavesThreeOverlays)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace stablora
