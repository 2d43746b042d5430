// The film path: from the play command to the first picture on the video
// plane, on the host's clock as at `make run` (the film's worker opens the
// film and decodes its first frames while the playback starts, and the
// library hands the start over at the next dispatch), for a 640 x 360 H.264
// MP4 and a 1080p H.264 Matroska film; and each frame of the 1080p film
// decoded and drawn into the full-screen window on the set's clock, whose
// time must stay under the film's 41.7 ms a frame. Each reports its p50 and
// p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_disks.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "tests/support/counted_film.h"

namespace {

struct Film {
  const char* name;
  TestSupport::CountedFilm film;
};

// Films of a few seconds with a picture that changes all over in every
// frame, and B frames in the full HD one, as a camera's or a broadcast's.
const Film& Countdown() {
  static const Film film{"countdown.mp4", [] {
                           TestSupport::CountedFilm made;
                           made.width = 640;
                           made.height = 360;
                           made.frames_per_second = 25;
                           made.keyframe_interval = 50;
                           made.seconds = 2;
                           made.textured = true;
                           return made;
                         }()};
  return film;
}

const Film& FullHd() {
  static const Film film{"full_hd.mkv", [] {
                           TestSupport::CountedFilm made;
                           made.container = "matroska";
                           made.width = 1920;
                           made.height = 1080;
                           made.frames_per_second = 24;
                           made.keyframe_interval = 48;
                           made.bidirectional = true;
                           made.seconds = 2;
                           made.textured = true;
                           return made;
                         }()};
  return film;
}

// The films on a disk of a scratch set root, written once.
std::string FilmUri(const Film& film) {
  static const std::string root = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "tvset-film-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return std::string();
    TV_SetSetRoot(folder.c_str());
    std::filesystem::create_directories(folder + "/mnt/removable/usbd/Movies");
    return folder;
  }();
  const std::string uri = std::string("/mnt/removable/usbd/Movies/") + film.name;
  if (root.empty()) return "";
  const std::string host = platform::set_path(uri);
  if (!std::filesystem::exists(host) && !TestSupport::WriteCountedFilm(host, film.film).empty()) return "";
  return uri;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

bool StartLibrary() {
  PSLSIM_Reset();
  if (PslInit() != 0) return false;
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  return XPM_SetDisplayWindow(0, 0, 0, 960, 540) == 0;
}

bool SetPlaylistOf(const std::string& uri) {
  int32_t playlist = 0;
  return PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, uri.c_str(), nullptr, &playlist) == 0 &&
         PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4) == 0;
}

// Whether the plane shows the film's picture: the lower half of a counted
// film's picture is never black.
bool FilmShown(std::vector<std::uint32_t>& plane) {
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  const std::uint32_t pixel = plane[270 * 960 + 480];
  return pixel != 0xFF000000u;
}

// From the play command, as OK gives it, to the film's picture on the
// plane; a new library each time, so that each opens the film anew (its
// file in the host's cache, as a film just previewed is).
void FromPlayToTheFirstPicture(benchmark::State& state, const Film* film) {
  const std::string uri = FilmUri(*film);
  platform::clock::set_manual(false);
  if (uri.empty() || !StartLibrary()) {
    state.SkipWithError("no film");
    return;
  }
  std::vector<std::uint32_t> plane(960 * 540);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    if (!StartLibrary() || !SetPlaylistOf(uri)) {
      state.SkipWithError("the film does not play");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    PslExternalSendNavCommand(globalPsl, 3, 0, 0);
    // The GUI's passes: a dispatch and the plane drawn, each millisecond.
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      PslMediaDispatch(globalPsl);
      shown = FilmShown(plane);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!shown) {
      state.SkipWithError("no picture within 10 s");
      return;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPercentiles(state, ms);
  platform::media::set_source(nullptr);
  PSLSIM_Reset();
}
BENCHMARK_CAPTURE(FromPlayToTheFirstPicture, countdown_640x360_mp4, &Countdown())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("TV_BENCH_QUICK") ? 2 : 30);
BENCHMARK_CAPTURE(FromPlayToTheFirstPicture, full_hd_mkv, &FullHd())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("TV_BENCH_QUICK") ? 2 : 30);

// Each frame of the full HD film: the set's clock moves on by one frame and
// the plane is drawn, which on the set's clock waits until the film's worker
// has decoded the frame due.
void DecodeAndDrawEachFrameOfAFullHdFilm(benchmark::State& state) {
  const std::string uri = FilmUri(FullHd());
  platform::clock::set_manual(true);
  if (uri.empty() || !StartLibrary() || !SetPlaylistOf(uri) || PslExternalSendNavCommand(globalPsl, 3, 0, 0) != 0) {
    state.SkipWithError("the film does not play");
    return;
  }
  std::vector<std::uint32_t> plane(960 * 540);
  if (!FilmShown(plane)) {
    state.SkipWithError("no film on the plane");
    return;
  }
  // 24 frames a second; back to the start, untimed, before the film's end.
  constexpr std::uint64_t kFrameUs = 1000000 / 24;
  const int frames_before_the_end = FullHd().film.seconds * 24 - 12;
  std::vector<double> ms;
  int shown = 0;
  for (auto _ : state) {
    if (++shown % frames_before_the_end == 0) {
      state.PauseTiming();
      PslExternalSendNavCommand(globalPsl, 38, 2, 0);
      FilmShown(plane);
      state.ResumeTiming();
    }
    platform::clock::advance_us(kFrameUs);
    const auto start = std::chrono::steady_clock::now();
    XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(plane.data());
  }
  ReportPercentiles(state, ms);
  platform::media::set_source(nullptr);
  PSLSIM_Reset();
  platform::clock::set_manual(false);
}
BENCHMARK(DecodeAndDrawEachFrameOfAFullHdFilm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("TV_BENCH_QUICK") ? 10 : 200);

}  // namespace

BENCHMARK_MAIN();
