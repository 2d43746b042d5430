// Playback of the media library on the set's clock. No sound or picture is
// decoded here: an entry "plays" for the length its tags or container give,
// and the library reports what the screens react to (started, ended, the
// periodic information each second, trick play, seeking, tracks).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

#include "platform/media_disks.h"
#include "platform/media_fields.h"
#include "platform/media_read.h"
#include "platform/psl_files.h"
#include "platform/psl_film.h"
#include "platform/psl_files_internal.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/sim_clock.h"
#include "platform/xpm_video_plane.h"

namespace platform::psl {
namespace {

constexpr int32_t kPlayNotRunning = -1, kPlayBadArgument = -2, kPlayRefused = -3;
// The entry a play request names besides an index: the playlist's current
// one, or the entry of the item last selected (else the current one).
constexpr std::int32_t kCurrentEntry = -1, kSelectedEntry = -2;
constexpr std::uint64_t kSecondUs = 1000000;
// Fast forward and rewind double the speed up to this, then play on.
constexpr int32_t kFastestRate = 16;

enum NavState : std::uint16_t { kPlaying = 1, kPaused = 2, kForward = 3, kBackward = 4, kStopped = 7 };

// What an entry about to start needs of its file, read on another thread
// (the film's worker, the library's thread for a song): done once read.
class EntryRead {
 public:
  std::int64_t length_ms = 0;
  std::int32_t audio_tracks = 0, subtitles = 0;
  std::int32_t audio_formats[PSL_MAX_STREAMS] = {};
  // The film's worker was told to end before it opened the film.
  bool given_up = false;

