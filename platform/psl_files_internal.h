// Between the file families of the media-services stand-in: the status
// reports of the playback go out through the files' dispatch.
#pragma once

#include <cstdint>
#include <string>

#include "platform/psl_files.h"

namespace platform::psl {

// With the lock held: a report handed over once the set's clock reaches `due_us`.
void queue_status(const PslStatus& status, std::uint64_t due_us);
// With the lock held: moves the playback along the set's clock to now,
// queueing its reports; returns the set's time of its next own event, or
// UINT64_MAX for none.
std::uint64_t advance_playback(std::uint64_t now_us);

// What the playback shows on the main video window.
struct FilmPlay {
  bool playing = false;  // an entry plays, paused or winding included
  std::string location;  // its URI
  std::uint16_t nav = 7;
  std::int32_t rate = 0;
  std::uint64_t position_us = 0;
  // Changes with each entry start, seek and step: a new run of frames.
  std::uint64_t generation = 0;
  // The set's time of the playback's next own change; UINT64_MAX for none.
  std::uint64_t next_change_us = UINT64_MAX;
};
// With the lock held: false while no video playlist holds the main window.
bool film_play(std::uint64_t now_us, FilmPlay* out);

// With the lock held: stops (and reports stopped) an entry whose file went
// with its medium (its URI), a disk pulled or a server gone.
void stop_if_medium_gone(const std::string& medium);

// Without the lock: tells the GUI that a removable medium ("usba" ...
// "mmc") came or went (status 18, sub0 4 attached or 5 removed, sub2 the
// medium's code 242 ... 246), or that the media server of that name came or
// went (status kServerStatus, sub0 1 came or 0 went, the server's URI in
// `medium`). Handed over at once.
constexpr std::uint16_t kServerStatus = 100;
void medium_changed(const char* name, bool attached);
void server_changed(const std::string& name, bool came);

}  // namespace platform::psl
