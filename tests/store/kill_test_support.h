#pragma once

// A child process by fork, killed by SIGKILL: for the tests of saves cut short, on POSIX systems.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace stablora::test {

/// Forks a child that calls `step` again and again with true, false, true, ... (the changed and
/// the unchanged state in turn) and kills it by SIGKILL `delayMicros` after its first step has
/// ended; `status` is the child's wait status.
inline void KillWhileRepeating(const std::function<void(bool)>& step, long delayMicros,
                               int& status) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    for (bool first = true, changed = true;; first = false, changed = !changed) {
      step(changed);
      if (first) {
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
      }
    }
  }
  close(ready[1]);
  char byte;
  EXPECT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
  ::kill(child, SIGKILL);
  status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
}

}  // namespace stablora::test
