#include "platform/psl_film.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_input.h"
#include "platform/media_read.h"
#include "platform/psl_files_internal.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/sim_clock.h"
#include "platform/xpm_video_plane.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform::psl {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
// A moving film's plane is drawn again at least this often.
constexpr std::int32_t kMostWaitMs = 100;
// Decoded frames wait for their time: at most this many, at most this far ahead.
constexpr std::size_t kMostAhead = 3;
constexpr std::int64_t kLookAheadMs = 300;
// Further behind the clock than this many frames, the decoder drops what it
// can: it skips to the keyframe at the position, and meanwhile decodes no
// frame that no other frame is predicted from.
constexpr std::int64_t kFramesBehind = 2;
// The frame interval of a film that does not give its own, and the
// distance between keyframes where its index tells none.
constexpr std::int64_t kUsualIntervalMs = 40;
constexpr std::int64_t kUsualKeyframeMs = 500;
// Winding, the worker looks again this often whether a keyframe is due.
constexpr std::uint64_t kTrickLookMs = 100;
// How long a reset waits for the worker to end.
constexpr std::chrono::milliseconds kLongestEnd{500};
// Notes for the library's call log, kept until a drawing hands them over.
constexpr std::size_t kMostNotes = 64;

// Each frame decoded takes at least this much of the set's time (a test's
// slower decoder); 0: only what it takes.
std::atomic<std::int32_t> decode_cost_ms{0};
// Each entry's opening takes at least this much more real time (a test's
// slow disk, which reads on meanwhile); 0: only what it takes.
std::atomic<std::int32_t> open_cost_ms{0};
// While a slowed opening waits, it counts as progress this often.
constexpr std::chrono::milliseconds kSlowOpeningStep{50};
// Workers told to end that have not ended yet (one held up in a read of its
// medium ends when the read returns).
std::atomic<int> workers_ending{0};

// The run of frames that a play shows: a new one with each entry start,
// seek and step, and at the start and end of trick play.
struct FilmRun {
  std::uint64_t generation = 0;
  bool trick = false;
  bool operator==(const FilmRun&) const = default;
};

// What the plane asks of the worker: the run, and where the play stands.
struct FilmWant {
  FilmRun run;
  bool wanted = false;  // a film is to be decoded at all
  // The play's position at the set's time `at_us`, moving at `rate` (0 while it stands).
  std::uint64_t position_us = 0, at_us = 0;
  std::int32_t rate = 0;
  std::uint64_t serial = 0;

  std::int64_t target_ms(std::uint64_t now) const {
    auto us = static_cast<std::int64_t>(position_us);
    if (rate != 0 && now > at_us) us += static_cast<std::int64_t>(now - at_us) * rate;
    return std::max<std::int64_t>(0, us / 1000);
  }
};

struct FilmFrame {
  AVFrame* frame = nullptr;
  std::int64_t ms = 0;
  // Kept from the play's trick play or plain play before it, until the new
  // run has frames of its own.
  bool carried = false;
};

// An entry's film to open, and who is told of it.
struct FilmOpening {
  std::uint64_t generation = 0;
  std::uint64_t at_us = 0;  // the set's time it was asked at
  std::function<void(FilmOpened, const PslFilmRecord*)> opened;
};

// Between the worker of one film and the threads that draw the plane, under
// its mutex.
struct FilmChannel {
  explicit FilmChannel(std::string film) : location(std::move(film)) {}
  const std::string location;
  std::mutex mutex;
  std::condition_variable wake;     // the worker's
  std::condition_variable settled;  // drawings on the manual clock
  FilmWant want;
  std::deque<FilmOpening> openings;
  bool quit = false, ended = false;
  // The newest run asked of this film: a drawing that looked at the play
  // before a newer start or seek does not take the worker back to its run.
  std::uint64_t newest_generation = 0;
  // Read without the lock: what film_progress tells, and `quit` for the
  // reads of an opening, which then end at once.
  std::atomic<std::uint64_t> progress{0};
  std::atomic<bool> quitting{false};
  // The frames of `run` in time order, from the one due.
  FilmRun run;
  bool has_run = false;
  std::int64_t interval_ms = kUsualIntervalMs;
  std::deque<FilmFrame> frames;
  // The worker has done all it can for the want of this serial.
  std::uint64_t settled_serial = 0;
  // A drawing found no frame to come: the worker tells the plane of the next.
  bool tell_plane = false;
  std::vector<std::pair<const char*, std::string>> notes;

