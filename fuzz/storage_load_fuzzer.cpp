// libFuzzer entry for the storage file loader. The files live on a device
// in memory, so a run costs no system call of the host's file system.
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fuzz/storage_load_check.h"
#include "platform/paths.h"
#include "storage/storageControl.h"
#include "platform/memory_medium.h"

namespace {
std::string root;
SafeFile::MemoryMedium* device = nullptr;
void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
}  // namespace

// One input frees a few hundred kilobytes at most, which a 16 MB quarantine
// still holds; the default 256 MB made every input touch fresh pages, and
// the page faults, not the loader, set the rate.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = (std::filesystem::temp_directory_path() / "tvset-fuzz-XXXXXX").string();
  if (!mkdtemp(root.data())) abort();
  atexit(&RemoveRoot);
  TV_SetSetRoot(root.c_str());
  device = new SafeFile::MemoryMedium;
  SafeFile::UseMedium(device);
  // Durability is not what is fuzzed.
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
