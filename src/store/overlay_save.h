#pragma once

#include <filesystem>
#include <string>

#include "store/file_ops.h"
#include "store/store.h"

namespace stablora {

/// Rewrites the overlay file of a table (1 stallions, 2 mares, 3 sources; any other kind does
/// nothing) with every row that differs from its master row. With keep order 0 the table is put
/// into initial order for writing and the order in force is restored afterwards; keep order 1
/// writes in the current order. The file is replaced safely: the old overlay stays whole when any
/// step fails, and the failure is reported through store.Messages as "保存できませんでした: FILE".
/// Returns whether the file was written.
bool SaveOverlay(Store& store, int kind, int keepOrder);

/// Replaces overlay file `name` (Stablora_m_Upd.txt, ...) of the store's folder with the given
/// bytes by the same safe replacement as SaveOverlay, telling of a failure the same way. For
/// giving a file bytes it held before; the tables are not touched. Returns whether it was written.
bool WriteOverlayFile(Store& store, const std::string& name, const OverlayBytes& content);

/// WriteOverlayFile of a copy of the bytes.
bool WriteOverlayFile(Store& store, const std::string& name, const std::string& content);

/// Notes the bytes that overlay file `name` of the store's folder now holds, as a save put them
/// in place; null forgets what was noted of it (its bytes are not known any more).
void NoteOverlayWritten(Store& store, const std::string& name, const OverlayBytes& bytes);

/// Notes the bytes just read from overlay file `name` of the store's folder, so that a save that
/// would write the same bytes to the untouched file leaves it as it is.
void NoteOverlayOnDisk(Store& store, const std::string& name, std::string bytes);

/// The bytes overlay file `name` holds as this store last read or wrote it, while the file is
/// untouched since (the same file, size and modification time); null when they are not known.
/// The buffer is shared and never changes.
OverlayBytes NotedOverlayBytes(Store& store, const std::string& name);

/// Writes `content` to a fresh hidden temporary file beside file `name` of `folder`
/// (".NAME.XXXXXXXXXXXXXXXX.tmp", created exclusively, never through a link), with the permission
/// bits of the file `name` stands for when there is one, and syncs it; `temp` is its name. False
/// when a step fails, the temporary file removed then.
bool StageFile(FileSystem& files, FileSystem::Handle folder, const std::string& name,
               const std::string& content, std::string& temp);

/// Replaces file `name` of `folder` so that it is at every moment either the old content or the
/// new: StageFile, then the temporary file renamed over the name and the folder synced. A name
/// that is a symbolic link is replaced by a plain file in the folder; what the link leads to is
/// never written. A folder that cannot be synced after the rename leaves the file replaced.
bool ReplaceFileSafely(FileSystem& files, FileSystem::Handle folder, const std::string& name,
                       const std::string& content);

/// Removes from the folder the temporary files of saves that were stopped before their rename (a
/// killed process leaves one): plain files named ".OVERLAY.XXXXXXXXXXXXXXXX.tmp" or
/// ".OVERLAY.tmp" for the three overlays and the journal, except those that a journal still
/// names (nothing at all while a journal stands that cannot be read). After SettleJournal. Only for
/// a folder this process holds (FolderLock), so that no other program's save is in the middle of
/// writing one.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace stablora
