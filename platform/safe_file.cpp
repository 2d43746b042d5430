/*
 * Reads, appends to, resizes and atomically replaces files through a swappable Medium, with Host
 * making the real system calls. A file operation fetches CurrentMedium once and keeps it, so that
 * a descriptor goes back to the medium that issued it; a thread with a watch gets that medium
 * wrapped in Watched. Failures travel up as negative errno values and become a positive errno or a
 * ReadResult near the public functions. The functions for set paths first map the path to a host
 * path, and the reading, replacing and appending ones then hand over to their host-path
 * counterparts. The medium, the observer and the force flag are shared by all threads, while the
 * watch belongs to one thread.
 */
#include "platform/safe_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/paths.h"

namespace SafeFile {
namespace {

std::atomic<SystemCallObserver> observer{nullptr};
std::atomic<bool> forceToDevice{true};

// Small writes give a power cut many places to strike inside the data.
constexpr size_t kWriteChunk = 4096;

void Observe(const char* call) {
  // Loaded once into a local, so an observer reset to null by another thread between the test and
  // the call cannot lead to a call through null.
  if (SystemCallObserver current = observer.load()) current(call);
}

// Turns a medium's result into an errno: -5 becomes 5, while a descriptor or a byte count becomes
// 0.
int Failed(long result) {
  return result < 0 ? static_cast<int>(-result) : 0;
}

class Host final : public Medium {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    // O_CLOEXEC is added here for every caller, so that no descriptor is inherited by a program
    // started with exec.
    int fd = open(path, flags | O_CLOEXEC, mode);
    return fd < 0 ? -errno : fd;
  }
  ssize_t Read(int fd, void* bytes, size_t size) override {
    ssize_t got = read(fd, bytes, size);
    return got < 0 ? -errno : got;
  }
  ssize_t ReadAt(int fd, void* bytes, size_t size, off_t offset) override {
    // pread leaves the descriptor's own position alone, so ReadAt and Read can be mixed on one
    // descriptor.
    ssize_t got = pread(fd, bytes, size, offset);
    return got < 0 ? -errno : got;
  }
  ssize_t Write(int fd, const void* bytes, size_t size) override {
    ssize_t written = write(fd, bytes, size);
    return written < 0 ? -errno : written;
  }
  int Stat(int fd, struct stat* status) override { return fstat(fd, status) != 0 ? -errno : 0; }
  int LookAt(const char* path, struct stat* status) override { return lstat(path, status) != 0 ? -errno : 0; }
  int Truncate(int fd, off_t size) override { return ftruncate(fd, size) != 0 ? -errno : 0; }
  int Sync(int fd) override { return fsync(fd) != 0 ? -errno : 0; }
  int Close(int fd) override { return close(fd) != 0 ? -errno : 0; }
  int Rename(const char* from, const char* to) override { return rename(from, to) != 0 ? -errno : 0; }
  int Unlink(const char* path) override { return unlink(path) != 0 ? -errno : 0; }
};

Host host;
std::atomic<Medium*> medium{nullptr};

// The host's folders open for reading, by their descriptor.
struct HostFolders {
  // Guards the map only. Reading a folder happens after the lock is released, so one handle must
  // not be closed while another thread still reads it.
  std::mutex mutex;
  std::map<int, DIR*> open;
};
HostFolders& OpenHostFolders() {
  // Never destroyed: a reader left behind may still read a folder as the process ends.
  static auto* folders = new HostFolders;
  return *folders;
}

// Not owned: the watch must stay alive until this thread sets another one or null.
thread_local CallWatch* threadWatch = nullptr;

// The current medium seen from a thread whose calls are watched: each call
// is told to the watch when it begins and when it returns.
class Watched final : public Medium {
  template <class Made>
  static auto Call(Made made) -> decltype(made()) {
    // Kept in a local so that Began and Returned reach the same watch, even if the call itself
    // changes the thread's watch.
    CallWatch* watch = threadWatch;
    if (watch) watch->Began();
    auto result = made();
    if (watch) watch->Returned();
    return result;
  }

 public:
  // Set again by each CurrentMedium call on a watched thread.
  Medium* inner = &host;

