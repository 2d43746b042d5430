#include "platform/sim_clock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::clock {
namespace {

std::atomic<bool> manual_mode{false};
std::atomic<std::uint64_t> manual_now{0};
// Timed waiters, and how many of them have not yet looked at the clock
// since its last advance.
std::mutex waiters_mutex;
std::condition_variable waiters_changed;
int waiters = 0;
int unseen = 0;
std::atomic<std::uint64_t> advance_count{0};

std::uint64_t real_now_us() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

std::uint64_t now_us() { return manual_mode.load() ? manual_now.load() : real_now_us(); }

void timed_wait_began(std::uint64_t& seen) {
  std::lock_guard<std::mutex> lock(waiters_mutex);
  ++waiters;
  seen = advance_count.load();
  waiters_changed.notify_all();
}

void timed_wait_ended(std::uint64_t& seen) {
  std::lock_guard<std::mutex> lock(waiters_mutex);
  --waiters;
  if (seen != advance_count.load()) --unseen;
  waiters_changed.notify_all();
}

int timed_waiters() {
  std::lock_guard<std::mutex> lock(waiters_mutex);
  return waiters;
}

std::uint64_t advances() { return advance_count.load(); }

void kept_waiting(std::uint64_t& seen, std::uint64_t advance) {
  if (seen == advance) return;
  std::lock_guard<std::mutex> lock(waiters_mutex);
  // Only the latest advance counts: an older one was already replaced.
  if (advance != advance_count.load()) return;
  seen = advance;
  --unseen;
  waiters_changed.notify_all();
}

bool wait_for_waiters(int count, int timeout_ms) {
  std::unique_lock<std::mutex> lock(waiters_mutex);
  return waiters_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return waiters >= count; });
}

bool wait_advance_seen(int timeout_ms) {
  std::unique_lock<std::mutex> lock(waiters_mutex);
  return waiters_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [] { return unseen == 0; });
}

bool manual() { return manual_mode.load(); }

void set_manual(bool on) {
  if (on == manual_mode.load()) return;
  // The manual clock starts where the real one stands, so time stamps taken
  // before the switch stay comparable.
  if (on) manual_now.store(real_now_us());
  manual_mode.store(on);
}

void advance_us(std::uint64_t us) {
  std::lock_guard<std::mutex> lock(waiters_mutex);
  manual_now.fetch_add(us);
  advance_count.fetch_add(1);
  unseen = waiters;
}

void sleep_us(std::uint64_t us) {
  if (!manual()) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    return;
  }
  std::uint64_t seen = 0;
  timed_wait_began(seen);
  std::uint64_t deadline = now_us() + us;
  for (;;) {
    std::uint64_t advance = advances();
    if (!manual() || now_us() >= deadline) break;
    kept_waiting(seen, advance);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  timed_wait_ended(seen);
}

}  // namespace platform::clock
