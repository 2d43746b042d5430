// The media library's own thread: it reads folders and decodes files for the
// answers that the caller's thread hands over later, so that a folder of a
// thousand files or a film's first frame never holds up the GUI's redraw.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::psl {

// One piece of work for an answer, run once on the library's thread.
class Preparation {
 public:
  explicit Preparation(std::function<void()> work) : work_(std::move(work)) {}
  bool done() const;
  // Blocks until the work has run.
  void wait() const;
  // Waits at most `bound`; whether the work has run.
  bool wait_at_most(std::chrono::milliseconds bound) const;

 private:
  friend class Worker;
  std::function<void()> work_;
  bool done_ = false;
};

// Queues the work on the library's thread (started on first use) and returns
// its handle. With `due_us` passed on the set's clock when the work ends, the
// ready callback is called from that thread.
std::shared_ptr<Preparation> prepare(std::function<void()> work, std::uint64_t due_us);

// Blocks until every queued piece of work has run: work of a library that
// is reset must not read the set's files or the process's statics later.
// A thread held up longer than kLongestPreparationWait (a medium that stops
// answering) is not waited for: its work is left behind, the work queued
// after it is dropped, and false is returned. The process should then end
// without running its static destructors, which that work may still use.
constexpr std::chrono::milliseconds kLongestPreparationWait{2000};
bool finish_preparations();

// Runs the work on the library's thread and waits for it at most a short
// while (the keys never wait longer): whether it has run. Work that has not
// run by then finishes later for nobody; while the thread is held up in a
// read, nothing is waited for at all. On the manual clock the wait is the
// longest one, as the tests expect the set to have answered.
constexpr std::chrono::milliseconds kLongestKeyWait{50};
bool run_briefly(std::function<void()> work);
// Whether the library's thread has been on one piece of work longer than
// the keys may wait (a medium that is slow or stopped answering).
bool library_held_up();
// Waits for queued work as run_briefly does; whether it has run.
bool wait_briefly(const Preparation& preparation);

// Tells the caller (the ready callback) of an answer that another thread
// than the library's made ready.
void answer_ready();

// Whether the caller hands an answer over only once its work has run, by
// waiting for it: on the manual clock a step of the clock answers everything
// that falls due within it, as the tests expect of the set.
bool wait_for_preparations();

// For a due answer whose work has not run, with the library's lock held:
// false when the answer is handed over on a later dispatch (after the ready
// callback); true once the work has run, the lock let go meanwhile, so that
// the caller looks at its queue again.
bool await_preparation(std::unique_lock<std::mutex>& lock, std::shared_ptr<Preparation> preparation);

}  // namespace platform::psl