  int Open(const char* path, int flags, mode_t mode) override { return Call([&] { return inner->Open(path, flags, mode); }); }
  ssize_t Read(int fd, void* bytes, size_t size) override { return Call([&] { return inner->Read(fd, bytes, size); }); }
  ssize_t ReadAt(int fd, void* bytes, size_t size, off_t offset) override {
    return Call([&] { return inner->ReadAt(fd, bytes, size, offset); });
  }
  ssize_t Write(int fd, const void* bytes, size_t size) override { return Call([&] { return inner->Write(fd, bytes, size); }); }
  int Stat(int fd, struct stat* status) override { return Call([&] { return inner->Stat(fd, status); }); }
  int LookAt(const char* path, struct stat* status) override { return Call([&] { return inner->LookAt(path, status); }); }
  int Truncate(int fd, off_t size) override { return Call([&] { return inner->Truncate(fd, size); }); }
  int Sync(int fd) override { return Call([&] { return inner->Sync(fd); }); }
  int Close(int fd) override { return Call([&] { return inner->Close(fd); }); }
  int Rename(const char* from, const char* to) override { return Call([&] { return inner->Rename(from, to); }); }
  int Unlink(const char* path) override { return Call([&] { return inner->Unlink(path); }); }
  // The folder calls have defaults in Medium that read the host's folders, so they must be
  // forwarded too; otherwise a watched thread would bypass the inner medium's own folders.
  int OpenFolder(const char* path) override { return Call([&] { return inner->OpenFolder(path); }); }
  int NextName(int folder, std::string* name, unsigned char* type) override {
    return Call([&] { return inner->NextName(folder, name, type); });
  }
  int CloseFolder(int folder) override { return Call([&] { return inner->CloseFolder(folder); }); }

};

// Writes in chunks and goes on after a short write from where it stopped. With full writes, 10000
// bytes go out as 4096, 4096 and 1808. Returns 0 or a positive errno; on failure part of the data
// may already be in the file.
int WriteAll(Medium& files, int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    size_t chunk = size < kWriteChunk ? size : kWriteChunk;
    ssize_t written = files.Write(fd, bytes, chunk);
    Observe("write");
    // Interrupted before anything was written, so the same bytes are tried again.
    if (written == -EINTR) continue;
    if (written < 0) return Failed(written);
    // No progress without an error would loop forever, so it is reported as an I/O error.
    if (written == 0) return EIO;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

// Forces a directory's entries to the device. A rename changes the directory, not the file, so
// syncing the file alone would not make the new name survive a power cut.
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

// Lies beside the target, so the rename stays within one directory, and the name is fixed, so
// RemoveTemporary can find what an interrupted replacement left.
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

// The medium is not owned and must outlive its use. Descriptors opened through the previous medium
// mean nothing to the new one, so switch only while no file is open.
void UseMedium(Medium* newMedium) {
  medium = newMedium;
}

// On a watched thread the result is a wrapper belonging to that thread: it must not be handed to
// another thread, and the next call here points it at whatever medium is current then.
Medium& CurrentMedium() {
  Medium* current = medium.load();
  Medium& chosen = current ? *current : host;
  if (!threadWatch) return chosen;
  thread_local Watched watched;
  watched.inner = &chosen;
  return watched;
}

void WatchCallsOfThisThread(CallWatch* watch) { threadWatch = watch; }

int Medium::OpenFolder(const char* path) {
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  // On success the DIR owns the descriptor and closedir will close it; on failure it is still ours
  // to close.
  DIR* folder = fdopendir(fd);
  if (!folder) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    close(fd);
    return -error;
  }
  HostFolders& folders = OpenHostFolders();
  std::lock_guard<std::mutex> lock(folders.mutex);
  folders.open[fd] = folder;
  return fd;
}

namespace {

// The host folder open under the handle, null for none; `close` forgets it.
DIR* HostFolder(int handle, bool close) {
  HostFolders& folders = OpenHostFolders();
  std::lock_guard<std::mutex> lock(folders.mutex);
  auto found = folders.open.find(handle);
  if (found == folders.open.end()) return nullptr;
  DIR* folder = found->second;
  // Forgotten before closedir runs. Once the descriptor is closed, another OpenFolder may get the
  // same number, and erasing afterwards could drop that new entry.
  if (close) folders.open.erase(found);
  return folder;
}

}  // namespace

int Medium::NextName(int handle, std::string* name, unsigned char* type) {
  DIR* folder = HostFolder(handle, false);
  if (!folder) return -EBADF;
  for (;;) {
    // readdir returns null both at the end and on failure; only an errno cleared beforehand tells
    // the two apart.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (!entry) return errno != 0 ? -errno : 0;
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    *name = entry->d_name;
    *type = entry->d_type;
    return 1;
  }
}

int Medium::CloseFolder(int handle) {
  DIR* folder = HostFolder(handle, true);
  if (!folder) return -EBADF;
  return closedir(folder) != 0 ? -errno : 0;
}

int WalkFolder(const char* hostPath, const std::function<bool(const FolderName&)>& each) {
  Medium& files = CurrentMedium();
  const int folder = files.OpenFolder(hostPath);
  if (folder < 0) return -folder;
  const std::string base = std::string(hostPath) + "/";
  int error = 0;
  // Reused for each name, so `each` must copy whatever it wants to keep beyond its call.
  FolderName entry;
  for (;;) {
    unsigned char type = DT_UNKNOWN;
    const int got = files.NextName(folder, &entry.name, &type);
    if (got < 0) error = -got;
    // Zero is the folder's end and leaves error at 0; a negative result has just been recorded.
    if (got <= 0) break;
    if (type == DT_UNKNOWN) {
      // A file system that does not tell: the name is looked at.
      struct stat status {};
      // When the look fails, for instance because the entry has vanished meanwhile, the name is
      // still given, as Other.
      if (files.LookAt((base + entry.name).c_str(), &status) == 0) {
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : S_ISLNK(status.st_mode) ? DT_LNK : DT_UNKNOWN;
      }
    }
    entry.kind = type == DT_DIR ? NameKind::Folder : type == DT_REG ? NameKind::File : type == DT_LNK ? NameKind::Link : NameKind::Other;
    if (!each(entry)) break;
  }
  files.CloseFolder(folder);
  return error;
}

namespace {

// Opens a regular file for reading without following a link or blocking on
// a FIFO; on Ok the descriptor is open and its status filled in.
ReadResult OpenForReading(Medium& files, const char* hostPath, int& fd, struct stat& status) {
  // The type is checked on the open descriptor rather than on the path, so the file cannot be
  // exchanged between the check and the reading. O_NONBLOCK keeps the open from waiting for a
  // FIFO's writer.
  fd = files.Open(hostPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
  // ENOTDIR means that something above the name is not a folder, so the file cannot exist either.
  if (fd == -ENOENT || fd == -ENOTDIR) return ReadResult::Absent;
  if (fd == -ELOOP) return ReadResult::NotRegular;
  if (fd < 0) return ReadResult::Unreadable;
  ReadResult result = ReadResult::Ok;
  if (files.Stat(fd, &status) != 0) result = ReadResult::Unreadable;
  else if (!S_ISREG(status.st_mode)) result = ReadResult::NotRegular;
  if (result != ReadResult::Ok) {
    files.Close(fd);
    fd = -1;
  }
  return result;
}

// Reads until size bytes are in or the file ends; the count, or -errno.
ssize_t ReadFully(Medium& files, int fd, char* bytes, size_t size, off_t offset, bool positioned) {
  size_t total = 0;
  while (total < size) {
    // A short read is continued: if 60 of 100 bytes arrive, the next call asks for 40, at offset +
    // 60 when positioned.
    ssize_t got = positioned ? files.ReadAt(fd, bytes + total, size - total, offset + static_cast<off_t>(total))
                             : files.Read(fd, bytes + total, size - total);
    if (got == -EINTR) continue;
    if (got < 0) return got;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

// Opens a regular file for writing, made when missing, without following a
// link or blocking on a FIFO: a descriptor, or -errno (EINVAL when a FIFO,
// device or folder stands there, ELOOP for a link).
int OpenForWriting(Medium& files, const char* hostPath, int extraFlags) {
  int fd = files.Open(hostPath, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | extraFlags, 0644);
  if (fd < 0) return fd == -ENXIO ? -EINVAL : fd;  // ENXIO: a FIFO without a reader
  struct stat status {};
  int error = files.Stat(fd, &status);
  // A FIFO that has a reader, or a device, opens without error, so the type still has to be
  // checked here.
  if (error == 0 && !S_ISREG(status.st_mode)) error = -EINVAL;
  if (error != 0) {
    files.Close(fd);
    return error;
  }
  return fd;
}

}  // namespace

ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content) {
  content.clear();
  Medium& files = CurrentMedium();
  int fd = -1;
  struct stat status {};
  ReadResult opened = OpenForReading(files, hostPath, fd, status);
  if (opened != ReadResult::Ok) return opened;
  // Checked before the buffer is sized, so an oversized file costs no memory; the negative test
  // comes first because the cast would turn it into a huge number.
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > limit) {
    files.Close(fd);
    return ReadResult::TooLong;
  }
  // One byte more than the file had tells a file that grew since the stat.
  content.resize(static_cast<size_t>(status.st_size) + 1);
  ssize_t total = ReadFully(files, fd, content.data(), content.size(), 0, false);
  files.Close(fd);
  if (total < 0) {
    content.clear();
    return ReadResult::Unreadable;
  }
  // For a file of 100 bytes, 101 are asked for. Getting 101 means it grew, which gives TooLong
  // even below the limit; getting 90 means it shrank, and those 90 are accepted.
  if (static_cast<size_t>(total) > static_cast<size_t>(status.st_size) || static_cast<size_t>(total) > limit) {
    content.clear();
    return ReadResult::TooLong;
  }
  content.resize(static_cast<size_t>(total));
  return ReadResult::Ok;
}

ReadResult ReadPart(const char* hostPath, uint64_t offset, size_t count, std::string& content) {
  content.clear();
  Medium& files = CurrentMedium();
  int fd = -1;
  struct stat status {};
  ReadResult opened = OpenForReading(files, hostPath, fd, status);
  if (opened != ReadResult::Ok) return opened;
  uint64_t size = status.st_size < 0 ? 0 : static_cast<uint64_t>(status.st_size);
  // With a size of 100, offset 90 and count 50 give 10 bytes, and offset 100 gives none, which is
  // still Ok. Testing the offset first keeps size - offset from wrapping around.
  size_t wanted = offset >= size ? 0 : static_cast<size_t>(std::min<uint64_t>(count, size - offset));
  content.resize(wanted);
  ssize_t total = wanted == 0 ? 0 : ReadFully(files, fd, content.data(), wanted, static_cast<off_t>(offset), true);
  files.Close(fd);
  if (total < 0) {
    content.clear();
    return ReadResult::Unreadable;
  }
  content.resize(static_cast<size_t>(total));
  return ReadResult::Ok;
}

ReadResult OpenRegular(const char* hostPath, int& fd, struct stat& status) {
  return OpenForReading(CurrentMedium(), hostPath, fd, status);
}

int LookAt(const char* hostPath, struct stat& status) { return Failed(CurrentMedium().LookAt(hostPath, &status)); }

// Opens the file instead of just looking at the path, so a file that cannot be opened for reading
// gives Unreadable here too, with size left at 0.
ReadResult SizeOf(const char* hostPath, uint64_t& size) {
  size = 0;
  Medium& files = CurrentMedium();
  int fd = -1;
  struct stat status {};
  ReadResult opened = OpenForReading(files, hostPath, fd, status);
  if (opened != ReadResult::Ok) return opened;
  files.Close(fd);
  size = status.st_size < 0 ? 0 : static_cast<uint64_t>(status.st_size);
  return ReadResult::Ok;
}

int Append(const char* hostPath, const void* bytes, size_t size, size_t limit) {
  Medium& files = CurrentMedium();
  int fd = OpenForWriting(files, hostPath, O_APPEND);
  if (fd < 0) return Failed(fd);
  struct stat status {};
  int error = Failed(files.Stat(fd, &status));
  // What would grow past the limit starts a fresh file instead.
  if (error == 0 && static_cast<uint64_t>(status.st_size) + size > limit) error = Failed(files.Truncate(fd, 0));
  // O_APPEND puts each write at the current end, which is the start after a truncation. Of an
  // input longer than the limit only the first limit bytes are written.
  if (error == 0) error = WriteAll(files, fd, static_cast<const uint8_t*>(bytes), std::min(size, limit));
  // Done whatever SetForceToDevice says; that switch does not govern appending.
  if (error == 0) error = Failed(files.Sync(fd));
  int closed = Failed(files.Close(fd));
  // The first failure wins; a close error counts only when everything before it succeeded.
  return error != 0 ? error : closed;
}

int Resize(const char* hostPath, uint64_t size) {
  Medium& files = CurrentMedium();
  int fd = OpenForWriting(files, hostPath, 0);
  if (fd < 0) return Failed(fd);
  int error = Failed(files.Truncate(fd, static_cast<off_t>(size)));
  int closed = Failed(files.Close(fd));
  return error != 0 ? error : closed;
}

int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size) {
  Medium& files = CurrentMedium();
  std::string target(hostPath);
  std::string temporary = TemporaryOf(hostPath);
  size_t slash = target.rfind('/');
  // "a" gives ".", "/a" gives "/", and "/x/a" gives "/x".
  std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));

  // Created afresh: a file or link planted under the temporary name is
  // removed (unlink does not follow a link), never written through.
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = files.Open(temporary.c_str(), kCreate, 0666);
  Observe("open");
  // Removal is tried once; if the name is taken again by the second open, EEXIST goes to the
  // caller.
  if (fd == -EEXIST) {
    files.Unlink(temporary.c_str());
    Observe("unlink");
    fd = files.Open(temporary.c_str(), kCreate, 0666);
    Observe("open");
  }
  if (fd < 0) return Failed(fd);
  int error = WriteAll(files, fd, static_cast<const uint8_t*>(bytes), size);
  if (error == 0 && forceToDevice) {
    // Must come before the rename: otherwise a power cut could leave the new name on a file whose
    // data never reached the device.
    error = Failed(files.Sync(fd));
    Observe("fsync");
  }
  // Closed before the rename, since close can still report a failed write, and that must keep the
  // old file in place.
  int closed = Failed(files.Close(fd));
  if (error == 0) error = closed;
  Observe("close");
  if (error == 0) {
    error = Failed(files.Rename(temporary.c_str(), target.c_str()));
    Observe("rename");
  }
  if (error != 0) {
    // The target has not been replaced at this point, so only the temporary file needs clearing
    // away.
    files.Unlink(temporary.c_str());
    return error;
  }
  // The new file already stands under its name here, so an error from this step does not mean that
  // the old content is still there.
  return forceToDevice ? SyncDirectory(files, directory) : 0;
}

