#include "platform/sim_clock.h"

#include <atomic>
#include <thread>

namespace platform::clock {
namespace {

std::atomic<bool> manual_mode{false};
std::atomic<std::uint64_t> manual_now{0};
// Added to the host's steady clock once the manual clock is given back, so
// that the reading carries on from where the hand left it: a monotonic clock
// never goes back, and deadlines taken on the moved clock stay ahead.
std::atomic<std::uint64_t> real_offset{0};
std::atomic<int> waiters{0};

// Who has seen the latest advance: taken with the clock's reading so that a
// look falls wholly before or after an advance.
struct Book {
  std::mutex mutex;
  std::uint64_t advances = 0;
  int current = 0;  // timed waiters that looked since the latest advance
  int let_go = 0;   // threads a timed wait let go that have not waited again
};

Book& book() {
  static Book instance;
  return instance;
}

// Whether this thread was let go by a timed wait and has not waited since;
// a thread that ends is no longer running.
struct LetGo {
  bool on = false;
  void set(bool value) {
    if (value == on) return;
    on = value;
    book().let_go += value ? 1 : -1;
  }
  ~LetGo() {
    if (!on) return;
    std::lock_guard<std::mutex> hold(book().mutex);
    set(false);
  }
};
thread_local LetGo let_go_here;

// The set's clock counts from its boot, whatever time the host has been up,
// so that the set behaves the same on a machine started a minute ago and on
// one up for a month. The application starts when the set has been up for
// ten seconds, as it follows the kernel's boot on the set.
constexpr std::uint64_t kUpAtStartUs = 10u * 1000u * 1000u;

std::uint64_t real_now_us() {
  static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return kUpAtStartUs + static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                        std::chrono::steady_clock::now() - start)
                                                        .count());
}

}  // namespace

std::uint64_t now_us() { return manual_mode.load() ? manual_now.load() : real_now_us() + real_offset.load(); }

Wait::Wait(bool timed) : timed_(timed) {
  std::lock_guard<std::mutex> hold(book().mutex);
  let_go_here.set(false);
  if (timed_) waiters.fetch_add(1);
}

Wait::~Wait() {
  if (!timed_) return;
  std::lock_guard<std::mutex> hold(book().mutex);
  end_locked();
}

void Wait::end_locked() {
  if (ended_) return;
  ended_ = true;
  waiters.fetch_sub(1);
  if (seen_ == book().advances) --book().current;
  let_go_here.set(true);
}

std::uint64_t Wait::look_until(std::uint64_t deadline_us) {
  std::lock_guard<std::mutex> hold(book().mutex);
  std::uint64_t now = now_us();
  if (timed_ && now >= deadline_us) {
    end_locked();
    return now;
  }
  if (timed_ && seen_ != book().advances) {
    seen_ = book().advances;
    ++book().current;
  }
  return now;
}

std::uint64_t Wait::look() {
  std::lock_guard<std::mutex> hold(book().mutex);
  if (timed_ && seen_ != book().advances) {
    seen_ = book().advances;
    ++book().current;
  }
  return now_us();
}

int timed_waiters() { return waiters.load(); }

bool settled(int min_waiters) {
  std::lock_guard<std::mutex> hold(book().mutex);
  int others_let_go = book().let_go - (let_go_here.on ? 1 : 0);
  int timed = waiters.load();
  return manual() && timed >= min_waiters && book().current == timed && others_let_go == 0;
}

bool manual() { return manual_mode.load(); }

void set_manual(bool on) {
  std::lock_guard<std::mutex> hold(book().mutex);
  if (on == manual_mode.load()) return;
  if (on) {
    // The manual clock starts where the real one stands, so time stamps
    // taken before the switch stay comparable.
    manual_now.store(real_now_us() + real_offset.load());
  } else {
    // Back on the host's clock from the hand's reading, or from the host's
    // if that has run further: never backwards.
    std::uint64_t real = real_now_us();
    std::uint64_t hand = manual_now.load();
    if (hand > real + real_offset.load()) real_offset.store(hand - real);
  }
  manual_mode.store(on);
}

void advance_us(std::uint64_t us) {
  std::lock_guard<std::mutex> hold(book().mutex);
  manual_now.fetch_add(us);
  ++book().advances;
  book().current = 0;
}

void sleep_us(std::uint64_t us) {
  if (!manual()) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    return;
  }
  Wait wait(true);
  std::uint64_t deadline = wait.look() + us;
  while (manual() && wait.look_until(deadline) < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace platform::clock
