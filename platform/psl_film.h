// The playing film on the video plane. The media library decodes the film
// of its current video entry in order, on the set's clock, and the plane
// shows the frame due at the moment it is drawn: frames due in between are
// decoded and dropped. It seeks only when the playback seeks, steps or
// starts an entry, and in fast forward and rewind it shows keyframes only.
#pragma once

#include <cstdint>

namespace platform::psl {

enum class FilmShow { kNothing, kBlack, kFrame };

// Draws what the media library shows in `area` {x, y, width, height} of the
// caller's `pixels` (0xAARRGGBB, `stride` pixels a row) at the set's time
// `now_us`: nothing while no video playlist holds the main window (the
// caller draws its own picture), black while no entry plays, else the film's
// frame fitted into the area. `*next_ms` becomes the milliseconds until the
// picture changes by itself, -1 when it stands still.
FilmShow draw_film(std::uint64_t now_us, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms);

// Without the lock: the audio format (as the middleware's audio service
// answers it) of the audio track chosen in the film that holds the main
// window; false while no film plays there.
bool playing_audio_format(std::int32_t* format);

// With the lock held: frees the decoder (the library was reset).
void close_film();

}  // namespace platform::psl
