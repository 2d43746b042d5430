/*
 * Builds the kernel interface's events and mutexes on the standard library, with sleeps and
 * timeouts measured by platform::clock, which can be switched to manual. An event is a flag under
 * its own mutex: setting it wakes the waiters, and the one that finds it set clears it.
 */
#include "platform/bkni.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/sim_clock.h"

struct BKNI_EventObj {
  std::mutex mutex;
  std::condition_variable changed;
  bool set = false;
};

struct BKNI_MutexObj {
  std::mutex mutex;
};

extern "C" {

void* BKNI_Malloc(size_t size) { return std::malloc(size); }
void BKNI_Free(void* memory) { std::free(memory); }

// Widened before multiplying: 5000000 ms is 5000000000 us, more than 32 bits hold.
void BKNI_Sleep(unsigned int milliseconds) { platform::clock::sleep_us(static_cast<std::uint64_t>(milliseconds) * 1000u); }

BERR_Code BKNI_CreateEvent(BKNI_EventHandle* event) {
  if (event == nullptr) return BERR_OS_ERROR;
  *event = new (std::nothrow) BKNI_EventObj;
  return *event != nullptr ? BERR_SUCCESS : BERR_OUT_OF_SYSTEM_MEMORY;
}

void BKNI_DestroyEvent(BKNI_EventHandle event) { delete event; }

void BKNI_SetEvent(BKNI_EventHandle event) {
  if (event == nullptr) return;
  std::lock_guard<std::mutex> lock(event->mutex);
  // The flag stays set when nobody waits, so a later wait returns at once. Several sets before a
  // wait count as one.
  event->set = true;
  event->changed.notify_all();
}

void BKNI_ResetEvent(BKNI_EventHandle event) {
  if (event == nullptr) return;
  std::lock_guard<std::mutex> lock(event->mutex);
  event->set = false;
}

BERR_Code BKNI_WaitForEvent(BKNI_EventHandle event, int timeout_ms) {
  if (event == nullptr) return BERR_OS_ERROR;
  std::unique_lock<std::mutex> lock(event->mutex);
  // The flag is tested again after each wake-up, so a waiter that finds it already taken by
  // another goes on waiting.
  if (!platform::clock::wait_until(lock, event->changed, platform::clock::deadline_after_ms(timeout_ms), [&] { return event->set; }))
    return BERR_TIMEOUT;
  // Cleared under the lock that saw it set, so one set releases one waiter.
  event->set = false;
  return BERR_SUCCESS;
}

BERR_Code BKNI_CreateMutex(BKNI_MutexHandle* mutex) {
  if (mutex == nullptr) return BERR_OS_ERROR;
  *mutex = new (std::nothrow) BKNI_MutexObj;
  return *mutex != nullptr ? BERR_SUCCESS : BERR_OUT_OF_SYSTEM_MEMORY;
}

void BKNI_DestroyMutex(BKNI_MutexHandle mutex) { delete mutex; }

BERR_Code BKNI_AcquireMutex(BKNI_MutexHandle mutex) {
  if (mutex == nullptr) return BERR_OS_ERROR;
  mutex->mutex.lock();
  return BERR_SUCCESS;
}

void BKNI_ReleaseMutex(BKNI_MutexHandle mutex) {
  if (mutex != nullptr) mutex->mutex.unlock();
}

}  // extern "C"
