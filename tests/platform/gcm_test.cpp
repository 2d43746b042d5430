// DirectFB, once started, leaves the fatal signals to whoever had them: a
// fault in a test program must reach the sanitizer's report (or the crash
// reporter's in the application), not end the process quietly.
#include "platform/sanitizers.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <directfb.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gcm.h"

namespace {

void MarkedFatalHandler(int) {}

TEST(GcmTest, StartingDirectFBKeepsTheFatalSignalHandlers) {
  if (g_dfb) GTEST_SKIP() << "DirectFB already runs in this process";
  const int fatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
  struct sigaction before[sizeof fatal / sizeof fatal[0]] = {};
  struct sigaction marked {};
  marked.sa_handler = MarkedFatalHandler;
  sigemptyset(&marked.sa_mask);
  for (size_t i = 0; i < sizeof fatal / sizeof fatal[0]; ++i) ASSERT_EQ(sigaction(fatal[i], &marked, &before[i]), 0);
  ASSERT_NE(GCM_GetDirectFB(), nullptr);
  // A fatal signal blocked in the thread that faults ends the process
  // without any handler, so none may stay blocked either.
  sigset_t blocked;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
  for (size_t i = 0; i < sizeof fatal / sizeof fatal[0]; ++i) {
    SCOPED_TRACE(fatal[i]);
    struct sigaction now {};
    ASSERT_EQ(sigaction(fatal[i], &before[i], &now), 0);
    EXPECT_EQ(now.sa_handler, &MarkedFatalHandler);
    EXPECT_EQ(sigismember(&blocked, fatal[i]), 0);
  }
}

void WriteLate() { std::fputs("late handler\n", stdout); }

// DirectFB's own tear-down at exit frees what its dispatch thread still
// waits on, so an exit after DirectFB started must end the process before
// the exit-time handlers that came before it (where DirectFB's sits), yet
// keep the status and the output still buffered. The child is a fresh run
// of this program (the threadsafe style): a plain fork would copy DirectFB's
// locks as the parent's threads hold them and could wait on one for ever.
TEST(GcmDeathTest, AnExitAfterDirectFBStartedKeepsStatusAndOutputAndSkipsItsTearDown) {
#if defined(TV_THREAD_SANITIZER)
  GTEST_SKIP() << "the thread sanitizer's builds keep DirectFB's tear-down for its report at exit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The death test reads standard error; the buffered output goes there.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        std::atexit(WriteLate);
        IDirectFB* dfb = GCM_GetDirectFB();
        if (!dfb) _exit(90);
        // Work for the dispatch thread, as a test's last frames leave it.
        DFBSurfaceDescription description{};
        description.flags = static_cast<DFBSurfaceDescriptionFlags>(DSDESC_WIDTH | DSDESC_HEIGHT | DSDESC_PIXELFORMAT);
        description.width = 32;
        description.height = 32;
        description.pixelformat = DSPF_ARGB;
        for (int i = 0; i < 20; ++i) {
          IDirectFBSurface* surface = nullptr;
          if (dfb->CreateSurface(dfb, &description, &surface) != DFB_OK) _exit(91);
          surface->Clear(surface, 0, 0, 0, 0);
          surface->Release(surface);
        }
        // No newline: it stays in the buffer however standard output buffers.
        std::fputs("still buffered", stdout);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7),
      ::testing::AllOf(::testing::HasSubstr("still buffered"), ::testing::Not(::testing::HasSubstr("late handler"))));
}

}  // namespace
