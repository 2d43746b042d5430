/*
 * Passes whole files from callers to one background thread through a single pending slot under a
 * mutex. Submit fills the slot and issues a ticket, Run empties it and writes without holding the
 * lock, and Wait and Flush sleep until the written ticket reaches theirs. One condition variable
 * serves both directions, hence notify_all.
 */
#include "storage/storageWriter.h"

#include "storage/storageEntry.h"

StorageWriter::~StorageWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The thread writes what is still pending before it ends.
  if (thread_.joinable()) thread_.join();
}

uint64_t StorageWriter::Submit(const std::string& fileName, std::string bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread(&StorageWriter::Run, this);
  pending_ = true;
  pendingName_ = fileName;
  pendingBytes_ = std::move(bytes);
  uint64_t ticket = ++submitted_;
  lock.unlock();
  changed_.notify_all();
  return ticket;
}

int32_t StorageWriter::Wait(uint64_t ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return written_ >= ticket; });
  return lastResult_;
}

int32_t StorageWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Taken once, so files submitted during the wait do not prolong it.
  uint64_t ticket = submitted_;
  changed_.wait(lock, [&] { return written_ >= ticket; });
  return lastResult_;
}

int32_t StorageWriter::LastResult() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastResult_;
}

void StorageWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return pending_ || stopping_; });
    if (!pending_) return;
    std::string name = std::move(pendingName_);
    std::string bytes = std::move(pendingBytes_);
    // The newest ticket also covers those it replaced: if 2 and 3 arrive while 1 is being written,
    // written_ goes from 1 to 3 and both waiters wake.
    uint64_t ticket = submitted_;
    pending_ = false;
    lock.unlock();
    int32_t result = UDSM_WriteFile(name.c_str(), bytes);
    lock.lock();
    written_ = ticket;
    lastResult_ = result;
    changed_.notify_all();
  }
}