  ~FilmChannel() { clear(); }
  void clear() {
    for (FilmFrame& decoded : frames) av_frame_free(&decoded.frame);
    frames.clear();
  }
  void note(const char* function, std::string arguments) {
    if (notes.size() < kMostNotes) notes.emplace_back(function, std::move(arguments));
  }
  // Drops the frames older than the newest one due at `target_ms`.
  void prune(std::int64_t target_ms) {
    while (frames.size() > 1 && frames[1].ms <= target_ms) {
      av_frame_free(&frames.front().frame);
      frames.pop_front();
    }
  }
};

// The worker's own decoder state.
struct Film {
  explicit Film(FilmChannel& own) : channel(own) {}
  FilmChannel& channel;
  std::string location;
  bool playable = false;  // its record says it plays (a film without pictures plays black)
  bool failed = false;    // its pictures cannot be decoded
  std::unique_ptr<media::FilmInput> input;
  AVFormatContext* format = nullptr;  // the input's
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  AVRational time_base{1, 1000};
  std::int64_t interval_ms = kUsualIntervalMs;
  PslFilmRecord record{};
  // The run decoded.
  FilmRun run;
  bool has_run = false;
  bool fresh = true;  // nothing decoded or sought since the film opened
  bool sent_end = false, drained = false;
  std::int64_t run_start_ms = 0;
  // Where decoding goes on from: the time of the frame decoded last, or of
  // the keyframe sought; -1 when unknown.
  std::int64_t from_ms = -1;
  // The keyframe trick play shows (its index time) and the position it was decoded for.
  std::int64_t trick_key = -1, trick_target = -1;
  // The slowed decoder is free again at this set's time.
  std::uint64_t free_at_us = 0;

  Film(const Film&) = delete;
  Film& operator=(const Film&) = delete;
  ~Film() { close(); }

