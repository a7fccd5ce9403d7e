/*
 * Holds a folder through one open descriptor, fd_, which is -1 whenever nothing is held.
 */
#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace stablora {

FolderLock::~FolderLock() {
  Release();
}

FolderLock::Outcome FolderLock::Acquire(const std::filesystem::path& folder) {
  // Releasing first means a failed attempt leaves nothing held, not even the earlier folder.
  Release();
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return Outcome::kUnavailable;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read before close, which may overwrite it.
    bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Outcome::kBusy : Outcome::kUnavailable;
  }
  fd_ = fd;
  return Outcome::kHeld;
}

void FolderLock::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace stablora
