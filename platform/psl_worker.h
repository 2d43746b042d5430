// The media library's readers: each medium (a disk, a media server) has a
// thread of its own that reads its folders and decodes its files for the
// answers that the caller's thread hands over later, so that a folder of a
// thousand files or a film's first frame never holds up the GUI's redraw,
// and a medium that stops answering holds up only its own requests. Work
// that belongs to no medium has a reader of its own too.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::psl {

class Reader;

// One piece of work for an answer, run once on its medium's reader.
class Preparation {
 public:
  Preparation(std::shared_ptr<Reader> reader, std::function<void()> work)
      : reader_(std::move(reader)), work_(std::move(work)) {}
  bool done() const;
  // Waits at most `bound`; whether the work has run.
  bool wait_at_most(std::chrono::milliseconds bound) const;
  // Drops the work unless its reader has begun it: no one waits for its answer.
  void cancel();

 private:
  friend class Reader;
  friend bool wait_briefly(const Preparation& preparation);
  friend std::chrono::microseconds until_not_answering(const Preparation& preparation);
  friend bool not_answering(const Preparation& preparation);
  std::shared_ptr<Reader> reader_;
  std::function<void()> work_;
  bool done_ = false;
};

// Queues the work on the reader of `medium` (the medium's URI as the media
// source gives it; "" for work of no medium), started on first use, and
// returns its handle. With `due_us` passed on the set's clock when the work
// ends, the ready callback is called from that reader.
std::shared_ptr<Preparation> prepare(const std::string& medium, std::function<void()> work, std::uint64_t due_us);
// Work of no medium.
std::shared_ptr<Preparation> prepare(std::function<void()> work, std::uint64_t due_us);

// The readers' rule. A reader counts its progress by the calls of the file
// layer it makes (SafeFile): each call that returns is progress, and so is
// its work between calls (decoding a picture). A medium is slow while its
// reader makes progress, however long a walk of 100,000 files or a disk
// whose every read takes a second keeps it busy: its answers come when they
// are ready, never as empty ones. It stops answering only when one call has
// not returned for kLongestPreparationWait.
constexpr std::chrono::milliseconds kLongestPreparationWait{2000};

// Blocks until every queued piece of work has run: work of a library that
// is reset must not read the set's files or the process's statics later.
// A reader held up longer than kLongestPreparationWait (a medium that stops
// answering) is not waited for: its work is left behind, the work queued
// after it is dropped, and false is returned. The process should then end
// without running its static destructors, which that work may still use.
// Every reader is given up; the next work starts new ones.
bool finish_preparations();

// The medium went (a disk pulled out, a server gone): its queued work is
// dropped. An idle reader is given up, and the medium's next work gets a
// new one; a reader held up in a call stays the medium's, its next work
// queued behind that call: what a stuck disk leaves behind stays bounded
// however often it is pulled out and plugged in again.
void leave_reader(const std::string& medium);

// Runs the work on the medium's reader and waits for it at most a key's
// bound: whether it has run. Work that has not run by then is dropped, or
// finishes later for nobody if it had begun; while the reader is on other
// work longer than that, or does not answer, nothing is waited for at all.
// False says "not ready", never "empty": the caller answers later or says
// that it waits. On the manual clock the wait lasts as long as the reader
// makes progress, as the tests expect the set to have answered.
constexpr std::chrono::milliseconds kLongestKeyWait{50};
bool run_briefly(const std::string& medium, std::function<void()> work);
// Runs the work on the medium's reader for a request that no key waits for
// (the console's, a network controller's) and waits as long as the reader
// makes progress: whether it has run (false once the medium does not
// answer).
bool run_patiently(const std::string& medium, std::function<void()> work);
// Whether the medium does not answer: its reader has been in one call of
// the file layer for kLongestPreparationWait without it returning.
bool reader_held_up(const std::string& medium);
// Waits for queued work as run_briefly does; whether it has run.
bool wait_briefly(const Preparation& preparation);

// Tells the caller (the ready callback) of an answer that another thread
// than a reader made ready.
void answer_ready();

// Whether the caller hands an answer over only once its work has run, by
// waiting for it: on the manual clock a step of the clock answers everything
// that falls due within it, as the tests expect of the set.
bool wait_for_preparations();

// For a due answer whose work has not run, with the library's lock held:
// false when the answer is handed over on a later dispatch (after the ready
// callback); true once the work has run, the lock let go meanwhile.
bool await_preparation(std::unique_lock<std::mutex>& lock, const std::shared_ptr<Preparation>& preparation);

// How long until the reader of unfinished work counts as not answering: it
// has been in one call for kLongestPreparationWait. Zero once it does; the
// full bound while the reader makes progress (between calls, or on other
// work that ends piece by piece).
std::chrono::microseconds until_not_answering(const Preparation& preparation);
// Whether the reader of the work does not answer now.
bool not_answering(const Preparation& preparation);

}  // namespace platform::psl
