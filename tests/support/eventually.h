// Waits for a condition that another thread makes true: the expected event,
// looked at every 2 ms. The limit only turns a fault into a failure instead
// of a hang, so it is far beyond what the condition takes on a loaded
// two-core machine (a sanitized application at a load of 30 once took four
// minutes for a scan of a few seconds); CTest's time-out bounds the rest.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

// How long a test waits for something that should come, in milliseconds.
inline constexpr int kPatienceMs = 180000;

inline bool eventually(const std::function<bool()>& condition, int milliseconds = kPatienceMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace TestSupport
