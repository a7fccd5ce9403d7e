#pragma once

#include <filesystem>
#include <thread>

#include "store/startup.h"
#include "store/store.h"

namespace stablora {

/// The reading half of start-up (ReadStartUpTables) run on a thread of its own, into a store of
/// its own, so that the tables load while the caller's thread does other work (a window session
/// makes its QApplication meanwhile).
///
/// Which thread does what: from Start to Wait the worker alone touches the store and alone makes
/// cells (interning is not thread-safe), so in that time the caller's thread must neither touch
/// the store nor make, assign or derive a cell. Starting the thread and joining it order
/// everything: what the caller set before Start is seen by the worker, and what the worker made
/// is seen by the caller after Wait.
class StartUpReading {
 public:
  StartUpReading() = default;
  /// Waits for a reading still running.
  ~StartUpReading();
  StartUpReading(const StartUpReading&) = delete;
  StartUpReading& operator=(const StartUpReading&) = delete;

  /// Starts reading the data files of `folder` into the store on a worker thread (on the
  /// caller's thread instead, done when Start returns, when no thread can be made or `overlapped`
  /// is false). Expects the folder to be held already (nothing may be read before its lock is
  /// taken), and Start not called before.
  void Start(const std::filesystem::path& folder, LoadPurpose purpose = LoadPurpose::kEditing,
             bool overlapped = true);

  /// Whether Start has been called.
  bool Started() const { return started_; }

  /// Waits for the reading to end and gives its result, as ReadStartUpTables gives it; from then
  /// on the store and the cells belong to the caller's thread. Expects Start to have been called.
  StartUpResult Wait();

  /// The store read into, with its Directory set by Start: touch it only before Start or after
  /// Wait.
  Store& store() { return store_; }

 private:
  Store store_;
  StartUpResult result_;
  bool started_ = false;
  std::thread worker_;
};

}  // namespace stablora