  void take_film(const PslFilmRecord& film) {
    length_ms = film.duration_ms;
    audio_tracks = film.audio_count;
    subtitles = film.subtitle_count;
    for (std::int32_t i = 0; i < std::min(film.audio_count, std::int32_t{PSL_MAX_STREAMS}); ++i)
      audio_formats[i] = media::AudioFormatOfCodec(film.audio_codecs[i]);
  }
  // The fields above are read only once this was called.
  void finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    finished_.notify_all();
  }
  bool done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }
  bool wait_at_most(std::chrono::milliseconds bound) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, bound, [this] { return done_; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  bool done_ = false;
};

// Each run of frames (an entry's start, a seek, a step) has a number of its
// own, also across playlists: a film played again after its preview shows
// none of the preview's frames.
std::uint64_t new_generation() {
  static std::uint64_t last = 0;
  return ++last;
}

struct Playback {
  bool has_playlist = false;
  std::int32_t playlist = 0;
  std::uint16_t type = 0;
  std::uint16_t mode = 0;
  std::uint16_t nav = kStopped;
  std::int32_t rate = 0;
  std::uint64_t position_us = 0;
  std::uint64_t length_us = 0;
  std::uint64_t updated_us = 0;
  std::uint64_t next_report_us = UINT64_MAX;
  std::int32_t index = -1;
  std::int32_t count = 0;
  std::string location;
  std::uint16_t repeat = 1;
  bool shuffle = false;
  std::uint32_t shuffle_seed = 1;
  std::int32_t audio_tracks = 0, audio_track = 0;
  // The middleware's audio format of each listed audio stream of a film.
  std::int32_t audio_formats[PSL_MAX_STREAMS] = {};
  std::int32_t subtitles = 0, subtitle = 0;  // 0: off
  // A video playlist holds the main window until the video engine stops;
  // each entry start, seek and step begins a new run of frames.
  bool shows_video = false;
  std::uint64_t generation = 0;
  // An entry whose file is read before it starts; the playback stands
  // stopped meanwhile. The tracks chosen before a repeat are chosen again
  // once it starts (-1: none).
  std::shared_ptr<EntryRead> starting;
  std::int32_t keep_audio = -1, keep_subtitle = -1;
  // A play request made while its playlist is listed for the first time:
  // the entry it names (an index, kCurrentEntry or kSelectedEntry, with the
  // selected item's URI) starts once the playlist is listed. The set's time
  // by which to look again whether the playlist's medium answers.
  bool awaiting_listing = false;
  std::int32_t awaited_entry = kCurrentEntry;
  std::string awaited_uri;
  std::uint64_t look_again_us = UINT64_MAX;
};

Playback& playback() {
  static Playback instance;
  return instance;
}

void report(std::uint16_t code, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, std::int32_t d = 0) {
  queue_status(PslStatus{code, {a, b, c, d}, {}}, platform::clock::now_us());
}

bool moving(const Playback& p) { return p.nav == kPlaying || p.nav == kForward || p.nav == kBackward; }

// Stops what plays; `tell` reports it (an entry that simply ended does not).
// An entry still being read, or waiting for its playlist, does not start:
// told, the play request ends in the stop.
void stop_playing(Playback& p, bool tell) {
  const bool requested = p.starting || p.awaiting_listing;
  p.starting.reset();
  p.awaiting_listing = false;
  if (p.nav == kStopped) {
    if (tell && requested) report(4);
    return;
  }
  p.nav = kStopped;
  p.rate = 0;
  p.next_report_us = UINT64_MAX;
  if (tell) report(4);
  if (p.shows_video) {
    // The worker would otherwise decode on behind a stopped film.
    film_stands_still();
    platform::video_plane_changed();
  }
}

bool film_of(const Playback& p, FilmPlay* out);

// The film's worker decodes for the play as it stands.
void follow_film(const Playback& p, std::uint64_t now) {
  FilmPlay play;
  if (film_of(p, &play)) film_follows(play, now);
}

// Whatever a command did, the film's worker follows it at its end.
struct FilmFollows {
  const Playback& p;
  std::uint64_t now;
  ~FilmFollows() { follow_film(p, now); }
};

// Reads what a song needs to start: on the library's thread, since a disk
// may take its time or never answer at all.
void read_entry(const std::string& uri, std::uint16_t type, EntryRead* read) {
  std::string host;
  if (!media::ResolveMediaUri(uri, &host)) return;
  if (type == PSL_TYPE_MUSIC) {
    PslMusicRecord music;
    if (media::ReadMusicRecord(host, &music, nullptr)) read->length_ms = std::int64_t{music.length_seconds} * 1000;
    read->audio_tracks = 1;
  }
}

void read_entry_file(Playback& p, std::uint64_t now);

// Starts the entry being read once its file is read; a file that cannot play
// is reported as prohibited and leaves the playback stopped.
void settle_start(Playback& p, std::uint64_t now) {
  if (!p.starting || !p.starting->done()) return;
  const std::shared_ptr<EntryRead> started = std::move(p.starting);
  const EntryRead& read = *started;
  if (read.given_up) {
    // Its worker went before it got to the film (nothing that ends a worker
    // leaves an entry starting): it is opened again rather than left unanswered.
    read_entry_file(p, now);
    return;
  }
  p.audio_tracks = read.audio_tracks;
  p.subtitles = read.subtitles;
  std::copy(std::begin(read.audio_formats), std::end(read.audio_formats), std::begin(p.audio_formats));
  if (p.keep_audio >= 0 && p.keep_audio < p.audio_tracks) p.audio_track = p.keep_audio;
  if (p.keep_subtitle >= 0 && p.keep_subtitle <= p.subtitles) p.subtitle = p.keep_subtitle;
  p.keep_audio = p.keep_subtitle = -1;
  // Flash (26) and anything whose length is unknown cannot play here.
  if (read.length_ms <= 0) {
    report(1, p.index + 1);
    return;
  }
  p.length_us = static_cast<std::uint64_t>(read.length_ms) * 1000u;
  p.nav = kPlaying;
  p.rate = 1;
  p.position_us = 0;
  p.updated_us = now;
  p.next_report_us = now + kSecondUs;
  report(3, p.index + 1);
  follow_film(p, now);
  if (p.shows_video) platform::video_plane_changed();
}

// Reads what the entry at p.location needs to start (on the manual clock,
// waiting for it as long as its reading gets on).
void read_entry_file(Playback& p, std::uint64_t now) {
  const std::string& uri = p.location;
  auto read = std::make_shared<EntryRead>();
  p.starting = read;
  if (p.type == PSL_TYPE_VIDEO) {
    // A film is opened once, by its own worker, which decodes its first
    // frames while the playback starts; no other medium's reads come first.
    open_film_entry(uri, p.generation, now, [read](FilmOpened opened, const PslFilmRecord* film) {
      if (opened == FilmOpened::kPlays) read->take_film(*film);
      read->given_up = opened == FilmOpened::kGivenUp;
      read->finish();
      answer_ready();
    });
    if (!wait_for_preparations()) return;
    // A worker held up in a read of its medium is not waited for: the entry
    // starts when the read returns.
    for (std::uint64_t seen = film_progress(); !read->wait_at_most(kLongestPreparationWait);) {
      const std::uint64_t progress = film_progress();
      if (progress == seen) return;
      seen = progress;
    }
  } else {
    prepare(
        medium_of(uri),
        [uri, type = p.type, read] {
          read_entry(uri, type, read.get());
          read->finish();
        },
        now);
    if (!wait_for_preparations() || !read->wait_at_most(kLongestPreparationWait)) return;
  }
  settle_start(p, now);
}

// Starts entry `index` of the playlist once its file is read (on the
// manual clock, at once).
void start_entry(Playback& p, std::int32_t index, std::uint64_t now) {
  std::string uri;
  std::int32_t count = 0;
  stop_playing(p, false);
  p.position_us = 0;
  p.length_us = 0;
  p.updated_us = now;
  p.keep_audio = p.keep_subtitle = -1;
  if (!p.has_playlist || !playlist_at(p.playlist, index, true, &uri, &count)) {
    p.count = count;
    report(1, index + 1);
    return;
  }
  p.count = count;
  p.index = index;
  p.location = uri;
  p.generation = new_generation();
  p.audio_tracks = p.subtitles = p.audio_track = p.subtitle = 0;
  std::fill(std::begin(p.audio_formats), std::end(p.audio_formats), 0);
  read_entry_file(p, now);
}

// Answers a play request waiting for its playlist's first listing once the
// playlist is listed: the entry starts, or the request is refused.
void settle_awaited(Playback& p, std::uint64_t now) {
  if (!p.awaiting_listing) return;
  std::chrono::microseconds left{0};
  const PlaylistListing listing = p.has_playlist ? playlist_listing(p.playlist, &left) : PlaylistListing::kNone;
  if (listing == PlaylistListing::kListing) {
    p.look_again_us = now + static_cast<std::uint64_t>(left.count());
    return;
  }
  p.awaiting_listing = false;
  p.look_again_us = UINT64_MAX;
  std::int32_t index = p.awaited_entry;
  if (listing == PlaylistListing::kNotAnswering) {
    // Its medium does not answer: nothing of it can be played.
    report(1, index >= 0 ? index + 1 : 0);
    return;
  }
  if (index == kSelectedEntry && !p.awaited_uri.empty()) index = playlist_index_of(p.playlist, p.awaited_uri);
  if (index < 0) index = std::max(0, playlist_current(p.playlist));
  start_entry(p, index, now);
}

// A play request for the playlist's entry `entry` (an index, kCurrentEntry
// or kSelectedEntry): answered at once, or, while the playlist is listed for
// the first time, once it is listed. The GUI asks for the selected item's
// entry when its playlist had no entries to choose from yet.
void request_entry(Playback& p, std::int32_t entry, std::uint64_t now) {
  stop_playing(p, false);
  p.awaiting_listing = true;
  p.awaited_entry = entry;
  p.awaited_uri.clear();
  std::uint16_t type = 0;
  if (entry == kSelectedEntry) object_entry(selected_item(), &p.awaited_uri, &type);
  settle_awaited(p, now);
}

std::int32_t next_index(Playback& p, bool forward) {
  if (p.count <= 0) return -1;
  if (p.shuffle && p.count > 1) {
    p.shuffle_seed = p.shuffle_seed * 1103515245u + 12345u;
    const auto step = static_cast<std::int32_t>((p.shuffle_seed >> 16) % static_cast<std::uint32_t>(p.count - 1)) + 1;
    return (p.index + step) % p.count;
  }
  const std::int32_t next = p.index + (forward ? 1 : -1);
  if (next >= 0 && next < p.count) return next;
  return p.repeat == 2 ? (next + p.count) % p.count : -1;
}

void change_entry(Playback& p, bool forward, std::uint64_t now) {
  const std::int32_t next = next_index(p, forward);
  if (next < 0) {
    // Past the last entry when none plays (it could not, or it ended) the
    // playback is over; anything else before the first or after the last
    // is refused.
    if (forward && p.nav == kStopped) report(5, p.index + 1);
    else report(1, p.index + 1);
    return;
  }
  report(11, 10, forward ? 0 : 1, next + 1);
  start_entry(p, next, now);
}

}  // namespace

