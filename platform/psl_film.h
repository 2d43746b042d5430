// The playing film on the video plane. A film decodes on a worker of its
// own, as a set's hardware decoder does: it opens the film of the current
// video entry, decodes ahead of the set's clock into a few frames and keeps
// to that clock by dropping frames (skipping to a keyframe when it has
// fallen far behind) rather than falling behind. The plane shows the newest
// frame of the play's own run (a start, a seek, a step, trick play) due at
// the moment it is drawn, black until that run has one; in fast forward and
// rewind it shows the keyframe at the position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/media_records.h"
#include "platform/psl_files_internal.h"

namespace platform::psl {

enum class FilmShow { kNothing, kBlack, kFrame };

// Draws what the media library shows in `area` {x, y, width, height} of the
// caller's `pixels` (0xAARRGGBB, `stride` pixels a row) at the set's time
// `now_us`: nothing while no video playlist holds the main window (the
// caller draws its own picture), black while no entry plays, else the film's
// frame fitted into the area. `*next_ms` becomes the milliseconds until the
// picture changes by itself, -1 when it stands still. On the manual clock
// the frame due is drawn, however long its decoding takes; otherwise the
// drawing never waits for the film's worker.
FilmShow draw_film(std::uint64_t now_us, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms);

// How an entry's film opening ended: the film plays (its record is given),
// it cannot be played, or its worker was told to end before it got to it.
enum class FilmOpened { kPlays, kCannotPlay, kGivenUp };

// With the lock held: opens the film at `location` on the film's worker for
// the run `generation` of an entry about to start at the set's time
// `now_us`, and calls `opened` there once, whatever becomes of the opening.
// The worker decodes the entry's first frames meanwhile.
void open_film_entry(const std::string& location, std::uint64_t generation, std::uint64_t now_us,
                     std::function<void(FilmOpened, const PslFilmRecord*)> opened);

// How far the film's worker has come: it counts up as the worker opens,
// reads and decodes, and stands still while a read of its medium does not
// return.
std::uint64_t film_progress();

// With the lock held: the play changed at `now_us` (it started, paused,
// went on, was sought or wound); the film's worker decodes for it from now
// on, whether or not the plane is drawn. On the manual clock the drawings
// alone tell the worker, each at its own time.
void film_follows(const FilmPlay& play, std::uint64_t now_us);

// With the lock held: no film shows any more; its decoder is let go.
void film_stopped();

// With the lock held: the film that played stands stopped (its playlist
// stays): its worker decodes nothing more until it is told of a play again.
void film_stands_still();

// Without the lock: the audio format (as the middleware's audio service
// answers it) of the audio track chosen in the film that holds the main
// window; false while no film plays there.
bool playing_audio_format(std::int32_t* format);

// With the lock held: frees the decoder (the library was reset). A worker
// held up in a read of its medium is not waited for long: it ends on its own.
void close_film();

}  // namespace platform::psl
