// Sample media that the project makes itself, with the same libraries the
// stand-in reads them with: photos with an EXIF block, PNGs, tagged music
// of silence with a cover, and short test-pattern films. Also a corpus of
// damaged files that every reader must refuse without harm.
#pragma once

#include <string>

namespace platform::media {

// Writes the sample disk's folders (Photos, Music, Movies) into `host_folder`,
// creating it. Returns "" on success, else what failed.
std::string WriteSampleMedia(const std::string& host_folder);

// Writes the damaged files, one of each fault, into `host_folder`.
std::string WriteDamagedMedia(const std::string& host_folder);

// One sample JPEG of `width` x `height` with EXIF date, camera and
// orientation and a thumbnail, as used by the samples (and the benchmarks).
std::string WriteSampleJpeg(const std::string& host_path, int width, int height, int orientation, bool with_exif);

}  // namespace platform::media
