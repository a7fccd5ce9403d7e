#pragma once

#include <filesystem>

namespace stablora {

/// An exclusive hold on a data folder, so that two sessions never write the same overlays at
/// once. The hold is a flock(2) on a read-only descriptor of the folder itself: nothing is
/// created in the folder (a read-only folder can be held too, and nothing is left behind), and
/// the kernel drops the hold when the descriptor closes, which happens however the process ends.
/// The descriptor is not passed on to programs that the process starts.
class FolderLock {
 public:
  enum class Outcome {
    kHeld,         ///< this object holds the folder until it is released or destroyed
    kBusy,         ///< another open descriptor (another process) holds the folder
    kUnavailable,  ///< the folder cannot be opened or the file system keeps no locks: not held
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  /// Tries once, without waiting, to hold `folder`, releasing any folder held before. kBusy
  /// leaves the other holder undisturbed.
  Outcome Acquire(const std::filesystem::path& folder);

  /// Lets the held folder go (nothing when none is held).
  void Release();

  /// Whether a folder is held.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace stablora