  void close() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    input.reset();
    format = nullptr;
    location.clear();
    playable = false;
    failed = false;
    stream = -1;
    has_run = false;
  }

  void open(const std::string& uri) {
    close();
    location = uri;
    fresh = true;
    failed = !open_decoder();
  }

  bool open_decoder() {
    std::string host;
    if (!media::ResolveMediaUri(location, &host)) return false;
    // Bounded by what it reads, not by the clock: a deadline cut short on a
    // busy machine would refuse a film that plays.
    input = std::make_unique<media::FilmInput>();
    if (!input->open(host, &Film::reading, &channel)) return false;
    format = input->format();
    record = PslFilmRecord{};
    playable = media::FilmRecordOf(*input, host, &record);
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    AVStream* video = format->streams[stream];
    time_base = video->time_base;
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    interval_ms = rate.num > 0 && rate.den > 0 ? std::clamp<std::int64_t>(1000LL * rate.den / rate.num, 1, 1000)
                                               : kUsualIntervalMs;
    const AVCodec* codec = avcodec_find_decoder(video->codecpar->codec_id);
    if (!codec) return false;
    decoder = avcodec_alloc_context3(codec);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (!decoder || !packet || !frame) return false;
    if (avcodec_parameters_to_context(decoder, video->codecpar) < 0) return false;
    // A Matroska film reads its index (its cues) at its first seek: one to
    // the start now, so that a late decoder can skip to the keyframe at the
    // position from the first.
    if (avformat_index_get_entries_count(video) < 2) input->seek(stream, 0, AVSEEK_FLAG_BACKWARD);
    return media::OpenFilmDecoder(decoder, codec);
  }

  // Asked before each read of the film: a read is progress, and a worker
  // told to end reads no more.
  static int reading(void* context) {
    auto* channel = static_cast<FilmChannel*>(context);
    channel->progress.fetch_add(1);
    return channel->quitting.load() ? 1 : 0;
  }

  std::int64_t ms_of(std::int64_t stamp) const { return av_rescale_q(stamp, time_base, AVRational{1, 1000}); }

  std::int64_t frame_ms() const {
    std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = frame->pts;
    return pts == AV_NOPTS_VALUE ? from_ms : ms_of(pts);
  }

  bool key_frame() const {
#ifdef AV_FRAME_FLAG_KEY
    return (frame->flags & AV_FRAME_FLAG_KEY) != 0;
#else
    return frame->key_frame != 0;
#endif
  }

  // The time of the keyframe at or before `ms` that the film's index
  // knows; -1 when it knows none.
  std::int64_t indexed_keyframe(std::int64_t ms) const {
    AVStream* video = format->streams[stream];
    const int entry =
        av_index_search_timestamp(video, av_rescale_q(ms, AVRational{1, 1000}, time_base), AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* found = entry >= 0 ? avformat_index_get_entry(video, entry) : nullptr;
    return found ? ms_of(found->timestamp) : -1;
  }

  // Decoding goes on from the keyframe at or before `ms`.
  void seek(std::int64_t ms) {
    input->seek(stream, av_rescale_q(ms, AVRational{1, 1000}, time_base), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder);
    sent_end = drained = false;
    fresh = false;
  }

  // Decodes the next frame into `frame`; false at the film's end.
  bool decode_next() {
    fresh = false;
    // A stream that never yields a frame ends after a bounded number of packets.
    for (int packets = 0; packets < 4096; ++packets) {
      const int got = avcodec_receive_frame(decoder, frame);
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN)) break;
      if (input->read_packet(packet) < 0) {
        if (sent_end) break;
        sent_end = true;
        avcodec_send_packet(decoder, nullptr);
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(decoder, packet);
      av_packet_unref(packet);
    }
    drained = true;
    return false;
  }

  // A decoded frame takes the slowed decoder's time.
  void spend(std::uint64_t now) {
    const std::int32_t cost = decode_cost_ms.load();
    if (cost > 0) free_at_us = std::max(free_at_us, now) + static_cast<std::uint64_t>(cost) * 1000u;
  }
};

// --- The worker ------------------------------------------------------------

// What the worker found to do next.
enum class FilmStep { kIdle, kStartRun, kDecode, kKeyframe };

class FilmWorker {
 public:
  explicit FilmWorker(std::shared_ptr<FilmChannel> channel) : c_(std::move(channel)), film_(*c_) {}

  void run() {
    film_.open(c_->location);
    for (;;) {
      FilmOpening opening;
      bool has_opening = false;
      c_->progress.fetch_add(1);
      {
        std::lock_guard<std::mutex> lock(c_->mutex);
        if (c_->quit) break;
        if (!c_->openings.empty()) {
          opening = std::move(c_->openings.front());
          c_->openings.pop_front();
          has_opening = true;
        }
        want_ = c_->want;
        // On the manual clock the work done depends only on the times of
        // the wants, not on when the worker gets to them.
        now_ = clock::manual() ? want_.at_us : clock::now_us();
        look_at_frames();
        if (!has_opening) step_ = next_step();
      }
      if (has_opening) {
        open_entry(opening);
        continue;
      }
      switch (step_) {
        case FilmStep::kIdle: idle(); break;
        case FilmStep::kStartRun: start_run(); break;
        case FilmStep::kDecode: decode(); break;
        case FilmStep::kKeyframe: show_keyframe(); break;
      }
    }
    film_.close();
    // Told to end before it got to them: whoever waits for an opening hears
    // so, and no start waits for good.
    std::deque<FilmOpening> dropped;
    {
      std::lock_guard<std::mutex> lock(c_->mutex);
      dropped.swap(c_->openings);
    }
    if (opened_) opened_(FilmOpened::kGivenUp, nullptr);
    opened_ = nullptr;
    for (FilmOpening& opening : dropped) opening.opened(FilmOpened::kGivenUp, nullptr);
    std::lock_guard<std::mutex> lock(c_->mutex);
    c_->clear();
    c_->ended = true;
    if (c_->quit) --workers_ending;
    c_->settled.notify_all();
  }