void reset_playback() {
  playback() = Playback();
  close_film();
}

bool playing_audio_format(std::int32_t* format) {
  std::lock_guard<std::mutex> lock(mutex());
  const Playback& p = playback();
  if (!p.shows_video || p.type != PSL_TYPE_VIDEO || p.nav == kStopped) return false;
  const std::int32_t listed = std::min(p.audio_tracks, std::int32_t{PSL_MAX_STREAMS});
  *format = p.audio_track >= 0 && p.audio_track < listed ? p.audio_formats[p.audio_track] : 0;
  return true;
}

bool film_play(std::uint64_t now, FilmPlay* out) {
  advance_playback(now);
  return film_of(playback(), out);
}

namespace {

bool film_of(const Playback& p, FilmPlay* out) {
  if (!p.shows_video || p.type != PSL_TYPE_VIDEO) return false;
  out->playing = p.nav != kStopped && !p.location.empty();
  out->location = p.location;
  out->nav = p.nav;
  out->rate = p.rate;
  out->position_us = p.position_us;
  out->generation = p.generation;
  if (!moving(p)) {
    out->next_change_us = UINT64_MAX;
  } else {
    out->next_change_us = p.next_report_us;
  }
  return true;
}

}  // namespace

void stop_if_medium_gone(const std::string& medium) {
  Playback& p = playback();
  if ((p.nav == kStopped && !p.starting) || p.location.empty()) return;
  if (medium_of(p.location) != medium) return;
  // A read of the film on the medium gone holds only the film's worker, which
  // ends once that read returns.
  if (p.shows_video) film_stopped();
  if (p.starting) {
    // It would not start: its file went before it was read.
    stop_playing(p, false);
    report(1, p.index + 1);
    return;
  }
  // The position stands where the medium went.
  advance_playback(platform::clock::now_us());
  stop_playing(p, true);
}

