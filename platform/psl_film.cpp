#include "platform/psl_film.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_input.h"
#include "platform/psl_files_internal.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/sim_clock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform::psl {
namespace {

// A frame is asked for again at least this often while the film moves.
constexpr std::int32_t kMostWaitMs = 100;
constexpr std::uint32_t kBlack = 0xFF000000u;

struct Film {
  std::string location;
  bool failed = false;  // the location cannot be decoded: black
  std::unique_ptr<media::FilmInput> input;
  AVFormatContext* format = nullptr;  // the input's
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* shown = nullptr;    // the frame on the plane
  AVFrame* pending = nullptr;  // decoded, not due yet
  bool has_shown = false, has_pending = false, ended = false;
  std::int64_t shown_ms = -1, pending_ms = -1;
  int stream = -1;
  AVRational time_base{1, 1000};
  std::uint64_t generation = 0;
  bool trick = false;
};

// The decoder's state: used on the library's thread only, under the film's lock.
Film& film() {
  static Film instance;
  return instance;
}

// The film's own lock: its file is opened and read under this one, on the
// library's thread, so that a disk slow to answer or silent holds neither
// the GUI nor a thread that draws the plane.
std::timed_mutex& film_mutex() {
  static std::timed_mutex instance;
  return instance;
}

// The library was reset while the film was being read: it is closed by the
// next decoding instead.
std::atomic<bool>& film_stale() {
  static std::atomic<bool> stale{false};
  return stale;
}

// Calls noted while the film's lock is held, logged under the library's.
std::vector<std::pair<const char*, std::string>>& film_calls() {
  static std::vector<std::pair<const char*, std::string>> calls;
  return calls;
}

void note(const char* function, std::string arguments) { film_calls().emplace_back(function, std::move(arguments)); }

// What the plane shows: the frame the library's thread decoded last, for
// the play it was asked for, and what the drawing needs of it.
struct Shown {
  AVFrame* frame = nullptr;  // a reference of the decoder's shown frame
  bool has = false;
  bool failed = false;
  // The play it was decoded for.
  std::string location;
  std::uint64_t generation = 0;
  bool trick = false;
  std::int64_t target_ms = -1;
  bool decoded = false;
  bool has_pending = false;
  std::int64_t pending_ms = -1;
  std::shared_ptr<Preparation> decoding;  // the decoding asked for last
  SwsContext* scaler = nullptr;
  std::vector<std::pair<const char*, std::string>> calls;
};

std::mutex& shown_mutex() {
  static std::mutex instance;
  return instance;
}

Shown& shown() {
  static Shown instance;
  return instance;
}

void close(Film& f) {
  av_frame_free(&f.shown);
  av_frame_free(&f.pending);
  av_packet_free(&f.packet);
  avcodec_free_context(&f.decoder);
  f = Film();
}

bool open(Film& f, const std::string& location) {
  close(f);
  f.location = location;
  std::string host;
  if (!media::ResolveMediaUri(location, &host)) return false;
  // The probe is bounded by what it reads, not by the clock: a deadline cut
  // short on a busy machine would end the film early.
  f.input = std::make_unique<media::FilmInput>();
  if (!f.input->open(host)) return false;
  f.format = f.input->format();
  f.stream = av_find_best_stream(f.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (f.stream < 0) return false;
  AVStream* stream = f.format->streams[f.stream];
  f.time_base = stream->time_base;
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return false;
  f.decoder = avcodec_alloc_context3(codec);
  f.packet = av_packet_alloc();
  f.shown = av_frame_alloc();
  f.pending = av_frame_alloc();
  if (!f.decoder || !f.packet || !f.shown || !f.pending) return false;
  if (avcodec_parameters_to_context(f.decoder, stream->codecpar) < 0) return false;
  return media::OpenFilmDecoder(f.decoder, codec);
}

std::int64_t frame_ms(const Film& f, const AVFrame* frame) {
  std::int64_t pts = frame->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) pts = frame->pts;
  if (pts == AV_NOPTS_VALUE) return 0;
  return av_rescale_q(pts, f.time_base, AVRational{1, 1000});
}

// Decodes the next frame of the film into `pending`; false at its end.
bool decode_next(Film& f) {
  // A stream that never yields a frame ends after a bounded number of packets.
  for (int packets = 0; packets < 4096; ++packets) {
    int got = avcodec_receive_frame(f.decoder, f.pending);
    if (got == 0) {
      f.has_pending = true;
      f.pending_ms = frame_ms(f, f.pending);
      return true;
    }
    if (got == AVERROR_EOF || f.ended) {
      if (got == AVERROR_EOF) return false;
    }
    if (got != AVERROR(EAGAIN)) return false;
    if (f.input->read_packet(f.packet) < 0) {
      if (f.ended) return false;
      f.ended = true;
      avcodec_send_packet(f.decoder, nullptr);
      continue;
    }
    if (f.packet->stream_index == f.stream) avcodec_send_packet(f.decoder, f.packet);
    av_packet_unref(f.packet);
  }
  return false;
}

void show_pending(Film& f) {
  av_frame_unref(f.shown);
  av_frame_move_ref(f.shown, f.pending);
  f.has_shown = true;
  f.shown_ms = f.pending_ms;
  f.has_pending = false;
}

// Decodes on in order up to the frame due at `target_ms`; frames due before
// it are dropped unseen.
void advance(Film& f, std::int64_t target_ms) {
  for (;;) {
    if (!f.has_pending && !decode_next(f)) return;
    if (f.has_shown && f.pending_ms > target_ms) return;
    show_pending(f);
  }
}

void seek(Film& f, std::int64_t target_ms) {
  const std::int64_t target = av_rescale_q(target_ms, AVRational{1, 1000}, f.time_base);
  f.input->seek(f.stream, target, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(f.decoder);
  f.has_pending = false;
  f.has_shown = false;
  f.ended = false;
}

// The keyframe at or before `target_ms`, alone: trick play shows nothing else.
void show_keyframe(Film& f, std::int64_t target_ms) {
  seek(f, target_ms);
  if (!decode_next(f)) return;
  show_pending(f);
#ifdef AV_FRAME_FLAG_KEY
  const bool key = (f.shown->flags & AV_FRAME_FLAG_KEY) != 0;
#else
  const bool key = f.shown->key_frame != 0;
#endif
  note("FilmKeyframe", std::to_string(f.shown_ms) + ", " + (key ? "1" : "0"));
}

void fill(std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row)
    std::fill_n(pixels + static_cast<std::ptrdiff_t>(y + row) * stride + x, width, kBlack);
}

// The frame fitted into the area, keeping its shape, the rest black.
void draw_frame(Shown& s, std::uint32_t* pixels, int stride, const int area[4]) {
  const int width = area[2], height = area[3];
  fill(pixels, stride, area[0], area[1], width, height);
  const AVFrame* frame = s.frame;
  if (frame->width <= 0 || frame->height <= 0) return;
  int fitted_width = width;
  int fitted_height = static_cast<int>(static_cast<std::int64_t>(width) * frame->height / frame->width);
  if (fitted_height > height) {
    fitted_height = height;
    fitted_width = static_cast<int>(static_cast<std::int64_t>(height) * frame->width / frame->height);
  }
  if (fitted_width < 1 || fitted_height < 1) return;
  s.scaler = sws_getCachedContext(s.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                  fitted_width, fitted_height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!s.scaler) return;
  const int left = area[0] + (width - fitted_width) / 2, top = area[1] + (height - fitted_height) / 2;
  std::uint8_t* planes[4] = {
      reinterpret_cast<std::uint8_t*>(pixels + static_cast<std::ptrdiff_t>(top) * stride + left), nullptr, nullptr,
      nullptr};
  int strides[4] = {stride * 4, 0, 0, 0};
  sws_scale(s.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

// On the library's thread: opens the film the play names when it is
// another, brings its decoding to the play's position, and hands the frame
// due there to the drawing.
void decode_for(const FilmPlay& play) {
  std::lock_guard<std::timed_mutex> lock(film_mutex());
  Film& f = film();
  if (film_stale().exchange(false)) close(f);
  if (play.location != f.location) {
    f.failed = !open(f, play.location);
    f.generation = play.generation;
    f.trick = false;
  }
  const auto target_ms = static_cast<std::int64_t>(play.position_us / 1000u);
  const bool trick = play.nav == 3 || play.nav == 4;
  if (!f.failed) {
    if (trick) {
      show_keyframe(f, target_ms);
    } else {
      // A seek, a step, a new entry or the end of trick play starts a new run.
      if (f.generation != play.generation || f.trick) {
        note("FilmSeek", std::to_string(target_ms));
        seek(f, target_ms);
      }
      advance(f, target_ms);
    }
    f.generation = play.generation;
    f.trick = trick;
  }
  std::lock_guard<std::mutex> showing(shown_mutex());
  Shown& s = shown();
  if (!s.frame) s.frame = av_frame_alloc();
  if (s.frame) av_frame_unref(s.frame);
  s.has = !f.failed && f.has_shown && s.frame && av_frame_ref(s.frame, f.shown) == 0;
  s.failed = f.failed;
  s.location = play.location;
  s.generation = play.generation;
  s.trick = trick;
  s.target_ms = target_ms;
  s.decoded = true;
  s.has_pending = f.has_pending;
  s.pending_ms = f.pending_ms;
  for (auto& call : film_calls()) s.calls.push_back(std::move(call));
  film_calls().clear();
}

// While the library's thread decodes, the plane is drawn again this soon.
constexpr std::int32_t kDecodingWaitMs = 10;

}  // namespace

FilmShow draw_film(std::uint64_t now_us, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms) {
  *next_ms = -1;
  FilmPlay play;
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (!film_play(now_us, &play)) return FilmShow::kNothing;
  }
  if (area[2] < 1 || area[3] < 1) return FilmShow::kBlack;
  if (!play.playing) {
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
    return FilmShow::kBlack;
  }
  const auto target_ms = static_cast<std::int64_t>(play.position_us / 1000u);
  const bool trick = play.nav == 3 || play.nav == 4;
  std::shared_ptr<Preparation> decoding;
  {
    std::lock_guard<std::mutex> lock(shown_mutex());
    Shown& s = shown();
    const bool current = s.decoded && s.location == play.location && s.generation == play.generation &&
                         s.trick == trick && s.target_ms == target_ms;
    // One decoding at a time: a disk that stopped answering gets no queue of them.
    if (!current && (!s.decoding || s.decoding->done()))
      s.decoding = prepare([play] { decode_for(play); }, UINT64_MAX);
    decoding = s.decoding;
  }
  // On the set's clock stepped by hand the frame due is drawn at once.
  if (decoding && wait_for_preparations()) decoding->wait_at_most(kLongestPreparationWait);
  FilmShow result = FilmShow::kFrame;
  std::vector<std::pair<const char*, std::string>> calls;
  {
    std::lock_guard<std::mutex> lock(shown_mutex());
    Shown& s = shown();
    calls.swap(s.calls);
    if (!s.decoded || s.location != play.location || s.failed || !s.has) {
      fill(pixels, stride, area[0], area[1], area[2], area[3]);
      result = FilmShow::kBlack;
    } else {
      draw_frame(s, pixels, stride, area);
    }
    if (result == FilmShow::kFrame && play.next_change_us != UINT64_MAX) {
      std::int64_t wait = kMostWaitMs;
      if (!trick && s.has_pending) wait = std::min<std::int64_t>(wait, std::max<std::int64_t>(1, s.pending_ms - target_ms));
      *next_ms = static_cast<std::int32_t>(wait);
    }
    // The frame due is still being decoded: it is looked for again soon.
    if (decoding && !decoding->done()) *next_ms = *next_ms < 0 ? kDecodingWaitMs : std::min(*next_ms, kDecodingWaitMs);
  }
  if (!calls.empty()) {
    std::lock_guard<std::mutex> lock(mutex());
    for (const auto& [function, arguments] : calls) enter(function, "%s", arguments.c_str());
  }
  return result;
}

void close_film() {
  {
    std::lock_guard<std::mutex> lock(shown_mutex());
    Shown& s = shown();
    av_frame_free(&s.frame);
    if (s.scaler) sws_freeContext(s.scaler);
    s = Shown();
  }
  std::unique_lock<std::timed_mutex> lock(film_mutex(), std::defer_lock);
  // A decoding held up in a read of the film's disk is not waited for long.
  if (!lock.try_lock_for(std::chrono::milliseconds(500))) {
    film_stale().store(true);
    return;
  }
  close(film());
}

}  // namespace platform::psl