 private:
  // With the channel's lock: the frames of the wanted run, those ahead of
  // its position, and the oldest of those.
  void look_at_frames() {
    target_ms_ = want_.target_ms(now_);
    ahead_ = 0;
    newest_ms_ = first_ahead_ms_ = -1;
    if (!c_->has_run || !(c_->run == want_.run)) return;
    c_->prune(target_ms_);
    for (const FilmFrame& decoded : c_->frames) {
      if (decoded.ms > target_ms_ && ahead_++ == 0) first_ahead_ms_ = decoded.ms;
      newest_ms_ = decoded.ms;
    }
  }

  FilmStep next_step() {
    wake_at_us_ = UINT64_MAX;
    if (!want_.wanted) return FilmStep::kIdle;
    if (!film_.has_run || !(film_.run == want_.run)) return FilmStep::kStartRun;
    if (film_.failed) return FilmStep::kIdle;
    if (film_.free_at_us > now_) {
      wake_at_us_ = film_.free_at_us;
      return FilmStep::kIdle;
    }
    if (want_.run.trick) {
      // One decoding for each keyframe passed (where the film's index knows
      // none, for each stretch of a usual keyframe distance), whether or not
      // it gave a frame; the position is looked at again a while later.
      const std::int64_t key = film_.indexed_keyframe(target_ms_);
      const bool tried = key >= 0 ? key == film_.trick_key
                                  : film_.trick_target >= 0 && std::abs(target_ms_ - film_.trick_target) < kUsualKeyframeMs;
      if (!tried) return FilmStep::kKeyframe;
      wake_at_us_ = now_ + kTrickLookMs * 1000;
      return FilmStep::kIdle;
    }
    if (film_.drained) return FilmStep::kIdle;
    if (behind()) return FilmStep::kDecode;
    if (ahead_ >= kMostAhead || (ahead_ > 0 && newest_ms_ - target_ms_ >= kLookAheadMs)) {
      // Woken when the first frame ahead falls due, and the queue has room.
      if (want_.rate > 0) wake_at_us_ = want_.at_us + static_cast<std::uint64_t>(std::max<std::int64_t>(
                                            0, (first_ahead_ms_ * 1000 - static_cast<std::int64_t>(want_.position_us)) /
                                                   want_.rate));
      return FilmStep::kIdle;
    }
    return FilmStep::kDecode;
  }

  bool behind() const {
    return film_.from_ms >= 0 && target_ms_ - film_.from_ms > kFramesBehind * film_.interval_ms;
  }

  // Waits for a new want, an opening, the end, or the time when more is to
  // be done; on the manual clock only for the first three, so that what is
  // decoded depends only on the drawings' times.
  void idle() {
    tell_opened();
    std::unique_lock<std::mutex> lock(c_->mutex);
    c_->settled_serial = std::max(c_->settled_serial, want_.serial);
    c_->settled.notify_all();
    const std::uint64_t serial = want_.serial;
    const auto woken = [&] { return c_->quit || c_->want.serial != serial || !c_->openings.empty(); };
    const std::uint64_t now = clock::now_us();
    if (clock::manual() || wake_at_us_ == UINT64_MAX) {
      c_->wake.wait(lock, woken);
    } else if (wake_at_us_ > now) {
      c_->wake.wait_for(lock, std::chrono::microseconds(wake_at_us_ - now), woken);
    }
  }

  void open_entry(FilmOpening& opening) {
    tell_opened();
    if (!slow_opening()) {
      opening.opened(FilmOpened::kGivenUp, nullptr);
      return;
    }
    // A film that could not be read may have been written since.
    if (!film_.playable) film_.open(c_->location);
    if (film_.playable) {
      // Its first frames are decoded while the playback starts.
      FilmWant first;
      first.run = FilmRun{opening.generation, false};
      first.wanted = true;
      first.at_us = opening.at_us;
      std::lock_guard<std::mutex> lock(c_->mutex);
      if (!c_->want.wanted || !(c_->want.run == first.run)) {
        first.serial = c_->want.serial;
        c_->want = first;
      }
    }
    // On the manual clock the entry starts once its first frames are there,
    // as the set's clock stands.
    opened_ = std::move(opening.opened);
    if (!film_.playable || !clock::manual()) tell_opened();
  }