std::uint64_t advance_playback(std::uint64_t now) {
  Playback& p = playback();
  settle_awaited(p, now);
  settle_start(p, now);
  if (p.awaiting_listing) return p.look_again_us;
  if (!moving(p)) return UINT64_MAX;
  if (now > p.updated_us) {
    const std::uint64_t elapsed = now - p.updated_us;
    if (p.rate >= 0) {
      p.position_us = std::min(p.length_us, p.position_us + elapsed * static_cast<std::uint64_t>(p.rate));
    } else {
      const std::uint64_t back = elapsed * static_cast<std::uint64_t>(-p.rate);
      p.position_us = back >= p.position_us ? 0 : p.position_us - back;
    }
    p.updated_us = now;
  }
  if (p.rate < 0 && p.position_us == 0) {
    // Rewinding to the start goes on playing from there.
    p.nav = kPlaying;
    p.rate = 1;
    report(9, 1);
    follow_film(p, now);
  }
  if (p.position_us >= p.length_us) {
    // The playback is finished (5) only when no entry follows.
    if (p.repeat == 7) {
      // Each new run of the entry keeps the audio track and subtitle chosen.
      const std::int32_t audio = p.audio_track, subtitle = p.subtitle;
      start_entry(p, p.index, now);
      if (p.starting) {
        p.keep_audio = audio;
        p.keep_subtitle = subtitle;
      } else {
        if (audio < p.audio_tracks) p.audio_track = audio;
        if (subtitle <= p.subtitles) p.subtitle = subtitle;
      }
    } else {
      const std::int32_t next = next_index(p, true);
      if (next >= 0) {
        report(11, 10, 0, next + 1);
        start_entry(p, next, now);
      } else {
        report(5, p.index + 1);
        stop_playing(p, false);
      }
    }
    if (!moving(p)) return UINT64_MAX;
  }
  if (now >= p.next_report_us) {
    report(27, static_cast<std::int32_t>(p.position_us / kSecondUs), static_cast<std::int32_t>(p.length_us / kSecondUs));
    // One report however long nobody looked; the next on the second.
    p.next_report_us = now + kSecondUs - (now - p.next_report_us) % kSecondUs;
  }
  std::uint64_t due = p.next_report_us;
  if (p.rate > 0) {
    const std::uint64_t left = (p.length_us - p.position_us + static_cast<std::uint64_t>(p.rate) - 1) /
                               static_cast<std::uint64_t>(p.rate);
    due = std::min(due, now + left);
  } else if (p.rate < 0) {
    due = std::min(due, now + p.position_us / static_cast<std::uint64_t>(-p.rate));
  }
  return due;
}

}  // namespace platform::psl

