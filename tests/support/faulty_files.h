// The host's files under the set's file layer, with faults put in on
// purpose: calls that the disk refuses, reads that never return or take
// their time, or a process killed right after a chosen call. Every other call goes to the host's file system unchanged, so
// that the whole application runs on it as at `make run`. Thread-safe.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/safe_file.h"

namespace TestSupport {

class FaultyFiles final : public SafeFile::Medium {
 public:
  // The next `count` calls of `operation` ("open", "read", "write", "stat"
  // (of an open file or a path), "truncate", "fsync", "close", "rename",
  // "unlink", "opendir", "readdir" (of the folder's path)) on a path that
  // contains `part` fail with `error` and change nothing, once `after` such
  // calls went through; a count of -1 makes every such call fail. A disk
  // whose fourth read of a folder fails: Fail("readdir", part, EIO, 1, 3).
  void Fail(const std::string& operation, const std::string& part, int error, int count = -1, int after = 0);
  // From now on the calls on paths that contain `part` are kept, as
  // "operation path" lines.
  void Watch(const std::string& part);
  std::vector<std::string> Calls() const;
  // Watches `part`, and the process is killed right after the `nth` such
  // call has returned: every later call fails with EIO and changes nothing,
  // as nothing of a killed process reaches the disk.
  void KillAfter(const std::string& part, int nth);
  // The same, counting only the calls of `operation`: a kill right after the
  // nth "rename" on a file's path comes just after its nth replacement.
  void KillAfter(const std::string& operation, const std::string& part, int nth);
  bool Killed() const;
  // Reads (or with "stat", looks at the path; with "opendir" or "readdir",
  // opens or reads the folder) of paths that contain `part` never return,
  // as on a disk that stopped answering, until Release (or Forget, or the
  // end of the files).
  void Stall(const std::string& part, const std::string& operation = "read");
  // Reads (or the other operations Stall takes) of paths that contain
  // `part` take `milliseconds` each, as on a disk with bad sectors.
  void Slow(const std::string& part, int milliseconds, const std::string& operation = "read");
  // Lets every stalled call go on (and no later one stall).
  void Release();
  // The calls held now by Stall.
  int Held() const;
  // Whether a read of, or a look at, a path that contains the watched part
  // was made on the thread.
  bool ReadOn(std::thread::id thread) const;
  // Takes back every fault, watch, stall, slowness and kill.
  void Forget();
  ~FaultyFiles() override;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* bytes, size_t size) override;
  ssize_t ReadAt(int fd, void* bytes, size_t size, off_t offset) override;
  ssize_t Write(int fd, const void* bytes, size_t size) override;
  int Stat(int fd, struct stat* status) override;
  int LookAt(const char* path, struct stat* status) override;
  int Truncate(int fd, off_t size) override;
  int Sync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
  int OpenFolder(const char* path) override;
  int NextName(int folder, std::string* name, unsigned char* type) override;
  int CloseFolder(int folder) override;

 private:
  struct Fault {
    std::string operation, part;
    int error = 0;
    int count = 0;
    int after = 0;
  };
  // Before a call: its injected errno, or 0 to make it.
  int Enter(const char* operation, const std::string& path);
  // After a call that was made: counts it, and kills the process there.
  void Made(const char* operation, const std::string& path);
  std::string PathOf(int fd) const;
  // Before a read or a look at a path: holds it while it is stalled, then
  // makes it take its time.
  void Delay(const std::string& path, const std::string& operation);
  // After a call that Delay let in.
  void Leave();

  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  std::map<int, std::string> open_;
  std::map<int, std::string> folders_;
  std::vector<std::string> calls_;
  std::string watched_;
  int killAfter_ = 0;
  std::string killOperation_;  // empty: every call counts
  bool killed_ = false;
  struct Delayed {
    std::string operation, part;
    int milliseconds = 0;
  };
  std::vector<Delayed> stalls_;
  std::vector<Delayed> slow_;
  int held_ = 0;
  // Calls under way: the files outlive them.
  int active_ = 0;
  std::condition_variable released_;
  std::set<std::thread::id> readers_;
};

// Puts the faulty files under the set for its lifetime and the host's own
// back at its end, however the test ends.
class FaultyFilesInUse {
 public:
  FaultyFilesInUse() { SafeFile::UseMedium(&files); }
  ~FaultyFilesInUse() { SafeFile::UseMedium(nullptr); }
  FaultyFilesInUse(const FaultyFilesInUse&) = delete;
  FaultyFilesInUse& operator=(const FaultyFilesInUse&) = delete;
  FaultyFiles files;
};

}  // namespace TestSupport
