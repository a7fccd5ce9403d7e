#pragma once

#include <string>
#include <vector>

#include "store/store.h"

namespace stablora {

/// File names of the data set, in the store's directory.
inline constexpr const char* kStallionMasterFile = "Stablora_m.txt";
inline constexpr const char* kMareMasterFile = "Stablora_f.txt";
inline constexpr const char* kSourceMasterFile = "Stablora_i.txt";
inline constexpr const char* kNickMasterFile = "Stablora_n.txt";
inline constexpr const char* kStallionOverlayFile = "Stablora_m_Upd.txt";
inline constexpr const char* kMareOverlayFile = "Stablora_f_Upd.txt";
inline constexpr const char* kSourceOverlayFile = "Stablora_i_Upd.txt";

/// The title of the box that tells of a failed start-up.
inline constexpr const char* kStartUpErrorTitle = "起動エラー";

/// How start-up went. A failure names the file (its name alone, without the folder); the caller
/// tells the person (StartUpErrorText) and ends the program without writing anything.
/// kUnreadableOverlay: an overlay file is there but cannot be read; going on without it would
/// let the next save overwrite the person's changes, so start-up stops as for a master file.
struct StartUpResult {
  enum Status { kOk, kUnreadableMaster, kTooManyRows, kUnreadableOverlay } status = kOk;
  std::string file;
};

/// What a store is loaded for. kEditing keeps the copies of the master rows that saving compares
/// the tables with; kReadingOnly (the command-line forms, which never write) loads the same
/// tables without them, and a store so loaded must never be saved.
enum class LoadPurpose { kEditing, kReadingOnly };

/// The program's start-up: empties the store, loads the four master files and the three overlays
/// of `store.Directory` with their merge rules and derived values, takes over old data when
/// `importOldData` is set (it asks through store.Messages), sorts the source table and the line
/// list, and clears BusyFlag. Nothing is written before every file has been read; on a failure
/// the store holds what was loaded until then and must not be used. It is ReadStartUpTables
/// followed, when that succeeded, by FinishStartUp.
StartUpResult StartUp(Store& store, bool importOldData,
                      LoadPurpose purpose = LoadPurpose::kEditing);

/// The first half of StartUp, which only reads: empties the store and loads the four master
/// files and the three overlays of `store.Directory` into the tables, with their merge rules and
/// derived values. It asks nothing and shows nothing (store.Messages is not used), so it may run
/// on a thread of its own (see StartUpReading). On a failure the store holds what was loaded until
/// then and must not be used.
StartUpResult ReadStartUpTables(Store& store, LoadPurpose purpose = LoadPurpose::kEditing);

/// The second half of StartUp, after ReadStartUpTables succeeded on `store`: takes over old data
/// when `importOldData` is set (it asks through store.Messages and may write), sorts the source
/// table and the line list, and clears BusyFlag.
void FinishStartUp(Store& store, bool importOldData);

/// The title of the box that tells of overlay records kept without a horse to replace.
inline constexpr const char* kReadNoticeTitle = "読込確認";

/// What a session tells the person at its start of the overlay records that replace a horse no
/// row holds (kept, see store.UnmatchedOverlayRecords): "元のデータにない馬の変更を N 件そのまま
/// 残しています: FILE", one text for each overlay that has some.
std::vector<std::string> UnmatchedRecordsTexts(const Store& store);

/// The person-facing text of a failed start-up ("データファイルを読み込めません: FILE",
/// "データが多すぎます（上限 9999 件）: FILE"); empty for kOk.
std::string StartUpErrorText(const StartUpResult& result);

}  // namespace stablora