using platform::psl::enter;
using platform::psl::mutex;
using platform::psl::playback;
using platform::psl::running;

extern "C" {

int32_t PslMediaStop(PslHandle psl, uint16_t type) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaStop", "%u", type);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kPlayNotRunning;
  auto& p = playback();
  if (p.type == type) platform::psl::stop_playing(p, true);
  if (p.type == type && p.shows_video) {
    p.shows_video = false;
    platform::psl::film_stopped();
    platform::video_plane_changed();
  }
  return 0;
}

int32_t PslMediaSetPlaylist(PslHandle psl, int32_t playlist, uint16_t type, uint16_t mode) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSetPlaylist", "%d, %u, %u", playlist, type, mode);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kPlayNotRunning;
  std::string uri;
  std::int32_t count = 0;
  platform::psl::playlist_at(playlist, 0, false, &uri, &count);
  if (platform::psl::playlist_current(playlist) < 0) return platform::psl::kPlayRefused;
  auto& p = playback();
  const std::uint16_t repeat = p.repeat;
  // What played stands still; a film of the new playlist is opened when it starts.
  if (p.shows_video) platform::psl::film_stands_still();
  p = platform::psl::Playback();
  p.repeat = repeat;
  p.has_playlist = true;
  p.playlist = playlist;
  p.type = type;
  p.mode = mode;
  p.count = count;
  p.index = platform::psl::playlist_current(playlist);
  p.shows_video = type == PSL_TYPE_VIDEO;
  // Songs and pictures let the film's decoder go.
  if (!p.shows_video) platform::psl::film_stopped();
  platform::video_plane_changed();
  return 0;
}

