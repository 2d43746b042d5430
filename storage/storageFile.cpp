/*
 * Reads whole files into strings and replaces files by way of a temporary sibling. A replacement
 * is written, synced, closed and renamed in that order, and a failure up to the rename removes the
 * temporary file and leaves the old one in place. Two process-wide settings shape it: an observer
 * told of the system calls, and a switch that turns both syncs off.
 */
#include "storage/storageFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "storage/storageControl.h"

namespace {

UDSM_SystemCallObserver observer = nullptr;
bool forceToDevice = true;

// Small writes give a power cut many places to strike inside the data.
constexpr size_t kWriteChunk = 4096;

void Observe(const char* call) {
  if (observer) observer(call);
}

int WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    size_t chunk = size < kWriteChunk ? size : kWriteChunk;
    ssize_t written = write(fd, bytes, chunk);
    // errno is saved before the observer runs, as the callback may make calls that change it.
    int error = errno;
    Observe("write");
    if (written < 0) {
      if (error == EINTR) continue;
      return error;
    }
    // write may take less than asked, so the loop goes on from the first byte not taken. With full
    // chunks, 10000 bytes go as 4096, 4096 and 1808.
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

int SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = errno;
  Observe("opendir");
  if (fd < 0) return error;
  int result = fsync(fd);
  error = errno;
  Observe("fsyncdir");
  close(fd);
  Observe("closedir");
  // Some file systems cannot sync a directory; the rename is done anyway.
  return (result != 0 && error != EINVAL && error != EROFS) ? error : 0;
}

}  // namespace

extern "C" {

void UDSM_SetSystemCallObserver(UDSM_SystemCallObserver newObserver) {
  observer = newObserver;
}

void UDSM_SetForceToDevice(int on) {
  forceToDevice = on != 0;
}

}  // extern "C"

namespace StorageFile {

ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content) {
  content.clear();
  int fd = open(hostPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::CannotOpen;
  off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return ReadResult::CannotRead;
  }
  if (static_cast<uint64_t>(end) > limit) {
    close(fd);
    return ReadResult::TooLong;
  }
  // One byte more than the file had tells a file that grew since the seek.
  content.resize(static_cast<size_t>(end) + 1);
  size_t total = 0;
  while (total < content.size()) {
    ssize_t got = read(fd, &content[total], content.size() - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      close(fd);
      content.clear();
      return ReadResult::CannotRead;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  close(fd);
  // For a file of 100 bytes the buffer has 101: reading 101 means it grew and is refused, while
  // reading 80 means it shrank and passes with 80.
  if (total > static_cast<size_t>(end) || total > limit) {
    content.clear();
    return ReadResult::TooLong;
  }
  content.resize(total);
  return ReadResult::Ok;
}

int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size) {
  std::string target(hostPath);
  std::string temporary = target + ".tmp";
  size_t slash = target.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int error = errno;
  Observe("open");
  if (fd < 0) return error;
  error = WriteAll(fd, static_cast<const uint8_t*>(bytes), size);
  // The sync must precede the rename, or after a power cut the new name could stand for data that
  // never reached the device.
  if (error == 0 && forceToDevice) {
    if (fsync(fd) != 0) error = errno;
    Observe("fsync");
  }
  if (close(fd) != 0 && error == 0) error = errno;
  Observe("close");
  if (error == 0) {
    if (rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    Observe("rename");
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  // The new file is already in place here, so an error from this sync does not mean that the old
  // content remains.
  return forceToDevice ? SyncDirectory(directory) : 0;
}

}  // namespace StorageFile
