#include "platform/safe_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>

#include "platform/paths.h"

namespace SafeFile {
namespace {

std::atomic<SystemCallObserver> observer{nullptr};
std::atomic<bool> forceToDevice{true};

// Small writes give a power cut many places to strike inside the data.
constexpr size_t kWriteChunk = 4096;

void Observe(const char* call) {
  if (SystemCallObserver current = observer.load()) current(call);
}

int Failed(long result) {
  return result < 0 ? static_cast<int>(-result) : 0;
}

class Host final : public Medium {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    int fd = open(path, flags | O_CLOEXEC, mode);
    return fd < 0 ? -errno : fd;
  }
  ssize_t Read(int fd, void* bytes, size_t size) override {
    ssize_t got = read(fd, bytes, size);
    return got < 0 ? -errno : got;
  }
  ssize_t Write(int fd, const void* bytes, size_t size) override {
    ssize_t written = write(fd, bytes, size);
    return written < 0 ? -errno : written;
  }
  int Stat(int fd, struct stat* status) override { return fstat(fd, status) != 0 ? -errno : 0; }
  int Sync(int fd) override { return fsync(fd) != 0 ? -errno : 0; }
  int Close(int fd) override { return close(fd) != 0 ? -errno : 0; }
  int Rename(const char* from, const char* to) override { return rename(from, to) != 0 ? -errno : 0; }
  int Unlink(const char* path) override { return unlink(path) != 0 ? -errno : 0; }
};

Host host;
std::atomic<Medium*> medium{nullptr};

int WriteAll(Medium& files, int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    size_t chunk = size < kWriteChunk ? size : kWriteChunk;
    ssize_t written = files.Write(fd, bytes, chunk);
    Observe("write");
    if (written == -EINTR) continue;
    if (written < 0) return Failed(written);
    if (written == 0) return EIO;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

int SyncDirectory(Medium& files, const std::string& directory) {
  int fd = files.Open(directory.c_str(), O_RDONLY | O_DIRECTORY, 0);
  Observe("opendir");
  if (fd < 0) return Failed(fd);
  int error = Failed(files.Sync(fd));
  Observe("fsyncdir");
  files.Close(fd);
  Observe("closedir");
  // Some file systems cannot sync a directory; the rename is done anyway.
  return (error != EINVAL && error != EROFS) ? error : 0;
}

std::string TemporaryOf(const char* hostPath) {
  return std::string(hostPath) + ".tmp";
}

}  // namespace

void SetSystemCallObserver(SystemCallObserver newObserver) {
  observer = newObserver;
}

void SetForceToDevice(bool on) {
  forceToDevice = on;
}

Medium& HostMedium() {
  return host;
}

void UseMedium(Medium* newMedium) {
  medium = newMedium;
}

Medium& CurrentMedium() {
  Medium* current = medium.load();
  return current ? *current : host;
}

ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content) {
  content.clear();
  Medium& files = CurrentMedium();
  // No link is followed and no FIFO can block the start; what is not a
  // regular file is refused below.
  int fd = files.Open(hostPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd == -ENOENT || fd == -ENOTDIR) return ReadResult::Absent;
  if (fd == -ELOOP) return ReadResult::NotRegular;
  if (fd < 0) return ReadResult::Unreadable;
  struct stat status {};
  if (files.Stat(fd, &status) != 0) {
    files.Close(fd);
    return ReadResult::Unreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    files.Close(fd);
    return ReadResult::NotRegular;
  }
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > limit) {
    files.Close(fd);
    return ReadResult::TooLong;
  }
  // One byte more than the file had tells a file that grew since the stat.
  content.resize(static_cast<size_t>(status.st_size) + 1);
  size_t total = 0;
  while (total < content.size()) {
    ssize_t got = files.Read(fd, &content[total], content.size() - total);
    if (got == -EINTR) continue;
    if (got < 0) {
      files.Close(fd);
      content.clear();
      return ReadResult::Unreadable;
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  files.Close(fd);
  if (total > static_cast<size_t>(status.st_size) || total > limit) {
    content.clear();
    return ReadResult::TooLong;
  }
  content.resize(total);
  return ReadResult::Ok;
}

int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size) {
  Medium& files = CurrentMedium();
  std::string target(hostPath);
  std::string temporary = TemporaryOf(hostPath);
  size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

  // Created afresh: a file or link planted under the temporary name is
  // removed (unlink does not follow a link), never written through.
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = files.Open(temporary.c_str(), kCreate, 0666);
  Observe("open");
  if (fd == -EEXIST) {
    files.Unlink(temporary.c_str());
    Observe("unlink");
    fd = files.Open(temporary.c_str(), kCreate, 0666);
    Observe("open");
  }
  if (fd < 0) return Failed(fd);
  int error = WriteAll(files, fd, static_cast<const uint8_t*>(bytes), size);
  if (error == 0 && forceToDevice) {
    error = Failed(files.Sync(fd));
    Observe("fsync");
  }
  int closed = Failed(files.Close(fd));
  if (error == 0) error = closed;
  Observe("close");
  if (error == 0) {
    error = Failed(files.Rename(temporary.c_str(), target.c_str()));
    Observe("rename");
  }
  if (error != 0) {
    files.Unlink(temporary.c_str());
    return error;
  }
  return forceToDevice ? SyncDirectory(files, directory) : 0;
}

void RemoveTemporary(const char* hostPath) {
  CurrentMedium().Unlink(TemporaryOf(hostPath).c_str());
}

ReadResult ReadSetFile(const char* setPath, size_t limit, std::string& content) {
  content.clear();
  char hostPath[PATH_MAX];
  if (!setPath || TV_MapSetPath(setPath, hostPath, sizeof hostPath) != 0) return ReadResult::Absent;
  return ReadWhole(hostPath, limit, content);
}

int ReplaceSetFile(const char* setPath, const void* bytes, size_t size) {
  char hostPath[PATH_MAX];
  if (!setPath || TV_PrepareSetPath(setPath, hostPath, sizeof hostPath) != 0) return EINVAL;
  return ReplaceAtomically(hostPath, bytes, size);
}

}  // namespace SafeFile
