#include "platform/psl_worker.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/psl.h"
#include "platform/sim_clock.h"

namespace platform::psl {

// How long a reader rests before it gives freed memory back.
constexpr std::chrono::milliseconds kRestBeforeGivingBack{100};

namespace {

using Clock = std::chrono::steady_clock;

// What every reader shares: the readers by medium, the receiver of the ready
// calls, the count of reads left behind and the tests' holds.
struct Readers {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Reader>> by_medium;
  PslReadyCallback ready = nullptr;
  void* ready_context = nullptr;
  // Pieces of work left behind that are still running.
  std::atomic<int> left_behind{0};
  std::set<std::string> held;
  std::condition_variable released;
};

// Replaced in a child of fork, which has none of the parent's threads: the
// parent's readers are not freed there, for their locks may have been held
// when the process was copied.
Readers*& current_readers() {
  static Readers* instance = nullptr;
  return instance;
}

Readers& readers() {
  // Never destroyed: a reader left behind may still use it while the process ends.
  static const bool made = [] {
    current_readers() = new Readers;
    pthread_atfork(nullptr, nullptr, [] { current_readers() = new Readers; });
    return true;
  }();
  (void)made;
  return *current_readers();
}

// An answer that has fallen due waits for the caller's next dispatch.
void tell_ready(std::uint64_t due_us) {
  PslReadyCallback ready = nullptr;
  void* context = nullptr;
  {
    Readers& all = readers();
    std::lock_guard<std::mutex> lock(all.mutex);
    ready = all.ready;
    context = all.ready_context;
  }
  if (ready && !clock::manual() && clock::now_us() >= due_us) ready(context);
}

}  // namespace

class Reader : public std::enable_shared_from_this<Reader> {
 public:
  std::shared_ptr<Preparation> queue(std::function<void()> work, std::uint64_t due_us) {
    auto preparation = std::make_shared<Preparation>(shared_from_this(), std::move(work));
    std::lock_guard<std::mutex> lock(mutex_);
    if (left_) {
      // Given up: its work is no one's.
      preparation->done_ = true;
      preparation->work_ = nullptr;
      return preparation;
    }
    if (!started_) {
      started_ = true;
      std::thread([self = shared_from_this()] { self->run(); }).detach();
    }
    jobs_.push_back(Job{preparation, due_us});
    work_.notify_one();
    return preparation;
  }

  bool done(const Preparation& preparation) {
    std::lock_guard<std::mutex> lock(mutex_);
    return preparation.done_;
  }

  bool wait_at_most(const Preparation& preparation, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, bound, [&] { return preparation.done_; });
  }

