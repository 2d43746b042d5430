// libFuzzer entry for the storage file loader.
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/storage_load_check.h"
#include "platform/paths.h"
#include "storage/storageControl.h"

namespace {
std::string root;
void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = (std::filesystem::temp_directory_path() / "tvset-fuzz-XXXXXX").string();
  if (!mkdtemp(root.data())) abort();
  atexit(&RemoveRoot);
  TV_SetSetRoot(root.c_str());
  // Durability is not what is fuzzed; syncing would only slow each run.
  UDSM_SetForceToDevice(0);
  // The loader's messages would drown the fuzzer's own output.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken = StorageLoadCheck(data, size);
  if (!broken.empty()) {
    fprintf(stderr, "storage load check: %s\n", broken.c_str());
    abort();
  }
  return 0;
}
