// Waits for a condition that another thread makes true: the expected event,
// looked at every 2 ms, with a real-time limit so a fault fails the test
// instead of hanging it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

inline bool eventually(const std::function<bool()>& condition, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 2) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

}  // namespace TestSupport
