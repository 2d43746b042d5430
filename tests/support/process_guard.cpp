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
#include <sys/ucontext.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// Runs addr2line over `count` frames of one object (file and line of each).
void Symbolise(const char* object, char* const* offsets, int count) {
  static char program[] = "addr2line";
  static char options[] = "-Cfip";
  static char objectFlag[] = "-e";
  char* arguments[64 + 8];
  int argumentCount = 0;
  arguments[argumentCount++] = program;
  arguments[argumentCount++] = options;
  arguments[argumentCount++] = objectFlag;
  arguments[argumentCount++] = const_cast<char*>(object);
  for (int i = 0; i < count; ++i) arguments[argumentCount++] = offsets[i];
  arguments[argumentCount] = nullptr;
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

// The system's own libraries have no line tables worth a process each.
bool SystemObject(const char* path) {
  return std::strncmp(path, "/usr/", 5) == 0 || std::strncmp(path, "/lib", 4) == 0 || path[0] != '/';
}

// Prints the stack, then symbolises the frames of the program and of the
// product's shared libraries with addr2line (file and line); a system
// library's frame shows its file and symbol. Runs in a signal handler of a
// process that is about to end, so it keeps to fork, exec and plain writes
// where it can.
// `faultPc`, when known, is the faulting instruction itself, not a return address.
void PrintStack(int skip, const void* faultPc = nullptr) {
  void* frames[64];
  int count = backtrace(frames, 64);
  Dl_info self{};
  dladdr(static_cast<void*>(runningTest), &self);  // any object of the program
  // Per frame: its object's base (null: none) and the address addr2line takes.
  const void* bases[64] = {};
  const char* objects[64] = {};
  char offsets[64][24];
  for (int i = skip; i < count; ++i) {
    Dl_info info{};
    char line[768];
    if (dladdr(frames[i], &info) && info.dli_fname) {
      auto offset = static_cast<unsigned long>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase));
      bool own = info.dli_fbase == self.dli_fbase;
      if ((own && executable[0]) || !SystemObject(info.dli_fname)) {
        // A position-independent object is symbolised by offset, another by
        // address; a return address points past its call, so the line of
        // the call is one byte before.
        bool byOffset = static_cast<const ElfW(Ehdr)*>(info.dli_fbase)->e_type == ET_DYN;
        unsigned long where = byOffset ? offset : reinterpret_cast<unsigned long>(frames[i]);
        bool exact = i == skip || frames[i] == faultPc;
        std::snprintf(offsets[i], sizeof offsets[i], "0x%lx", exact ? where : where - 1);
        bases[i] = info.dli_fbase;
        objects[i] = own ? executable : info.dli_fname;
      }
      if (info.dli_sname)
        std::snprintf(line, sizeof line, "  #%d %s(%s) +0x%lx\n", i - skip, info.dli_fname, info.dli_sname, offset);
      else
        std::snprintf(line, sizeof line, "  #%d %s+0x%lx\n", i - skip, info.dli_fname, offset);
    } else {
      std::snprintf(line, sizeof line, "  #%d %p\n", i - skip, frames[i]);
    }
    Say(line);
  }
  // One addr2line per object, each with its frames innermost first.
  for (int i = skip; i < count; ++i) {
    if (!bases[i]) continue;
    const void* base = bases[i];
    char* chosen[64];
    int chosenCount = 0;
    for (int j = i; j < count; ++j) {
      if (bases[j] != base) continue;
      chosen[chosenCount++] = offsets[j];
      bases[j] = nullptr;
    }
    char header[600];
    std::snprintf(header, sizeof header, "  frames in %s, innermost first:\n", objects[i]);
    Say(header);
    Symbolise(objects[i], chosen, chosenCount);
  }
}

const void* FaultPc(const void* rawContext) {
  const auto* context = static_cast<const ucontext_t*>(rawContext);
  if (!context) return nullptr;
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(context->uc_mcontext.pc);
#else
  return nullptr;
#endif
}

void OnFatalSignal(int number, siginfo_t*, void* context) {
  char header[700];
  std::snprintf(header, sizeof header, "\n*** %s in test %s; stack of the thread (id %ld):\n", strsignal(number),
                RunningTest(), static_cast<long>(syscall(SYS_gettid)));
  Say(header);
  PrintStack(1, FaultPc(context));
  signal(number, SIG_DFL);
  raise(number);
}

// The hang report: each thread prints its own stack in turn, and keeps its
// frames for the summary at the report's end, where a log cut short in its
// middle still shows where each thread waits.
std::atomic<bool> stackPrinted{false};
int StackSignal() { return SIGRTMIN + 6; }

