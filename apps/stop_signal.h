// A one-way stop request that tasks wait on with a time-out on the set's
// clock, so that a task sleeping between its rounds of work ends at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/sim_clock.h"

namespace shell {

class StopSignal {
 public:
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  void rearm() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = false;
  }
  bool stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }
  // True when stopped before `milliseconds` passed.
  bool wait_for(int milliseconds) { return wait_until(platform::clock::deadline_after_ms(milliseconds)); }
  // True when stopped before the set's clock reached `deadline_us`.
  bool wait_until(std::uint64_t deadline_us) {
    std::unique_lock<std::mutex> lock(mutex_);
    return platform::clock::wait_until(lock, changed_, deadline_us, [&] { return stopped_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
};

}  // namespace shell
