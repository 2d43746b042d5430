// The simulated set's monotonic clock. Tests switch it to manual mode and
// move it forward by hand; every timed wait of the platform (sleeps, event
// and queue time-outs, the watchdog) runs on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::clock {

std::uint64_t now_us();
bool manual();
void set_manual(bool on);
void advance_us(std::uint64_t us);

// Deadline helper that saturates instead of overflowing for "wait for ever".
inline std::uint64_t deadline_after_ms(std::int64_t ms) {
  if (ms < 0) return UINT64_MAX;
  return now_us() + static_cast<std::uint64_t>(ms) * 1000u;
}

// A wait on the clock, counted while it lasts. A timed wait notes each look
// at the clock, so a test can tell when every timed waiter has seen the
// latest advance; a thread a timed wait let go counts as running until it waits
// again or ends.
class Wait {
 public:
  explicit Wait(bool timed);
  ~Wait();
  Wait(const Wait&) = delete;
  Wait& operator=(const Wait&) = delete;
  // The clock's reading, noted as seen by this waiter.
  std::uint64_t look();
  // Like look(), but a reading at or past `deadline_us` ends the wait in the
  // same step: a waiter on its way out never counts as one that has seen the
  // clock and waits on, so a test cannot move the clock past its wake-up.
  std::uint64_t look_until(std::uint64_t deadline_us);

 private:
  void end_locked();
  bool timed_;
  bool ended_ = false;
  std::uint64_t seen_ = UINT64_MAX;
};

// Number of waits with a deadline in progress (tests move the clock once
// the waiter they expect is waiting).
int timed_waiters();
// True while the clock is manual, at least `min_waiters` timed waits are in
// progress, each of them has looked at the clock since its latest advance,
// and no other thread than the caller was let go by a timed wait and has not yet
// waited again: nothing happens on the clock until it moves.
bool settled(int min_waiters);

// Waits on `cv` until `ready()` or the platform clock reaches `deadline_us`
// (UINT64_MAX: no limit). Returns ready(). In manual mode the wait re-checks
// the clock every millisecond of real time, so an advance from another thread
// is seen without every waiter having to be registered.
template <class Ready>
bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                std::uint64_t deadline_us, Ready ready) {
  Wait wait(deadline_us != UINT64_MAX);
  for (;;) {
    if (ready()) return true;
    std::uint64_t now = wait.look_until(deadline_us);
    if (deadline_us != UINT64_MAX && now >= deadline_us) return false;
    if (manual()) {
      cv.wait_for(lock, std::chrono::milliseconds(1));
    } else if (deadline_us == UINT64_MAX) {
      cv.wait(lock);
    } else {
      cv.wait_for(lock, std::chrono::microseconds(deadline_us - now));
    }
  }
}

void sleep_us(std::uint64_t us);

}  // namespace platform::clock
