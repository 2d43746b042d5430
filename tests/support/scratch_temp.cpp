// Linked into every test program. Each test process keeps its temporary
// files (scratch set roots, the sample media, fuzz roots) in a folder of its
// own, named in TMPDIR for the whole process, and removes it at its end. A
// process that is killed cannot: the next test program to start removes
// every such folder whose process has gone, so what an earlier run left
// behind never meets a later one and never fills the disk.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Held open (and locked) for the process's life: a folder whose lock can be
// taken belongs to a process that has gone.
constexpr const char* kLockName = ".owner";

std::string& OwnFolder() {
  static std::string folder;
  return folder;
}
pid_t owner = 0;

void SweepAbandoned(const fs::path& base) {
  std::error_code error;
  for (fs::directory_iterator entry(base, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_directory(ignored)) continue;
    // A folder still without its lock is being made; it is left alone.
    int lock = open((entry->path() / kLockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) continue;
    bool abandoned = flock(lock, LOCK_EX | LOCK_NB) == 0;
    if (abandoned) fs::remove_all(entry->path(), ignored);
    close(lock);
  }
}

void RemoveOwnFolder() {
  // A death test's child that exits runs this too: the folder is not its own.
  if (OwnFolder().empty() || getpid() != owner) return;
  std::error_code ignored;
  fs::remove_all(OwnFolder(), ignored);
}

const bool installed = [] {
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  if (error) temp = "/tmp";
  fs::path base = temp / "tv-tests";
  fs::create_directories(base, error);
  if (error) return false;
  SweepAbandoned(base);
  std::string pattern = (base / (std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return false;
  int lock = open((fs::path(pattern) / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
    fs::remove_all(pattern, error);
    return false;
  }
  // The descriptor stays open, and with it the lock, until the process ends.
  OwnFolder() = pattern;
  owner = getpid();
  setenv("TMPDIR", pattern.c_str(), 1);
  std::atexit(RemoveOwnFolder);
  return true;
}();

}  // namespace
