/*
 * Runs tasks on pthreads, passes pointers between them through bounded queues, and stands in for
 * the board with marker files for mounts and a map for registers. A queue call turns its id into a
 * shared pointer under queues_mutex and then works under the queue's own mutex, so a queue can be
 * destroyed while others are still inside a call on it. A thread handle lives from creation to
 * join, and a live count follows the running tasks. Several calls also leave a line through
 * record_request.
 */
#include "platform/mplcore.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "platform/sim_internal.h"
#include "platform/sim_state.h"

// Allocated by MPLCore_ThreadCreateNamed and deleted by MPLCore_ThreadJoin. The running thread
// reads it through a plain pointer, so it must outlive the task.
struct MPLCore_Thread {
  pthread_t thread{};
  std::string name;
  MPLCore_ThreadFunc function = nullptr;
  void* argument = nullptr;
};

namespace platform {
namespace {

std::atomic<int> live_threads{0};
// Reads -1 until the first MPLCore_SetRunStatus.
std::atomic<int> run_status{-1};
std::atomic<bool> mount_fails{false};

// Each task gets its own alternate signal stack so that the crash reporter
// can still run when the task dies of a stack overflow.
constexpr std::size_t kSignalStackSize = 64 * 1024;

void* thread_entry(void* raw) {
  auto* thread = static_cast<MPLCore_Thread*>(raw);
  // The kernel keeps 15 characters of a thread name.
  pthread_setname_np(pthread_self(), thread->name.substr(0, 15).c_str());
  // Without memory for the signal stack, or if sigaltstack refuses it, the task still runs, just
  // without the alternate stack.
  void* signal_stack = std::malloc(kSignalStackSize);
  if (signal_stack != nullptr) {
    stack_t stack{};
    stack.ss_sp = signal_stack;
    stack.ss_size = kSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      std::free(signal_stack);
      signal_stack = nullptr;
    }
  }
  thread->function(thread->argument);
  if (signal_stack != nullptr) {
    // The stack must be switched off before it is freed, or a signal arriving while the thread
    // ends could run on freed memory.
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(signal_stack);
  }
  // Lowered before the thread ends, so once a join has succeeded the task is no longer counted.
  live_threads.fetch_sub(1);
  return nullptr;
}

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<void*> messages;
  std::size_t capacity = 0;
  // Set once, under the queue's mutex. It stops a caller that had looked the queue up before it
  // left the map.
  bool destroyed = false;
};

std::mutex queues_mutex;
std::map<MPLCore_QueueId, std::shared_ptr<Queue>> queues;
MPLCore_QueueId next_queue_id = 1;

// Holds queues_mutex only for the lookup, so a long wait on one queue does not hold up the others.
// The returned pointer keeps the queue alive after its id is gone.
std::shared_ptr<Queue> find_queue(MPLCore_QueueId id) {
  std::lock_guard<std::mutex> lock(queues_mutex);
  auto it = queues.find(id);
  return it == queues.end() ? nullptr : it->second;
}

}  // namespace

int live_thread_count() { return live_threads.load(); }
int current_run_status() { return run_status.load(); }
void set_mount_fails(bool fails) { mount_fails.store(fails); }

std::string read_cmdline() {
  constexpr std::size_t kCommandLineLimit = 4096;
  std::string text;
  SafeFile::ReadResult read = SafeFile::ReadSetFile("/proc/cmdline", kCommandLineLimit, text);
  if (read == SafeFile::ReadResult::Absent) {
    text = default_text("boot.cmdline", "console=ttyS0,115200") + "\n";
    // Stores the default so that later reads find a file. The result is not checked; the caller
    // gets the default text either way.
    SafeFile::ReplaceSetFile("/proc/cmdline", text.data(), text.size());
  } else if (read != SafeFile::ReadResult::Ok) {
    std::fprintf(stderr, "platform: /proc/cmdline cannot be read as a command line\n");
  }
  return text;
}

}  // namespace platform

