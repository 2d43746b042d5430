#include "platform/sim_clock.h"

#include <atomic>
#include <thread>

namespace platform::clock {
namespace {

std::atomic<bool> manual_mode{false};
std::atomic<std::uint64_t> manual_now{0};
std::atomic<int> waiters{0};

std::uint64_t real_now_us() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

std::uint64_t now_us() { return manual_mode.load() ? manual_now.load() : real_now_us(); }

void timed_wait_began() { waiters.fetch_add(1); }
void timed_wait_ended() { waiters.fetch_sub(1); }
int timed_waiters() { return waiters.load(); }

bool manual() { return manual_mode.load(); }

void set_manual(bool on) {
  if (on == manual_mode.load()) return;
  // The manual clock starts where the real one stands, so time stamps taken
  // before the switch stay comparable.
  if (on) manual_now.store(real_now_us());
  manual_mode.store(on);
}

void advance_us(std::uint64_t us) { manual_now.fetch_add(us); }

void sleep_us(std::uint64_t us) {
  if (!manual()) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    return;
  }
  timed_wait_began();
  std::uint64_t deadline = now_us() + us;
  while (manual() && now_us() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  timed_wait_ended();
}

}  // namespace platform::clock
