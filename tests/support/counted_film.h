// Films whose every frame shows its own number, made at run time with the
// FFmpeg libraries, and the reading of that number back from a picture of
// the screen: a test sees which frame of the film a screenshot shows.
#pragma once

#include <cstdint>
#include <string>

namespace TestSupport {

struct CountedFilm {
  std::string container = "mp4";  // "mp4" or "matroska"
  bool h264 = true;               // H.264, else MPEG-4 Visual
  bool sound = true;              // an AAC track of silence
  int width = 320, height = 180;
  int frames_per_second = 10;
  int seconds = 20;
  // Frames from one keyframe to the next.
  int keyframe_interval = 5;
  // Whether frames may be predicted from later ones (H.264's B frames).
  bool bidirectional = false;
  // Whether the rest of the picture changes in every frame, as a real film's
  // does, for the decoder's full work; else it stays grey.
  bool textured = false;
};

// Writes the film to `host_path`: "" on success, else what failed. Each
// frame shows its number (from 0) as two rows of square cells in the upper
// half of the picture: the number's bits, white for 1, and below them the
// same bits the other way round.
std::string WriteCountedFilm(const std::string& host_path, const CountedFilm& film);

// The frame number that the picture `pixels` (0xAARRGGBB, `stride` pixels a
// row) shows where a counted film lies in the area {x, y, width, height},
// filled by the film; -1 when it shows none (black, another picture).
int ShownFrameNumber(const std::uint32_t* pixels, int stride, int x, int y, int width, int height);

}  // namespace TestSupport
