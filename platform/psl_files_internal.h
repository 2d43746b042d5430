// Between the file families of the media-services stand-in: the status
// reports of the playback go out through the files' dispatch.
#pragma once

#include <cstdint>

#include "platform/psl_files.h"

namespace platform::psl {

// With the lock held: a report handed over once the set's clock reaches `due_us`.
void queue_status(const PslStatus& status, std::uint64_t due_us);
// With the lock held: moves the playback along the set's clock to now,
// queueing its reports; returns the set's time of its next own event, or
// UINT64_MAX for none.
std::uint64_t advance_playback(std::uint64_t now_us);

}  // namespace platform::psl
