// The guard every test program carries: a failing program says which test
// ran and where, and a hung one ends with the stacks of its threads.
#include "platform/sanitizers.h"
#include <gtest/gtest.h>

#include <signal.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/shared_fault.h"

namespace {

[[gnu::noinline]] void AbortDeepInside() {
  std::abort();
}

[[gnu::noinline]] void WaitForEver() {
  std::mutex lock;
  std::condition_variable never;
  std::unique_lock<std::mutex> hold(lock);
  never.wait(hold, [] { return false; });
}

TEST(ProcessGuardDeathTest, AnAbortNamesTheTestAndTheFunction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The sanitizers report an abort themselves when asked to; then the guard
  // stays out of the way.
  const char* asan = std::getenv("ASAN_OPTIONS");
  if (asan && std::string(asan).find("handle_abort=1") != std::string::npos) GTEST_SKIP() << "the sanitizer reports aborts";
  EXPECT_EXIT(AbortDeepInside(), ::testing::KilledBySignal(SIGABRT),
              "Aborted in test ProcessGuardDeathTest\\.AnAbortNamesTheTestAndTheFunction(.|\n)*"
              "AbortDeepInside\\(\\) at .*process_guard_test\\.cpp:");
}

// The product's libraries are shared in the test builds: their frames carry
// file and line as well as the program's own.
TEST(ProcessGuardDeathTest, AFaultInASharedLibraryNamesItsFileAndLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Under a sanitizer its own report names the place.
#if defined(TV_ADDRESS_SANITIZER) || defined(TV_THREAD_SANITIZER)
  GTEST_SKIP() << "the sanitizer reports faults";
#endif
  volatile int* nowhere = nullptr;
  EXPECT_EXIT(TestSupport::StoreThroughInSharedLibrary(nowhere), ::testing::KilledBySignal(SIGSEGV),
              "Segmentation fault in test ProcessGuardDeathTest\\.AFaultInASharedLibraryNamesItsFileAndLine(.|\n)*"
              "libtest_support_shared_fault\\.so(.|\n)*"
              "StoreThroughInSharedLibrary\\(int volatile\\*\\) at .*shared_fault\\.cpp:8[^0-9]");
}

TEST(ProcessGuardDeathTest, AHungProgramPrintsEveryThreadAndEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child is a fresh run of this program, which reads the bound as it starts.
  const char* before = std::getenv("TV_TEST_HANG_SECONDS");
  std::string kept = before ? before : "";
  setenv("TV_TEST_HANG_SECONDS", "1", 1);
  EXPECT_EXIT(
      {
        std::thread waiter(WaitForEver);
        WaitForEver();
      },
      ::testing::ExitedWithCode(124),
      "test ProcessGuardDeathTest\\.AHungProgramPrintsEveryThreadAndEnds still runs(.|\n)*"
      "WaitForEver\\(\\) at (.|\n)*WaitForEver\\(\\) at (.|\n)*"
      // The summary at the end names where each thread waits.
      "where each thread is(.|\n)*: [^\n]*WaitForEver(.|\n)*: [^\n]*WaitForEver(.|\n)*ended as hung");
  if (before)
    setenv("TV_TEST_HANG_SECONDS", kept.c_str(), 1);
  else
    unsetenv("TV_TEST_HANG_SECONDS");
}

}  // namespace
