// How the media readers reach a file of a medium, and what they let one file
// cost. Only regular files are opened, and the opening never waits: a FIFO
// named like a picture would otherwise hold its medium's reader until
// someone wrote to it. The bounds are those of a television's decoders: a
// file over them is unsupported, like a damaged one, instead of taking the
// set's memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVInputFormat;
struct AVPacket;
namespace TagLib {
class IOStream;
}

namespace platform::media {

// The whole regular file, when it holds 1 to `largest` bytes.
bool ReadMediaFile(const std::string& host_path, std::int64_t largest, std::vector<std::uint8_t>* bytes);
// Up to `size` bytes from the start of the regular file; how many were read.
std::size_t ReadMediaHead(const std::string& host_path, std::uint8_t* head, std::size_t size);

// Largest block of tags (ID3, APE, RIFF chunks) that the tag reader may
// take into memory at once; a song that asks for more is unsupported. Real
// tags with their cover take well under a megabyte.
constexpr unsigned long kLargestTagBlock = 4UL * 1024 * 1024;

// A song's file for the tag reader. A read of more than kLargestTagBlock
// gives nothing and is remembered, so that the reader can refuse the song.
class TagInput {
 public:
  TagInput();
  ~TagInput();
  TagInput(const TagInput&) = delete;
  TagInput& operator=(const TagInput&) = delete;

  bool open(const std::string& host_path);
  TagLib::IOStream* stream() const;
  bool asked_too_much() const;

 private:
  class Stream;
  std::unique_ptr<Stream> stream_;
};

// Frames of a film are decoded up to full HD (1920 x 1088 pixels, either
// way round): the video path of the set goes no further, and a decoder keeps
// a dozen such frames for reference.
constexpr std::int64_t kMostFilmPixels = 1920LL * 1088;
// What FFmpeg may read and analyse to find a film's streams.
constexpr std::int64_t kFilmProbeBytes = 2LL * 1024 * 1024;
constexpr std::int64_t kFilmAnalyseSeconds = 5;
// What opening a film may read in all, its header and the probe together:
// the sample tables of a long MP4 or the index of a long AVI take a few MB.
// A head that names a container over zeros (a half-copied or pre-allocated
// film) would otherwise be walked to its end.
constexpr std::int64_t kFilmOpeningBytes = 16LL * 1024 * 1024;
// What reading one packet of an open film, or one seek in it, may read: a
// packet is never larger than kLargestFilmBlock, so more is a walk over what
// is no film, such as the zeros after a copy cut short.
constexpr std::int64_t kFilmStepBytes = 16LL * 1024 * 1024;
// A film's streams: a disc's film carries one picture, a few dozen sound
// tracks and subtitles at most. Each picture stream gets a decoder and its
// frames while the streams are looked at, so more than a few is refused.
constexpr int kMostFilmStreams = 64;
constexpr int kMostPictureStreams = 4;
// The largest global header of a stream (a decoder's set-up: a few hundred
// bytes to some KB) that a film may carry: FFmpeg copies it for each
// decoder and each look at the stream.
constexpr int kLargestStreamHeader = 1024 * 1024;
// The largest block that FFmpeg may allocate at once, anywhere in the set: a
// container's sizes (a global header, a packet, a table) are allocated as
// they are declared, before anything is read into them. A full HD frame's
// plane takes about 2 MB.
constexpr std::size_t kLargestFilmBlock = 16 * 1024 * 1024;

// A film opened for FFmpeg over a descriptor of the medium, its streams
// found. Frames over kMostFilmPixels are refused as early as the container
// tells their size, and by the decoders that the probe opens.
class FilmInput {
 public:
  FilmInput();
  ~FilmInput();
  FilmInput(const FilmInput&) = delete;
  FilmInput& operator=(const FilmInput&) = delete;

  // `interrupted`, when given, is asked before each read of the film and
  // while the probe runs: non-zero ends the opening, and any later read.
  bool open(const std::string& host_path, int (*interrupted)(void*) = nullptr, void* context = nullptr);
  AVFormatContext* format() const { return format_; }
  // av_read_frame and av_seek_frame on the open film, each reading at most
  // kFilmStepBytes.
  int read_packet(AVPacket* packet);
  int seek(int stream, std::int64_t target, int flags);

 private:
  void close();
  struct Descriptor;
  // Opens the film on `descriptor` as `container`, or as the probe finds it
  // when null.
  bool open_as(std::unique_ptr<Descriptor> descriptor, const std::string& host_path, const AVInputFormat* container,
               int (*interrupted)(void*), void* context);
  AVFormatContext* format_ = nullptr;
  std::unique_ptr<Descriptor> descriptor_;
  // What the opening (shared by its attempts) or the step may still read.
  std::int64_t left_ = 0;
};

// Opens a decoder (its parameters already copied from the stream) that
// refuses frames over kMostFilmPixels.
bool OpenFilmDecoder(AVCodecContext* decoder, const AVCodec* codec);

// Whether a film frame of this size may be decoded.
bool FilmFrameAllowed(int width, int height);

}  // namespace platform::media
