// Safe access to the files of the set. Every call goes through one
// replaceable medium so that tests can put a simulated device under it: one
// that fails a call on purpose, or loses at a power cut what was never
// forced. Reads follow no link, never block on a FIFO and take regular files
// only; a replacement leaves either the old or the new file at any cut.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace SafeFile {

// Each call returns what its system call does, but a failure as a negative
// errno instead of -1.
class Medium {
 public:
  virtual ~Medium() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;  // a descriptor
  virtual ssize_t Read(int fd, void* bytes, size_t size) = 0;
  virtual ssize_t ReadAt(int fd, void* bytes, size_t size, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* bytes, size_t size) = 0;
  virtual int Stat(int fd, struct stat* status) = 0;
  // What the path names, without following a link at its end (lstat).
  virtual int LookAt(const char* path, struct stat* status) = 0;
  virtual int Truncate(int fd, off_t size) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
  // A folder's names, one at a time (opendir, readdir, closedir). OpenFolder
  // gives a handle or a negative errno; NextName gives 1 with the next name
  // ("." and ".." are not given) and its type as the folder tells it (a
  // DT_* value, DT_UNKNOWN when it does not), 0 at the folder's end, or a
  // negative errno. The default reads the host's folders.
  virtual int OpenFolder(const char* path);
  virtual int NextName(int folder, std::string* name, unsigned char* type);
  virtual int CloseFolder(int folder);
};

// The host's own file system.
Medium& HostMedium();

// The medium of all file calls from now on; null puts the host back.
void UseMedium(Medium* medium);
Medium& CurrentMedium();

// Absent: no such file. Unreadable: it is there but cannot be opened or read
// now (EIO, EACCES ...), which says nothing about its content. NotRegular: a
// link, FIFO, device or folder stands in its place.
enum class ReadResult { Ok, Absent, Unreadable, NotRegular, TooLong };

// Reads at most limit bytes of the regular file at a host path. Links are not
// followed and nothing blocks on a FIFO.
ReadResult ReadWhole(const char* hostPath, size_t limit, std::string& content);

// At most count bytes from the offset of the regular file at a host path
// (fewer at its end), checked as ReadWhole checks.
ReadResult ReadPart(const char* hostPath, uint64_t offset, size_t count, std::string& content);

// The size of the regular file at a host path, checked as ReadWhole checks.
ReadResult SizeOf(const char* hostPath, uint64_t& size);

// What a host path names, without following a link at its end; 0, or the
// errno.
int LookAt(const char* hostPath, struct stat& status);

// What a name of a folder stands for; a link is not followed.
enum class NameKind { Folder, File, Link, Other };
struct FolderName {
  std::string name;
  NameKind kind = NameKind::Other;
};

// Calls `each` with each name of the folder at a host path ("." and ".."
// left out), in the folder's own order, until the folder ends, `each`
// returns false, or a read of the folder fails: a disk that fails part-way
// (EIO) ends the walk with the names given so far. Never throws. 0 when the
// folder was read to its end or `each` stopped the walk, else the errno of
// the failing call (of opening the folder, when no name was given).
int WalkFolder(const char* hostPath, const std::function<bool(const FolderName&)>& each);

// Tells the watch of the calling thread when each call through the file
// layer begins and when it returns: a medium's reader counts its progress
// so. Null stops it.
class CallWatch {
 public:
  virtual ~CallWatch() = default;
  virtual void Began() = 0;
  virtual void Returned() = 0;
};
void WatchCallsOfThisThread(CallWatch* watch);

// Opens the regular file at a host path for reading, checked as ReadWhole
// checks (no link, no waiting on a FIFO). On Ok `fd` is a descriptor of the
// current medium, read with its Read or ReadAt and given back with its Close,
// and `status` is filled in.
ReadResult OpenRegular(const char* hostPath, int& fd, struct stat& status);

// Appends the bytes to the regular file at a host path (made when missing)
// and forces it to the device; a file that would grow past limit bytes
// starts afresh. Writing and resizing open no link (ELOOP) and refuse a
// FIFO, device or folder (EINVAL) without blocking. 0, or the errno.
int Append(const char* hostPath, const void* bytes, size_t size, size_t limit);
// Gives the regular file at a host path (made when missing) this size.
int Resize(const char* hostPath, uint64_t size);

// Replaces the file at a host path with the bytes so that a power cut at any
// moment leaves either the old or the new file: a temporary file in the same
// directory is created afresh, written and forced to the device, renamed
// over the file, and the directory is forced. Returns 0, or the errno of the
// failing call.
int ReplaceAtomically(const char* hostPath, const void* bytes, size_t size);

// Removes the temporary file that a cut during a replacement of the file at
// a host path may have left behind.
void RemoveTemporary(const char* hostPath);

// The same for paths of the set ("/mnt/nvram/..."), resolved under the set's
// root; the folders above a written file are made when missing. A path that
// leaves the root reads as Absent and writes as EINVAL.
ReadResult ReadSetFile(const char* setPath, size_t limit, std::string& content);
int ReplaceSetFile(const char* setPath, const void* bytes, size_t size);
int AppendSetFile(const char* setPath, const void* bytes, size_t size, size_t limit);

// Renames whatever stands at a set path (a file, a link, a folder ...) to
// the first of the set paths `names` at which nothing stands, in the same
// folder, and forces the folder to the device; with every name taken it
// replaces what stands at the last one, so that the newest stays. The name
// taken; empty when the rename failed, which leaves it where it stood.
std::string SetAside(const char* setPath, const std::vector<std::string>& names);

// Called with the name of each system call ("open", "write", "fsync", "close",
// "rename", "opendir", "fsyncdir", "closedir") right after it returns while a
// file is being replaced. A test ends the process there to cut the power.
using SystemCallObserver = void (*)(const char* call);
void SetSystemCallObserver(SystemCallObserver observer);

// Whether replacing a file forces it and its directory to the device (fsync);
// on by default.
void SetForceToDevice(bool on);

}  // namespace SafeFile
