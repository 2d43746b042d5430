#include "platform/psl_worker.h"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/psl.h"
#include "platform/sim_clock.h"

namespace platform::psl {

// How long the library's thread rests before it gives freed memory back.
constexpr std::chrono::milliseconds kRestBeforeGivingBack{100};

class Worker {
 public:
  static Worker& instance() {
    // Never destroyed: the thread may still wait on it while the process ends.
    static Worker* worker = [] {
      pthread_atfork(nullptr, nullptr, [] { forked_child(); });
      return new Worker;
    }();
    return *worker;
  }

  std::shared_ptr<Preparation> queue(std::function<void()> work, std::uint64_t due_us) {
    auto preparation = std::make_shared<Preparation>(std::move(work));
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) {
      started_ = true;
      std::thread([this, generation = generation_] { run(generation); }).detach();
    }
    jobs_.push_back(Job{preparation, due_us});
    work_.notify_one();
    return preparation;
  }

  bool done(const Preparation& preparation) {
    std::lock_guard<std::mutex> lock(mutex_);
    return preparation.done_;
  }

  void wait(const Preparation& preparation) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return preparation.done_; });
  }

  bool wait_at_most(const Preparation& preparation, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, bound, [&] { return preparation.done_; });
  }

  // The thread has been on one piece of work longer than `bound`.
  bool held_up(std::chrono::milliseconds bound) {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ && std::chrono::steady_clock::now() - busy_since_ > bound;
  }

  bool finish_all(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_.wait_for(lock, bound, [this] { return jobs_.empty() && !busy_; })) return true;
    // The thread is held up (a medium that stopped answering): the set does
    // not wait for it. Its work is left behind, the queued work is dropped
    // (whoever waits for it is woken), and new work gets a thread of its own.
    for (Job& job : jobs_) job.preparation->done_ = true;
    jobs_.clear();
    if (busy_) ++left_behind_;
    busy_ = false;
    started_ = false;
    ++generation_;
    work_.notify_all();
    finished_.notify_all();
    return false;
  }

  int left_behind() {
    std::lock_guard<std::mutex> lock(mutex_);
    return left_behind_;
  }

  void hold(bool held) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = held;
      released_.notify_all();
    }
    if (!held) return;
    queue(
        [this] {
          std::unique_lock<std::mutex> lock(mutex_);
          released_.wait(lock, [this] { return !held_; });
        },
        0);
  }

  void tell_ready() {
    PslReadyCallback ready;
    void* context;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready = ready_;
      context = ready_context_;
    }
    if (ready && !clock::manual()) ready(context);
  }

  void set_ready_callback(PslReadyCallback callback, void* context) {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = callback;
    ready_context_ = context;
  }

 private:
  struct Job {
    std::shared_ptr<Preparation> preparation;
    std::uint64_t due_us;
  };

  // A child of fork has none of the parent's threads: it starts its own.
  static void forked_child() {
    Worker& worker = instance();
    new (&worker.mutex_) std::mutex;
    new (&worker.work_) std::condition_variable;
    new (&worker.finished_) std::condition_variable;
    new (&worker.released_) std::condition_variable;
    worker.started_ = false;
    worker.busy_ = false;
    worker.held_ = false;
    worker.left_behind_ = 0;
    worker.jobs_.clear();
  }

  void run(std::uint64_t generation) {
    // At the GUI's own priority: the simulated set shares its host with
    // other work, and a thread below it would wait behind all of that.
    std::unique_lock<std::mutex> lock(mutex_);
    // Pictures decoded here are freed on the GUI thread into this thread's
    // heap, which keeps their memory unless asked to give it back. It is
    // given back once the thread has rested a while: asking after each of
    // the requests a list sends one after the other cost more than the
    // requests themselves.
    bool give_back = false;
    for (;;) {
      const auto more = [&] { return !jobs_.empty() || generation_ != generation; };
      if (give_back && !work_.wait_for(lock, kRestBeforeGivingBack, more)) {
        give_back = false;
        lock.unlock();
        malloc_trim(0);
        lock.lock();
        continue;
      }
      work_.wait(lock, more);
      if (generation_ != generation) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      busy_since_ = std::chrono::steady_clock::now();
      lock.unlock();
      job.preparation->work_();
      job.preparation->work_ = nullptr;
      lock.lock();
      job.preparation->done_ = true;
      finished_.notify_all();
      if (generation_ != generation) {
        // Left behind: its answer is no one's any more.
        --left_behind_;
        return;
      }
      PslReadyCallback ready = ready_;
      void* context = ready_context_;
      lock.unlock();
      // An answer that has fallen due waits for the caller's next dispatch.
      if (ready && !clock::manual() && clock::now_us() >= job.due_us) ready(context);
      give_back = true;
      lock.lock();
      if (generation_ != generation) {
        --left_behind_;
        return;
      }
      busy_ = false;
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::condition_variable released_;
  std::deque<Job> jobs_;
  bool started_ = false;
  // A job (with its ready callback) is running.
  bool busy_ = false;
  std::chrono::steady_clock::time_point busy_since_{};
  // Each thread serves one generation; a thread left behind serves none.
  std::uint64_t generation_ = 0;
  int left_behind_ = 0;
  bool held_ = false;
  PslReadyCallback ready_ = nullptr;
  void* ready_context_ = nullptr;
};

bool Preparation::done() const { return Worker::instance().done(*this); }

void Preparation::wait() const { Worker::instance().wait(*this); }

bool Preparation::wait_at_most(std::chrono::milliseconds bound) const {
  return Worker::instance().wait_at_most(*this, bound);
}

std::shared_ptr<Preparation> prepare(std::function<void()> work, std::uint64_t due_us) {
  return Worker::instance().queue(std::move(work), due_us);
}

void answer_ready() { Worker::instance().tell_ready(); }

bool finish_preparations() { return Worker::instance().finish_all(kLongestPreparationWait); }

bool wait_for_preparations() { return clock::manual(); }

bool wait_briefly(const Preparation& preparation) {
  Worker& worker = Worker::instance();
  if (wait_for_preparations()) return worker.wait_at_most(preparation, kLongestPreparationWait);
  // A thread held up in a read answers nothing soon.
  if (worker.held_up(kLongestKeyWait)) return worker.done(preparation);
  return worker.wait_at_most(preparation, kLongestKeyWait);
}

bool library_held_up() { return Worker::instance().held_up(kLongestKeyWait); }

bool run_briefly(std::function<void()> work) {
  Worker& worker = Worker::instance();
  // Not queued behind a read that holds the thread up, for nobody.
  if (!wait_for_preparations() && worker.held_up(kLongestKeyWait)) return false;
  return wait_briefly(*worker.queue(std::move(work), UINT64_MAX));
}

bool await_preparation(std::unique_lock<std::mutex>& lock, std::shared_ptr<Preparation> preparation) {
  if (!wait_for_preparations()) return false;
  lock.unlock();
  // Even on the manual clock a read that never returns holds no one for good.
  const bool done = preparation->wait_at_most(kLongestPreparationWait);
  lock.lock();
  return done;
}

}  // namespace platform::psl

extern "C" {

void PslMediaSetReadyCallback(PslReadyCallback callback, void* context) {
  platform::psl::Worker::instance().set_ready_callback(callback, context);
}

void PSLSIM_HoldLibraryThread(int held) { platform::psl::Worker::instance().hold(held != 0); }

int PSLSIM_LibraryThreadLeftBehind(void) { return platform::psl::Worker::instance().left_behind(); }

}  // extern "C"
