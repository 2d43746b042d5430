// Writes whole settings files on a thread of its own, so that forcing them
// to the device never stalls the caller. At most one write is in flight; a
// file handed over while one is under way waits, and a newer file for the
// same store replaces it before it starts (changes coalesce).
#pragma once

#include <stdint.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class StorageWriter {
 public:
  StorageWriter() = default;
  ~StorageWriter();
  StorageWriter(const StorageWriter&) = delete;
  StorageWriter& operator=(const StorageWriter&) = delete;

  // Hands the bytes of a whole file (a set path) to the writer. Returns the
  // ticket that Wait takes.
  uint64_t Submit(const std::string& fileName, std::string bytes);
  // Waits until the file holds the bytes of this ticket or of a later one.
  // Returns the storage code of that write (0, or UDSM_NO_FILE).
  int32_t Wait(uint64_t ticket);
  // Waits for everything handed over so far.
  int32_t Flush();
  // The code of the last write that ended (0 before any).
  int32_t LastResult();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  bool stopping_ = false;
  bool pending_ = false;
  std::string pendingName_;
  std::string pendingBytes_;
  uint64_t submitted_ = 0;   // ticket of the newest file handed over
  uint64_t written_ = 0;     // newest ticket whose write ended
  int32_t lastResult_ = 0;
};
