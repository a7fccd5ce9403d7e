/*
 * Holds a data folder for one session by trying two locks in turn. Acquire lets go of any earlier
 * hold, opens the folder and locks its handle; a would-block error means busy, and other lock
 * errors lead to HoldByLockFile. Both ways store the opened folder in folder_, and lockFile_ tells
 * Release whether there is a file to remove as well.
 */
#include "store/folder_lock.h"

#include <string>

namespace stablora {

FolderLock::~FolderLock() {
  Release();
}

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& folder) {
  Release();
  auto held = std::make_shared<HeldFolder>(files_, folder.empty() ? "." : folder);
  if (!held->open()) {
    return Outcome::kRefused;
  }
  if (files_.LockFolder(held->handle()) == 0) {
    folder_ = std::move(held);
    return Outcome::kHeld;
  }
  if (files_.LastError() == FileError::kWouldBlock) {
    return Outcome::kBusy;
  }
  return HoldByLockFile(held);
}

FolderLock::Outcome FolderLock::HoldByLockFile(const std::shared_ptr<HeldFolder>& folder) {
  const FileSystem::Handle dir = folder->handle();
  // Twice at most: a lock file left by a process that has ended is removed, then made anew.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FileSystem::Handle file = files_.CreateNew(dir, kLockFileName, 0644);
    if (file != FileSystem::kNoHandle) {
      bool written = WriteAllOf(files_, file, files_.ProcessIdentity()) && files_.Sync(file) == 0;
      // Close stands first so that the handle is closed even after a failed write; a failed close
      // counts as not written.
      written = files_.Close(file) == 0 && written;
      if (!written) {
        files_.Remove(dir, kLockFileName);
        return Outcome::kRefused;
      }
      files_.Sync(dir);
      folder_ = folder;
      lockFile_ = true;
      return Outcome::kHeld;
    }
    if (files_.LastError() != FileError::kExists) {
      return Outcome::kRefused;  // nothing can be created here either
    }
    std::string holder;
    std::string reason;
    // An unreadable or empty lock file names no holder to check, so it is left in place.
    if (!ReadFileOf(files_, dir, kLockFileName, 4096, holder, reason, false) || holder.empty()) {
      return Outcome::kRefused;
    }
    bool sameHost = false;
    if (files_.ProcessRuns(holder, sameHost)) {
      return sameHost ? Outcome::kBusy : Outcome::kRefused;
    }
    // Not found means the file is already gone, which serves as well: the next CreateNew decides
    // who gets the folder.
    if (files_.Remove(dir, kLockFileName) != 0 && files_.LastError() != FileError::kNotFound) {
      return Outcome::kRefused;
    }
  }
  return Outcome::kBusy;  // another process took the folder over at the same moment
}

void FolderLock::Release() {
  // Removal needs the folder's handle, so it comes before the reset.
  if (folder_ != nullptr && lockFile_) {
    files_.Remove(folder_->handle(), kLockFileName);
  }
  folder_.reset();
  lockFile_ = false;
}

}  // namespace stablora
