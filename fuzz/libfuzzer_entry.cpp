// libFuzzer entry of one target; the build names it in TV_FUZZ_TARGET.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "fuzz/fuzz_target.h"

namespace {
// The parsers' own messages may be silenced (-close_fd_mask); a broken rule
// is still told on the standard error the process started with.
FILE* report = stderr;
}  // namespace

// An input frees some kilobytes; ASan's default quarantine of 256 MB keeps
// them until it is full, which reads as a run whose memory grows.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  int saved = dup(2);
  if (saved >= 0) report = fdopen(saved, "w");
  if (report == nullptr) report = stderr;
  fuzz::TV_FUZZ_TARGET.prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken = fuzz::TV_FUZZ_TARGET.check(data, size);
  if (!broken.empty()) {
    fprintf(report, "%s: %s\n", fuzz::TV_FUZZ_TARGET.name, broken.c_str());
    fflush(report);
    abort();
  }
  return 0;
}
