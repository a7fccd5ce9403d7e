#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/grades.h"
#include "store/messages.h"
#include "store/old_data_import.h"
#include "text/cp932.h"

namespace stablora {
namespace {

/// Yes to taking the old data over, No to deleting it, so that every run finds the files again.
class KeepOldFiles : public StoreMessages {
 public:
  void ShowError(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string& text) override {
    return text.find("取り込みを行いますか") != std::string::npos;
  }
};

/// Full-size master tables: 1024 stallions, 1024 mares and 2048 sources, each name its own.
Store MakeStore(const std::filesystem::path& dir) {
  Store store;
  store.Directory = dir;
  for (int kind : {kStallionKind, kMareKind}) {
    HorseTableRef t = HorseTableOf(store, kind);
    for (int r = 1; r <= 1024; ++r) {
      t.count = r;
      EnsureRow(t.table, r);
      EnsureRow(t.masterCopy, r);
      HorseRow& row = t.table[r];
      row[col::HorseName] = (kind == kStallionKind ? "種馬" : "肌馬") + std::to_string(r);
      row[col::LineName] = "系統" + std::to_string(r % 40);
      for (int c = col::Pedigree1; c <= col::Pedigree15; ++c) {
        row[c] = "祖先" + std::to_string((r * c) % 997);
      }
      row[col::RowNumber] = FormatRowNumber(r);
      t.masterCopy[r] = row;
    }
    t.masterCount = 1024;
  }
  for (int r = 1; r <= 2048; ++r) {
    store.SourceCount = r;
    EnsureRow(store.InbreedSourceTable, r);
    EnsureRow(store.SourceMasterCopy, r);
    SourceRow& row = store.InbreedSourceTable[r];
    row[col::SourceName] = "祖先" + std::to_string(r);
    row[col::Effect1] = "スピード";
    row[col::SourceRowNumber] = FormatRowNumber(r);
    store.SourceMasterCopy[r] = row;
  }
  store.MasterSourceCount = 2048;
  return store;
}

/// One old record of `fields` fields: a name, a line, a price, and a pedigree where it belongs.
std::string OldRecord(const std::string& name, int fields, int pedigreeField, int seed) {
  std::string line = name + ",系統" + std::to_string(seed % 60) + ",300";
  for (int f = 4; f <= fields; ++f) {
    bool pedigree = f >= pedigreeField && f < pedigreeField + 15;
    line += "," + (pedigree ? "祖先" + std::to_string((seed * f) % 997) : std::string("A"));
  }
  return line + "\r\n";
}

void WriteCp932(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << EncodeCp932(text);
}

/// Old files of n records each: every other stallion record a new user stallion (its source
/// record follows in the source file), the others changes of master horses and sources.
void WriteOldFiles(const std::filesystem::path& dir, int n) {
  std::string stallions;
  std::string mares;
  std::string sources;
  for (int k = 1; k <= n; ++k) {
    bool added = k % 2 == 0;
    stallions += OldRecord(
        added ? "*旧種" + std::to_string(k) : "種馬" + std::to_string(k % 1024 + 1), 42, 13, k);
    mares += OldRecord(added ? "+旧肌" + std::to_string(k) : "肌馬" + std::to_string(k % 1024 + 1),
                       31, 6, k);
    sources += (added ? "*旧種" + std::to_string(k) : "祖先" + std::to_string(k % 2048 + 1)) +
               ",-,根性,持続\r\n";
  }
  WriteCp932(dir / kOldStallionFile, stallions);
  WriteCp932(dir / kOldMareFile, mares);
  WriteCp932(dir / kOldSourceFile, sources);
}

/// The take-over of three old files of state.range(0) records each into full-size tables,
/// overlays saved; the old files are kept for the next run.
void BM_ImportOldData(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("stablora_import_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WriteOldFiles(dir, n);
  KeepOldFiles messages;
  const Store loaded = MakeStore(dir);
  for (auto _ : state) {
    state.PauseTiming();
    Store store = loaded;
    store.Messages = &messages;
    state.ResumeTiming();
    ImportOldData(store);
    benchmark::DoNotOptimize(store.StallionCount);
  }
  state.SetItemsProcessed(state.iterations() * 3 * n);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportOldData)->Arg(1000)->Arg(3000)->Arg(9000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stablora
