#pragma once

#include "store/store.h"

namespace stablora {

inline constexpr const char* kOldStallionFile = "VarqeAdd_m_Upd.txt";
inline constexpr const char* kOldMareFile = "VarqeAdd_f_Upd.txt";
inline constexpr const char* kOldSourceFile = "VarqeAdd_i_Upd.txt";

/// Takes over the old data files of the earlier layout, when the person agrees (questions through
/// store.Messages), saves the overlays in load order as one change of the files (all or nothing),
/// and deletes, when asked to, the old files whose every record was taken. Run again (after a
/// take-over that was cut short, or one that kept a file), it is the same take-over: what the
/// tables already hold is not taken again. False when the saves failed and the tables hold what
/// the files do not: the caller reads the tables again.
bool ImportOldData(Store& store);

}  // namespace stablora
