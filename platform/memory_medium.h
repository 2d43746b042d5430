// A storage device in memory that loses power the way a real one does: at a
// cut it keeps only what was forced to it, file data (fsync of the file) and
// directory entries (fsync of the directory) alike. Calls can also be made
// to fail on purpose. Thread-safe, so a writer thread may use it.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/safe_file.h"

namespace SafeFile {

class MemoryMedium final : public Medium {
 public:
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

  // Puts a file in place as if it had been there, forced, since long ago.
  void Plant(const std::string& path, const std::string& bytes);
  // The current content of a file (what a reader sees now); false when absent.
  bool Content(const std::string& path, std::string& bytes) const;
  bool Exists(const std::string& path) const;

  // Calls made so far (every operation counts one).
  uint64_t Calls() const;
  // The power fails at the call with this number (counted as Calls will
  // count it): that call and every later one fail with EIO and change
  // nothing, until PowerCut. 0 takes a planned cut back.
  void CutAtCall(uint64_t call);
  bool PowerFailed() const;
  // The device comes back with only what was forced; open files are gone.
  void PowerCut();

  // The next count calls of this operation ("open", "read", ...) on a path
  // ending in suffix fail with this errno.
  void FailCalls(const std::string& operation, const std::string& suffix, int error, int count);

  // Calls of this operation on a path ending in suffix never return, as on
  // a device that hangs, until ReleaseCalls; Blocked tells how many wait.
  void BlockCalls(const std::string& operation, const std::string& suffix);
  void ReleaseCalls();
  int Blocked() const;

 private:
  struct Node {
    std::string data;
    std::string durable;
  };
  struct Handle {
    std::shared_ptr<Node> node;  // null for a directory
    std::string path;
    size_t position = 0;
    bool writable = false;
    bool append = false;
  };
  struct Fault {
    std::string operation, suffix;
    int error = 0;
    int count = 0;
  };
  int Enter(std::unique_lock<std::mutex>& lock, const char* operation, const std::string& path);
  static std::string DirectoryOf(const std::string& path);

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Node>> entries_;
  std::map<std::string, std::shared_ptr<Node>> durableEntries_;
  std::map<int, Handle> open_;
  int nextFd_ = 100;
  uint64_t calls_ = 0;
  uint64_t cutAt_ = 0;
  bool failed_ = false;
  Fault fault_;
  std::condition_variable released_;
  std::string blockOperation_, blockSuffix_;
  int blocked_ = 0;
};

}  // namespace SafeFile
