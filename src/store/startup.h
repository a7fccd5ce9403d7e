#pragma once

#include <string>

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

/// How start-up went. A failure names the file; the caller tells the person and ends the program
/// without writing anything.
struct StartUpResult {
  enum Status { kOk, kUnreadableMaster, kTooManyRows } status = kOk;
  std::string file;
};

/// Start-up steps 1 to 14: empties the store, loads the four master files and the three overlays
/// of `store.Directory` with their merge rules and derived values, takes over old data when
/// `importOldData` is set (it asks through store.Messages), sorts the source table and the line
/// list, and clears BusyFlag.
StartUpResult StartUp(Store& store, bool importOldData);

/// The person-facing text of a failed start-up ("データファイルを読み込めません: FILE", ...).
std::string StartUpErrorText(const StartUpResult& result);

}  // namespace stablora
