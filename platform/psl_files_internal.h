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

// Without the lock: tells the GUI that a removable medium ("usba" ...
// "mmc") came or went (status 18, sub0 4 attached or 5 removed, sub2 the
// medium's code 242 ... 246), or that a media server came or went (status
// kServerStatus, sub0 1 came or 0 went). Handed over at once.
constexpr std::uint16_t kServerStatus = 100;
void medium_changed(const char* name, bool attached);
void server_changed(bool came);

}  // namespace platform::psl
