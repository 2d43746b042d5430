#include "platform/media_input.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include <taglib/tiostream.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/safe_file.h"

namespace platform::media {

namespace {

// Reads `size` bytes at `offset` or up to the end; the count, or -errno.
ssize_t ReadAt(int fd, void* bytes, std::size_t size, std::int64_t offset) {
  SafeFile::Medium& files = SafeFile::CurrentMedium();
  std::size_t total = 0;
  while (total < size) {
    const ssize_t got = files.ReadAt(fd, static_cast<char*>(bytes) + total, size - total,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(total)));
    if (got == -EINTR) continue;
    if (got < 0) return got;
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(total);
}

}  // namespace

bool ReadMediaFile(const std::string& host_path, std::int64_t largest, std::vector<std::uint8_t>* bytes) {
  bytes->clear();
  int fd = -1;
  struct stat status {};
  if (SafeFile::OpenRegular(host_path.c_str(), fd, status) != SafeFile::ReadResult::Ok) return false;
  bool read = false;
  if (status.st_size > 0 && status.st_size <= largest) {
    bytes->resize(static_cast<std::size_t>(status.st_size));
    read = ReadAt(fd, bytes->data(), bytes->size(), 0) == static_cast<ssize_t>(bytes->size());
  }
  SafeFile::CurrentMedium().Close(fd);
  if (!read) bytes->clear();
  return read;
}

std::size_t ReadMediaHead(const std::string& host_path, std::uint8_t* head, std::size_t size) {
  std::string content;
  if (SafeFile::ReadPart(host_path.c_str(), 0, size, content) != SafeFile::ReadResult::Ok) return 0;
  const std::size_t got = std::min(size, content.size());
  std::memcpy(head, content.data(), got);
  return got;
}

// --- Tags ---------------------------------------------------------------

class TagInput::Stream final : public TagLib::IOStream {
 public:
  Stream(std::string name, int fd, long size) : name_(std::move(name)), fd_(fd), size_(size) {}
  ~Stream() override { SafeFile::CurrentMedium().Close(fd_); }

  TagLib::FileName name() const override { return name_.c_str(); }
  TagLib::ByteVector readBlock(unsigned long length) override {
    if (length > kLargestTagBlock) {
      asked_too_much_ = true;
      return TagLib::ByteVector();
    }
    if (position_ >= size_ || length == 0) return TagLib::ByteVector();
    length = std::min<unsigned long>(length, static_cast<unsigned long>(size_ - position_));
    TagLib::ByteVector block(static_cast<unsigned int>(length), '\0');
    const ssize_t got = ReadAt(fd_, block.data(), length, position_);
    if (got <= 0) return TagLib::ByteVector();
    block.resize(static_cast<unsigned int>(got));
    position_ += got;
    return block;
  }
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return true; }
  void seek(long offset, Position from) override {
    const long base = from == Beginning ? 0 : from == Current ? position_ : size_;
    position_ = std::max(0L, base + offset);
  }
  long tell() const override { return position_; }
  long length() override { return size_; }
  void truncate(long) override {}

  bool asked_too_much() const { return asked_too_much_; }

 private:
  std::string name_;
  int fd_;
  long size_;
  long position_ = 0;
  bool asked_too_much_ = false;
};

TagInput::TagInput() = default;
TagInput::~TagInput() = default;

bool TagInput::open(const std::string& host_path) {
  stream_.reset();
  int fd = -1;
  struct stat status {};
  if (SafeFile::OpenRegular(host_path.c_str(), fd, status) != SafeFile::ReadResult::Ok) return false;
  stream_ = std::make_unique<Stream>(host_path, fd, static_cast<long>(status.st_size));
  return true;
}

TagLib::IOStream* TagInput::stream() const { return stream_.get(); }

bool TagInput::asked_too_much() const { return stream_ && stream_->asked_too_much(); }

// --- Films --------------------------------------------------------------

namespace {

constexpr int kFilmBuffer = 32 * 1024;
constexpr int kLargestFilmSide = 4096;

// FFmpeg's bound is the process's: set once, before any film is opened.
void BoundFilmBlocks() {
  static const bool bounded = (av_max_alloc(kLargestFilmBlock), true);
  (void)bounded;
}

}  // namespace