  void cancel(Preparation& preparation) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto queued = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.preparation.get() == &preparation; });
    if (queued == jobs_.end()) return;
    jobs_.erase(queued);
    preparation.done_ = true;
    preparation.work_ = nullptr;
    finished_.notify_all();
  }

  // How long the reader has been on the work it runs now; zero when idle.
  Clock::duration busy_for() {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ ? Clock::now() - busy_since_ : Clock::duration::zero();
  }

  bool finish_by(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_until(lock, deadline, [this] { return jobs_.empty() && !busy_; });
  }

  // The reader is given up: the queued work is dropped (whoever waits for it
  // is woken), a read under way is left behind, and the thread ends once it
  // is free.
  void leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (left_) return;
    left_ = true;
    for (Job& job : jobs_) {
      job.preparation->done_ = true;
      job.preparation->work_ = nullptr;
    }
    jobs_.clear();
    if (busy_) readers().left_behind.fetch_add(1);
    work_.notify_all();
    finished_.notify_all();
  }

 private:
  struct Job {
    std::shared_ptr<Preparation> preparation;
    std::uint64_t due_us;
  };

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Pictures decoded here are freed on the GUI thread into this thread's
    // heap, which keeps their memory unless asked to give it back. It is
    // given back once the thread has rested a while: asking after each of
    // the requests a list sends one after the other cost more than the
    // requests themselves.
    bool give_back = false;
    for (;;) {
      const auto more = [&] { return !jobs_.empty() || left_; };
      if (give_back && !work_.wait_for(lock, kRestBeforeGivingBack, more)) {
        give_back = false;
        lock.unlock();
        malloc_trim(0);
        lock.lock();
        continue;
      }
      work_.wait(lock, more);
      if (left_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      busy_since_ = Clock::now();
      lock.unlock();
      job.preparation->work_();
      lock.lock();
      job.preparation->work_ = nullptr;
      job.preparation->done_ = true;
      busy_ = false;
      finished_.notify_all();
      if (left_) {
        // Left behind: its answer is no one's any more.
        readers().left_behind.fetch_sub(1);
        return;
      }
      lock.unlock();
      tell_ready(job.due_us);
      give_back = true;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable finished_;
  std::deque<Job> jobs_;
  bool started_ = false;
  bool busy_ = false;
  bool left_ = false;
  Clock::time_point busy_since_{};
};

namespace {

std::shared_ptr<Reader> reader_of(const std::string& medium) {
  Readers& all = readers();
  std::lock_guard<std::mutex> lock(all.mutex);
  std::shared_ptr<Reader>& reader = all.by_medium[medium];
  if (!reader) reader = std::make_shared<Reader>();
  return reader;
}

// The medium's reader if it has one; no reader is made to be asked about.
std::shared_ptr<Reader> existing_reader(const std::string& medium) {
  Readers& all = readers();
  std::lock_guard<std::mutex> lock(all.mutex);
  auto found = all.by_medium.find(medium);
  return found == all.by_medium.end() ? nullptr : found->second;
}

bool held_up(Reader& reader, std::chrono::milliseconds bound) { return reader.busy_for() > bound; }

// The wait of run_briefly and wait_briefly: none for a reader held up in a
// read; on the manual clock as long as a library call may take.
std::chrono::milliseconds brief_wait(Reader& reader) {
  if (wait_for_preparations()) return held_up(reader, kLongestPreparationWait) ? std::chrono::milliseconds::zero() : kLongestPreparationWait;
  return held_up(reader, kLongestKeyWait) ? std::chrono::milliseconds::zero() : kLongestKeyWait;
}

}  // namespace

bool Preparation::done() const { return reader_->done(*this); }

bool Preparation::wait_at_most(std::chrono::milliseconds bound) const { return reader_->wait_at_most(*this, bound); }

void Preparation::cancel() { reader_->cancel(*this); }

std::shared_ptr<Preparation> prepare(const std::string& medium, std::function<void()> work, std::uint64_t due_us) {
  return reader_of(medium)->queue(std::move(work), due_us);
}

std::shared_ptr<Preparation> prepare(std::function<void()> work, std::uint64_t due_us) {
  return prepare(std::string(), std::move(work), due_us);
}

bool finish_preparations() {
  std::vector<std::shared_ptr<Reader>> all;
  {
    Readers& shared = readers();
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (auto& [medium, reader] : shared.by_medium) all.push_back(reader);
    shared.by_medium.clear();
  }
  // Each medium is waited for at once: one that stopped answering costs the
  // bound once, not once per medium.
  const Clock::time_point deadline = Clock::now() + kLongestPreparationWait;
  bool finished = true;
  for (const auto& reader : all) {
    if (!reader->finish_by(deadline)) finished = false;
    reader->leave();
  }
  return finished;
}

void leave_reader(const std::string& medium) {
  std::shared_ptr<Reader> reader;
  {
    Readers& all = readers();
    std::lock_guard<std::mutex> lock(all.mutex);
    auto found = all.by_medium.find(medium);
    if (found == all.by_medium.end()) return;
    reader = std::move(found->second);
    all.by_medium.erase(found);
  }
  reader->leave();
}

void answer_ready() { tell_ready(0); }

bool wait_for_preparations() { return clock::manual(); }

bool wait_briefly(const Preparation& preparation) {
  Reader& reader = *preparation.reader_;
  const std::chrono::milliseconds bound = brief_wait(reader);
  return bound == std::chrono::milliseconds::zero() ? reader.done(preparation) : reader.wait_at_most(preparation, bound);
}

bool reader_held_up(const std::string& medium) {
  std::shared_ptr<Reader> reader = existing_reader(medium);
  return reader && held_up(*reader, kLongestKeyWait);
}

bool run_briefly(const std::string& medium, std::function<void()> work) {
  std::shared_ptr<Reader> reader = reader_of(medium);
  // Not queued behind a read that holds the reader up, for nobody.
  if (brief_wait(*reader) == std::chrono::milliseconds::zero()) return false;
  std::shared_ptr<Preparation> preparation = reader->queue(std::move(work), UINT64_MAX);
  if (wait_briefly(*preparation)) return true;
  preparation->cancel();
  return false;
}

bool run_patiently(const std::string& medium, std::function<void()> work) {
  std::shared_ptr<Reader> reader = reader_of(medium);
  std::shared_ptr<Preparation> preparation = reader->queue(std::move(work), UINT64_MAX);
  const Clock::time_point deadline = Clock::now() + kLongestPreparationWait;
  while (!reader->done(*preparation)) {
    const Clock::duration left = std::min<Clock::duration>(deadline - Clock::now(), until_not_answering(*preparation));
    if (left <= Clock::duration::zero()) {
      preparation->cancel();
      return false;
    }
    reader->wait_at_most(*preparation, std::chrono::ceil<std::chrono::milliseconds>(left));
  }
  return true;
}

bool await_preparation(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Preparation>& preparation) {
  if (!wait_for_preparations()) return false;
  lock.unlock();
  // Even on the manual clock a read that never returns holds no one for good.
  const bool done = wait_briefly(*preparation);
  lock.lock();
  return done;
}

std::chrono::microseconds until_not_answering(const Preparation& preparation) {
  const Clock::duration busy = preparation.reader_->busy_for();
  const Clock::duration left = busy == Clock::duration::zero() ? Clock::duration(kLongestPreparationWait)
                                                              : std::max(Clock::duration::zero(), Clock::duration(kLongestPreparationWait) - busy);
  return std::chrono::duration_cast<std::chrono::microseconds>(left);
}

}  // namespace platform::psl

extern "C" {

void PslMediaSetReadyCallback(PslReadyCallback callback, void* context) {
  platform::psl::Readers& all = platform::psl::readers();
  std::lock_guard<std::mutex> lock(all.mutex);
  all.ready = callback;
  all.ready_context = context;
}

void PSLSIM_HoldReader(const char* medium, int held) {
  const std::string name = medium ? medium : "";
  platform::psl::Readers& all = platform::psl::readers();
  {
    std::lock_guard<std::mutex> lock(all.mutex);
    if (held) all.held.insert(name);
    else all.held.erase(name);
    all.released.notify_all();
  }
  if (!held) return;
  platform::psl::prepare(
      name,
      [name] {
        platform::psl::Readers& shared = platform::psl::readers();
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.released.wait(lock, [&] { return shared.held.count(name) == 0; });
      },
      0);
}

int PSLSIM_ReadersLeftBehind(void) { return platform::psl::readers().left_behind.load(); }

}  // extern "C"
