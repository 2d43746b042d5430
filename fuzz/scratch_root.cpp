/*
 * Makes one temporary directory per process on the first call, points the set root at it on every
 * call, and deletes it at normal exit.
 */
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/paths.h"

namespace fuzz {
namespace {

std::string root;

void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace

void UseScratchSetRoot() {
  if (root.empty()) {
    root = (std::filesystem::temp_directory_path() / "tvset-fuzz-XXXXXX").string();
    if (!mkdtemp(root.data())) abort();
    atexit(&RemoveRoot);
  }
  TV_SetSetRoot(root.c_str());
}

}  // namespace fuzz
