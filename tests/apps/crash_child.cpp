// Arms the crash reporter and dies: of a fault in a member function (also
// once DirectFB runs), of a fault in a task started by the platform, or of a
// quit signal sent to it.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "apps/crash_reporter.h"
#include "platform/gcm.h"
#include "platform/mplcore.h"

namespace crash_fixture {

// In the never-mapped first page, but not null, so the sanitizers let the
// store reach the hardware.
constexpr unsigned long kUnmapped = 16;

// The faulting frames must stay frames of their own for the report to name.
#if defined(__clang__)
#define TV_NOT_INLINED __attribute__((noinline, optnone))
#else
#define TV_NOT_INLINED __attribute__((noinline, noipa))
#endif

class Faulty {
 public:
  TV_NOT_INLINED int poke(volatile int* where, int value) {
    *where = value;
    return value;
  }
};

TV_NOT_INLINED int run_fault(Faulty& faulty, volatile int* where) {
  int result = faulty.poke(where, 42);
  asm volatile("" ::: "memory");
  return result + 1;
}

void fault_in_task(void*) {
  Faulty faulty;
  volatile int* nowhere = reinterpret_cast<volatile int*>(kUnmapped);
  asm volatile("" : "+r"(nowhere));
  run_fault(faulty, nowhere);
}

}  // namespace crash_fixture

int main(int argc, char** argv) {
  shell::wyr_vuq_arm_backtrace();
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "--fault-in-reporter") == 0) shell::crash_reporter_testing::fault_inside_reporter(true);
  // DirectFB starts after the reporter, as in the application.
  if (std::strcmp(mode, "--after-directfb") == 0 && GCM_GetDirectFB() == nullptr) return 2;
  if (std::strcmp(mode, "--task") == 0) {
    MPLCore_ThreadJoin(MPLCore_ThreadCreateNamed("crash_task", 40, crash_fixture::fault_in_task, nullptr));
    return 1;
  }
  if (std::strcmp(mode, "--quit") == 0) {
    kill(getpid(), SIGQUIT);
    pause();
    return 1;
  }
  crash_fixture::Faulty faulty;
  volatile int* nowhere = reinterpret_cast<volatile int*>(crash_fixture::kUnmapped);
  asm volatile("" : "+r"(nowhere));
  return crash_fixture::run_fault(faulty, nowhere);
}
