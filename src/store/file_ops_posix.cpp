/*
 * Maps the file calls onto POSIX descriptors, naming files relative to the folder's descriptor. A
 * handle is the descriptor itself, and a failed call leaves its cause in errno, which LastError
 * and LastErrorText read later; a caller must therefore ask before making another call. Calls that
 * a signal may interrupt are repeated while errno is EINTR. The process calls at the end pair a
 * process number with its start time from /proc, so that a reused number can be told apart.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "store/file_ops.h"

namespace stablora {

namespace {

// Handles come from int descriptors, so narrowing loses nothing; a failed open's -1 is already
// kNoHandle and needs no translation.
int Fd(FileSystem::Handle handle) {
  return static_cast<int>(handle);
}

// Pipes, sockets and devices keep the default kOther. kLink can only come from a stat that did not
// follow links.
FileInfo InfoFromStat(const struct stat& st) {
  FileInfo info;
  if (S_ISREG(st.st_mode)) {
    info.kind = FileInfo::Kind::kPlain;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = FileInfo::Kind::kFolder;
  } else if (S_ISLNK(st.st_mode)) {
    info.kind = FileInfo::Kind::kLink;
  }
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.inode = static_cast<std::uint64_t>(st.st_ino);
  info.size = static_cast<std::int64_t>(st.st_size);
  // Widened before multiplying so the product is 64-bit: 2 s and 5 ns give 2000000005.
  info.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // The mask cuts off the file type: mode 0100644 becomes 0644.
  info.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
  return info;
}

/// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), empty
/// when it cannot be read.
std::string StartTimeOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) is in parentheses and may hold blanks: count after its end.
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) {
    return {};
  }
  // The first word after the parenthesis is field 3, so counting starts there and field 22 is the
  // 20th word read. The last ')' is the one searched for, because the command name may itself
  // contain one.
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22 && fields >> field; ++n) {
    if (n == 22) {
      return field;
    }
  }
  return {};
}

std::string HostName() {
  char host[256] = {};
  // One byte is held back so that the zeroed array still ends the string if the name is cut short.
  if (::gethostname(host, sizeof host - 1) != 0) {
    return "localhost";
  }
  return host;
}

}  // namespace

FileSystem::Handle NativeFileSystem::OpenFolder(const std::filesystem::path& path) {
  const char* name = path.empty() ? "." : path.c_str();
  int fd;
  do {
    // O_DIRECTORY makes a plain file fail here. Without O_CLOEXEC a started program would inherit
    // the descriptor and could keep the folder's flock after this process has ended.
    fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == EACCES) {
    // A folder that may be written but not read: opened only to name its files by (it cannot
    // be listed or locked then, and the lock file holds it).
    fd = ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return fd;
}

int NativeFileSystem::LockFolder(Handle folder) {
  int rc;
  do {
    // flock belongs to the open descriptor, not the process: a second OpenFolder of the same
    // folder in this process is refused as well.
    rc = ::flock(Fd(folder), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : -1;
}

int NativeFileSystem::ListFolder(Handle folder, std::vector<std::string>& names) {
  names.clear();
  // A descriptor of its own, so that reading the folder moves no position of the held one.
  int fd = ::openat(Fd(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  // On success the stream owns fd and closedir closes it; only when this fails must fd be closed
  // by hand.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return -1;
  }
  while (const struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(std::move(name));
    }
  }
  ::closedir(dir);
  return 0;
}

FileSystem::Handle NativeFileSystem::CreateNew(Handle folder, const std::string& name,
                                               std::uint32_t permissions) {
  int fd;
  do {
    // O_EXCL refuses even a link that leads nowhere. The process's mask may clear some of the bits
    // asked for; SetPermissions can set them exactly afterwards.
    fd = ::openat(Fd(folder), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(permissions));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

FileSystem::Handle NativeFileSystem::OpenToRead(Handle folder, const std::string& name) {
  int fd;
  do {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang before ReadFileOf could
    // find out its kind through InfoOf.
    fd = ::openat(Fd(folder), name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int NativeFileSystem::Info(Handle folder, const std::string& name, bool followLinks,
                           FileInfo& info) {
  struct stat st {};
  // For a link that leads nowhere, following fails with ENOENT, while not following succeeds and
  // reports kLink. `info` is untouched on failure.
  if (::fstatat(Fd(folder), name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return -1;
  }
  info = InfoFromStat(st);
  return 0;
}

int NativeFileSystem::Rename(Handle folder, const std::string& from, const std::string& to) {
  return ::renameat(Fd(folder), from.c_str(), Fd(folder), to.c_str());
}

int NativeFileSystem::Remove(Handle folder, const std::string& name) {
  // With flags 0 a folder is refused, not removed.
  return ::unlinkat(Fd(folder), name.c_str(), 0);
}

std::int64_t NativeFileSystem::Read(Handle file, void* data, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(Fd(file), data, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

std::int64_t NativeFileSystem::Write(Handle file, const void* data, std::size_t size) {
  ssize_t written;
  do {
    // A nearly full disk may take part of the bytes and report that count; the next call then
    // fails with ENOSPC, which is how WriteAllOf comes to see it.
    written = ::write(Fd(file), data, size);
  } while (written < 0 && errno == EINTR);
  return written;
}

int NativeFileSystem::InfoOf(Handle file, FileInfo& info) {
  struct stat st {};
  if (::fstat(Fd(file), &st) != 0) {
    return -1;
  }
  info = InfoFromStat(st);
  return 0;
}

int NativeFileSystem::SetPermissions(Handle file, std::uint32_t permissions) {
  // fchmod is not subject to the process's mask, so the file gets exactly these bits.
  return ::fchmod(Fd(file), static_cast<mode_t>(permissions & 07777));
}

int NativeFileSystem::Sync(Handle file) {
  return ::fsync(Fd(file));
}

int NativeFileSystem::Close(Handle file) {
  // On Linux the descriptor is gone even when close reports EINTR, so it is never retried.
  return ::close(Fd(file));
}

FileSystem& NativeFileSystem::HandleOwner() {
  return SystemFileSystem();
}

FileError NativeFileSystem::LastError() {
  switch (errno) {
    case 0:
      return FileError::kNone;
    case ENOENT:
      return FileError::kNotFound;
    case EEXIST:
      return FileError::kExists;
    case EWOULDBLOCK:
      return FileError::kWouldBlock;
    // These are flock's answers on a file system without lock support, kept apart from a lock that
    // another holder has.
    case ENOLCK:
    case EOPNOTSUPP:
      return FileError::kNoLocks;
    case ENOSPC:
    // EFBIG arrives here only while SIGXFSZ is ignored (IgnoreFileSizeSignal); EDQUOT is a used-up
    // quota.
    case EFBIG:
    case EDQUOT:
      return FileError::kNoSpace;
    default:
      return FileError::kOther;
  }
}

std::string NativeFileSystem::LastErrorText(bool localized) {
  return localized ? std::string(std::strerror(errno)) : std::string("cannot read");
}

void NativeFileSystem::ThisProcess(std::string& host, std::uint64_t& number, std::string& start) {
  const long pid = static_cast<long>(::getpid());
  host = HostName();
  number = static_cast<std::uint64_t>(pid);
  // Taken by the same function as in ProcessOfNumberRuns, so ProcessRuns can compare the two texts
  // as they are.
  start = StartTimeOf(pid);
}

bool NativeFileSystem::ProcessOfNumberRuns(std::uint64_t number, std::string& start) {
  const long pid = static_cast<long>(number);
  // Signal 0 sends nothing and only tests for existence. Failing with EPERM means the process
  // exists under another user, so only ESRCH counts as ended. The number must be positive, since
  // kill gives zero and negative ones a group meaning; ProcessRuns sees to that.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
    return false;
  }
  start = StartTimeOf(pid);
  return true;
}

FileSystem& SystemFileSystem() {
  static NativeFileSystem system;
  return system;
}

void IgnoreFileSizeSignal() {
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace stablora
