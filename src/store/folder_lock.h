#pragma once

#include <filesystem>
#include <memory>

#include "store/file_ops.h"

namespace stablora {

/// The name of the lock file that holds a folder whose file system keeps no locks.
inline constexpr const char* kLockFileName = ".stablora.lock";

/// An exclusive hold on a data folder, so that two sessions never write the same overlays at
/// once. The hold is a lock on a handle of the folder itself, opened once and kept: nothing is
/// created in the folder (a read-only folder can be held too, and nothing is left behind), and
/// the system drops the hold when the handle closes, which happens however the process ends.
/// Where the folder cannot be locked so (a file system without locks, a folder that can be
/// written but not read), a lock file kLockFileName is created exclusively in the folder instead,
/// naming this process (host, process id, start time); one whose process of this host no longer
/// runs is taken over, and it is removed when the hold is let go.
class FolderLock {
 public:
  enum class Outcome {
    kHeld,     ///< this object holds the folder until it is released or destroyed
    kBusy,     ///< another holder (another process of this host) holds the folder
    kRefused,  ///< neither lock can be had, or a lock file of another host or of unknown
               ///< content stands in the folder: not held
  };

  explicit FolderLock(FileSystem& files = SystemFileSystem()) : files_(files) {}
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Tries once, without waiting, to hold `folder`, releasing any folder held before. kBusy
  /// and kRefused leave another holder undisturbed.
  Outcome Acquire(const std::filesystem::path& folder);

  /// Lets the held folder go (nothing when none is held).
  void Release();

  /// Whether a folder is held.
  bool held() const { return folder_ != nullptr; }
  /// Whether the hold is the lock file's.
  bool byLockFile() const { return lockFile_; }
  /// The folder held, opened once (null when none is held): a store given it works on that very
  /// folder.
  const std::shared_ptr<HeldFolder>& folder() const { return folder_; }

 private:
  Outcome HoldByLockFile(const std::shared_ptr<HeldFolder>& folder);

  FileSystem& files_;
  std::shared_ptr<HeldFolder> folder_;
  bool lockFile_ = false;
};

}  // namespace stablora