  void tell_opened() {
    if (!opened_) return;
    if (film_.playable) opened_(FilmOpened::kPlays, &film_.record);
    else opened_(FilmOpened::kCannotPlay, nullptr);
    opened_ = nullptr;
  }

  // The test's slow disk: the opening takes its time, reading on; false
  // when the worker is told to end meanwhile.
  bool slow_opening() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(open_cost_ms.load());
    std::unique_lock<std::mutex> lock(c_->mutex);
    while (!c_->quit && std::chrono::steady_clock::now() < until) {
      c_->wake.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kSlowOpeningStep, until - std::chrono::steady_clock::now()),
                        [&] { return c_->quit; });
      c_->progress.fetch_add(1);
    }
    return !c_->quit;
  }

  void start_run() {
    film_.run = want_.run;
    film_.has_run = true;
    film_.from_ms = -1;
    film_.trick_key = film_.trick_target = -1;
    film_.run_start_ms = target_ms_;
    film_.drained = false;
    if (!film_.failed && !want_.run.trick) {
      // A film that has just opened plays on from its start without seeking.
      if (film_.fresh && target_ms_ < film_.interval_ms) {
        film_.from_ms = 0;
      } else {
        note("FilmSeek", std::to_string(target_ms_));
        film_.seek(target_ms_);
        const std::int64_t key = film_.indexed_keyframe(target_ms_);
        film_.from_ms = key;
      }
    }
    std::lock_guard<std::mutex> lock(c_->mutex);
    if (c_->has_run && c_->run.generation == film_.run.generation) {
      // Into or out of trick play the picture stays until the new run has
      // one: the play is the same.
      c_->prune(target_ms_);
      while (c_->frames.size() > 1) {
        av_frame_free(&c_->frames.back().frame);
        c_->frames.pop_back();
      }
      for (FilmFrame& kept : c_->frames) kept.carried = true;
    } else {
      c_->clear();
    }
    c_->run = film_.run;
    c_->has_run = true;
    c_->interval_ms = film_.interval_ms;
  }

  void decode() {
    if (behind()) {
      const std::int64_t key = film_.indexed_keyframe(target_ms_);
      if (key > film_.from_ms + film_.interval_ms / 2) {
        note("FilmSkip", std::to_string(key));
        film_.seek(key);
        film_.from_ms = key;
      }
      // Frames that none other is predicted from are dropped undecoded.
      film_.decoder->skip_frame = AVDISCARD_NONREF;
    } else {
      film_.decoder->skip_frame = AVDISCARD_DEFAULT;
    }
    if (!film_.decode_next()) return publish(nullptr, 0, false);
    film_.spend(now_);
    const std::int64_t ms = film_.frame_ms();
    film_.from_ms = ms;
    // Frames before the run's start are decoded only for those after them.
    if (ms + film_.interval_ms <= film_.run_start_ms) return publish(nullptr, 0, false);
    publish(film_.frame, ms, false);
  }

  void show_keyframe() {
    film_.decoder->skip_frame = AVDISCARD_DEFAULT;
    film_.trick_key = film_.indexed_keyframe(target_ms_);
    film_.trick_target = target_ms_;
    film_.seek(target_ms_);
    if (!film_.decode_next()) return publish(nullptr, 0, false);
    film_.spend(now_);
    const std::int64_t ms = film_.frame_ms();
    note("FilmKeyframe", std::to_string(ms) + ", " + (film_.key_frame() ? "1" : "0"));
    publish(film_.frame, ms, true);
  }

  void note(const char* function, std::string arguments) {
    std::lock_guard<std::mutex> lock(c_->mutex);
    c_->note(function, std::move(arguments));
  }

  // Hands a decoded frame (null: none) to the drawings: after the others,
  // or in their place.
  void publish(AVFrame* frame, std::int64_t ms, bool replace) {
    AVFrame* kept = frame ? av_frame_clone(frame) : nullptr;
    bool tell = false;
    {
      std::lock_guard<std::mutex> lock(c_->mutex);
      if (kept && c_->has_run && c_->run == film_.run) {
        if (replace) c_->clear();
        c_->frames.push_back(FilmFrame{kept, ms});
        kept = nullptr;
        tell = c_->tell_plane;
        c_->tell_plane = false;
      }
    }
    av_frame_free(&kept);
    if (tell) platform::video_plane_changed();
  }

  std::shared_ptr<FilmChannel> c_;
  Film film_;
  // Told of the entry's film once it was opened.
  std::function<void(FilmOpened, const PslFilmRecord*)> opened_;
  // The current look: the want, the set's time, what to do.
  FilmWant want_;
  std::uint64_t now_ = 0;
  FilmStep step_ = FilmStep::kIdle;
  std::int64_t target_ms_ = 0;
  std::size_t ahead_ = 0;
  std::int64_t newest_ms_ = -1, first_ahead_ms_ = -1;
  std::uint64_t wake_at_us_ = UINT64_MAX;
};

