#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace stablora {

// The POSIX calls through which the overlays are replaced and the old data files deleted. They
// behave exactly like the system calls (-1 and errno on failure), except that a test can make a
// chosen call fail (SetFileFault), so that every step of a save can be seen to fail.

/// open(2): a descriptor, or -1 with errno set.
int FileOpen(const char* path, int flags, mode_t mode);

/// write(2): the number of bytes written (possibly fewer than asked), or -1 with errno set.
ssize_t FileWrite(int fd, const void* data, std::size_t size);

/// fsync(2): 0, or -1 with errno set.
int FileFsync(int fd);

/// close(2): 0, or -1 with errno set. The descriptor is released either way.
int FileClose(int fd);

/// rename(2), replacing `to` atomically when it exists: 0, or -1 with errno set.
int FileRename(const char* from, const char* to);

/// unlink(2): 0, or -1 with errno set.
int FileUnlink(const char* path);

/// The calls a fault can be aimed at; kAnyFileCall counts every call.
enum FileCallKind {
  kAnyFileCall,
  kOpenCall,
  kWriteCall,
  kFsyncCall,
  kCloseCall,
  kRenameCall,
  kUnlinkCall
};

/// A planned failure: the failAt-th call of the given kind (counted from 1 since the plan was
/// set) fails with errorNumber; with sticky set, every later call of that kind fails too. A
/// failing close still releases the descriptor, as close(2) does. failAt 0 plans no failure.
struct FileFault {
  int failAt = 0;
  bool sticky = false;
  int errorNumber = EIO;
  FileCallKind kind = kAnyFileCall;
};

/// Puts a fault plan in place and restarts the call count. For tests only.
void SetFileFault(const FileFault& fault);

/// Removes any fault plan and restarts the call count.
void ClearFileFault();

/// The number of calls of the planned kind made since the plan was set or cleared (every call
/// when no kind was planned).
int FileCallCount();

}  // namespace stablora
