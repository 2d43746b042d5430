/*
 * Creates a temporary folder and directs the set's root to it by two separate routes, the process
 * setting (Use) and the environment (Export). Both do nothing until Make has succeeded. Flags
 * record which route was taken, so Remove undoes just those.
 */
#include "tests/support/set_root.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/state_text.h"

namespace TestSupport {

bool ScratchSetRoot::Make(const std::string& tag) {
  Remove();
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  // mkdtemp overwrites the X's in place, so the pattern then holds the real folder name.
  std::string pattern = (temp / (tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  path_ = pattern;
  return true;
}

void ScratchSetRoot::Use() {
  if (!made()) return;
  TV_SetSetRoot(path_.c_str());
  used_ = true;
}

void ScratchSetRoot::Export() {
  if (!made()) return;
  // Only the first Export saves the earlier value; a repeat would save the scratch path instead.
  if (!exported_) {
    const char* before = getenv("TV_SET_ROOT");
    had_root_ = before != nullptr;
    root_before_ = before ? before : "";
    exported_ = true;
  }
  setenv("TV_SET_ROOT", path_.c_str(), 1);
}

void ScratchSetRoot::Remove() {
  if (used_) TV_SetSetRoot(nullptr);
  used_ = false;
  if (exported_) {
    if (had_root_) setenv("TV_SET_ROOT", root_before_.c_str(), 1);
    else unsetenv("TV_SET_ROOT");
  }
  exported_ = false;
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

std::string StateWithValue(const std::string& file, const std::string& key, const std::string& value) {
  std::istringstream in(file);
  std::string line, lines;
  std::getline(in, line);  // the version line
  bool put = false;
  while (std::getline(in, line) && line.rfind("checksum = ", 0) != 0) {
    // Including " =" keeps longer keys apart: for key "vol", "vol = 5" is replaced but "volume =
    // 5" stays.
    if (line.rfind(key + " =", 0) == 0) line = key + " = " + value, put = true;
    lines += line + "\n";
  }
  if (!put) lines += key + " = " + value + "\n";
  return state_text::Writer::Seal(lines);
}

}  // namespace TestSupport
