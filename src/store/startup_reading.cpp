/*
 * Runs ReadStartUpTables into the object's own store, on a worker or in place, and keeps the
 * result for Wait to hand over.
 */
#include "store/startup_reading.h"

#include <system_error>

namespace stablora {

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// when Wait was not called.
StartUpReading::~StartUpReading() {
  if (worker_.joinable()) {
    worker_.join();
  }
}

void StartUpReading::Start(const std::filesystem::path& folder, LoadPurpose purpose,
                           bool overlapped) {
  started_ = true;
  store_.Directory = folder;
  if (!overlapped) {
    result_ = ReadStartUpTables(store_, purpose);
    return;
  }
  try {
    worker_ = std::thread([this, purpose] { result_ = ReadStartUpTables(store_, purpose); });
  } catch (const std::system_error&) {
    // No thread to be had: the same reading, only not overlapped.
    result_ = ReadStartUpTables(store_, purpose);
  }
}

StartUpResult StartUpReading::Wait() {
  if (worker_.joinable()) {
    worker_.join();
  }
  return result_;
}

}  // namespace stablora
