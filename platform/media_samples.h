// Sample media that the project makes itself, with the same libraries the
// stand-in reads them with: photos with an EXIF block, PNGs, tagged music
// of silence with a cover, and short test-pattern films, and a folder of
// media whose names and tags are not ASCII (an MP3, an Ogg Vorbis and a FLAC
// song among them). Also a corpus of damaged files that every reader must
// refuse without harm.
#pragma once

#include <string>

namespace platform::media {

// Writes the sample disk's folders (Photos, Music, Movies, "Été") into `host_folder`,
// creating it. Returns "" on success, else what failed.
std::string WriteSampleMedia(const std::string& host_folder);

// Writes the damaged files, one of each fault, into `host_folder`.
std::string WriteDamagedMedia(const std::string& host_folder);

// A test-pattern film of `seconds` with the sample film's streams: MPEG-4
// video, MPEG-1 Layer II and AC-3 audio, and a subtitle stream.
std::string WriteSampleFilm(const std::string& host_path, int seconds);

// One sample JPEG with EXIF date, camera and orientation and a thumbnail,
// as used by the samples (and the benchmarks): its test pattern of `width` x
// `height` shows the right way up once turned as the orientation says (the
// pixels are stored turned back, as a camera held on its side stores them).
std::string WriteSampleJpeg(const std::string& host_path, int width, int height, int orientation, bool with_exif);

// A JPEG with an EXIF block and thumbnail whose picture, `width` x `height`
// once turned as `orientation` says, is a white arrow pointing up on a dark
// blue ground: the head spans 20 % to 80 % of the width at 45 % of the
// height, narrowing to the tip at 10 %; the shaft spans 40 % to 60 % of the
// width from there down to 90 %.
std::string WriteArrowJpeg(const std::string& host_path, int width, int height, int orientation);

// Puts the set's default wallpaper, "/ZELK/default_wallpaper.jpg" under the
// set root, in place when none stands there (a set without its root folder
// gets none). Returns "" when the wallpaper is there afterwards.
std::string InstallDefaultWallpaper();

}  // namespace platform::media
