// The media stand-in's readers: pictures through libjpeg-turbo, libpng and
// libexif, music tags through TagLib, films through FFmpeg. Each reads a
// host file that the caller has already resolved inside a medium; damaged
// files are refused (false), never trusted for a size or a count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media_fit.h"
#include "platform/media_records.h"

namespace platform::media {

// What a file is, by its extension and checked against its first bytes.
enum class FileKind : std::uint8_t { Video, Picture, Music, Flash, Other };
FileKind ClassifyFile(const std::string& host_path);

// Pixels as 0xAARRGGBB, rows of size.width without padding.
struct Pixels {
  PictureSize size;
  std::vector<std::uint32_t> argb;
};

// The largest file a reader loads into memory; a 50-megapixel camera's
// finest JPEG is well within it.
constexpr std::int64_t kLargestPictureFile = 32LL * 1024 * 1024;
// What decoding one picture may hold at once: the file's bytes, the
// decoder's own buffers and the pixels it writes out (a JPEG's after its DCT
// scaling). A set gives its picture decoder about this much; a picture that
// needs more is unsupported. It holds a PNG of 3840 x 2160, a baseline JPEG
// of any size we decode (shrunk as it is decoded) and a progressive JPEG,
// whose coefficients are all kept, of about 12 megapixels.
constexpr std::int64_t kPictureMemory = 48LL * 1024 * 1024;
// A progressive JPEG is decoded over the whole picture once per scan; real
// ones have about ten.
constexpr int kMostJpegScans = 100;

// Size (as shown, turned by the EXIF orientation), date, orientation,
// camera and thumbnail presence; false when the file is no picture we can
// decode.
bool ReadPictureRecord(const std::string& host_path, PslPictureRecord* record);
// The picture turned by its EXIF orientation and fitted into `box` (never
// enlarged); `original` gets its size as shown. JPEGs are shrunk by the
// decoder's DCT scaling first.
bool DecodePicture(const std::string& host_path, PictureSize box, Pixels* out, PictureSize* original);
// A grid thumbnail fitted into `box`, turned as the picture is: the EXIF
// thumbnail when it is large enough, else the picture decoded for the box.
bool DecodeThumbnail(const std::string& host_path, PictureSize box, Pixels* out);
// Decodes a JPEG or PNG held in memory (a cover), fitted into `box`.
bool DecodePictureBytes(const std::vector<std::uint8_t>& bytes, PictureSize box, Pixels* out, PictureSize* original);
// `app1`, when given, is written as the picture's APP1 (EXIF) segment.
bool EncodeJpeg(const Pixels& pixels, int quality, std::vector<std::uint8_t>* out,
                const std::vector<std::uint8_t>* app1 = nullptr);

// Bilinear scaling of `source` to `size`.
Pixels Scaled(const Pixels& source, PictureSize size);
// A picture stored with EXIF orientation 1 to 8, turned (and mirrored) the
// way up its camera says; and its size so turned.
Pixels Upright(const Pixels& stored, int orientation);
PictureSize UprightSize(PictureSize stored, int orientation);
// `source` turned clockwise by a multiple of 90 degrees.
Pixels TurnedPixels(const Pixels& source, int angle);

bool ReadMusicRecord(const std::string& host_path, PslMusicRecord* record, std::vector<std::uint8_t>* cover);

// Streams and duration. FFmpeg probes at most a bounded number of bytes and
// gives up after `limit_ms` of wall time, so a damaged film cannot hang the
// caller.
constexpr int kFilmProbeLimitMs = 800;
bool ReadFilmRecord(const std::string& host_path, PslFilmRecord* record, int limit_ms = kFilmProbeLimitMs);
// The record of a film already open; false when it holds no video or audio
// stream that we play.
class FilmInput;
bool FilmRecordOf(const FilmInput& film, const std::string& host_path, PslFilmRecord* record);
// The middleware's audio format of an audio stream's codec id (as a film
// record lists it): 1 MPEG-1, 2 MPEG-2, 3 AC-3, 4 E-AC-3, 5 PCM, 0 any other.
int AudioFormatOfCodec(std::int32_t codec);
// The first frame at or after `at_ms`, fitted into `box`.
bool DecodeFilmFrame(const std::string& host_path, std::int64_t at_ms, PictureSize box, Pixels* out,
                     int limit_ms = kFilmProbeLimitMs);
// Both of the above from one opening of the film: false when there is no
// record; `framed` tells whether a frame came too (a film without pictures
// has none).
bool ReadFilmRecordAndFrame(const std::string& host_path, PslFilmRecord* record, std::int64_t at_ms, PictureSize box,
                            Pixels* out, bool* framed, int limit_ms = kFilmProbeLimitMs);

}  // namespace platform::media
