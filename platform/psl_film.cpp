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
  SwsContext* scaler = nullptr;
};

Film& film() {
  static Film instance;
  return instance;
}

// The film's own lock: its file is opened and read under this one, not the
// library's, so that a disk slow to answer holds no call of the GUI.
std::timed_mutex& film_mutex() {
  static std::timed_mutex instance;
  return instance;
}

// The library was reset while the film was being read: it is closed by the
// next drawing instead.
std::atomic<bool>& film_stale() {
  static std::atomic<bool> stale{false};
  return stale;
}

void close(Film& f);
bool open(Film& f, const std::string& location);

// A film being opened on the library's thread.
struct Opened {
  Film film;
  bool ok = false;
  ~Opened() { close(film); }
};

struct Opening {
  explicit Opening(std::string where) : location(std::move(where)), opened(std::make_shared<Opened>()) {
    preparation = prepare([opened = opened, where = location] { opened->ok = open(opened->film, where); },
                          platform::clock::now_us());
  }
  std::string location;
  std::shared_ptr<Opened> opened;
  std::shared_ptr<Preparation> preparation;
};

// With the film's lock held: the opening under way, if any.
Opening*& film_opening() {
  static Opening* opening = nullptr;
  return opening;
}

// Calls noted while the film's lock is held, logged under the library's.
std::vector<std::pair<const char*, std::string>>& film_calls() {
  static std::vector<std::pair<const char*, std::string>> calls;
  return calls;
}

void note(const char* function, std::string arguments) { film_calls().emplace_back(function, std::move(arguments)); }

void close(Film& f) {
  if (f.scaler) sws_freeContext(f.scaler);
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
    if (av_read_frame(f.format, f.packet) < 0) {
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
  av_seek_frame(f.format, f.stream, target, AVSEEK_FLAG_BACKWARD);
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
void draw_frame(Film& f, std::uint32_t* pixels, int stride, const int area[4]) {
  const int width = area[2], height = area[3];
  fill(pixels, stride, area[0], area[1], width, height);
  const AVFrame* frame = f.shown;
  if (frame->width <= 0 || frame->height <= 0) return;
  int fitted_width = width;
  int fitted_height = static_cast<int>(static_cast<std::int64_t>(width) * frame->height / frame->width);
  if (fitted_height > height) {
    fitted_height = height;
    fitted_width = static_cast<int>(static_cast<std::int64_t>(height) * frame->width / frame->height);
  }
  if (fitted_width < 1 || fitted_height < 1) return;
  f.scaler = sws_getCachedContext(f.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                  fitted_width, fitted_height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!f.scaler) return;
  const int left = area[0] + (width - fitted_width) / 2, top = area[1] + (height - fitted_height) / 2;
  std::uint8_t* planes[4] = {
      reinterpret_cast<std::uint8_t*>(pixels + static_cast<std::ptrdiff_t>(top) * stride + left), nullptr, nullptr,
      nullptr};
  int strides[4] = {stride * 4, 0, 0, 0};
  sws_scale(f.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

FilmShow draw_locked(const FilmPlay& play, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms);

}  // namespace

FilmShow draw_film(std::uint64_t now_us, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms) {
  *next_ms = -1;
  FilmPlay play;
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (!film_play(now_us, &play)) return FilmShow::kNothing;
  }
  if (area[2] < 1 || area[3] < 1) return FilmShow::kBlack;
  FilmShow shown;
  std::vector<std::pair<const char*, std::string>> calls;
  {
    std::lock_guard<std::timed_mutex> lock(film_mutex());
    if (film_stale().exchange(false)) close(film());
    shown = draw_locked(play, pixels, stride, area, next_ms);
    calls.swap(film_calls());
  }
  if (calls.empty()) return shown;
  std::lock_guard<std::mutex> lock(mutex());
  for (const auto& [function, arguments] : calls) enter(function, "%s", arguments.c_str());
  return shown;
}

namespace {

FilmShow draw_locked(const FilmPlay& play, std::uint32_t* pixels, int stride, const int area[4], std::int32_t* next_ms) {
  Film& f = film();
  if (!play.playing) {
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
    return FilmShow::kBlack;
  }
  if (play.location != f.location) {
    // The film is opened on the library's thread: its container's head may
    // be read for long, or never answer. Black until it is open.
    Opening*& opening = film_opening();
    if (opening && opening->location != play.location) {
      delete opening;
      opening = nullptr;
    }
    if (!opening) opening = new Opening(play.location);
    if (wait_for_preparations()) opening->preparation->wait_at_most(kLongestPreparationWait);
    if (!opening->preparation->done()) {
      fill(pixels, stride, area[0], area[1], area[2], area[3]);
      *next_ms = kMostWaitMs;
      return FilmShow::kBlack;
    }
    close(f);
    std::swap(f, opening->opened->film);
    f.failed = !opening->opened->ok;
    delete opening;
    opening = nullptr;
    f.generation = play.generation;
    f.trick = false;
  }
  if (f.failed) {
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
    return FilmShow::kBlack;
  }
  const auto target_ms = static_cast<std::int64_t>(play.position_us / 1000u);
  const bool trick = play.nav == 3 || play.nav == 4;
  if (trick) {
    show_keyframe(f, target_ms);
  } else {
    // A seek, a step, a new entry or the end of trick play starts a new run.
    if (f.generation != play.generation || f.trick || (f.has_shown && target_ms < f.shown_ms)) {
      if (f.generation != play.generation || f.trick) {
        note("FilmSeek", std::to_string(target_ms));
        seek(f, target_ms);
      }
    }
    advance(f, target_ms);
  }
  f.generation = play.generation;
  f.trick = trick;
  if (!f.has_shown) {
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
    return FilmShow::kBlack;
  }
  draw_frame(f, pixels, stride, area);
  if (play.next_change_us != UINT64_MAX) {
    std::int64_t wait = kMostWaitMs;
    if (!trick && f.has_pending) wait = std::min<std::int64_t>(wait, std::max<std::int64_t>(1, f.pending_ms - target_ms));
    *next_ms = static_cast<std::int32_t>(wait);
  }
  return FilmShow::kFrame;
}

}  // namespace

void close_film() {
  std::unique_lock<std::timed_mutex> lock(film_mutex(), std::defer_lock);
  // A drawing held up in a read of the film's disk is not waited for long.
  if (!lock.try_lock_for(std::chrono::milliseconds(500))) {
    film_stale().store(true);
    return;
  }
  delete film_opening();
  film_opening() = nullptr;
  close(film());
}

}  // namespace platform::psl
