// Linked into every test program. A fault or an abort prints the test that
// ran and the stack of the thread that failed before the process ends; a
// program that runs past TV_TEST_HANG_SECONDS (CTest sets it a little under
// the test's time-out) prints the test and the stack of every thread and
// ends, instead of being killed by CTest without a word. Standard output is
// line-buffered so that the last lines written before either reach the log.
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Weak: not every test program links the PIN store.
extern "C" void PIN_UseTestCost(int on) __attribute__((weak));

namespace {

// The running test's name, for the reports. A death test's child tells no
// listener, so the name is asked of GoogleTest itself.
char runningTest[512];
const char* RunningTest() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return "(none: before or after the tests)";
  std::snprintf(runningTest, sizeof runningTest, "%s.%s", test->test_suite_name(), test->name());
  return runningTest;
}
// The program's file, for addr2line (read once: in the child /proc/self/exe
// is addr2line itself).
char executable[4096] = "";

void Say(const char* text) {
  for (size_t left = std::strlen(text); left > 0;) {
    ssize_t wrote = write(STDERR_FILENO, text, left);
    if (wrote <= 0) return;
    text += wrote;
    left -= static_cast<size_t>(wrote);
  }
}

// Symbolises the program's own frames with addr2line (file and line; the
// product and the tests are linked statically, so that is nearly every
// frame); a library frame shows its file and symbol. Runs in a signal
// handler of a process that is about to end, so it keeps to fork, exec and
// plain writes where it can.
void PrintStack(int skip) {
  void* frames[64];
  int count = backtrace(frames, 64);
  Dl_info self{};
  dladdr(static_cast<void*>(runningTest), &self);  // any object of the program
  char offsets[64][24];
  char* arguments[64 + 8];
  int argumentCount = 0;
  static char program[] = "addr2line";
  static char options[] = "-Cfip";
  static char executableFlag[] = "-e";
  arguments[argumentCount++] = program;
  arguments[argumentCount++] = options;
  arguments[argumentCount++] = executableFlag;
  arguments[argumentCount++] = executable;
  int ownFrames = 0;
  // A position-independent program is symbolised by offset, another by address.
  bool byOffset = self.dli_fbase && static_cast<const ElfW(Ehdr)*>(self.dli_fbase)->e_type == ET_DYN;
  for (int i = skip; i < count; ++i) {
    Dl_info info{};
    char line[768];
    if (dladdr(frames[i], &info) && info.dli_fname) {
      auto offset = static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase));
      if (info.dli_fbase == self.dli_fbase && executable[0]) {
        // A return address points past its call: the line of the call is one byte before.
        unsigned long where = byOffset ? offset : reinterpret_cast<unsigned long>(frames[i]);
        std::snprintf(offsets[ownFrames], sizeof offsets[ownFrames], "0x%lx", i == skip ? where : where - 1);
        arguments[argumentCount++] = offsets[ownFrames++];
        std::snprintf(line, sizeof line, "  #%d %s+0x%lx\n", i - skip, info.dli_fname, offset);
      } else {
        std::snprintf(line, sizeof line, "  #%d %s(%s) +0x%lx\n", i - skip, info.dli_fname,
                      info.dli_sname ? info.dli_sname : "?", offset);
      }
    } else {
      std::snprintf(line, sizeof line, "  #%d %p\n", i - skip, frames[i]);
    }
    Say(line);
  }
  arguments[argumentCount] = nullptr;
  if (ownFrames == 0) return;
  Say("  the program's frames, innermost first:\n");
  pid_t child = fork();
  if (child == 0) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    // The sanitizers' options are not addr2line's business.
    unsetenv("LD_PRELOAD");
    execvp(program, arguments);
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void OnFatalSignal(int number) {
  char header[700];
  std::snprintf(header, sizeof header, "\n*** %s in test %s; stack of the thread (id %ld):\n", strsignal(number),
                RunningTest(), static_cast<long>(syscall(SYS_gettid)));
  Say(header);
  PrintStack(1);
  signal(number, SIG_DFL);
  raise(number);
}

// The hang report: each thread prints its own stack in turn.
std::atomic<bool> stackPrinted{false};
int StackSignal() { return SIGRTMIN + 6; }

void OnStackSignal(int) {
  char header[128];
  char name[32] = "";
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%ld/comm", static_cast<long>(syscall(SYS_gettid)));
  int fd = open(path, O_RDONLY);
  if (fd >= 0) {
    ssize_t got = read(fd, name, sizeof name - 1);
    name[got > 0 ? got - 1 : 0] = '\0';  // without its newline
    close(fd);
  }
  std::snprintf(header, sizeof header, "\nthread %ld (%s):\n", static_cast<long>(syscall(SYS_gettid)), name);
  Say(header);
  PrintStack(1);
  stackPrinted = true;
}

void ReportHang(int seconds) {
  char header[700];
  std::snprintf(header, sizeof header, "\n*** the test program ran for %d s; test %s still runs. Stacks of its threads:\n",
                seconds, RunningTest());
  Say(header);
  struct sigaction action {};
  action.sa_handler = OnStackSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(StackSignal(), &action, nullptr);
  pid_t self = getpid();
  long me = syscall(SYS_gettid);
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) {
      long thread = std::atol(entry->d_name);
      if (thread <= 0 || thread == me) continue;
      stackPrinted = false;
      if (syscall(SYS_tgkill, self, thread, StackSignal()) != 0) continue;
      // A thread that cannot take the signal (it blocks it) is skipped.
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!stackPrinted && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
    closedir(tasks);
  }
  Say("*** ended as hung\n");
  _exit(124);
}

// A stored PIN costs about a processor-second to hash or check at the
// product's strength, and a test that enters a PIN a few times spent most of
// its time there. Every test starts with the cheapest strength; a test of the
// strength itself sets it back in its fixture, which runs after this.
class CheapPinsByDefault : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    if (PIN_UseTestCost) PIN_UseTestCost(1);
  }
};

const bool installed = [] {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  executable[length > 0 ? length : 0] = '\0';
  // The first backtrace loads the unwinder, which allocates: not in a handler.
  void* warm[2];
  backtrace(warm, 2);
  // Only where nobody handles the signal yet: the sanitizers report faults
  // themselves, with their own stacks.
  for (int number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigaction(number, &action, nullptr);
  }
  // Armed as the program starts (a death test's child included), for the
  // whole run; it goes with the process.
  const char* limit = std::getenv("TV_TEST_HANG_SECONDS");
  int seconds = limit ? std::atoi(limit) : 0;
  if (seconds > 0)
    std::thread([seconds] {
      std::this_thread::sleep_for(std::chrono::seconds(seconds));
      ReportHang(seconds);
    }).detach();
  testing::UnitTest::GetInstance()->listeners().Append(new CheapPinsByDefault);
  return true;
}();

}  // namespace
