#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace stablora {

struct Store;

/// What a failed file call met, in the cases the program tells apart.
enum class FileError {
  kNone,
  kNotFound,    ///< no file or folder of that name
  kExists,      ///< the name is taken (an exclusive create)
  kWouldBlock,  ///< a lock held by another holder
  kNoLocks,     ///< the file system keeps no locks
  kNoSpace,     ///< the disk is full or the file-size limit is reached
  kOther,
};

/// The kind and identity of a file as the file system tells them.
struct FileInfo {
  enum class Kind { kPlain, kFolder, kLink, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint32_t permissions = 0;  ///< the permission bits (07777), where the system keeps them
};

/// The file calls of the store: a data folder is opened once and its files are named relative to
/// it, so that whatever is later put at the folder's path, the store keeps working on the folder
/// it opened. Every call that fails returns -1 (or kNoHandle) and leaves what it met in
/// LastError. The store holds the one it uses (Store::Files): the program passes the system's own
/// (SystemFileSystem), a test may pass one that makes a chosen call fail, so that every step of a
/// save can be seen to fail. Names are single file names of the folder, never paths.
class FileSystem {
 public:
  /// An open file or folder.
  using Handle = std::int64_t;
  static constexpr Handle kNoHandle = -1;

  virtual ~FileSystem() = default;

  /// Opens a folder to name its files by (and to lock and sync it); not passed on to programs
  /// that the process starts.
  virtual Handle OpenFolder(const std::filesystem::path& path) = 0;
  /// Holds `folder` exclusively, without waiting: 0, or -1 with kWouldBlock (another holder) or
  /// another error (kNoLocks: the file system keeps none). The hold ends when the handle closes.
  virtual int LockFolder(Handle folder) = 0;
  /// The names in `folder` ("." and ".." left out): 0, or -1.
  virtual int ListFolder(Handle folder, std::vector<std::string>& names) = 0;

  /// Creates file `name` of `folder` for writing, exclusively (kExists when the name is taken,
  /// by a file or a link) and never through a link, with the given permission bits before the
  /// process's mask.
  virtual Handle CreateNew(Handle folder, const std::string& name, std::uint32_t permissions) = 0;
  /// Opens file `name` of `folder` for reading, through links; opening never waits (a named pipe
  /// without a writer opens at once).
  virtual Handle OpenToRead(Handle folder, const std::string& name) = 0;
  /// The kind and identity of file `name` of `folder`, through links or of the link itself.
  virtual int Info(Handle folder, const std::string& name, bool followLinks, FileInfo& info) = 0;
  /// Renames `from` to `to` in `folder`, replacing `to` atomically when it exists (a link at
  /// `to` is replaced itself, never what it leads to).
  virtual int Rename(Handle folder, const std::string& from, const std::string& to) = 0;
  /// Removes file `name` of `folder` (a link itself, never what it leads to).
  virtual int Remove(Handle folder, const std::string& name) = 0;

  /// Reads up to `size` bytes: the number read (0 at the end), or -1.
  virtual std::int64_t Read(Handle file, void* data, std::size_t size) = 0;
  /// Writes up to `size` bytes: the number written (possibly fewer than asked), or -1.
  virtual std::int64_t Write(Handle file, const void* data, std::size_t size) = 0;
  /// The kind and identity of an open file.
  virtual int InfoOf(Handle file, FileInfo& info) = 0;
  /// Sets the permission bits of an open file.
  virtual int SetPermissions(Handle file, std::uint32_t permissions) = 0;
  /// Makes what was written to a file, or the renames in a folder, durable.
  virtual int Sync(Handle file) = 0;
  /// Closes a handle; it is released even when this reports a failure.
  virtual int Close(Handle file) = 0;

  /// The file calls that close a held folder's handle at the end: the handles are the system's,
  /// and a store may outlive the file calls it was given (a test's), so the system's own close
  /// them; file calls of their own kind of handle return themselves.
  virtual FileSystem& HandleOwner() = 0;

  /// What the last failed call of this thread met.
  virtual FileError LastError() = 0;
  /// The system's text for the last failed call of this thread, for the person; `localized`
  /// false gives a plain "cannot read" (the system's catalogue may be changing on another thread).
  virtual std::string LastErrorText(bool localized) = 0;

  /// This host's name, this process's number and when it started (empty when not known).
  virtual void ThisProcess(std::string& host, std::uint64_t& number, std::string& start) = 0;
  /// Whether the process of that number on this host runs: false only when it is known to have
  /// ended. When it runs, `start` is set to when it started (empty when not known).
  virtual bool ProcessOfNumberRuns(std::uint64_t number, std::string& start) = 0;