// Must not run during a replacement of the same path, whose temporary file it would take away. A
// missing file is no problem, as the result is ignored.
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

std::string SetAside(const char* setPath, const std::vector<std::string>& names) {
  Medium& files = CurrentMedium();
  char hostPath[PATH_MAX];
  if (!setPath || TV_MapSetPath(setPath, hostPath, sizeof hostPath) != 0) return "";
  for (size_t i = 0; i < names.size(); ++i) {
    char aside[PATH_MAX];
    if (TV_MapSetPath(names[i].c_str(), aside, sizeof aside) != 0) continue;
    // Something stands there when it opens, or fails for any reason but its absence.
    int fd = files.Open(aside, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd >= 0) files.Close(fd);
    // A link (ELOOP) or a file that may not be opened counts as taken. With three names and the
    // first two taken, the third is used without regard to what stands there, and the rename
    // replaces it where it can.
    if (fd != -ENOENT && i + 1 < names.size()) continue;
    if (files.Rename(hostPath, aside) != 0) return "";
    std::string folder(aside);
    // "/r/x" leaves "/r", while "/x" leaves an empty string, which stands for "/". This relies on
    // the mapped path containing a slash.
    folder.erase(folder.rfind('/'));
    if (forceToDevice) SyncDirectory(files, folder.empty() ? "/" : folder);
    return names[i];
  }
  return "";
}

int AppendSetFile(const char* setPath, const void* bytes, size_t size, size_t limit) {
  char hostPath[PATH_MAX];
  if (!setPath || TV_PrepareSetPath(setPath, hostPath, sizeof hostPath) != 0) return EINVAL;
  return Append(hostPath, bytes, size, limit);
}

}  // namespace SafeFile