extern "C" {

MPLCore_ThreadHandle MPLCore_ThreadCreateNamed(const char* name, int priority, MPLCore_ThreadFunc function,
                                               void* argument) {
  if (function == nullptr) return nullptr;
  auto* thread = new MPLCore_Thread;
  thread->name = name != nullptr ? name : "task";
  thread->function = function;
  thread->argument = argument;
  // Counted before the thread exists, because a short task could otherwise end and lower the count
  // first. A failed start takes it back.
  platform::live_threads.fetch_add(1);
  if (pthread_create(&thread->thread, nullptr, platform::thread_entry, thread) != 0) {
    platform::live_threads.fetch_sub(1);
    delete thread;
    return nullptr;
  }
  // The handle has not been returned yet, so no caller can have joined and deleted it.
  platform::record_request("MPLCore_ThreadCreateNamed %s %d", thread->name.c_str(), priority);
  return thread;
}

int MPLCore_ThreadJoin(MPLCore_ThreadHandle thread) {
  if (thread == nullptr) return -1;
  // A thread joining itself would wait for its own end, so it is refused and the handle stays
  // valid.
  if (pthread_equal(thread->thread, pthread_self())) return -1;
  int result = pthread_join(thread->thread, nullptr);
  // The handle goes whatever pthread_join returned, so a join that got this far cannot be
  // repeated.
  delete thread;
  return result;
}

MPLCore_QueueId MPLCore_QueueCreate(const char* name, uint32_t entries, uint32_t entry_words) {
  if (entries == 0 || entry_words != 1) return 0;
  auto queue = std::make_shared<platform::Queue>();
  queue->capacity = entries;
  std::lock_guard<std::mutex> lock(platform::queues_mutex);
  MPLCore_QueueId id = platform::next_queue_id++;
  // Skips 0 when the counter wraps, since 0 is what a failed create returns: after 4294967295
  // comes 1.
  if (platform::next_queue_id == 0) platform::next_queue_id = 1;
  platform::queues[id] = queue;
  platform::record_request("MPLCore_QueueCreate %s %u", name != nullptr ? name : "-", entries);
  return id;
}

uint32_t MPLCore_QueuePost(MPLCore_QueueId id, void* message) {
  auto queue = platform::find_queue(id);
  if (!queue) return MPLCORE_QUEUE_INVALID;
  std::lock_guard<std::mutex> lock(queue->mutex);
  if (queue->destroyed) return MPLCORE_QUEUE_INVALID;
  // Posting never waits for room. With a capacity of 2, a third message is refused until a wait
  // has taken one, and the caller still owns it.
  if (queue->messages.size() >= queue->capacity) return MPLCORE_QUEUE_FULL;
  queue->messages.push_back(message);
  queue->changed.notify_one();
  return MPLCORE_QUEUE_OK;
}

uint32_t MPLCore_QueueWait(MPLCore_QueueId id, void** message, int32_t timeout_ms) {
  if (message == nullptr) return MPLCORE_QUEUE_INVALID;
  auto queue = platform::find_queue(id);
  if (!queue) return MPLCORE_QUEUE_INVALID;
  std::unique_lock<std::mutex> lock(queue->mutex);
  // The condition is also true on destruction, so waiters leave at once instead of sitting out
  // their timeout.
  bool ready = platform::clock::wait_until(lock, queue->changed, platform::clock::deadline_after_ms(timeout_ms),
                                 [&] { return !queue->messages.empty() || queue->destroyed; });
  // Tested before ready, because a destroyed queue also counts as ready but has no message to
  // take.
  if (queue->destroyed) return MPLCORE_QUEUE_INVALID;
  if (!ready) return MPLCORE_QUEUE_TIMEOUT;
  *message = queue->messages.front();
  queue->messages.pop_front();
  return MPLCORE_QUEUE_OK;
}

// Taking the id out of the map first stops new lookups; the flag and notify_all then turn away
// callers already holding the queue. The two mutexes are never held together.
void MPLCore_QueueDestroy(MPLCore_QueueId id, void (*drain)(void* message)) {
  std::shared_ptr<platform::Queue> queue;
  {
    std::lock_guard<std::mutex> lock(platform::queues_mutex);
    auto it = platform::queues.find(id);
    if (it == platform::queues.end()) return;
    queue = it->second;
    platform::queues.erase(it);
  }
  std::deque<void*> left;
  {
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->destroyed = true;
    left.swap(queue->messages);
    queue->changed.notify_all();
  }
  // Runs with neither mutex held, so drain may itself call queue functions. With a null drain the
  // pointers are dropped and whatever they point to is left alone.
  if (drain != nullptr)
    for (void* message : left) drain(message);
}

void MPLCore_SetRunStatus(int status) {
  platform::run_status.store(status);
  platform::record_request("MPLCore_SetRunStatus %d", status);
}

int MPLCore_IsNFSBoot(void) { return platform::read_cmdline().find("/dev/nfs") != std::string::npos ? 1 : 0; }

int MPLCore_MountPartitionName(const char* partition, const char* mount_point, const char* file_system,
                               unsigned long flags) {
  // Recorded before the checks, so refused mounts show up too. The file system and flags have no
  // other effect.
  platform::record_request("MPLCore_MountPartitionName %s %s %s %lu", partition ? partition : "-",
                 mount_point ? mount_point : "-", file_system ? file_system : "-", flags);
  if (partition == nullptr || mount_point == nullptr || platform::mount_fails.load()) return -1;
  std::string directory = platform::set_path(mount_point);
  if (directory.empty()) return -1;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return -1;
  // Built from the mount point as the set sees it, not from the mapped directory: "/mnt/a" gives
  // "/mnt/a/.partition", which holds the partition's name.
  std::string marker = std::string(mount_point) + "/.partition";
  std::string text = std::string(partition) + "\n";
  if (SafeFile::ReplaceSetFile(marker.c_str(), text.data(), text.size()) != 0) return -1;
  return 0;
}

uint64_t MPLCore_MonotonicMicros(void) { return platform::clock::now_us(); }

}  // extern "C"

namespace {
// Created on first use, like the map below, so register calls made during static initialisation do
// not depend on the order of source files.
std::mutex& RegisterLock() {
  static std::mutex lock;
  return lock;
}
std::map<uint32_t, uint32_t>& Registers() {
  static std::map<uint32_t, uint32_t> registers;
  return registers;
}
}  // namespace

extern "C" uint32_t MPLCore_ReadReg32(uint32_t address) {
  std::lock_guard<std::mutex> guard(RegisterLock());
  // Uses find rather than the index operator, so reading an unknown register does not add an
  // entry.
  auto found = Registers().find(address);
  return found == Registers().end() ? 0 : found->second;
}

extern "C" void XPMSIM_SetReg32(uint32_t address, uint32_t value) {
  std::lock_guard<std::mutex> guard(RegisterLock());
  Registers()[address] = value;
}