  /// This process, as a lock file names it: the host name, the process id and the process's
  /// start time, one a line.
  std::string ProcessIdentity();
  /// Whether a process named so on this host (ProcessIdentity's text) still runs: false only
  /// when it is known to have ended; a process of that number that started at another time is
  /// another process. `sameHost` is set when the text names this host.
  bool ProcessRuns(const std::string& identity, bool& sameHost);
};

/// The system's own calls, of the system the program is built for; each system's build has its
/// own implementation. On Linux (file_ops_posix.cpp) the POSIX calls, those that a signal
/// interrupts going on; the folder is an open descriptor, held by flock. On Windows
/// (file_ops_windows.cpp) names are UTF-16 at the system's border; a folder is opened sharing
/// everything (Explorer, the read-only forms and the renames inside it go on) and its files are
/// named by where the system says the open folder stands now; it is held by a semaphore named
/// after its identity on its volume; files are made with CREATE_NEW, synced by FlushFileBuffers
/// and renamed by MoveFileExW with write-through; identities come from
/// GetFileInformationByHandle. Of the permission bits only the read-only attribute is kept.
class NativeFileSystem : public FileSystem {
 public:
  Handle OpenFolder(const std::filesystem::path& path) override;
  int LockFolder(Handle folder) override;
  int ListFolder(Handle folder, std::vector<std::string>& names) override;
  Handle CreateNew(Handle folder, const std::string& name, std::uint32_t permissions) override;
  Handle OpenToRead(Handle folder, const std::string& name) override;
  int Info(Handle folder, const std::string& name, bool followLinks, FileInfo& info) override;
  int Rename(Handle folder, const std::string& from, const std::string& to) override;
  int Remove(Handle folder, const std::string& name) override;
  std::int64_t Read(Handle file, void* data, std::size_t size) override;
  std::int64_t Write(Handle file, const void* data, std::size_t size) override;
  int InfoOf(Handle file, FileInfo& info) override;
  int SetPermissions(Handle file, std::uint32_t permissions) override;
  int Sync(Handle file) override;
  int Close(Handle file) override;
  FileSystem& HandleOwner() override;
  FileError LastError() override;
  std::string LastErrorText(bool localized) override;
  void ThisProcess(std::string& host, std::uint64_t& number, std::string& start) override;
  bool ProcessOfNumberRuns(std::uint64_t number, std::string& start) override;
};

/// The system's file calls, shared by every store of the program (it holds no state).
FileSystem& SystemFileSystem();

/// Makes a write past the file-size limit fail like a full disk instead of ending the program by
/// a signal, so that it is reported like any failed save. Called before every save (one system
/// call), so that it holds whatever else changed the signal since.
void IgnoreFileSizeSignal();

/// A folder held open: opened once, closed with the last copy of the store that shares it. Its
/// files are named relative to it, wherever the folder stands later.
class HeldFolder {
 public:
  /// Opens `path` through `files`; open() tells whether it could be. It is closed through
  /// files.HandleOwner().
  HeldFolder(FileSystem& files, std::filesystem::path path);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  bool open() const { return handle_ != FileSystem::kNoHandle; }
  FileSystem::Handle handle() const { return handle_; }
  /// The path it was opened at (for messages; the folder may have moved since).
  const std::filesystem::path& path() const { return path_; }

 private:
  FileSystem* files_;
  std::filesystem::path path_;
  FileSystem::Handle handle_;
};

/// Reads the whole of file `name` of `folder`, a plain file of at most `limit` bytes (nothing is
/// read from a folder, a named pipe, a device or a larger file; opening never waits): false, with
/// `bytes` empty and a short English reason for the person ("not a plain file", "larger than
/// 64 MB", the system's error text, or "cannot read" without `localized`), when it cannot be.
bool ReadFileOf(FileSystem& files, FileSystem::Handle folder, const std::string& name,
                std::size_t limit, std::string& bytes, std::string& reason, bool localized);

/// The store's data folder, held open: opened through store.Files at its first use (or when
/// Directory names another folder than the one held), then shared by the copies of the store.
/// kNoHandle when it cannot be opened (tried again at the next use).
FileSystem::Handle FolderOf(Store& store);

/// ReadFileOf of data file `name` of the store's folder, with the data files' limit of 64 MB;
/// false when it cannot be read.
bool ReadFolderFile(Store& store, const std::string& name, std::string& bytes);

/// Whether anything at all stands at name `name` of the store's folder (a file, a folder, a
/// link to anything or nothing), or whether it cannot be told: false only when nothing is there.
bool FolderFileIsThere(Store& store, const std::string& name);

/// Writes all of `bytes`, going on after short writes.
bool WriteAllOf(FileSystem& files, FileSystem::Handle file, const std::string& bytes);

}  // namespace stablora
