/*
 * Counting semaphores built from a mutex, a condition variable and a count; a take waits on the
 * set's clock until the count is above zero.
 */
#include "platform/os_sem.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/sim_clock.h"

struct OS_Semaphore {
  std::mutex mutex;
  std::condition_variable changed;
  unsigned int count = 0;
  std::string name;
};

extern "C" {

OS_SemHandle OS_SemCreate(const char* name, unsigned int initial_count) {
  auto* semaphore = new (std::nothrow) OS_Semaphore;
  if (semaphore == nullptr) return nullptr;
  semaphore->count = initial_count;
  semaphore->name = name != nullptr ? name : "";
  return semaphore;
}

// No thread may be waiting on or using the semaphore any more; null is accepted.
void OS_SemDelete(OS_SemHandle semaphore) { delete semaphore; }

int OS_SemTakeTrack(OS_SemHandle semaphore, int timeout_ms, const char*, int) {
  if (semaphore == nullptr) return -1;
  std::unique_lock<std::mutex> lock(semaphore->mutex);
  // Test and decrement share one lock, so two takers cannot both use a single give. A timeout
  // returns 1 and a null handle -1.
  if (!platform::clock::wait_until(lock, semaphore->changed, platform::clock::deadline_after_ms(timeout_ms),
                         [&] { return semaphore->count > 0; }))
    return 1;
  --semaphore->count;
  return 0;
}

int OS_SemGive(OS_SemHandle semaphore) {
  if (semaphore == nullptr) return -1;
  std::lock_guard<std::mutex> lock(semaphore->mutex);
  ++semaphore->count;
  semaphore->changed.notify_one();
  return 0;
}

}  // extern "C"
