/*
 * Passes file calls on to the host's medium and, on the way, holds, slows, refuses or records them
 * as a test has asked. A read, a look at a path, or the opening or reading of a folder goes
 * through Delay, Enter, the host's call, Made and Leave; calls such as Write start at Enter. Rules
 * match by path, so the paths of open descriptors and folders are kept until they are closed. One
 * mutex guards this state but is not held during the host's own call, so calls on several threads
 * overlap.
 */
#include "tests/support/faulty_files.h"

#include <errno.h>

#include <algorithm>
#include <chrono>

namespace TestSupport {

namespace {

SafeFile::Medium& Host() { return SafeFile::HostMedium(); }

}  // namespace

void FaultyFiles::Fail(const std::string& operation, const std::string& part, int error, int count, int after) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(Fault{operation, part, error, count, after});
}

// An empty part stops the record, as Made and Delay test for it. A kill countdown set earlier goes
// on, now over calls on the new part.
void FaultyFiles::Watch(const std::string& part) {
  std::lock_guard<std::mutex> lock(mutex_);
  watched_ = part;
  calls_.clear();
  readers_.clear();
}

std::vector<std::string> FaultyFiles::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void FaultyFiles::KillAfter(const std::string& part, int nth) { KillAfter("", part, nth); }

void FaultyFiles::KillAfter(const std::string& operation, const std::string& part, int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  watched_ = part;
  calls_.clear();
  // Made counts this down to zero, so 0 or less never kills. A kill that has already happened
  // stays until Forget.
  killAfter_ = nth;
  killOperation_ = operation;
}

bool FaultyFiles::Killed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return killed_;
}

void FaultyFiles::Stall(const std::string& part, const std::string& operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  stalls_.push_back(Delayed{operation, part, 0});
}

void FaultyFiles::Slow(const std::string& part, int milliseconds, const std::string& operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  slow_.push_back(Delayed{operation, part, milliseconds});
}

void FaultyFiles::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  stalls_.clear();
  released_.notify_all();
}

int FaultyFiles::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

bool FaultyFiles::ReadOn(std::thread::id thread) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return readers_.count(thread) != 0;
}

FaultyFiles::~FaultyFiles() {
  // A read still held must leave before the files go.
  std::unique_lock<std::mutex> lock(mutex_);
  stalls_.clear();
  released_.notify_all();
  // Waiting gives up the mutex, which the held calls need to get out through Leave. Only calls let
  // in by Delay are counted, so a thread in Write, say, must be done before the files are
  // destroyed.
  released_.wait(lock, [this] { return held_ == 0 && active_ == 0; });
}

// Each call must be paired with one Leave on every way out, or the destructor waits for ever. The
// thread is noted before the stall, so ReadOn already answers true while the read hangs.
void FaultyFiles::Delay(const std::string& path, const std::string& operation) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++active_;
  if (!watched_.empty() && path.find(watched_) != std::string::npos) readers_.insert(std::this_thread::get_id());
  const auto applies = [&](const Delayed& delayed) {
    return delayed.operation == operation && path.find(delayed.part) != std::string::npos;
  };
  const auto stalled = [&] { return std::any_of(stalls_.begin(), stalls_.end(), applies); };
  if (stalled()) {
    ++held_;
    // A woken call tests the rules again: Release frees it, while a wake from another call's Leave
    // does not.
    released_.wait(lock, [&] { return !stalled(); });
    --held_;
    released_.notify_all();
  }
  // Where several rules match, the longest counts, not the sum: 50 and 200 give 200.
  int milliseconds = 0;
  for (const Delayed& delayed : slow_)
    if (applies(delayed)) milliseconds = std::max(milliseconds, delayed.milliseconds);
  lock.unlock();
  // The disk's own slowness, not a wait of the test's.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FaultyFiles::Leave() {
  std::lock_guard<std::mutex> lock(mutex_);
  --active_;
  released_.notify_all();
}

// The paths of open descriptors and the counts of calls under way stay, since those calls still
// have to finish.
void FaultyFiles::Forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  stalls_.clear();
  slow_.clear();
  readers_.clear();
  released_.notify_all();
  faults_.clear();
  calls_.clear();
  watched_.clear();
  killAfter_ = 0;
  killOperation_.clear();
  killed_ = false;
}

int FaultyFiles::Enter(const char* operation, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (killed_) return EIO;
  for (Fault& fault : faults_) {
    if (fault.count == 0 || fault.operation != operation || path.find(fault.part) == std::string::npos) continue;
    // A fault still counting down lets the search go on, so a later rule can refuse the same call.
    // With after 3 and count 1, three calls take after to 0, the fourth fails and takes count to
    // 0, and the fifth passes. A count of -1 is never lowered.
    if (fault.after > 0) {
      --fault.after;
      continue;
    }
    if (fault.count > 0) --fault.count;
    return fault.error;
  }
  return 0;
}

