// Hooks between the families of the media-services stand-in.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/psl.h"

namespace platform::psl {

// The library's lock; every call holds it while it runs.
std::mutex& mutex();
// With the lock held: logs the call and gives the injected failure, 0 when none.
int32_t enter(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
// With the lock held: whether `psl` is the running library.
bool running(PslHandle psl);
// With the lock held: forgets every list, object, answer and playlist.
void reset_browse();
void reset_items();

}  // namespace platform::psl
