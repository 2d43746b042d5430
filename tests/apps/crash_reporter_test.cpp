/*
 * Starts a separate program that crashes on purpose and checks what the crash reporter leaves
 * behind. Each fault test picks a way to die by a mode argument, gathers the child's output
 * through a pipe and its wait status, then compares both with the expected report and ending. Some
 * tests also look at the power-down status and at files under the set's root, which outlive the
 * child. The last two tests need no child: they call the reporter's symbol and cause helpers
 * directly.
 */
#include "platform/sanitizers.h"
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/crash_reporter.h"
#include "platform/db.h"
#include "shell_fixture.h"

namespace {

// The status is the raw value from waitpid, to be read through the WIF macros; it stays -1 if
// waitpid fails.
struct ChildResult {
  std::string output;
  int status = -1;
};

// The report a sanitizer the tests are built with adds after the crash
// reporter's, or null without one.
const char* sanitizer_report() {
#if defined(TV_ADDRESS_SANITIZER)
  // The child is a program of its own, so this choice fits only while it is built with the same
  // sanitizer as the tests.
  return "AddressSanitizer: SEGV";
#elif defined(TV_THREAD_SANITIZER)
  return "ThreadSanitizer: SEGV";
#else
  return nullptr;
#endif
}

// Runs the crashing child with the test's set root; never waits longer
// than a minute. Standard output and standard error arrive together, as in
// a test's log.
ChildResult run_child(const char* mode) {
  int pipe_ends[2];
  EXPECT_EQ(pipe(pipe_ends), 0);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    // Standard output and standard error are copies now; closing the originals leaves the write
    // end open in those two alone, so the pipe ends when they close.
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    // The reporter reads symbol files with libbfd, which allocates, from
    // the handler; the process ends right after, so that is accepted.
    std::string tsan = std::string(getenv("TSAN_OPTIONS") ? getenv("TSAN_OPTIONS") : "") + " report_signal_unsafe=0";
    setenv("TSAN_OPTIONS", tsan.c_str(), 1);
    execl(CRASH_CHILD, CRASH_CHILD, mode, static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and the buffered output that fork
    // copied from the test process.
    _exit(127);
  }
  // While the parent kept its own write end open, read would never report the end of the output.
  close(pipe_ends[1]);
  ChildResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char chunk[4096];
  for (;;) {
    pollfd ready{pipe_ends[0], POLLIN, 0};
    // A silent child is left after a second at the latest, so that the deadline below is looked at
    // even when nothing arrives.
    if (poll(&ready, 1, 1000) > 0) {
      ssize_t got = read(pipe_ends[0], chunk, sizeof chunk);
      if (got <= 0) break;
      result.output.append(chunk, static_cast<std::size_t>(got));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      ADD_FAILURE() << "the crash report hangs";
      break;
    }
  }
  close(pipe_ends[0]);
  // Reaps the child on each way out of the loop, also after the SIGKILL, whose status then shows
  // signal 9.
  waitpid(child, &result.status, 0);
  return result;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A fault ends the child as it would without the reporter: by the signal,
// or through the sanitizer, whose report follows the reporter's.
void expect_ended_by_fault(const ChildResult& child, int signal_number) {
  // Only SIGSEGV is taken over by the sanitizer here; SIGQUIT is expected to end the child by the
  // signal in every build.
  if (const char* report = sanitizer_report(); report && signal_number == SIGSEGV) {
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) != 0) << child.output;
    std::size_t reporter = child.output.find("\nEXCEPTION\n");
    std::size_t sanitizer = child.output.find(report);
    EXPECT_NE(sanitizer, std::string::npos) << child.output;
    // A missing reporter heading gives npos, the largest value of its type, so this comparison
    // fails then too.
    EXPECT_LT(reporter, sanitizer) << "both reports, the reporter's first";
  } else {
    // WTERMSIG means something only after WIFSIGNALED. The ASSERT leaves this helper, not the test
    // that called it.
    ASSERT_TRUE(WIFSIGNALED(child.status)) << child.output;
    EXPECT_EQ(WTERMSIG(child.status), signal_number);
  }
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using CrashReportTest = shell_test::ShellTest;

// The child knows no mode "--main": it falls through to the fault at the end of its main, on the
// main thread.
TEST_F(CrashReportTest, FaultIsReportedSymbolisedAndTheSetIsReset) {
  ChildResult child = run_child("--main");
  expect_ended_by_fault(child, SIGSEGV);
  const std::string& out = child.output;
  EXPECT_TRUE(contains(out, "\nEXCEPTION\n---------\nSegmentation fault in thread crash_child\n")) << out;
  EXPECT_TRUE(contains(out, "Cause: address not mapped to object\n")) << out;
  EXPECT_TRUE(contains(out, "\nREGISTERS\n---------\n")) << out;
  // The faulting member function, demangled with its parameters, then its caller.
  std::size_t poke = out.find("crash_fixture::Faulty::poke(int volatile*, int)+");
  std::size_t caller = out.find("crash_fixture::run_fault(crash_fixture::Faulty&, int volatile*)+");
  ASSERT_NE(poke, std::string::npos) << out;
  ASSERT_NE(caller, std::string::npos) << out;
  EXPECT_LT(poke, caller);
  // The search is cut at the end of the line that names poke, so the source position of another
  // frame cannot satisfy it.
  EXPECT_TRUE(contains(out.substr(poke, out.find('\n', poke) - poke), " at crash_child.cpp:")) << out;
  EXPECT_FALSE(contains(out, "out of bounds")) << out;
  EXPECT_TRUE(contains(out, "Finish recording, Auto Reboot here\n")) << out;
  EXPECT_TRUE(contains(out, "End Delay 800ms, Reboot\n")) << out;

  int status = 0;
  // Read in the test's process, so the status must have been stored outside the child before it
  // died.
  ASSERT_EQ(DB_Get_PowerDown_Status(&status), 0);
  EXPECT_EQ(status, 3) << "power-down status 3: crash";
  EXPECT_EQ(read_file(root_ + "/var/sim/reset_requests"), "reset host\n");
  EXPECT_EQ(read_file(root_ + "/var/sim/recording_clean"), "Crash_Clean_for_recording\n");
  EXPECT_EQ(read_file(root_ + "/mnt/nvram/system_log"), "3\n");
}

TEST_F(CrashReportTest, FaultInAPlatformTaskNamesTheTask) {
  ChildResult child = run_child("--task");
  expect_ended_by_fault(child, SIGSEGV);
  EXPECT_TRUE(contains(child.output, "Segmentation fault in thread crash_task\n")) << child.output;
  EXPECT_TRUE(contains(child.output, "crash_fixture::fault_in_task(void*)+")) << child.output;
}

// DirectFB, started after the reporter, leaves the faults to it.
TEST_F(CrashReportTest, AFaultOnceDirectFBRunsIsReportedAtItsPlace) {
  // If DirectFB does not start, the child returns 2 without a fault, and the check of the ending
  // fails.
  ChildResult child = run_child("--after-directfb");
  expect_ended_by_fault(child, SIGSEGV);
  EXPECT_TRUE(contains(child.output, "Cause: address not mapped to object\n")) << child.output;
  EXPECT_TRUE(contains(child.output, "crash_fixture::Faulty::poke(int volatile*, int)+")) << child.output;
  EXPECT_TRUE(contains(child.output, "End Delay 800ms, Reboot\n")) << child.output;
}

TEST_F(CrashReportTest, SignalFromAProcessShowsItsSender) {
  // The child sends SIGQUIT to itself with kill, hence code 0; the sender's number changes from
  // run to run and is left out.
  ChildResult child = run_child("--quit");
  expect_ended_by_fault(child, SIGQUIT);
  EXPECT_TRUE(contains(child.output, "Cause: user\ncode 0 pid ")) << child.output;
}

TEST_F(CrashReportTest, FaultInsideTheReporterEndsTheProcess) {
  ChildResult child = run_child("--fault-in-reporter");
  const char* report = sanitizer_report();
  if (report && std::string(report).starts_with("ThreadSanitizer")) {
    // ThreadSanitizer leaves a fault inside a signal handler to the default
    // action: the process ends by it, without a report of its own.
    ASSERT_TRUE(WIFSIGNALED(child.status)) << child.output;
    EXPECT_EQ(WTERMSIG(child.status), SIGSEGV);
  } else {
    expect_ended_by_fault(child, SIGSEGV);
  }
  EXPECT_TRUE(contains(child.output, "\nREGISTERS\n")) << "the report got that far";
  // The second fault comes after the registers are printed but before the reset is asked for.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/var/sim/reset_requests"));
}

// Text around the mangled part must survive: the two dots and "@GLIBC_2.2.5" stay while the middle
// becomes tv::Radio::tune(). A leading '_' is taken off first, so "__ZN2tv3offEv" is read as
// "_ZN2tv3offEv".
TEST(CrashReporter, DemangleKeepsPrefixAndVersion) {
  struct Case {
    char leading;
    const char* name;
    const char* readable;
  };
  const Case cases[] = {
      {'\0', "_ZN2tv5Radio4tuneEi", "tv::Radio::tune(int)"},
      {'\0', ".._ZN2tv5Radio4tuneEv@GLIBC_2.2.5", "..tv::Radio::tune()@GLIBC_2.2.5"},
      {'_', "__ZN2tv3offEv", "tv::off()"},
      {'\0', "main", "main"},
      {'\0', "memcpy@@GLIBC_2.14", "memcpy@@GLIBC_2.14"},
  };
  for (const Case& c : cases) {
    char* readable = shell::demangle(c.leading, c.name);
    ASSERT_NE(readable, nullptr);
    EXPECT_STREQ(readable, c.readable) << c.name;
    // Names that are not mangled come back as allocated text too, so each result is freed.
    std::free(readable);
  }
}

// The same code means different things for different signals, so both are passed. SIGILL's codes
// end at 8, and 9 gets the fallback text, which carries its own line break. Code -6 is what
// abort() gives on Linux, and it has no text either.
TEST(CrashReporter, CauseTexts) {
  EXPECT_STREQ(shell::crash_cause(SIGBUS, 1), "invalid address alignment");
  EXPECT_STREQ(shell::crash_cause(SIGSEGV, 2), "invalid permissions for mapped object");
  EXPECT_STREQ(shell::crash_cause(SIGILL, 8), "internal stack error");
  EXPECT_STREQ(shell::crash_cause(SIGILL, 9), "unknown or uncoded\n");
  EXPECT_STREQ(shell::crash_cause(SIGABRT, -6), "unknown or uncoded\n");
  EXPECT_STREQ(shell::crash_cause(SIGQUIT, -1), "sigqueue");
  EXPECT_STREQ(shell::crash_cause(SIGSEGV, 128), "kernel");
}

}  // namespace
