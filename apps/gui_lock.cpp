#include "apps/gui_lock.h"

#include <unistd.h>

#include "apps/shell_flags.h"
#include "apps/shell_trace.h"

namespace shell {

std::atomic<OS_SemHandle> g_quon_mutex{nullptr};

int AcquirePslQuonSem() {
  OS_SemHandle lock = g_quon_mutex.load();
  if (lock == nullptr) return 1;
  if (OS_SemTakeTrack(lock, -1, __FILE__, __LINE__) == 0) return 1;
  print("!!!em_task get g_quon_mutex error!!!\n");
  return 0;
}

int ReleasePslQuonSem() {
  OS_SemHandle lock = g_quon_mutex.load();
  if (lock == nullptr) return 1;
  if (OS_SemGive(lock) != 0) {
    print("!!!em_task release g_quon_mutex error!!!\n");
    return 0;
  }
  // Gives a thread of the media library waiting for the lock its turn.
  usleep(1);
  return 1;
}

bool dispatch_allowed() { return g_IsPowerOn.load() != 0; }

}  // namespace shell