struct FilmInput::Descriptor {
  int fd = -1;
  std::int64_t size = 0;
  std::int64_t position = 0;
  AVIOContext* io = nullptr;
  // What it may still read in the opening or the step under way.
  std::int64_t* left = nullptr;
  int (*interrupted)(void*) = nullptr;
  void* context = nullptr;
  // A read was refused for the time or the bytes it would take: the opening
  // ends there, and no other way of opening the film is tried.
  bool stopped = false;
  ~Descriptor() {
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (fd >= 0) SafeFile::CurrentMedium().Close(fd);
  }

  // FFmpeg asks for its buffer's worth, or for a whole block that a header
  // declares: each read takes at most a buffer, so that the clock is asked
  // between them.
  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto* d = static_cast<Descriptor*>(opaque);
    std::int64_t wanted = std::clamp(size, 0, kFilmBuffer);
    if (d->left) wanted = std::min(wanted, *d->left);
    if (wanted <= 0 || (d->interrupted && d->interrupted(d->context))) {
      d->stopped = true;
      return AVERROR_EXIT;
    }
    const ssize_t got = ReadAt(d->fd, buffer, static_cast<std::size_t>(wanted), d->position);
    if (got < 0) return static_cast<int>(got);  // -errno, as AVERROR has it
    if (got == 0) return AVERROR_EOF;
    d->position += got;
    if (d->left) *d->left -= got;
    return static_cast<int>(got);
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* d = static_cast<Descriptor*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return d->size;
    std::int64_t target = 0;
    switch (whence) {
      case SEEK_SET: target = offset; break;
      case SEEK_CUR: target = d->position + offset; break;
      case SEEK_END: target = d->size + offset; break;
      default: return AVERROR(EINVAL);
    }
    if (target < 0) return AVERROR(EINVAL);
    d->position = target;
    return target;
  }
};

bool FilmFrameAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestFilmSide && height <= kLargestFilmSide &&
         std::int64_t{width} * height <= kMostFilmPixels;
}

namespace {

// Every picture stream whose size is known fits the decoders' bound, and
// there are at most kMostPictureStreams of them (a cover is no stream
// decoded).
bool StreamsAllowed(const AVFormatContext* format) {
  int pictures = 0;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* parameters = format->streams[i]->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if ((parameters->width != 0 || parameters->height != 0) && !FilmFrameAllowed(parameters->width, parameters->height))
      return false;
    if (!(format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC) && ++pictures > kMostPictureStreams)
      return false;
  }
  return true;
}

// Each stream's global header is within kLargestStreamHeader. The files
// attached to a film (fonts, covers) are shown by nothing of the set: their
// bytes are let go at once instead of being copied on.
bool HeadersAllowed(AVFormatContext* format) {
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVCodecParameters* parameters = format->streams[i]->codecpar;
    if (parameters->codec_type == AVMEDIA_TYPE_ATTACHMENT) {
      av_freep(&parameters->extradata);
      parameters->extradata_size = 0;
    } else if (parameters->extradata_size > kLargestStreamHeader) {
      return false;
    }
  }
  return true;
}

}  // namespace

FilmInput::FilmInput() = default;
FilmInput::~FilmInput() { close(); }

void FilmInput::close() {
  if (format_) avformat_close_input(&format_);
  descriptor_.reset();
}

namespace {

// The container that a film's first bytes name beyond doubt, or null. Each of
// these is what FFmpeg's probe settles on for such a head with its top score,
// and the probe runs every demuxer it has over the head: a tenth of a
// millisecond of the set's processor for each film opened.
const AVInputFormat* ContainerOfHead(int fd) {
  std::uint8_t head[64] = {};
  const ssize_t got = ReadAt(fd, head, sizeof head, 0);
  if (got < 12) return nullptr;
  const auto is = [&](std::size_t at, const char* text) { return std::memcmp(head + at, text, std::strlen(text)) == 0; };
  if (is(0, "RIFF") && is(8, "AVI ")) return av_find_input_format("avi");
  if (is(4, "ftyp")) return av_find_input_format("mov");
  if (is(0, "\x1A\x45\xDF\xA3")) {
    // An EBML file is a Matroska film only when its document type says so.
    const std::string_view bytes(reinterpret_cast<const char*>(head), static_cast<std::size_t>(got));
    if (bytes.find("matroska") != std::string_view::npos || bytes.find("webm") != std::string_view::npos)
      return av_find_input_format("matroska");
  }
  return nullptr;
}

}  // namespace

