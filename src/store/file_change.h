#pragma once

#include <string>
#include <vector>

#include "store/file_ops.h"
#include "store/store.h"

namespace stablora {

/// The journal of a change that writes several files of the data folder: it stands in the folder
/// from the moment the change is decided until every file is in place.
inline constexpr const char* kJournalFile = ".stablora.journal";

/// How the writes of a change went when its outermost CloseFileChange put them in place.
enum class FileChangeOutcome {
  kWritten,        ///< every file is in place (or nothing was to be written)
  kNotWritten,     ///< a change of one file that could not be written: the file is as it was and
                   ///< the tables keep the change
  kTablesStale,    ///< a change of several files that failed before it was decided: every file
                   ///< is as before it; the tables are to be read again from the files, so that
                   ///< no later save writes half of it
  kFinishedLater,  ///< a change of several files decided but not all in place (a rename
                   ///< failed): the next write or the next start finishes it; the tables are to
                   ///< be read again, as the journal will leave the files
};

/// Opens a change of the store's files. Until the outermost CloseFileChange, the overlay writes
/// (SaveOverlay, WriteOverlayFile, the removals of the change history) are only staged and the
/// files stay as they are. An open inside an open change joins it.
void OpenFileChange(Store& store);

/// Closes the change opened last. The outermost close puts every staged file in place: one file
/// by the safe replacement of a save; several all or nothing, through the journal. The new
/// contents go to synced temporary files beside their files; then the journal, naming each
/// temporary file and the file it becomes (or a file to remove), is written beside and renamed
/// to kJournalFile, which decides the change; then the renames and removals are made, and the
/// journal is removed. A failure before the journal's rename leaves every file as it was; one
/// after it leaves the journal, which the next write or the next start finishes. A failure is
/// told once ("保存できませんでした: FILE", the file whose step failed); the store's change history
/// forgets the writes of this change that did not happen.
FileChangeOutcome CloseFileChange(Store& store);

/// Stages file `name` of the store's folder to hold `content` (null: to be removed) when the open
/// change is closed, in place of what was staged for it before.
void StageFileWrite(Store& store, const std::string& name, const OverlayBytes& content);

/// Takes back what was staged for file `name` (its content on disk is already the one wanted).
void UnstageFileWrite(Store& store, const std::string& name);

/// Deals with a journal left in the store's folder by a change that was stopped (a kill, a
/// failed rename): a decided change is finished, its remaining renames and removals made and
/// the journal removed; a journal that is not whole is dropped with the temporary files it
/// names. True when no journal stands in the folder any more (or none did).
bool SettleJournal(Store& store);

/// For a store that may not write the folder (a read-only form, or a journal that could not be
/// settled): notes in store.JournalReads the files that the journal in the folder will put in
/// place, so that reading gives them as the journal will leave them. Nothing is written.
void ReadThroughJournal(Store& store);

/// The name to read for data file `name` of the store's folder, as the journal will leave it
/// (store.JournalReads): the temporary file that will become it, `name` itself, or empty when
/// the journal will remove it.
std::string NameToRead(const Store& store, const std::string& name);

/// The temporary files the journal in `folder` still names (none without a journal): the removal
/// of leftover temporary files passes them over. `known` false: a journal stands that cannot be
/// read, so that no temporary file can be told to be left over.
std::vector<std::string> JournalTemporaryFiles(FileSystem& files, FileSystem::Handle folder,
                                               bool& known);

}  // namespace stablora