// --- The worker in use ----------------------------------------------------

struct FilmCurrent {
  std::mutex mutex;
  std::shared_ptr<FilmChannel> channel;
  std::uint64_t serial = 0;
};

// Never destroyed: a worker left behind may outlive the process's statics.
FilmCurrent& film_current() {
  static FilmCurrent* instance = [] {
    // A child of fork has none of the parent's threads: it starts its own.
    pthread_atfork(nullptr, nullptr, [] { new (&film_current()) FilmCurrent; });
    return new FilmCurrent;
  }();
  return *instance;
}

std::shared_ptr<FilmChannel> start_film_worker(const std::string& location) {
  auto channel = std::make_shared<FilmChannel>(location);
  std::thread([channel] { FilmWorker(channel).run(); }).detach();
  return channel;
}

// Tells the worker to end, without waiting for it.
void end_film_worker(const std::shared_ptr<FilmChannel>& channel) {
  std::lock_guard<std::mutex> lock(channel->mutex);
  if (!channel->quit && !channel->ended) ++workers_ending;
  channel->quit = true;
  channel->quitting = true;
  channel->wake.notify_all();
  channel->settled.notify_all();
}

// With film_current()'s lock: the worker of the film at `location`. Each
// film has a worker of its own: one held up in a read of its medium holds
// no other film, and ends on its own when the read returns.
std::shared_ptr<FilmChannel>& film_worker_for(const std::string& location) {
  FilmCurrent& now = film_current();
  if (now.channel && now.channel->location == location) return now.channel;
  if (now.channel) end_film_worker(now.channel);
  now.channel = start_film_worker(location);
  return now.channel;
}

bool trick_play(const FilmPlay& play) { return play.nav == 3 || play.nav == 4; }

// Tells the worker of the film what the play is at the set's time `now`.
// Only the library's calls, which see the play as it is, give a film a
// worker: a drawing holds a look at the play taken a moment ago, and the
// film it shows may have been replaced since, so it finds the film's worker
// or none (null), and a run older than the worker's newest is not asked again.
std::shared_ptr<FilmChannel> post(const FilmPlay& play, std::uint64_t now, bool drawing, std::uint64_t* serial) {
  const FilmRun run{play.generation, trick_play(play)};
  const bool moving = play.next_change_us != UINT64_MAX;
  FilmCurrent& current = film_current();
  std::lock_guard<std::mutex> lock(current.mutex);
  if (drawing && (!current.channel || current.channel->location != play.location)) return nullptr;
  std::shared_ptr<FilmChannel> channel = film_worker_for(play.location);
  std::lock_guard<std::mutex> wanting(channel->mutex);
  if (run.generation < channel->newest_generation) return nullptr;
  channel->newest_generation = run.generation;
  *serial = ++current.serial;
  channel->want = FilmWant{run, true, play.position_us, now, moving ? play.rate : 0, *serial};
  channel->wake.notify_all();
  return channel;
}

