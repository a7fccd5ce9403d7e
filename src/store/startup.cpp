#include "store/startup.h"

#include "store/data_file.h"
#include "store/old_data_import.h"
#include "store/table_loading.h"
#include "text/kwxcom00.h"

#include <utility>

namespace stablora {
namespace {

/// The line list is sorted and cleared of duplicates on the text of its first 255 bytes.
constexpr int kLineKeyBytes = 255;

void EmptyTables(Store& store) {
  store.StallionTable.assign(1, HorseRow{});
  store.StallionCount = 0;
  store.CurrentStallionRow = 0;
  store.MareTable.assign(1, HorseRow{});
  store.MareCount = 0;
  store.CurrentMareRow = 0;
  store.InbreedSourceTable.assign(1, SourceRow{});
  store.SourceCount = 0;
  store.CurrentSourceRow = 0;
  store.NickTable.assign(1, SourceRow{});
  store.NickCount = 0;
  store.CurrentNickRow = 0;
  store.LineList.assign(1, std::string());
  store.LineCount = 0;
  store.StallionMasterCopy.assign(1, HorseRow{});
  store.MareMasterCopy.assign(1, HorseRow{});
  store.SourceMasterCopy.assign(1, SourceRow{});
  store.MasterStallionCount = 0;
  store.MasterMareCount = 0;
  store.MasterSourceCount = 0;
}

/// One step of loading: a file and what to do with its records.
struct LoadStep {
  const char* file;
  bool overlay; // optional; a master file is required
  bool (*load)(Store&, DataFileReader&);
};

bool LoadStallions(Store& store, DataFileReader& reader) {
  if (!LoadHorseMaster(store, kStallionKind, reader)) {
    return false;
  }
  KeepHorseMasterCopy(store, kStallionKind);
  return true;
}

bool MergeStallions(Store& store, DataFileReader& reader) {
  return MergeHorseOverlay(store, kStallionKind, reader);
}

bool LoadMares(Store& store, DataFileReader& reader) {
  if (!LoadHorseMaster(store, kMareKind, reader)) {
    return false;
  }
  KeepHorseMasterCopy(store, kMareKind);
  return true;
}

bool MergeMares(Store& store, DataFileReader& reader) {
  return MergeHorseOverlay(store, kMareKind, reader);
}

constexpr LoadStep kLoadSteps[] = {
    {kStallionMasterFile, false, LoadStallions},  {kStallionOverlayFile, true, MergeStallions},
    {kMareMasterFile, false, LoadMares},          {kMareOverlayFile, true, MergeMares},
    {kSourceMasterFile, false, LoadSourceMaster}, {kSourceOverlayFile, true, MergeSourceOverlay},
    {kNickMasterFile, false, LoadNicks},
};

} // namespace

StartUpResult StartUp(Store& store, bool importOldData) {
  store.MagentaHighlight = Rgb(255, 0, 255);
  store.CyanHighlight = Rgb(0, 255, 255);
  store.NormalBackground = kWindowBackgroundColour;
  store.StallionSortKey = 0;
  store.MareSortKey = 0;
  store.StallionFilter = 0;
  store.MareFilter = 0;
  EmptyTables(store);

  for (const LoadStep& step : kLoadSteps) {
    std::filesystem::path path = store.Directory / step.file;
    if (step.overlay && !IsNormalFile(path)) {
      continue; // no overlay: nothing to merge
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      return {step.overlay ? StartUpResult::kUnreadableOverlay : StartUpResult::kUnreadableMaster,
              step.file};
    }
    DataFileReader reader(std::move(bytes));
    if (!step.load(store, reader)) {
      return {StartUpResult::kTooManyRows, step.file};
    }
  }

  if (importOldData) {
    ImportOldData(store);
  }
  SortRows(store.SourceCount, col::SourceName, col::SourceRowNumber, store.InbreedSourceTable);
  SortList(store.LineCount, 1, kLineKeyBytes, store.LineList);
  DedupList(store.LineCount, 1, kLineKeyBytes, store.LineList);
  store.BusyFlag = 0;
  return {};
}

std::string StartUpErrorText(const StartUpResult& result) {
  switch (result.status) {
  case StartUpResult::kOk:
    return {};
  case StartUpResult::kTooManyRows:
    return "データが多すぎます（上限 9999 件）: " + result.file;
  case StartUpResult::kUnreadableMaster:
  case StartUpResult::kUnreadableOverlay:
    return "データファイルを読み込めません: " + result.file;
  }
  return {};
}

} // namespace stablora
