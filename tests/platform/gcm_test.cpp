// DirectFB, once started, leaves the fatal signals to whoever had them: a
// fault in a test program must reach the sanitizer's report (or the crash
// reporter's in the application), not end the process quietly.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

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

}  // namespace