// Waits on the channel until `done`, for as long as its worker gets on: a
// read of its medium that never returns holds no one for good.
template <typename Done>
void wait_while_progressing(std::unique_lock<std::mutex>& lock, FilmChannel& channel, Done done) {
  std::uint64_t seen = channel.progress.load();
  while (!channel.settled.wait_for(lock, kLongestPreparationWait, done)) {
    const std::uint64_t now = channel.progress.load();
    if (now == seen) return;
    seen = now;
  }
}

// --- Drawing ---------------------------------------------------------------

// The drawing threads' (the window's, the GUI's for a screenshot) scaler.
struct FilmDrawing {
  std::mutex mutex;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
};

FilmDrawing& film_drawing() {
  static FilmDrawing* instance = new FilmDrawing;
  return *instance;
}

void fill(std::uint32_t* pixels, int stride, int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row)
    std::fill_n(pixels + static_cast<std::ptrdiff_t>(y + row) * stride + x, width, kBlack);
}

// The frame fitted into the area, keeping its shape, the rest black.
void draw_frame(FilmDrawing& d, std::uint32_t* pixels, int stride, const int area[4]) {
  const int width = area[2], height = area[3];
  fill(pixels, stride, area[0], area[1], width, height);
  const AVFrame* frame = d.frame;
  if (frame->width <= 0 || frame->height <= 0) return;
  int fitted_width = width;
  int fitted_height = static_cast<int>(static_cast<std::int64_t>(width) * frame->height / frame->width);
  if (fitted_height > height) {
    fitted_height = height;
    fitted_width = static_cast<int>(static_cast<std::int64_t>(height) * frame->width / frame->height);
  }
  if (fitted_width < 1 || fitted_height < 1) return;
  d.scaler = sws_getCachedContext(d.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                  fitted_width, fitted_height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
  if (!d.scaler) return;
  const int left = area[0] + (width - fitted_width) / 2, top = area[1] + (height - fitted_height) / 2;
  std::uint8_t* planes[4] = {
      reinterpret_cast<std::uint8_t*>(pixels + static_cast<std::ptrdiff_t>(top) * stride + left), nullptr, nullptr,
      nullptr};
  int strides[4] = {stride * 4, 0, 0, 0};
  sws_scale(d.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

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
  const bool trick = trick_play(play);
  const bool moving = play.next_change_us != UINT64_MAX;
  const FilmRun run{play.generation, trick};
  const auto target_ms = static_cast<std::int64_t>(play.position_us / 1000u);
  std::uint64_t serial = 0;
  const std::shared_ptr<FilmChannel> channel = post(play, now_us, true, &serial);
  if (!channel) {
    // The play has moved on to another film or run since it was looked at.
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
    if (moving) *next_ms = kMostWaitMs;
    return FilmShow::kBlack;
  }
  FilmDrawing& d = film_drawing();
  std::lock_guard<std::mutex> drawing_lock(d.mutex);
  if (!d.frame) d.frame = av_frame_alloc();
  bool shown = false;
  std::int64_t next_frame_ms = -1;
  std::vector<std::pair<const char*, std::string>> notes;
  {
    std::unique_lock<std::mutex> lock(channel->mutex);
    // On the set's clock stepped by hand the frame due is drawn at once; a
    // read that never returns holds no one for good.
    if (clock::manual())
      wait_while_progressing(lock, *channel,
                             [&] { return channel->settled_serial >= serial || channel->ended || channel->quit; });
    // Into or out of winding, the play's picture stays until the worker has
    // begun the new run, as it does until the run has a frame.
    const bool same_run = channel->has_run && channel->run == run;
    const bool same_play = channel->has_run && channel->run.generation == run.generation;
    if (same_play) {
      channel->prune(target_ms);
      if (!channel->frames.empty()) {
        const FilmFrame& first = channel->frames.front();
        // The newest frame due, or the run's first when it is about to be,
        // or the picture that stays until the run has one.
        const bool due =
            !same_run || first.ms <= target_ms || first.carried || first.ms < target_ms + channel->interval_ms;
        if (due && d.frame) {
          av_frame_unref(d.frame);
          shown = av_frame_ref(d.frame, first.frame) == 0;
        }
        for (const FilmFrame& decoded : channel->frames)
          if (same_run && decoded.ms > target_ms) {
            next_frame_ms = decoded.ms;
            break;
          }
      }
    }
    // The plane is drawn again as soon as there is something new to show:
    // until a frame after the position is decoded, the one due may be
    // still to come, also while the film stands.
    if (!shown || next_frame_ms < 0) channel->tell_plane = true;
    notes.swap(channel->notes);
  }
  if (shown) {
    draw_frame(d, pixels, stride, area);
    av_frame_unref(d.frame);
  } else {
    fill(pixels, stride, area[0], area[1], area[2], area[3]);
  }
  if (moving) {
    std::int64_t wait = kMostWaitMs;
    if (!trick && next_frame_ms >= 0 && play.rate > 0)
      wait = std::clamp<std::int64_t>((next_frame_ms - target_ms) / play.rate, 1, kMostWaitMs);
    *next_ms = static_cast<std::int32_t>(wait);
  }
  if (!notes.empty()) {
    std::lock_guard<std::mutex> lock(mutex());
    for (const auto& [function, arguments] : notes) enter(function, "%s", arguments.c_str());
  }
  return shown ? FilmShow::kFrame : FilmShow::kBlack;
}

void film_follows(const FilmPlay& play, std::uint64_t now_us) {
  if (clock::manual() || !play.playing) return;
  std::uint64_t serial = 0;
  post(play, now_us, false, &serial);
}

void open_film_entry(const std::string& location, std::uint64_t generation, std::uint64_t now_us,
                     std::function<void(FilmOpened, const PslFilmRecord*)> opened) {
  FilmCurrent& now = film_current();
  std::lock_guard<std::mutex> lock(now.mutex);
  std::shared_ptr<FilmChannel>& channel = film_worker_for(location);
  std::lock_guard<std::mutex> opening(channel->mutex);
  channel->newest_generation = std::max(channel->newest_generation, generation);
  channel->openings.push_back(FilmOpening{generation, now_us, std::move(opened)});
  channel->wake.notify_all();
}

std::uint64_t film_progress() {
  FilmCurrent& now = film_current();
  std::lock_guard<std::mutex> lock(now.mutex);
  return now.channel ? now.channel->progress.load() : 0;
}

void film_stands_still() {
  FilmCurrent& current = film_current();
  std::lock_guard<std::mutex> lock(current.mutex);
  if (!current.channel) return;
  std::lock_guard<std::mutex> wanting(current.channel->mutex);
  current.channel->want.wanted = false;
  current.channel->want.serial = ++current.serial;
  current.channel->wake.notify_all();
}

void film_stopped() {
  FilmCurrent& now = film_current();
  std::lock_guard<std::mutex> lock(now.mutex);
  if (now.channel) end_film_worker(now.channel);
  now.channel.reset();
}

void close_film() {
  std::shared_ptr<FilmChannel> channel;
  {
    FilmCurrent& now = film_current();
    std::lock_guard<std::mutex> lock(now.mutex);
    channel.swap(now.channel);
  }
  if (channel) {
    end_film_worker(channel);
    // A worker held up in a read of its medium ends on its own, later.
    std::unique_lock<std::mutex> lock(channel->mutex);
    channel->settled.wait_for(lock, kLongestEnd, [&] { return channel->ended; });
  }
  FilmDrawing& d = film_drawing();
  std::lock_guard<std::mutex> lock(d.mutex);
  av_frame_free(&d.frame);
  sws_freeContext(d.scaler);
  d.scaler = nullptr;
}

}  // namespace platform::psl

extern "C" {

void PSLSIM_SetFilmDecodeMs(int32_t milliseconds) {
  platform::psl::decode_cost_ms.store(std::max<int32_t>(0, milliseconds));
}

void PSLSIM_SetFilmOpenMs(int32_t milliseconds) { platform::psl::open_cost_ms.store(std::max<int32_t>(0, milliseconds)); }

int PSLSIM_FilmWorkersEnding(void) { return platform::psl::workers_ending.load(); }

}  // extern "C"
