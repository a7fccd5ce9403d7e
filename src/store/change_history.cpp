#include "store/change_history.h"

#include <algorithm>
#include <utility>

#include "store/data_file.h"
#include "store/file_change.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/overlay_save.h"

namespace stablora {
namespace {

enum class ReadResult { kRead, kMissing, kFailed };

/// Reads a whole file of the store's folder, as a journal waiting in the folder will leave it.
ReadResult ReadWhole(Store& store, const std::string& name, OverlayBytes& read) {
  const std::string source = NameToRead(store, name);
  FileSystem::Handle folder = FolderOf(store);
  FileInfo info;
  if (source.empty() ||
      (folder != FileSystem::kNoHandle && store.Files->Info(folder, source, false, info) != 0 &&
       store.Files->LastError() == FileError::kNotFound)) {
    return ReadResult::kMissing;
  }
  std::string bytes;
  if (!ReadFolderFile(store, source, bytes)) {
    return ReadResult::kFailed;
  }
  read = std::make_shared<const std::string>(std::move(bytes));
  return ReadResult::kRead;
}

/// Whether file `name` holds what this store last read or wrote of it, untouched since: the
/// bytes `expected`, or no file at all when `expected` is null.
bool StandsAsNoted(Store& store, const std::string& name, const OverlayBytes& expected) {
  if (expected == nullptr) {
    return !FolderFileIsThere(store, name);
  }
  OverlayBytes noted = NotedOverlayBytes(store, name);
  return noted != nullptr && (noted == expected || *noted == *expected);
}

}  // namespace

void ChangeHistory::Open() {
  if (depth_++ == 0) {
    open_ = {};
    spoiled_ = false;
  }
}

void ChangeHistory::Close() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  if (spoiled_) {
    // A file changed in a way that cannot be taken back: taking back older changes would now
    // mix their bytes with this one's, so the history starts anew.
    open_ = {};
    done_.clear();
    undone_.clear();
    return;
  }
  if (open_.empty()) {
    return;
  }
  done_.push_back(std::move(open_));
  open_ = {};
  while (done_.size() > limit_) {
    done_.pop_front();
  }
  undone_.clear();
}

bool ChangeHistory::RecordWrite(Store& store, const std::string& name, const OverlayBytes& content,
                                const std::function<bool()>& write) {
  if (depth_ == 0 || replaying_) {
    return write();
  }
  if (!pending_) {
    settled_ = open_;
    settledSpoiled_ = spoiled_;
    pending_ = true;
  }
  auto file = std::find_if(open_.begin(), open_.end(),
                           [&name](const FileBytes& f) { return f.name == name; });
  FileBytes noted;
  bool first = file == open_.end();
  ReadResult read = ReadResult::kRead;
  if (first) {
    noted.name = name;
    noted.before = NotedOverlayBytes(store, name);  // as the store last read or wrote them
    if (noted.before == nullptr) {
      read = ReadWhole(store, name, noted.before);
    }
    noted.existedBefore = read == ReadResult::kRead;
  }
  if (!write()) {
    return false;
  }
  if (read == ReadResult::kFailed) {
    spoiled_ = true;  // the old bytes are unknown: the change cannot be taken back
    return true;
  }
  if (first) {
    noted.after = content;
    open_.push_back(std::move(noted));
  } else {
    file->after = content;
  }
  return true;
}

void ChangeHistory::WritesSettled(bool written, bool undecided) {
  if (!pending_) {
    return;
  }
  pending_ = false;
  if (!written) {
    open_ = std::move(settled_);
    spoiled_ = settledSpoiled_ || undecided;
  }
  settled_.clear();
}

bool ChangeHistory::PutFiles(Store& store, const Change& change, bool toBefore) {
  // Every file of the change must stand as the change left it (or, redone, as it found it):
  // another program's change to one of them would be lost without a word.
  for (const FileBytes& f : change) {
    const bool existed = toBefore || f.existedBefore;
    if (!StandsAsNoted(store, f.name, existed ? (toBefore ? f.after : f.before) : nullptr)) {
      if (store.Messages != nullptr) {
        store.Messages->ShowError(kSaveErrorTitle, kChangedElsewhereText + f.name);
      }
      done_.clear();
      undone_.clear();
      return false;
    }
  }
  // All the files at once, as a change of the files of its own, put in place now whatever change
  // is open around it (the tables are read again from the files next).
  std::vector<Store::StagedWrite> around = std::move(store.StagedWrites);
  store.StagedWrites.clear();
  const int depth = std::exchange(store.FileChangeDepth, 0);
  OpenFileChange(store);
  for (const FileBytes& f : change) {
    StageFileWrite(store, f.name,
                   toBefore && !f.existedBefore ? nullptr : (toBefore ? f.before : f.after));
  }
  const FileChangeOutcome outcome = CloseFileChange(store);
  store.StagedWrites = std::move(around);
  store.FileChangeDepth = depth;
  if (outcome == FileChangeOutcome::kFinishedLater) {
    // Decided, so finished at the next write or start: the history can no longer tell what
    // the files hold.
    finishedLater_ = true;
  }
  return outcome == FileChangeOutcome::kWritten;
}

bool ChangeHistory::Move(Store& store, std::deque<Change>& from, std::deque<Change>& to,
                         bool toBefore, const std::function<bool()>& reload) {
  if (from.empty()) {
    return false;
  }
  replaying_ = true;
  finishedLater_ = false;
  Change change = from.back();
  bool moved = PutFiles(store, change, toBefore);
  if (moved && !reload()) {
    PutFiles(store, change, !toBefore);
    moved = false;
  }
  replaying_ = false;
  if (finishedLater_) {
    // The tables are read as the files will be once the change is finished.
    reload();
    done_.clear();
    undone_.clear();
    return false;
  }
  if (moved && !from.empty()) {
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
  return moved;
}

bool ChangeHistory::Undo(Store& store, const std::function<bool()>& reload) {
  return Move(store, done_, undone_, true, reload);
}

bool ChangeHistory::Redo(Store& store, const std::function<bool()>& reload) {
  return Move(store, undone_, done_, false, reload);
}

bool RecordedOverlayWrite(Store& store, const std::string& name, const OverlayBytes& content,
                          const std::function<bool()>& write) {
  if (store.Changes == nullptr) {
    return write();
  }
  return store.Changes->RecordWrite(store, name, content, write);
}

}  // namespace stablora
