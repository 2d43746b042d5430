// The media stand-in's hot paths: a 12-megapixel camera picture decoded
// into the 960 x 540 canvas, a folder of 1,000 files listed to its first
// page through the library's calls, and one frame of a playing film drawn
// into the full-screen video window. Each reports its p50 and p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

namespace {

std::string MediaBenchRoot() {
  static std::string root = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "tvset-media-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return std::string();
    TV_SetSetRoot(folder.c_str());
    return folder;
  }();
  return root;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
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

// Each frame the film shows: the set's clock moves on by one frame of the
// 10-frames-a-second sample, and the plane is drawn as the screen does.
void DisplayOneFilmFrameIntoTheFullScreenWindow(benchmark::State& state) {
  const std::string root = MediaBenchRoot();
  if (root.empty() || !platform::media::WriteSampleMedia(root + "/mnt/removable/usbd").empty()) {
    state.SkipWithError("no sample film");
    return;
  }
  platform::clock::set_manual(true);
  PSLSIM_Reset();
  PslInit();
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  int32_t playlist = 0;
  if (XPM_SetDisplayWindow(0, 0, 0, 960, 540) != 0 ||
      PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, "/mnt/removable/usbd/Movies/pattern.mkv", nullptr,
                             &playlist) != 0 ||
      PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4) != 0 ||
      PslExternalSendNavCommand(globalPsl, 3, 0, 0) != 0) {
    state.SkipWithError("the film does not play");
    return;
  }
  std::vector<std::uint32_t> frame(960 * 540);
  XPMSIM_DrawVideoPlane(frame.data(), 960, 540, 960);
  if (frame[270 * 960 + 480] == 0xFF000000u) {
    state.SkipWithError("no film on the plane");
    return;
  }
  constexpr int kFramesBeforeTheEnd = 15;  // the sample lasts 2 s
  std::vector<double> ms;
  int shown = 0;
  for (auto _ : state) {
    if (++shown % kFramesBeforeTheEnd == 0) {
      // Back to the start, untimed: a seek is not a displayed frame.
      state.PauseTiming();
      PslExternalSendNavCommand(globalPsl, 38, 2, 0);
      XPMSIM_DrawVideoPlane(frame.data(), 960, 540, 960);
      state.ResumeTiming();
    }
    platform::clock::advance_us(100000);
    const auto start = std::chrono::steady_clock::now();
    XPMSIM_DrawVideoPlane(frame.data(), 960, 540, 960);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(frame.data());
  }
  ReportPercentiles(state, ms);
  platform::media::set_source(nullptr);
  PSLSIM_Reset();
}
BENCHMARK(DisplayOneFilmFrameIntoTheFullScreenWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