struct KeptStack {
  long thread = 0;
  char name[32] = "";
  void* frames[64] = {};
  int count = 0;
};
KeptStack keptStacks[128];
std::atomic<int> keptCount{0};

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
  int slot = keptCount.load();
  if (slot < static_cast<int>(sizeof keptStacks / sizeof keptStacks[0])) {
    KeptStack& kept = keptStacks[slot];
    kept.thread = static_cast<long>(syscall(SYS_gettid));
    std::memcpy(kept.name, name, sizeof kept.name);
    kept.count = backtrace(kept.frames, 64);
    keptCount = slot + 1;
  }
  stackPrinted = true;
}

// The functions of frames of one object as addr2line names them, in order
// ("??" where it cannot), without their arguments, which make a line too
// long to read at a glance.
std::vector<std::string> FunctionsOf(const std::string& object, const std::vector<unsigned long>& addresses) {
  std::vector<std::string> names(addresses.size(), "??");
  std::vector<std::string> texts = {"addr2line", "-Cf", "-e", object};
  for (unsigned long where : addresses) {
    char address[24];
    std::snprintf(address, sizeof address, "0x%lx", where);
    texts.push_back(address);
  }
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return names;
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    unsetenv("LD_PRELOAD");
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Two lines an address: the function, then its file and line.
  size_t at = 0;
  for (std::string& name : names) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    name = text.substr(at, end - at);
    at = text.find('\n', end + 1);
    if (at == std::string::npos) at = text.size();
    else ++at;
    if (name.size() > 6 && name.compare(name.size() - 6, 6, " const") == 0) name.resize(name.size() - 6);
    if (!name.empty() && name.back() == ')') {
      int depth = 0;
      for (size_t i = name.size(); i-- > 0;) {
        depth += name[i] == ')' ? 1 : name[i] == '(' ? -1 : 0;
        if (depth == 0) {
          name.resize(i);
          break;
        }
      }
    }
    if (name.empty()) name = "??";
  }
  return names;
}

// One line per thread: its innermost frames of the program and the
// product's libraries, after the system call it waits in. One addr2line
// per object, for every thread's frames at once.
void SummariseStacks() {
  Say("\n*** where each thread is, innermost first:\n");
  Dl_info self{};
  dladdr(static_cast<void*>(runningTest), &self);
  const int count = keptCount.load();
  struct Frame {
    int stack;
    std::string object;
    unsigned long where;
    std::string name;
  };
  std::vector<Frame> frames;
  std::vector<std::string> waits(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const KeptStack& kept = keptStacks[k];
    int own = 0;
    // Frame 0 is the handler itself, frame 1 the signal's return.
    for (int i = 2; i < kept.count && own < 4; ++i) {
      Dl_info info{};
      if (!dladdr(kept.frames[i], &info) || !info.dli_fname) continue;
      bool mine = info.dli_fbase == self.dli_fbase;
      if (!mine && SystemObject(info.dli_fname)) {
        if (waits[static_cast<size_t>(k)].empty() && own == 0 && info.dli_sname) waits[static_cast<size_t>(k)] = info.dli_sname;
        continue;
      }
      auto offset = static_cast<unsigned long>(static_cast<char*>(kept.frames[i]) - static_cast<char*>(info.dli_fbase));
      bool byOffset = static_cast<const ElfW(Ehdr)*>(info.dli_fbase)->e_type == ET_DYN;
      unsigned long where = (byOffset ? offset : reinterpret_cast<unsigned long>(kept.frames[i])) - 1;
      frames.push_back({k, mine ? executable : info.dli_fname, where, "??"});
      ++own;
    }
  }
  std::vector<bool> named(frames.size(), false);
  for (size_t i = 0; i < frames.size(); ++i) {
    if (named[i]) continue;
    std::vector<size_t> same;
    std::vector<unsigned long> addresses;
    for (size_t j = i; j < frames.size(); ++j)
      if (!named[j] && frames[j].object == frames[i].object) {
        same.push_back(j);
        addresses.push_back(frames[j].where);
        named[j] = true;
      }
    std::vector<std::string> names = FunctionsOf(frames[i].object, addresses);
    for (size_t n = 0; n < same.size(); ++n) frames[same[n]].name = names[n];
  }
  // The GUI's thread and the test's own come last, where a log cut short
  // at its end still shows them.
  auto rank = [](const KeptStack& kept) {
    return kept.thread == static_cast<long>(getpid()) ? 2 : std::strcmp(kept.name, "ew_task") == 0 ? 1 : 0;
  };
  for (int at = 0; at < 3 * count; ++at) {
    const int k = at % count;
    const KeptStack& kept = keptStacks[k];
    if (rank(kept) != at / count) continue;
    std::string line = "  " + std::to_string(kept.thread) + " (" + kept.name + "):";
    const std::string& wait = waits[static_cast<size_t>(k)];
    bool first = true;
    if (!wait.empty()) {
      line += " " + wait;
      first = false;
    }
    for (const Frame& frame : frames)
      if (frame.stack == k) {
        line += (first ? " " : " < ") + frame.name;
        first = false;
      }
    line += "\n";
    Say(line.c_str());
  }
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
  SummariseStacks();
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
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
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
