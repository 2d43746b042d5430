// The media stand-in's hot paths: a 12-megapixel camera picture decoded
// into the 960 x 540 canvas, a damaged or hostile file refused, a folder of
// 1,000 files listed to its first page through the library's calls, each
// frame of a playing film (the sample, and a full HD H.264 film) decoded and
// drawn into the full-screen video window, and a film from the play command
// to its first picture. Each reports its p50 and p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/percentiles.h"
#include "platform/media_disks.h"
#include "platform/media_read.h"
#include "platform/media_samples.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "tests/support/counted_film.h"
#include "tests/support/hostile_media.h"

namespace {

// The benchmark's set root, with its pictures and films; removed when the
// program ends.
std::string MediaBenchRoot() {
  static const struct Root {
    std::string folder = (std::filesystem::temp_directory_path() / "tvset-media-bench-XXXXXX").string();
    Root() {
      if (!mkdtemp(folder.data())) folder.clear();
      else TV_SetSetRoot(folder.c_str());
    }
    ~Root() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
  } root;
  return root.folder;
}

void DecodeTwelveMegapixelJpegIntoTheCanvas(benchmark::State& state) {
  const std::string root = MediaBenchRoot();
  const std::string path = root + "/camera.jpg";
  if (root.empty() || !platform::media::WriteSampleJpeg(path, 4000, 3000, 1, true).empty()) {
    state.SkipWithError("no sample picture");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    platform::media::Pixels pixels;
    platform::media::PictureSize original;
    if (!platform::media::DecodePicture(path, {PSL_CANVAS_WIDTH, PSL_CANVAS_HEIGHT}, &pixels, &original)) {
      state.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(pixels.argb.data());
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPercentiles(state, ms);
}
BENCHMARK(DecodeTwelveMegapixelJpegIntoTheCanvas)->Unit(benchmark::kMillisecond)->Iterations(60);

// Each damaged file of the test corpus, and each small hostile film (a head
// over zeros, a block or header of hundreds of MB, 200 picture tracks), read
// by every reader of the library, which each refuse it: the time a file
// takes, p50 and p99 over every file, and the slowest.
void RefuseADamagedFile(benchmark::State& state) {
  const std::string folder = MediaBenchRoot() + "/damaged";
  std::string why = platform::media::WriteDamagedMedia(folder);
  for (const char* name : TestSupport::kSmallHostileFilms)
    if (why.empty()) why = TestSupport::WriteHostileFile(folder, name);
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<double> ms;
  double slowest = 0;
  std::string slowest_file;
  std::vector<std::string> files;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    files.push_back(entry->path().string());
  for (auto _ : state)
    for (const std::string& path : files) {
      const auto start = std::chrono::steady_clock::now();
      PslPictureRecord picture;
      PslMusicRecord music;
      PslFilmRecord film;
      platform::media::Pixels pixels;
      bool framed = false;
      platform::media::ClassifyFile(path);
      benchmark::DoNotOptimize(platform::media::ReadPictureRecord(path, &picture) +
                               platform::media::DecodeThumbnail(path, {160, 120}, &pixels) +
                               platform::media::ReadMusicRecord(path, &music, nullptr) +
                               platform::media::ReadFilmRecordAndFrame(path, &film, 1900, {160, 120}, &pixels, &framed));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (ms.back() > slowest) {
        slowest = ms.back();
        slowest_file = std::filesystem::path(path).filename().string();
      }
    }
  ReportPercentiles(state, ms);
  state.counters["max_ms"] = slowest;
  state.SetLabel("slowest " + slowest_file);
}
BENCHMARK(RefuseADamagedFile)->Unit(benchmark::kMillisecond)->Iterations(std::getenv("TV_BENCH_QUICK") ? 1 : 10);

struct FirstPage {
  std::vector<PslList> lists;
};

void ListThousandFileFolderToItsFirstPage(benchmark::State& state) {
  const std::string root = MediaBenchRoot();
  const std::string disk = root + "/mnt/removable/usbc";
  std::filesystem::create_directories(disk);
  if (!platform::media::WriteSampleJpeg(disk + "/0000.jpg", 64, 48, 1, false).empty()) {
    state.SkipWithError("no sample picture");
    return;
  }
  for (int i = 1; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04d.jpg", i);
    std::filesystem::copy_file(disk + "/0000.jpg", disk + name, std::filesystem::copy_options::skip_existing);
  }
  platform::clock::set_manual(true);
  PSLSIM_Reset();
  PslInit();
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  FirstPage got;
  PslMediaSetListCallback([](void* c, const PslList* l) { static_cast<FirstPage*>(c)->lists.push_back(*l); }, &got);
  PslList media{};
  PslMediaGetMediumList(globalPsl, 0, &media);
  PslObject medium{};
  if (media.count != 1 || PslMediaConvertObject(globalPsl, media.handle, 0, nullptr, &medium) != 0) {
    state.SkipWithError("no medium");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    got.lists.clear();
    PslMediaRequestBrowse(globalPsl, &got, medium.handle, 2, 0, 256);
    platform::clock::advance_us(static_cast<std::uint64_t>(std::max<std::int64_t>(PslMediaNextDue(), 0)));
    PslMediaDispatch(globalPsl);
    int converted = 0;
    for (const PslList& list : got.lists) {
      for (int i = 0; i < list.count; ++i) {
        PslObject entry{};
        if (PslMediaConvertObject(globalPsl, list.handle, i, &got, &entry) == 0) ++converted;
        PslMediaDeleteObject(globalPsl, entry.handle);
      }
      PslMediaDeleteObjectList(globalPsl, list.handle);
    }
    if (converted != 256) {
      state.SkipWithError("the first page is not full");
      return;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPercentiles(state, ms);
  PslMediaSetListCallback(nullptr, nullptr);
  platform::media::set_source(nullptr);
  PSLSIM_Reset();
}
BENCHMARK(ListThousandFileFolderToItsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(100);

// Films of a few seconds whose picture changes all over in every frame,
// with B frames in the full HD one, as a camera's or a broadcast's: a
// 640 x 360 H.264 MP4 and a full HD H.264 Matroska film.
struct BenchFilm {
  const char* name;
  TestSupport::CountedFilm film;
};

const BenchFilm& Countdown() {
  static const BenchFilm film{"countdown.mp4", [] {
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

const BenchFilm& FullHd() {
  static const BenchFilm film{"full_hd.mkv", [] {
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

// The film on the disk usbd of the benchmark's set root, written once; ""
// when it cannot be.
std::string FilmUri(const BenchFilm& film) {
  const std::string root = MediaBenchRoot();
  if (root.empty()) return "";
  std::filesystem::create_directories(root + "/mnt/removable/usbd/Movies");
  const std::string uri = std::string("/mnt/removable/usbd/Movies/") + film.name;
  const std::string host = platform::set_path(uri);
  if (!std::filesystem::exists(host) && !TestSupport::WriteCountedFilm(host, film.film).empty()) return "";
  return uri;
}

// A library started afresh, its video window the full screen, with a
// playlist of the film.
bool PlaylistOf(const std::string& uri) {
  PSLSIM_Reset();
  if (PslInit() != 0) return false;
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  int32_t playlist = 0;
  return XPM_SetDisplayWindow(0, 0, 0, 960, 540) == 0 &&
         PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, uri.c_str(), nullptr, &playlist) == 0 &&
         PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4) == 0;
}

// Whether the plane shows a film at its middle, which no film here has black.
bool FilmShown(std::vector<std::uint32_t>& plane) {
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  return plane[270 * 960 + 480] != 0xFF000000u;
}

// Each frame the film shows: the set's clock moves on by one frame, and the
// plane is drawn as the screen does, which on the set's clock waits until
// the film's worker has decoded the frame due.
void DisplayEachFrameIntoTheFullScreenWindow(benchmark::State& state, const std::string& uri, std::uint64_t frame_us,
                                             int frames_before_the_end) {
  platform::clock::set_manual(true);
  if (uri.empty() || !PlaylistOf(uri) || PslExternalSendNavCommand(globalPsl, 3, 0, 0) != 0) {
    state.SkipWithError("the film does not play");
    return;
  }
  std::vector<std::uint32_t> frame(960 * 540);
  if (!FilmShown(frame)) {
    state.SkipWithError("no film on the plane");
    return;
  }
  std::vector<double> ms;
  int shown = 0;
  for (auto _ : state) {
    if (++shown % frames_before_the_end == 0) {
      // Back to the start, untimed: a seek is not a displayed frame.
      state.PauseTiming();
      PslExternalSendNavCommand(globalPsl, 38, 2, 0);
      XPMSIM_DrawVideoPlane(frame.data(), 960, 540, 960);
      state.ResumeTiming();
    }
    platform::clock::advance_us(frame_us);
    const auto start = std::chrono::steady_clock::now();
    XPMSIM_DrawVideoPlane(frame.data(), 960, 540, 960);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(frame.data());
  }
  ReportPercentiles(state, ms);
  platform::media::set_source(nullptr);
  PSLSIM_Reset();
  platform::clock::set_manual(false);
}

// The sample film: 10 frames a second of MPEG-4, 320 x 240, 2 s long.
void DisplayOneFilmFrameIntoTheFullScreenWindow(benchmark::State& state) {
  const std::string root = MediaBenchRoot();
  if (root.empty() || !platform::media::WriteSampleMedia(root + "/mnt/removable/usbd").empty()) {
    state.SkipWithError("no sample film");
    return;
  }
  DisplayEachFrameIntoTheFullScreenWindow(state, "/mnt/removable/usbd/Movies/pattern.mkv", 100000, 15);
}
BENCHMARK(DisplayOneFilmFrameIntoTheFullScreenWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

// The full HD film, whose frames are 41.7 ms apart.
void DisplayEachFrameOfAFullHdFilm(benchmark::State& state) {
  DisplayEachFrameIntoTheFullScreenWindow(state, FilmUri(FullHd()), 1000000 / 24, FullHd().film.seconds * 24 - 12);
}
BENCHMARK(DisplayEachFrameOfAFullHdFilm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("TV_BENCH_QUICK") ? 10 : 200);

// From the play command, as OK gives it, to the film's picture on the plane,
// on the host's clock as at `make run`: the film's worker opens the film and
// decodes its first frames while the playback starts, and the library hands
// the start over at the next dispatch. A new library each time, so that each
// opens the film anew (its file in the host's cache, as a film just
// previewed is).
void FromPlayToTheFirstPicture(benchmark::State& state, const BenchFilm* film) {
  const std::string uri = FilmUri(*film);
  platform::clock::set_manual(false);
  std::vector<std::uint32_t> plane(960 * 540);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    if (uri.empty() || !PlaylistOf(uri)) {
      state.SkipWithError("the film does not play");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    PslExternalSendNavCommand(globalPsl, 3, 0, 0);
    // The GUI's passes: a dispatch and the plane drawn, each millisecond.
    bool shown = false;
    // The bound only turns a film that never shows into a message; a loaded machine takes seconds.
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
      PslMediaDispatch(globalPsl);
      shown = FilmShown(plane);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!shown) {
      state.SkipWithError("no picture within 2 minutes");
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

}  // namespace

BENCHMARK_MAIN();
