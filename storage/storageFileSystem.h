// The file calls of the storage layer. They go through one replaceable
// medium so that tests can put a simulated device under the store: one that
// fails a call on purpose, or loses at a power cut what was never forced.
#pragma once

#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace StorageFile {

// Each call returns what its system call does, but a failure as a negative
// errno instead of -1.
class Medium {
 public:
  virtual ~Medium() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;  // a descriptor
  virtual ssize_t Read(int fd, void* bytes, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* bytes, size_t size) = 0;
  virtual int Stat(int fd, struct stat* status) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
};

// The host's own file system.
Medium& HostMedium();

// The medium of all storage calls from now on; null puts the host back.
void UseMedium(Medium* medium);
Medium& CurrentMedium();

}  // namespace StorageFile
