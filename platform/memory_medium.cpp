/*
 * Keeps files as strings in two maps of shared nodes, one for the names as they stand and one for
 * the names a power cut would leave; each node likewise holds its current and its forced bytes.
 * Device calls take the mutex, pass Enter, which may block or fail them, and then act on the
 * current side. Sync copies to the forced side and PowerCut copies back, so a new file survives a
 * cut with its content only after its own Sync and that of its folder, in either order. Controls
 * such as Plant and Content skip Enter and are not counted.
 */
#include "platform/memory_medium.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>

namespace SafeFile {

// Gives "/a" for "/a/b", "/" for "/a" and "." for a bare "a". Sync compares the result with the
// path a folder was opened by, so "/a" must be opened without a trailing slash for its files to
// match.
std::string MemoryMedium::DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

namespace {

// The size check comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix. An empty suffix matches every path.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Waits while the call is blocked, counts it and gives the errno it must
// fail with, or 0. Mutex held.
int MemoryMedium::Enter(std::unique_lock<std::mutex>& lock, const char* operation, const std::string& path) {
  // The wait gives up the mutex, so other calls go on meanwhile and may close descriptors or
  // rename files. Callers must look up again whatever they found before.
  if (!blockOperation_.empty() && blockOperation_ == operation && EndsWith(path, blockSuffix_)) {
    ++blocked_;
    released_.notify_all();
    released_.wait(lock, [&] { return blockOperation_.empty(); });
    --blocked_;
  }
  // Counted after the wait, so a blocked call takes its number when it is released, not when it
  // was made.
  ++calls_;
  // A cut planned at a number already passed strikes at the next call: after 7 calls, CutAtCall(3)
  // fails the eighth. From then on failed_ stays set until PowerCut.
  if (cutAt_ != 0 && calls_ >= cutAt_) failed_ = true;
  if (failed_) return EIO;
  // The power failure is tested first, so a call it stops does not use up one of the planned
  // faults.
  if (fault_.count > 0 && fault_.operation == operation && EndsWith(path, fault_.suffix)) {
    --fault_.count;
    return fault_.error;
  }
  return 0;
}

int MemoryMedium::Open(const char* path, int flags, mode_t) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::string name(path);
  if (int error = Enter(lock, "open", name)) return -error;
  Handle opened;
  opened.path = name;
  if (flags & O_DIRECTORY) {
    // Folders are implied by the files in them; any folder can be synced.
    open_[nextFd_] = opened;
    return nextFd_++;
  }
  auto found = entries_.find(name);
  if (found == entries_.end()) {
    if (!(flags & O_CREAT)) return -ENOENT;
    // The new node enters entries_ only; until its folder is synced, a cut removes the file again.
    found = entries_.emplace(name, std::make_shared<Node>()).first;
  } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
    return -EEXIST;
  }
  // Only the current bytes go. The forced ones stay, so a cut before the next Sync of the file
  // brings the old content back.
  if (flags & O_TRUNC) found->second->data.clear();
  opened.node = found->second;
  opened.writable = (flags & O_ACCMODE) != O_RDONLY;
  opened.append = (flags & O_APPEND) != 0;
  // Numbers only go up, so a descriptor that outlived Close or PowerCut gives EBADF instead of
  // reaching another file.
  open_[nextFd_] = opened;
  return nextFd_++;
}

ssize_t MemoryMedium::Read(int fd, void* bytes, size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end() || !found->second.node) return -EBADF;
  // A copy, because Enter still reads the path after a wait in which the handle may have been
  // erased.
  std::string path = found->second.path;
  if (int error = Enter(lock, "read", path)) return -error;
  // The descriptor may have been closed while the call was blocked.
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  const std::string& data = found->second.node->data;
  size_t position = found->second.position;
  // A position at or past the end gives 0 bytes; testing for it first keeps the subtraction from
  // wrapping. With 10 bytes and position 8, a request for 5 gets 2.
  size_t count = position >= data.size() ? 0 : std::min(size, data.size() - position);
  memcpy(bytes, data.data() + position, count);
  found->second.position += count;
  return static_cast<ssize_t>(count);
}

// Works like Read but leaves the handle's position alone, so both can be mixed on one descriptor.
ssize_t MemoryMedium::ReadAt(int fd, void* bytes, size_t size, off_t offset) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end() || !found->second.node) return -EBADF;
  if (offset < 0) return -EINVAL;
  std::string path = found->second.path;
  if (int error = Enter(lock, "read", path)) return -error;
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  const std::string& data = found->second.node->data;
  size_t position = static_cast<size_t>(offset);
  size_t count = position >= data.size() ? 0 : std::min(size, data.size() - position);
  memcpy(bytes, data.data() + position, count);
  return static_cast<ssize_t>(count);
}

ssize_t MemoryMedium::Write(int fd, const void* bytes, size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end() || !found->second.node || !found->second.writable) return -EBADF;
  std::string path = found->second.path;
  if (int error = Enter(lock, "write", path)) return -error;
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  std::string& data = found->second.node->data;
  // Append mode moves to the end at each write, so bytes added through another handle on the same
  // node are not overwritten.
  if (found->second.append) found->second.position = data.size();
  size_t position = found->second.position;
  // Appending (the usual case) copies once instead of zero-filling first.
  if (position == data.size()) data.append(static_cast<const char*>(bytes), size);
  else {
    // Truncate can leave the position past the end, and the gap then reads as zeros: with 3 bytes,
    // position 10 and a write of 2, the data grows to 12 and bytes 3 to 9 are zero.
    if (data.size() < position + size) data.resize(position + size);
    memcpy(&data[position], bytes, size);
  }
  found->second.position += size;
  return static_cast<ssize_t>(size);
}

