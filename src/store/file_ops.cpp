/*
 * Passes each file operation straight to the matching POSIX call and leaves errno for the caller
 * to read; only opening and writing are repeated when a signal interrupts them.
 */
#include "store/file_ops.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

namespace stablora {

int PosixFileSystem::Open(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t PosixFileSystem::Write(int fd, const void* data, std::size_t size) {
  ssize_t written;
  do {
    written = ::write(fd, data, size);
  } while (written < 0 && errno == EINTR);
  // A short count is returned as it stands, so a caller with bytes left must call again from data
  // + written.
  return written;
}

int PosixFileSystem::Fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixFileSystem::Fsync(int fd) {
  return ::fsync(fd);
}

int PosixFileSystem::Close(int fd) {
  // On Linux the descriptor is gone even when close reports EINTR, so it is never retried.
  return ::close(fd);
}

int PosixFileSystem::Rename(const char* from, const char* to) {
  return ::rename(from, to);
}

int PosixFileSystem::Unlink(const char* path) {
  return ::unlink(path);
}

FileSystem& SystemFileSystem() {
  // Built on the first call, and thread-safely, as a function-local static.
  static PosixFileSystem system;
  return system;
}

void IgnoreFileSizeSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace stablora