void FaultyFiles::Made(const char* operation, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (watched_.empty() || path.find(watched_) == std::string::npos) return;
  // A call that the host itself failed is recorded too; one refused by Enter is not.
  calls_.push_back(std::string(operation) + " " + path);
  if (killAfter_ > 0 && (killOperation_.empty() || killOperation_ == operation) && --killAfter_ == 0) killed_ = true;
}

std::string FaultyFiles::PathOf(int fd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = open_.find(fd);
  return it == open_.end() ? std::string() : it->second;
}

int FaultyFiles::Open(const char* path, int flags, mode_t mode) {
  std::string name = path ? path : "";
  if (int error = Enter("open", name)) return -error;
  int fd = Host().Open(path, flags, mode);
  if (fd >= 0) {
    // The lock ends with this block, since Made takes the same mutex, which one thread cannot lock
    // twice.
    std::lock_guard<std::mutex> lock(mutex_);
    open_[fd] = name;
  }
  Made("open", name);
  return fd;
}

ssize_t FaultyFiles::Read(int fd, void* bytes, size_t size) {
  std::string path = PathOf(fd);
  Delay(path, "read");
  if (int error = Enter("read", path)) {
    Leave();
    return -error;
  }
  ssize_t got = Host().Read(fd, bytes, size);
  Made("read", path);
  Leave();
  return got;
}

ssize_t FaultyFiles::ReadAt(int fd, void* bytes, size_t size, off_t offset) {
  std::string path = PathOf(fd);
  Delay(path, "read");
  if (int error = Enter("read", path)) {
    Leave();
    return -error;
  }
  ssize_t got = Host().ReadAt(fd, bytes, size, offset);
  Made("read", path);
  Leave();
  return got;
}

ssize_t FaultyFiles::Write(int fd, const void* bytes, size_t size) {
  std::string path = PathOf(fd);
  if (int error = Enter("write", path)) return -error;
  ssize_t written = Host().Write(fd, bytes, size);
  Made("write", path);
  return written;
}

int FaultyFiles::Stat(int fd, struct stat* status) {
  std::string path = PathOf(fd);
  if (int error = Enter("stat", path)) return -error;
  int result = Host().Stat(fd, status);
  Made("stat", path);
  return result;
}

int FaultyFiles::LookAt(const char* path, struct stat* status) {
  std::string name = path ? path : "";
  Delay(name, "stat");
  if (int error = Enter("stat", name)) {
    Leave();
    return -error;
  }
  int result = Host().LookAt(path, status);
  Made("stat", name);
  Leave();
  return result;
}

int FaultyFiles::Truncate(int fd, off_t size) {
  std::string path = PathOf(fd);
  if (int error = Enter("truncate", path)) return -error;
  int result = Host().Truncate(fd, size);
  Made("truncate", path);
  return result;
}

int FaultyFiles::Sync(int fd) {
  std::string path = PathOf(fd);
  if (int error = Enter("fsync", path)) return -error;
  int result = Host().Sync(fd);
  Made("fsync", path);
  return result;
}

int FaultyFiles::Close(int fd) {
  std::string path = PathOf(fd);
  {
    // Forgotten before the host closes it: from then on another thread's Open may get the same
    // number, and a later erase would drop that file's path.
    std::lock_guard<std::mutex> lock(mutex_);
    open_.erase(fd);
  }
  // A descriptor is given back even by a killed process or a failing close.
  int error = Enter("close", path);
  int result = Host().Close(fd);
  if (error) return -error;
  Made("close", path);
  return result;
}

int FaultyFiles::Rename(const char* from, const char* to) {
  std::string target = to ? to : "";
  // Rules and records see the new name only, so a part found just in the old one matches nothing.
  if (int error = Enter("rename", target)) return -error;
  int result = Host().Rename(from, to);
  Made("rename", target);
  return result;
}

int FaultyFiles::Unlink(const char* path) {
  std::string name = path ? path : "";
  if (int error = Enter("unlink", name)) return -error;
  int result = Host().Unlink(path);
  Made("unlink", name);
  return result;
}

int FaultyFiles::OpenFolder(const char* path) {
  std::string name = path ? path : "";
  Delay(name, "opendir");
  if (int error = Enter("opendir", name)) {
    Leave();
    return -error;
  }
  int folder = Host().OpenFolder(path);
  if (folder >= 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_[folder] = name;
  }
  Made("opendir", name);
  Leave();
  return folder;
}

int FaultyFiles::NextName(int folder, std::string* name, unsigned char* type) {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = folders_.find(folder);
    if (it != folders_.end()) path = it->second;
  }
  Delay(path, "readdir");
  if (int error = Enter("readdir", path)) {
    Leave();
    return -error;
  }
  int got = Host().NextName(folder, name, type);
  Made("readdir", path);
  Leave();
  return got;
}

int FaultyFiles::CloseFolder(int folder) {
  {
    // Neither faults nor a kill touch this call, so a folder can be closed even after a kill.
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.erase(folder);
  }
  return Host().CloseFolder(folder);
}

}  // namespace TestSupport
