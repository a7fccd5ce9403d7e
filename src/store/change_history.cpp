#include "store/change_history.h"

#include <algorithm>

#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/overlay_save.h"

namespace stablora {
namespace {

enum class ReadResult { kRead, kMissing, kFailed };

/// Reads a whole file of the store's folder.
ReadResult ReadWhole(Store& store, const std::string& name, OverlayBytes& read) {
  FileSystem::Handle folder = FolderOf(store);
  FileInfo info;
  if (folder != FileSystem::kNoHandle && store.Files->Info(folder, name, false, info) != 0 &&
      store.Files->LastError() == FileError::kNotFound) {
    return ReadResult::kMissing;
  }
  std::string bytes;
  if (!ReadFolderFile(store, name, bytes)) {
    return ReadResult::kFailed;
  }
  read = std::make_shared<const std::string>(std::move(bytes));
  return ReadResult::kRead;
}

/// Removes an overlay that was not there before a change; tells the person when it cannot.
bool RemoveOverlay(Store& store, const std::string& name) {
  if (store.Files->Remove(FolderOf(store), name) == 0 ||
      store.Files->LastError() == FileError::kNotFound) {
    return true;
  }
  if (store.Messages != nullptr) {
    store.Messages->ShowError(kSaveErrorTitle, kSaveFailedText + name);
  }
  return false;
}

}  // namespace

void ChangeHistory::Open() {
  if (depth_++ == 0) {
    open_.clear();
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
    open_.clear();
    done_.clear();
    undone_.clear();
    return;
  }
  if (open_.empty()) {
    return;
  }
  done_.push_back(std::move(open_));
  open_.clear();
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

bool ChangeHistory::PutFiles(Store& store, const Change& change, bool toBefore) {
  // From the last file written to the first; on a failure the files already put (those after
  // it) go back to where they were.
  for (std::size_t i = change.size(); i-- > 0;) {
    const FileBytes& f = change[i];
    bool put = toBefore && !f.existedBefore
                   ? RemoveOverlay(store, f.name)
                   : WriteOverlayFile(store, f.name, toBefore ? f.before : f.after);
    if (!put) {
      for (std::size_t j = i + 1; j < change.size(); ++j) {
        const FileBytes& back = change[j];
        if (!toBefore && !back.existedBefore) {
          RemoveOverlay(store, back.name);
        } else {
          WriteOverlayFile(store, back.name, toBefore ? back.after : back.before);
        }
      }
      return false;
    }
  }
  return true;
}

bool ChangeHistory::Move(Store& store, std::deque<Change>& from, std::deque<Change>& to,
                         bool toBefore, const std::function<bool()>& reload) {
  if (from.empty()) {
    return false;
  }
  replaying_ = true;
  bool moved = PutFiles(store, from.back(), toBefore);
  if (moved && !reload()) {
    PutFiles(store, from.back(), !toBefore);
    moved = false;
  }
  replaying_ = false;
  if (moved) {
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
