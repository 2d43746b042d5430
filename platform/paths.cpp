/*
 * Maps paths of the set to paths on the host by putting the root directory in front of them. The
 * root lives in the TV_SET_ROOT environment variable and is read again for each mapping, so an
 * override takes effect at the next call. TV_PrepareSetPath builds on TV_MapSetPath and also
 * creates the parent folders.
 */
#include "platform/paths.h"

#include "platform/set_root.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

namespace {

// The one root of the set is the environment variable that set_root() reads;
// an override rewrites it so every part of the platform follows.
std::mutex overrideLock;
bool overridden = false;
// Tells a variable that was unset from one that was empty, so that each is restored as it was.
bool hadOriginal = false;
std::string original;

std::string CurrentRoot() {
  std::string root = platform::set_root();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// The set path with "." and empty components removed; false for "..".
bool Normalise(const char* setPath, std::string& out) {
  // Turns "/a//./b/" into "/a/b" and "a" into "/a"; "/" leaves the result empty.
  out.clear();
  const char* p = setPath;
  while (*p) {
    while (*p == '/') ++p;
    const char* start = p;
    while (*p && *p != '/') ++p;
    size_t length = static_cast<size_t>(p - start);
    if (length == 0 || (length == 1 && start[0] == '.')) continue;
    if (length == 2 && start[0] == '.' && start[1] == '.') return false;
    out.push_back('/');
    out.append(start, length);
  }
  return true;
}

}  // namespace

extern "C" {

const char* TV_GetSetRoot(void) {
  // One buffer per thread: the pointer holds until the same thread calls again.
  thread_local std::string root;
  root = CurrentRoot();
  return root.c_str();
}

void TV_SetSetRoot(const char* hostDirectory) {
  std::lock_guard<std::mutex> guard(overrideLock);
  // Saved only at the first override; a second one would otherwise store the first as the
  // original.
  if (!overridden) {
    const char* before = getenv("TV_SET_ROOT");
    hadOriginal = before != nullptr;
    original = before ? before : "";
  }
  if (hostDirectory && *hostDirectory) {
    setenv("TV_SET_ROOT", hostDirectory, 1);
    overridden = true;
    return;
  }
  if (hadOriginal) setenv("TV_SET_ROOT", original.c_str(), 1);
  else unsetenv("TV_SET_ROOT");
  overridden = false;
}

int TV_MapSetPath(const char* setPath, char* hostPath, size_t size) {
  if (!hostPath || size == 0) return -1;
  hostPath[0] = '\0';
  if (!setPath || !*setPath) return -1;
  std::string relative;
  if (!Normalise(setPath, relative)) return -1;
  std::string mapped = CurrentRoot();
  // Otherwise a root of "/" would turn "/a" into "//a".
  if (mapped == "/") mapped.clear();
  mapped += relative.empty() ? std::string("/") : relative;
  if (mapped.size() + 1 > size) return -1;
  memcpy(hostPath, mapped.c_str(), mapped.size() + 1);
  return 0;
}

int TV_PrepareSetPath(const char* setPath, char* hostPath, size_t size) {
  if (TV_MapSetPath(setPath, hostPath, size) != 0) return -1;
  std::string directory(hostPath);
  size_t slash = directory.rfind('/');
  if (slash == std::string::npos || slash == 0) return 0;
  directory.resize(slash);
  // Create each missing level from the top down.
  for (size_t at = 1; at <= directory.size(); ++at) {
    // Acts only at the end of a component: for "/r/a" it makes "/r" at 2 and "/r/a" at 4.
    if (at != directory.size() && directory[at] != '/') continue;
    std::string level = directory.substr(0, at);
    if (mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) {
      hostPath[0] = '\0';
      return -1;
    }
  }
  struct stat info;
  // EEXIST above also covers a plain file of that name, so the parent is checked to be a folder.
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    hostPath[0] = '\0';
    return -1;
  }
  return 0;
}

}  // extern "C"
