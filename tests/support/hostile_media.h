// Small media files that would make a careless reader allocate hundreds of
// megabytes: each is made at run time, with little memory of its own, and
// each claims a picture, frame or tag far beyond what a set decodes.
#pragma once

#include <string>

namespace TestSupport {

// The four hostile files: "bomb.png" (8192 x 8192 in about 8 KB),
// "bomb.jpg" (progressive, 16384 x 4096, a few hundred bytes), "bomb.avi"
// (MJPEG frames of 16000 x 16000 in a few MB) and "bomb.mp3" (a 40 MB tag
// frame and that PNG as its cover).
// Writes them into `folder` (made when missing); "" on success, else why not.
std::string WriteHostileMedia(const std::string& folder);
// Writes the one of them named `name` into `folder`. These films are named
// too, each but the dense one a sparse file that takes no room on the disk:
// "zeros.avi" and "zeros.mkv" (a head naming the container, then zeros to
// 2 GB, as a half-copied or pre-allocated film), "glbl.mp4" (an MP4 whose
// video track declares a global header of 600 MB), "dense_glbl.mp4" (one of
// 100 MB, in a file of that size with its bytes written), "codec_private.mkv"
// (a Matroska track's CodecPrivate of 250 MB), "strf.avi" (an AVI stream
// format of 600 MB) and "tracks.mkv" (200 full HD picture tracks in 4 MB).
std::string WriteHostileFile(const std::string& folder, const std::string& name);
// The films above that take little room on the disk: all but the dense one.
extern const char* const kSmallHostileFilms[6];

// A black PNG of the given size, one bit a pixel: "" on success.
std::string WriteBlackPng(const std::string& path, int width, int height);

// A progressive JPEG of the given size, of a real picture (the coefficients
// of all its scans are there): "" on success.
std::string WriteProgressiveJpeg(const std::string& path, int width, int height);

}  // namespace TestSupport
