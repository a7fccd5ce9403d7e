#include "store/file_ops.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace stablora {

namespace {

FileFault plannedFault;
int callCount = 0;

/// Counts a call of the given kind and tells whether the plan makes it fail; sets errno then.
bool ShouldFail(FileCallKind kind) {
  if (plannedFault.kind != kAnyFileCall && plannedFault.kind != kind) {
    return false;
  }
  ++callCount;
  if (plannedFault.failAt <= 0) {
    return false;
  }
  bool fails =
      plannedFault.sticky ? callCount >= plannedFault.failAt : callCount == plannedFault.failAt;
  if (fails) {
    errno = plannedFault.errorNumber;
  }
  return fails;
}

}  // namespace

int FileOpen(const char* path, int flags, mode_t mode) {
  if (ShouldFail(kOpenCall)) {
    return -1;
  }
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t FileWrite(int fd, const void* data, std::size_t size) {
  if (ShouldFail(kWriteCall)) {
    return -1;
  }
  ssize_t written;
  do {
    written = ::write(fd, data, size);
  } while (written < 0 && errno == EINTR);
  return written;
}

int FileFsync(int fd) {
  if (ShouldFail(kFsyncCall)) {
    return -1;
  }
  return ::fsync(fd);
}

int FileClose(int fd) {
  if (ShouldFail(kCloseCall)) {
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return -1;
  }
  // On Linux the descriptor is gone even when close reports EINTR, so it is never retried.
  return ::close(fd);
}

int FileRename(const char* from, const char* to) {
  if (ShouldFail(kRenameCall)) {
    return -1;
  }
  return ::rename(from, to);
}

int FileUnlink(const char* path) {
  if (ShouldFail(kUnlinkCall)) {
    return -1;
  }
  return ::unlink(path);
}

void SetFileFault(const FileFault& fault) {
  plannedFault = fault;
  callCount = 0;
}

void ClearFileFault() {
  SetFileFault(FileFault{});
}

int FileCallCount() {
  return callCount;
}

}  // namespace stablora