bool FilmInput::open(const std::string& host_path, int (*interrupted)(void*), void* context) {
  close();
  BoundFilmBlocks();
  left_ = kFilmOpeningBytes;
  // The file opened afresh for each attempt: a failed one closes its own.
  const auto opened = [&]() -> std::unique_ptr<Descriptor> {
    auto descriptor = std::make_unique<Descriptor>();
    struct stat status {};
    if (SafeFile::OpenRegular(host_path.c_str(), descriptor->fd, status) != SafeFile::ReadResult::Ok) return nullptr;
    descriptor->size = status.st_size;
    descriptor->left = &left_;
    descriptor->interrupted = interrupted;
    descriptor->context = context;
    return descriptor;
  };
  std::unique_ptr<Descriptor> descriptor = opened();
  if (!descriptor) return false;
  bool opened_as_named = false;
  // A head that names its container is opened as that container; should
  // that fail within the time and bytes of the opening, the probe decides,
  // as for any other file, with what the first attempt left.
  if (const AVInputFormat* named = ContainerOfHead(descriptor->fd)) {
    opened_as_named = open_as(std::move(descriptor), host_path, named, interrupted, context);
    if (!opened_as_named) {
      const bool stopped = descriptor_ && descriptor_->stopped;
      close();
      if (stopped || !(descriptor = opened())) return false;
    }
  }
  if (!opened_as_named && !open_as(std::move(descriptor), host_path, nullptr, interrupted, context)) {
    close();
    return false;
  }
  return true;
}

int FilmInput::read_packet(AVPacket* packet) {
  left_ = kFilmStepBytes;
  return av_read_frame(format_, packet);
}

int FilmInput::seek(int stream, std::int64_t target, int flags) {
  left_ = kFilmStepBytes;
  return av_seek_frame(format_, stream, target, flags);
}

bool FilmInput::open_as(std::unique_ptr<Descriptor> descriptor, const std::string& host_path,
                        const AVInputFormat* container, int (*interrupted)(void*), void* context) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kFilmBuffer));
  if (!buffer) return false;
  descriptor->io = avio_alloc_context(buffer, kFilmBuffer, 0, descriptor.get(), Descriptor::Read, nullptr, Descriptor::Seek);
  if (!descriptor->io) {
    av_free(buffer);
    return false;
  }
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* format = avformat_alloc_context();
  if (!format) return false;
  format->pb = descriptor->io;
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // A film is the one file it was opened as: no protocol is allowed for the
  // files that a container may name (a concat list, a playlist), which could
  // be a FIFO or a link that leads out of the media.
  format->protocol_whitelist = av_strdup("none");
  format->interrupt_callback.callback = interrupted;
  format->interrupt_callback.opaque = context;
  format->max_streams = kMostFilmStreams;
  format->probesize = kFilmProbeBytes;
  format->max_analyze_duration = kFilmAnalyseSeconds * AV_TIME_BASE;
  descriptor_ = std::move(descriptor);
  // The name only helps the probe guess the container.
  if (avformat_open_input(&format, host_path.c_str(), container, nullptr) < 0) return false;  // frees the context
  format_ = format;
  if (!HeadersAllowed(format_) || !StreamsAllowed(format_)) return false;
  // The probe decodes a few frames of each stream: with the same bound.
  std::vector<AVDictionary*> options(format_->nb_streams, nullptr);
  for (AVDictionary*& stream : options) av_dict_set_int(&stream, "max_pixels", kMostFilmPixels, 0);
  const int found = avformat_find_stream_info(format_, options.empty() ? nullptr : options.data());
  for (AVDictionary*& stream : options) av_dict_free(&stream);
  return found >= 0 && StreamsAllowed(format_);
}

bool OpenFilmDecoder(AVCodecContext* decoder, const AVCodec* codec) {
  if ((decoder->width != 0 || decoder->height != 0) && !FilmFrameAllowed(decoder->width, decoder->height)) return false;
  decoder->max_pixels = kMostFilmPixels;
  return avcodec_open2(decoder, codec, nullptr) >= 0;
}

}  // namespace platform::media
