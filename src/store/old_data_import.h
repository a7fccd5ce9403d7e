#pragma once

#include "store/store.h"

namespace stablora {

inline constexpr const char* kOldStallionFile = "VarqeAdd_m_Upd.txt";
inline constexpr const char* kOldMareFile = "VarqeAdd_f_Upd.txt";
inline constexpr const char* kOldSourceFile = "VarqeAdd_i_Upd.txt";

/// Takes over the old data files of the earlier layout, when the person agrees (questions through
/// store.Messages), saves the overlays in load order, and deletes the old files when asked to.
void ImportOldData(Store& store);

}  // namespace stablora
