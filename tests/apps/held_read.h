// The end of a set whose medium holds a read that never returns, for the
// tests of a medium that stops answering.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "platform/control.h"
#include "platform/psl.h"
#include "platform/psl_worker.h"
#include "tests/support/eventually.h"
#include "tests/support/faulty_files.h"

namespace shell_test {

// The console's terminate ends the set, and the platform's reset after it
// (as at the process's end) leaves the medium's reader (or, for a film's
// read, the film's worker) behind with the read still held; the read then
// goes on and ends before the files under it go.
// `terminate` writes the console's line.
template <class Terminate>
void TerminateLeavingTheReadBehind(Terminate terminate, std::thread& application, TestSupport::FaultyFiles& files) {
  const auto asked = std::chrono::steady_clock::now();
  auto ended = std::async(std::launch::async, [&] {
    terminate();
    application.join();
    TVCTL_ResetPlatform();
  });
  ASSERT_EQ(ended.wait_for(platform::psl::kLongestPreparationWait + std::chrono::milliseconds(TestSupport::kPatienceMs)),
            std::future_status::ready)
      << "the set did not end";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  std::printf("the set ended %lld ms after terminate\n", static_cast<long long>(took.count()));
  EXPECT_EQ(files.Held(), 1) << "the set ended with the read still held";
  EXPECT_EQ(PSLSIM_ReadersLeftBehind() + PSLSIM_FilmWorkersEnding(), 1);
  files.Release();
  EXPECT_TRUE(TestSupport::eventually([] { return PSLSIM_ReadersLeftBehind() + PSLSIM_FilmWorkersEnding() == 0; }));
}

}  // namespace shell_test
