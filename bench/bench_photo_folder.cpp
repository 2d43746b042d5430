// A folder of 100,000 photos in the photo grid of the whole application: the
// time from OK on the folder, and from Back out of it, to the flip that shows
// the key and to the GUI waiting for keys again. Listing such a folder, and
// counting it each time the grid shows its cell, must not stall the keys.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "bench/whole_application.h"
#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "platform/mplcore.h"
#include "platform/set_root.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using bench_app::KeyKind;
using bench_app::key_to_flip_us;
using bench_app::report;

constexpr int kOk = 20, kBack = 134;

// A 16 x 16 PNG.
constexpr unsigned char kPhoto[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68,
    0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x68, 0x70, 0x50, 0x20,
    0x09, 0x31, 0x8c, 0x6a, 0x18, 0xd5, 0x30, 0x7c, 0x35, 0x00, 0x00, 0x77, 0x29, 0xe0, 0x01, 0x82,
    0xfd, 0x77, 0x33, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

int Photos() { return bench_app::quick_run() ? 2000 : 100000; }

// The grid's folder depth and number of entries, or "none"; "-" once the
// first entry has come.
std::string Grid() {
  return shell::ask_gui([] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    if (!widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView)) return std::string("none");
    auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
    const bool delivered = bridge->GetMediaItemCount() > 0 && bridge->GetMediaItem(0);
    return std::to_string(bridge->GetCurrentFolderDepth()) + ":" + std::to_string(bridge->GetMediaItemCount()) +
           (delivered ? "-" : "");
  }, 60000);
}
// The disk's top folder, "Many" delivered first.
bool AtTheTop() {
  const std::string grid = Grid();
  return grid.starts_with("0:") && grid.ends_with("-");
}

// The sample disk with a folder "Many" of photos, each a file of its own:
// what the library knows of one file must not stand for another.
std::string MakeDisk() {
  if (std::string why = platform::media::EnsureSampleDisk(); !why.empty()) return why;
  const std::string folder = platform::set_path("/mnt/removable/usbb/Many");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int i = 0; i < Photos() && !error; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/photo%06d.png", i);
    std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(kPhoto), sizeof kPhoto);
  }
  return error ? error.message() : "";
}

// Microseconds from the key to the GUI waiting for keys again.
double KeyToIdleUs(int code, KeyKind& flip) {
  const std::uint64_t start = MPLCore_MonotonicMicros();
  flip.take(key_to_flip_us(code));
  return static_cast<double>(MPLCore_MonotonicMicros() - start);
}

void EnterAndLeaveAFolderOfPhotos(benchmark::State& state) {
  const int rounds = bench_app::repeats(5, 1);
  std::printf(
      "OK into and Back out of a folder of %d photos in the photo grid: the real application on the simulated\n"
      "set, DirectFB's dummy system; to the flip that shows the key, and to the GUI idle again.\n",
      Photos());
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  bench_app::WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  if (std::string why = MakeDisk(); !why.empty()) {
    state.SkipWithError(("the disk could not be made: " + why).c_str());
    return;
  }
  const std::string inside = "1:" + std::to_string(Photos()) + "-";
  // The media page's Photo row; the only disk needs no choice. "Many" is the first folder.
  if (!bench_app::open_media_page_row(2) || !bench_app::wait_until(AtTheTop) || !bench_app::wait_until_still()) {
    state.SkipWithError(("the photo grid did not open: " + Grid() + " on " + shell::shown_screens()).c_str());
    return;
  }
  KeyKind enter_flip{"folder_enter_to_flip", {}}, enter_idle{"folder_enter_to_idle", {}};
  KeyKind back_flip{"folder_back_to_flip", {}}, back_idle{"folder_back_to_idle", {}};
  for (auto _ : state)
    for (int i = 0; i < rounds; ++i) {
      enter_idle.take(KeyToIdleUs(kOk, enter_flip));
      if (!bench_app::wait_until([&] { return Grid() == inside; })) {
        state.SkipWithError(("the folder did not open: " + Grid()).c_str());
        return;
      }
      back_idle.take(KeyToIdleUs(kBack, back_flip));
      if (!bench_app::wait_until(AtTheTop)) {
        state.SkipWithError(("the grid did not go back: " + Grid()).c_str());
        return;
      }
      shell::wait_for_gui(60000);
    }
  for (KeyKind* kind : {&enter_flip, &enter_idle, &back_flip, &back_idle}) report(state, *kind);
  platform::media::set_source(nullptr);
}
BENCHMARK(EnterAndLeaveAFolderOfPhotos)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
