#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace stablora {

/// The POSIX calls through which the overlays are replaced and the old data files deleted. Each
/// behaves exactly like its system call (-1 and errno on failure). The store holds the one it
/// uses (Store::Files): the program passes the system's own (SystemFileSystem), a test may pass
/// one that makes a chosen call fail, so that every step of a save can be seen to fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// open(2): a descriptor, or -1 with errno set.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  /// write(2): the number of bytes written (possibly fewer than asked), or -1 with errno set.
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  /// fchmod(2): 0, or -1 with errno set.
  virtual int Fchmod(int fd, mode_t mode) = 0;
  /// fsync(2): 0, or -1 with errno set.
  virtual int Fsync(int fd) = 0;
  /// close(2): 0, or -1 with errno set. The descriptor is released either way.
  virtual int Close(int fd) = 0;
  /// rename(2), replacing `to` atomically when it exists: 0, or -1 with errno set.
  virtual int Rename(const char* from, const char* to) = 0;
  /// unlink(2): 0, or -1 with errno set.
  virtual int Unlink(const char* path) = 0;
};

/// The system's own calls: open and write go on after an interruption by a signal.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
};

/// The system's file calls, shared by every store of the program (it holds no state).
FileSystem& SystemFileSystem();

/// Makes a write past the file-size limit (RLIMIT_FSIZE) fail with EFBIG instead of ending the
/// program with SIGXFSZ, so that it is reported like any failed save. Called before every save
/// (one system call), so that it holds whatever else changed the signal since.
void IgnoreFileSizeSignal();

}  // namespace stablora
