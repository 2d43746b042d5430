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
#include "platform/safe_file.h"
#include "platform/sanitizers.h"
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

namespace {
// The reader whose thread this is; null on any other thread.
thread_local Reader* this_threads_reader = nullptr;
}  // namespace

// A reader counts its progress by the calls of the file layer it makes: a
// medium is slow while its calls return, however long its work takes, and
// stops answering only when one call does not return.
class Reader : public std::enable_shared_from_this<Reader>, public SafeFile::CallWatch {
 public:
  void Began() override { call_since_ns_.store(Clock::now().time_since_epoch().count() | 1); }
  void Returned() override { call_since_ns_.store(0); }

  // How long the reader has been in one call of the file layer that has not
  // returned; zero while it makes progress (between calls, or idle).
  Clock::duration stuck_for() const {
    const std::int64_t since = call_since_ns_.load();
    if (since == 0) return Clock::duration::zero();
    return std::max(Clock::duration::zero(), Clock::now().time_since_epoch() - Clock::duration(since));
  }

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

  // Waits until the reader has run its work, by the deadline at the latest
  // and no longer than while it answers: a reader held up in one call for
  // the bound already is not waited for at all.
  bool finish_by(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (jobs_.empty() && !busy_) return true;
      const Clock::duration stuck = stuck_for();
      if (stuck >= kLongestPreparationWait) return false;
      const Clock::time_point now = Clock::now();
      if (now >= deadline) return false;
      finished_.wait_until(lock, std::min(deadline, now + (kLongestPreparationWait - stuck)));
    }
  }

  // The reader is given up: the queued work is dropped (whoever waits for it
  // is woken), a read under way is left behind, and the thread ends once it
  // is free.
  void leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (left_) return;
    left_ = true;
    drop_jobs();
    if (busy_) readers().left_behind.fetch_add(1);
    work_.notify_all();
  }

  // The queued work is dropped; whoever waits for it is woken.
  void drop_queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_jobs();
  }

 private:
  struct Job {
    std::shared_ptr<Preparation> preparation;
    std::uint64_t due_us;
  };

  void drop_jobs() {
    for (Job& job : jobs_) {
      job.preparation->done_ = true;
      job.preparation->work_ = nullptr;
    }
    jobs_.clear();
    finished_.notify_all();
  }

  // Under a sanitizer the heap is the sanitizer's: the C library's trim
  // would walk arenas it never set up, and two readers resting at once
  // would race to set them up.
  static void GiveBackFreedMemory() {
#if !defined(TV_ADDRESS_SANITIZER) && !defined(TV_THREAD_SANITIZER)
    malloc_trim(0);
#endif
  }

  void run() {
    SafeFile::WatchCallsOfThisThread(this);
    this_threads_reader = this;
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
        GiveBackFreedMemory();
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
  // When the call of the file layer under way began (odd, so never 0), or 0.
  std::atomic<std::int64_t> call_since_ns_{0};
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

// A medium stops answering when its reader has been this long in one call
// of the file layer that did not return.
bool not_answering(const Reader& reader) { return reader.stuck_for() >= kLongestPreparationWait; }

// Waits for the preparation while its reader makes progress, as long as
// `bound` at most; whether it has run. On the manual clock the bound is
// the reader's progress alone: the tests expect the set to have answered
// what falls due, however long a busy machine takes to decode it.
bool wait_while_progressing(Reader& reader, const Preparation& preparation, Clock::duration bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    if (reader.done(preparation)) return true;
    if (not_answering(reader)) return false;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    // Looked at again when the reader could have stopped answering.
    const Clock::duration left = std::min<Clock::duration>(deadline - now, kLongestPreparationWait - reader.stuck_for());
    reader.wait_at_most(preparation, std::chrono::ceil<std::chrono::milliseconds>(left));
  }
}

// The wait of run_briefly and wait_briefly: a key's at most, none while the
// reader has been on other work longer than that (the answer would not come
// within it); on the manual clock as long as the reader makes progress.
Clock::duration brief_wait(Reader& reader) {
  if (wait_for_preparations()) return Clock::duration::max() / 2;
  return reader.busy_for() > kLongestKeyWait ? Clock::duration::zero() : Clock::duration(kLongestKeyWait);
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
    // A reader held up in a call stays the medium's: the medium plugged in
    // again queues behind that call rather than getting a second reader
    // beside it, so that a disk stuck round after round leaves one thread
    // and one open file, and says it does not answer until the call returns.
    if (found->second->stuck_for() > Clock::duration::zero()) {
      found->second->drop_queued();
      return;
    }
    reader = std::move(found->second);
    all.by_medium.erase(found);
  }
  reader->leave();
}

void answer_ready() { tell_ready(0); }

bool wait_for_preparations() { return clock::manual(); }

bool wait_briefly(const Preparation& preparation) {
  Reader& reader = *preparation.reader_;
  return wait_while_progressing(reader, preparation, brief_wait(reader));
}

bool reader_held_up(const std::string& medium) {
  std::shared_ptr<Reader> reader = existing_reader(medium);
  return reader && not_answering(*reader);
}

bool run_briefly(const std::string& medium, std::function<void()> work) {
  std::shared_ptr<Reader> reader = reader_of(medium);
  // Not queued behind other work for nobody: it would not be waited for.
  if (brief_wait(*reader) == Clock::duration::zero() || not_answering(*reader)) return false;
  std::shared_ptr<Preparation> preparation = reader->queue(std::move(work), UINT64_MAX);
  if (wait_briefly(*preparation)) return true;
  preparation->cancel();
  return false;
}

bool run_patiently(const std::string& medium, std::function<void()> work) {
  std::shared_ptr<Reader> reader = reader_of(medium);
  std::shared_ptr<Preparation> preparation = reader->queue(std::move(work), UINT64_MAX);
  if (wait_while_progressing(*reader, *preparation, Clock::duration::max() / 2)) return true;
  preparation->cancel();
  return false;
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
  const Clock::duration left = std::max(Clock::duration::zero(), Clock::duration(kLongestPreparationWait) - preparation.reader_->stuck_for());
  return std::chrono::duration_cast<std::chrono::microseconds>(left);
}

bool not_answering(const Preparation& preparation) { return not_answering(*preparation.reader_); }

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
        // Held as in a read of the medium that does not return.
        platform::psl::Reader* reader = platform::psl::this_threads_reader;
        reader->Began();
        platform::psl::Readers& shared = platform::psl::readers();
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.released.wait(lock, [&] { return shared.held.count(name) == 0; });
        reader->Returned();
      },
      0);
}

int PSLSIM_ReadersLeftBehind(void) { return platform::psl::readers().left_behind.load(); }

}  // extern "C"
