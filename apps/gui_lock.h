// The GUI lock: a platform semaphore shared with the media-services
// library, which builds GUI objects from its own threads. The platform's
// libraries create it and store it in g_quon_mutex; while that word is
// null, taking and giving the lock do nothing and succeed.
#pragma once

#include <atomic>

#include "platform/os_sem.h"

namespace shell {

extern std::atomic<OS_SemHandle> g_quon_mutex;

// 1 on success, 0 on failure (with a message).
int AcquirePslQuonSem();
int ReleasePslQuonSem();

// Events reach the root only while the set is on.
bool dispatch_allowed();

}  // namespace shell
