#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "store/store.h"

namespace stablora {

/// The committed changes of a session, as the overlay files they rewrote, for taking them back
/// and doing them again. A change is opened and closed around one operation of the person; every
/// overlay write while it is open is noted with the file's bytes before the change and after its
/// last write. Nothing is kept on disk: the history lives as long as the object.
class ChangeHistory {
 public:
  /// An empty history that keeps at most `limit` changes (the oldest go first).
  explicit ChangeHistory(std::size_t limit = 100) : limit_(limit) {}

  /// Opens a change; an open inside an open change joins it.
  void Open();
  /// Closes the change opened last. The outermost close keeps a change that wrote a file as the
  /// newest one to take back and forgets what could be redone; a change that wrote nothing is not
  /// kept, and one of whose files could not be read before it was written empties the history.
  void Close();

  /// Gives the open change the words that tell the person what it did ("登録しました: NAME"); the
  /// last words given stand.
  void Describe(std::string text) { open_.description = std::move(text); }
  /// The words of the change that Undo would take back, or of the one Redo would do again (empty
  /// when there is none or it was not described).
  const std::string& UndoText() const { return done_.empty() ? kNoText : done_.back().description; }
  const std::string& RedoText() const {
    return undone_.empty() ? kNoText : undone_.back().description;
  }

  /// Whether there is a change to take back.
  bool CanUndo() const { return !done_.empty(); }
  /// Whether there is a taken-back change to do again (until a new change is kept).
  bool CanRedo() const { return !undone_.empty(); }

  /// Gives every overlay the newest change wrote its bytes from before the change (a file that was
  /// not there is removed), all at once as one change of the files (file_change.h), then calls
  /// `reload`. A file that another program changed since this session last read or wrote it
  /// refuses it ("上書き用ファイルがほかで変更されたため元に戻せません: FILE"; the history is
  /// cleared). When the files cannot be written the person is told ("保存できませんでした: FILE")
  /// and no file changes; when `reload` fails the files get their later bytes again. Returns
  /// whether the change was taken back; on false nothing has changed and the change stays where it
  /// was, except after a change of the files decided but not all in place (finished at the next
  /// start): the tables are read again then and the history is cleared.
  bool Undo(Store& store, const std::function<bool()>& reload);
  /// The same the other way: does the change taken back last again.
  bool Redo(Store& store, const std::function<bool()>& reload);

  /// The write of one overlay as the saves make it: `write` replaces file `name` of the store's
  /// folder with `content` and says whether it did. While a change is open, the file's bytes
  /// before its first write in the change and `content` after a successful write are noted.
  /// Returns what `write` returned.
  /// The bytes are kept shared, never copied. A write only staged (file_change.h) is kept as
  /// pending until WritesSettled tells how it went.
  bool RecordWrite(Store& store, const std::string& name, const OverlayBytes& content,
                   const std::function<bool()>& write);

  /// The staged writes noted since the last call were put in place (`written`), or were not: then
  /// they are forgotten, as if never made; with `undecided` (a change that the next start will
  /// finish) the history starts anew at the close of the change instead, since what the files
  /// hold until then can be taken back by no one.
  void WritesSettled(bool written, bool undecided);

 private:
  /// One overlay file in a change: its bytes before (absent when there was no file) and after.
  struct FileBytes {
    std::string name;
    bool existedBefore = false;
    OverlayBytes before;
    OverlayBytes after;
  };
  /// The files of one change, in the order they were first written, and its words.
  struct Change : std::vector<FileBytes> {
    std::string description;
  };
  inline static const std::string kNoText;

  /// Puts each file of a change at its before (toBefore) or after bytes, undoing the files
  /// already put when one fails.
  bool PutFiles(Store& store, const Change& change, bool toBefore);
  bool Move(Store& store, std::deque<Change>& from, std::deque<Change>& to, bool toBefore,
            const std::function<bool()>& reload);

  std::size_t limit_;
  int depth_ = 0;
  bool replaying_ = false;
  bool spoiled_ = false;
  Change open_;
  /// The open change as it stood before the writes not yet settled: restored when they fail.
  Change settled_;
  bool settledSpoiled_ = false;
  bool pending_ = false;
  bool finishedLater_ = false;
  std::deque<Change> done_;
  std::deque<Change> undone_;
};

/// The overlay write of the saves, noted in store.Changes when the store has a history: calls
/// ChangeHistory::RecordWrite, or just `write` without one.
bool RecordedOverlayWrite(Store& store, const std::string& name, const OverlayBytes& content,
                          const std::function<bool()>& write);

}  // namespace stablora