int32_t PslExternalSendNavCommand(PslHandle psl, int32_t code, int32_t a, int32_t b) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslExternalSendNavCommand", "%d, %d, %d", code, a, b);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kPlayNotRunning;
  const std::uint64_t now = platform::clock::now_us();
  platform::psl::advance_playback(now);
  auto& p = playback();
  using platform::psl::report;
  // Whatever the command does to a film, the plane is drawn again after it,
  // and the film's worker follows it at once.
  if (p.shows_video) platform::video_plane_changed();
  const platform::psl::FilmFollows follows{p, now};
  switch (code) {
    case 3:  // play
      // An entry being read, or waiting for its playlist, starts once it can.
      if (p.starting || p.awaiting_listing) return 0;
      if (p.nav == platform::psl::kStopped) {
        platform::psl::request_entry(p, platform::psl::kCurrentEntry, now);
      } else if (p.nav != platform::psl::kPlaying) {
        p.nav = platform::psl::kPlaying;
        p.rate = 1;
        p.updated_us = now;
        p.next_report_us = now + platform::psl::kSecondUs;
        report(2, 1);
      }
      return 0;
    case 5:  // stop
      platform::psl::stop_playing(p, true);
      return 0;
    case 7:  // pause
      if (!platform::psl::moving(p)) return p.nav == platform::psl::kPaused ? 0 : platform::psl::kPlayRefused;
      p.nav = platform::psl::kPaused;
      p.rate = 0;
      p.next_report_us = UINT64_MAX;
      report(2, 2);
      // The information of the paused position, at once: no more follow.
      report(27, static_cast<std::int32_t>(p.position_us / platform::psl::kSecondUs),
             static_cast<std::int32_t>(p.length_us / platform::psl::kSecondUs));
      return 0;
    case 21:
    case 23: {
      if (!p.has_playlist) return platform::psl::kPlayRefused;
      // "Previous" a few seconds into an entry starts it again.
      if (code == 23 && p.nav != platform::psl::kStopped && p.position_us > 3 * platform::psl::kSecondUs) {
        report(10, p.index + 1);
        platform::psl::start_entry(p, p.index, now);
        return 0;
      }
      platform::psl::change_entry(p, code == 21, now);
      return 0;
    }
    case 25:
    case 27: {
      if (p.nav == platform::psl::kStopped || p.type != PSL_TYPE_VIDEO) {
        report(1, p.index + 1);
        return platform::psl::kPlayRefused;
      }
      const bool forward = code == 25;
      const std::int32_t speed = std::abs(p.rate);
      const bool same_way = forward ? p.rate > 1 : p.rate < 0;
      p.updated_us = now;
      if (p.next_report_us == UINT64_MAX) p.next_report_us = now + platform::psl::kSecondUs;
      if (same_way && speed >= platform::psl::kFastestRate) {
        // One step past the fastest plays on at the normal speed.
        p.rate = 1;
        p.nav = platform::psl::kPlaying;
        report(9, p.rate);
        return 0;
      }
      const std::int32_t next = same_way ? speed * 2 : 2;
      p.rate = forward ? next : -next;
      p.nav = forward ? platform::psl::kForward : platform::psl::kBackward;
      report(9, p.rate);
      return 0;
    }
    case 31:
    case 32: {
      if (p.nav != platform::psl::kPaused) return platform::psl::kPlayRefused;
      if (code == 31) p.position_us = std::min(p.length_us, p.position_us + platform::psl::kSecondUs);
      else p.position_us = p.position_us > platform::psl::kSecondUs ? p.position_us - platform::psl::kSecondUs : 0;
      p.generation = platform::psl::new_generation();
      platform::video_plane_changed();
      report(13, static_cast<std::int32_t>(p.position_us / platform::psl::kSecondUs));
      return 0;
    }
    case 38:
      if (a == 1) {
        if (b < 0) return platform::psl::kPlayRefused;
        if (!p.has_playlist) {
          report(1, b);
          return platform::psl::kPlayRefused;
        }
        // Without an entry (0) the GUI's playlist had none to name yet.
        platform::psl::request_entry(p, b >= 1 ? b - 1 : platform::psl::kSelectedEntry, now);
        return 0;
      }
      if (a == 2) {
        if (p.nav == platform::psl::kStopped || b < 0) return platform::psl::kPlayRefused;
        p.position_us = std::min(p.length_us, static_cast<std::uint64_t>(b) * platform::psl::kSecondUs);
        p.updated_us = now;
        p.generation = platform::psl::new_generation();
        report(12, b);
        return 0;
      }
      return platform::psl::kPlayRefused;
    case 45:
    case 51: {
      const std::int32_t tracks = code == 45 ? p.subtitles + 1 : p.audio_tracks;  // subtitles also "off"
      if (p.nav == platform::psl::kStopped || tracks <= 1) {
        report(1, p.index + 1);
        return platform::psl::kPlayRefused;
      }
      std::int32_t& track = code == 45 ? p.subtitle : p.audio_track;
      track = (track + 1) % tracks;
      report(29, code, track);
      return 0;
    }
    case 58:
      p.shuffle = !p.shuffle;
      report(14, p.shuffle ? 1 : 0);
      return 0;
    default:
      return platform::psl::kPlayRefused;
  }
}

int32_t PslGuiSetRepeatMode(PslHandle psl, int32_t mode) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslGuiSetRepeatMode", "%d", mode);
  if (status != 0) return status;
  if (!running(psl)) return platform::psl::kPlayNotRunning;
  if (mode != 1 && mode != 2 && mode != 7) return platform::psl::kPlayBadArgument;
  playback().repeat = static_cast<std::uint16_t>(mode);
  return 0;
}

int32_t PslGuiPlaybackGetInfo(PslHandle psl, PslPlaybackInfo* info) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!running(psl)) return platform::psl::kPlayNotRunning;
  if (!info) return platform::psl::kPlayBadArgument;
  platform::psl::advance_playback(platform::clock::now_us());
  const auto& p = playback();
  *info = PslPlaybackInfo{};
  info->repeat_mode = p.repeat;
  info->media_type = p.type;
  info->nav_status = p.nav;
  info->current_time = static_cast<uint32_t>(p.position_us / platform::psl::kSecondUs);
  info->total_time = static_cast<uint32_t>(p.length_us / platform::psl::kSecondUs);
  info->total_items = p.count;
  // No entry while the playlist is not listed.
  info->current_item = p.index >= 0 && p.index < p.count && p.has_playlist ? p.index + 1 : 0;
  // The direction is in the navigation status.
  info->play_rate = std::abs(p.rate);
  platform::psl::copy_whole(info->location, sizeof info->location, p.location);
  return 0;
}

}  // extern "C"