int MemoryMedium::Stat(int fd, struct stat* status) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  std::string path = found->second.path;
  if (int error = Enter(lock, "stat", path)) return -error;
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  memset(status, 0, sizeof *status);
  status->st_mode = found->second.node ? (S_IFREG | 0644) : (S_IFDIR | 0755);
  status->st_size = found->second.node ? static_cast<off_t>(found->second.node->data.size()) : 0;
  return 0;
}

int MemoryMedium::LookAt(const char* path, struct stat* status) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::string name(path);
  if (int error = Enter(lock, "stat", name)) return -error;
  memset(status, 0, sizeof *status);
  auto found = entries_.find(name);
  if (found != entries_.end()) {
    status->st_mode = S_IFREG | 0644;
    status->st_size = static_cast<off_t>(found->second->data.size());
    return 0;
  }
  // Folders are implied by the files in them.
  const std::string inside = name + "/";
  // Names are sorted, so the first one not below "/a/" tells whether anything lies in "/a": "/a/b"
  // starts with it, while "/ab" does not and gives ENOENT.
  auto after = entries_.lower_bound(inside);
  if (after == entries_.end() || after->first.compare(0, inside.size(), inside) != 0) return -ENOENT;
  status->st_mode = S_IFDIR | 0755;
  return 0;
}

int MemoryMedium::Truncate(int fd, off_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end() || !found->second.node || !found->second.writable) return -EBADF;
  if (size < 0) return -EINVAL;
  std::string path = found->second.path;
  if (int error = Enter(lock, "truncate", path)) return -error;
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  // Growing fills with zeros. The positions of open handles do not move, and the forced bytes stay
  // as they were until Sync.
  found->second.node->data.resize(static_cast<size_t>(size));
  return 0;
}

int MemoryMedium::Sync(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  std::string synced = found->second.path;
  if (int error = Enter(lock, "fsync", synced)) return -error;
  found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  if (found->second.node) {
    found->second.node->durable = found->second.node->data;
    return 0;
  }
  // A folder: its entries as they are now become what a cut keeps.
  const std::string& directory = found->second.path;
  // Only direct children of the folder are touched. After a forced "/d/t" is renamed to "/d/f",
  // syncing "/d" forgets the first name here and adds the second below; without that Sync a cut
  // brings "/d/t" back.
  for (auto it = durableEntries_.begin(); it != durableEntries_.end();)
    it = DirectoryOf(it->first) == directory && !entries_.count(it->first) ? durableEntries_.erase(it) : std::next(it);
  for (const auto& [path, node] : entries_)
    if (DirectoryOf(path) == directory) durableEntries_[path] = node;
  return 0;
}

int MemoryMedium::Close(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto found = open_.find(fd);
  if (found == open_.end()) return -EBADF;
  std::string path = found->second.path;
  open_.erase(found);
  // The descriptor is gone even when the call fails, as with close(2).
  if (int error = Enter(lock, "close", path)) return -error;
  return 0;
}

int MemoryMedium::Rename(const char* from, const char* to) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Faults and blocks are matched against the new name, not the old one.
  if (int error = Enter(lock, "rename", to)) return -error;
  auto found = entries_.find(from);
  if (found == entries_.end()) return -ENOENT;
  std::shared_ptr<Node> node = found->second;
  entries_.erase(found);
  // Replaces a file already at the new name. The replaced node lives on for handles still open on
  // it and for durableEntries_.
  entries_[to] = node;
  return 0;
}

int MemoryMedium::Unlink(const char* path) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (int error = Enter(lock, "unlink", path)) return -error;
  // Removes the name only; open handles share the node and go on using it.
  return entries_.erase(path) ? 0 : -ENOENT;
}

void MemoryMedium::Plant(const std::string& path, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A fresh node, so handles open on a file formerly at this path keep its old content.
  auto node = std::make_shared<Node>();
  node->data = node->durable = bytes;
  entries_[path] = node;
  durableEntries_[path] = node;
}

bool MemoryMedium::Content(const std::string& path, std::string& bytes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(path);
  if (found == entries_.end()) return false;
  bytes = found->second->data;
  return true;
}

bool MemoryMedium::Exists(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.count(path) != 0;
}

uint64_t MemoryMedium::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void MemoryMedium::CutAtCall(uint64_t call) {
  std::lock_guard<std::mutex> lock(mutex_);
  cutAt_ = call;
}

bool MemoryMedium::PowerFailed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

// Both maps share their nodes, so the names are put back first and then each node's forced bytes.
// The call count, a planned fault and a block stay in force. A read or write still blocked finds
// its handle gone when it is released.
void MemoryMedium::PowerCut() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_ = durableEntries_;
  for (auto& [path, node] : entries_) node->data = node->durable;
  open_.clear();
  failed_ = false;
  cutAt_ = 0;
}

void MemoryMedium::FailCalls(const std::string& operation, const std::string& suffix, int error, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an earlier fault even if that one had calls left; a count of 0 cancels it.
  fault_ = Fault{operation, suffix, error, count};
}

void MemoryMedium::BlockCalls(const std::string& operation, const std::string& suffix) {
  std::lock_guard<std::mutex> lock(mutex_);
  blockOperation_ = operation;
  blockSuffix_ = suffix;
}

void MemoryMedium::ReleaseCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The empty name is the condition blocked calls wait for, which is also why BlockCalls with an
  // empty operation blocks nothing.
  blockOperation_.clear();
  blockSuffix_.clear();
  released_.notify_all();
}

int MemoryMedium::Blocked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blocked_;
}

}  // namespace SafeFile
