// Keys while the slide-show animator runs a transition: the latency from INFO
// handed to the simulated set to the end of the flip that shows the photo
// viewer's banner appear or go, in the whole application. The viewer's own
// show has no transition, so the bench gives its animator the fade through
// the animator's interface. Each key is pressed only once a transition frame
// has been flipped, at a varying point of the transition.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "apps/event_bridge.h"
#include "bench/whole_application.h"
#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/DataItems.h"
#include "units/Media/SlideShowAnimator.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using bench_app::KeyKind;
using bench_app::key_to_flip_us;
using bench_app::report;

// Remote codes of the host-link parser.
constexpr int kOk = 20, kRight = 31, kInfo = 24, kExit = 133;

// What the flip observer sees, on the GUI thread, at each flip.
std::atomic<bool> transitionFlipped{false};
std::atomic<bool> bannerShown{false};
std::atomic<std::uint64_t> bannerFlipUs{0};
std::atomic<std::uint64_t> transitionFlips{0};
// The next picture was asked of the media library and has not come back.
std::atomic<bool> decodePending{false};

MediaPlayer::PhotoSingleView* Viewer() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  return Ew::Cast<MediaPlayer::PhotoSingleView>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView));
}

// Runs on the GUI thread after each flip.
void WatchFlip(XRect area) {
  bench_app::note_flip(area);
  MediaPlayer::PhotoSingleView* viewer = Viewer();
  if (!viewer) return;
  const Media::SlideShowAnimator& show = viewer->slideshowAnimator;
  bool midTransition = show.TransitionEffect.Enabled && show.EffectValue > 0 && show.EffectValue < 255;
  if (midTransition) {
    transitionFlipped = true;
    ++transitionFlips;
  }
  decodePending = show.PendingItem != nullptr;
  bool shown = viewer->OnGetBanner() && viewer->OnGetBanner()->Visible;
  if (shown != bannerShown.exchange(shown)) bannerFlipUs = MPLCore_MonotonicMicros();
}

// On the GUI thread: the title of the photo grid's focused cell, "viewer"
// while the viewer shows, else "none".
std::string PhotoWalk() {
  return shell::ask_gui([] {
    if (Viewer()) return std::string("viewer");
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
    if (!grid) return std::string("none");
    ListForm::PhotoGridItem* cell = grid->PhotoGrid.Visible ? grid->PhotoGrid.FocusedCell() : nullptr;
    std::string title;
    for (const XChar* c = cell && cell->MediaItem ? static_cast<XString>(cell->MediaItem->Title) : nullptr; c && *c; ++c)
      title += static_cast<char>(*c);
    return cell && cell->MediaItem ? title : std::string("grid");
  }, 60000);
}

// Right, a move at a time, each once the focus has moved, until the grid's
// focused cell is `title`.
bool RightUntil(const std::string& title) {
  for (int move = 0; move < 12; ++move) {
    const std::string before = PhotoWalk();
    if (before == title) return true;
    key_to_flip_us(kRight);
    if (!bench_app::wait_until([&before] { return PhotoWalk() != before; })) break;
  }
  return PhotoWalk() == title;
}

void KeyToFlipDuringTransition(benchmark::State& state) {
  const int kKeys = bench_app::repeats(100, 4);
  std::printf(
      "Key to flipped frame for INFO in the photo viewer while its slide-show animator fades from one\n"
      "full-screen photo to the next: the real application on the simulated set, DirectFB's dummy system.\n");
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  bench_app::WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  if (std::string why = platform::media::EnsureSampleDisk(); !why.empty()) {
    state.SkipWithError(("the disk could not be made: " + why).c_str());
    return;
  }
  // Photos on the grid, the show repeating at the shortest interval.
  shell::ask_gui([] {
    SkinBin::Wrapper* device = MainApp::DeviceInterface();
    device->OnSetPhotoBrowseMode(0);
    device->OnSetPhoto_Repeat(1);
    device->OnSetMM_IntervalTime(0);
    return std::string();
  }, 60000);
  // The media page's Photo row; the only disk needs no choice.
  if (!bench_app::open_media_page_row(2) ||
      !bench_app::wait_until([] { std::string shown = PhotoWalk(); return shown != "none" && shown != "grid"; }) ||
      !RightUntil("Photos")) {
    state.SkipWithError(("the photo grid did not open: " + PhotoWalk()).c_str());
    return;
  }
  key_to_flip_us(kOk);
  if (!bench_app::wait_until([] { return PhotoWalk() != "Photos" && PhotoWalk() != "grid"; }) || !RightUntil("beach.jpg")) {
    state.SkipWithError(("the photos did not show: " + PhotoWalk()).c_str());
    return;
  }
  key_to_flip_us(kOk);
  if (!bench_app::wait_until([] { return PhotoWalk() == "viewer"; })) {
    state.SkipWithError("the viewer did not open");
    return;
  }
  // OK starts the show once the viewer shows its picture.
  if (!bench_app::wait_until_still()) {
    state.SkipWithError("the viewer did not show its picture");
    return;
  }
  // The animator then fades between the show's pictures.
  key_to_flip_us(kOk);
  std::string started = shell::ask_gui([] {
    MediaPlayer::PhotoSingleView* viewer = Viewer();
    if (!viewer || !viewer->IsSlideshow) return std::string("no show");
    viewer->slideshowAnimator.OnSetEffect(Media::SlideShowAnimator::EffectFade);
    viewer->slideshowAnimator.OnSetState(Media::SlideShowAnimator::Playing);
    return std::string();
  }, 60000);
  if (!started.empty()) {
    state.SkipWithError(started.c_str());
    return;
  }
  shell::set_flip_observer(WatchFlip);
  KeyKind info{"info_during_fade", {}};
  // Keys over 100 ms, and of those the ones pressed while the next picture
  // was being decoded; keys the set dropped for their age.
  int slow = 0, slowWhileDecoding = 0;
  const std::uint64_t staleBefore = shell::stale_keys_dropped();
  std::mt19937 random(7);
  for (auto _ : state)
    for (int i = 0; i < kKeys; ++i) {
      // Wait for a transition's frame, then a little more, to press at
      // varying points of the fade.
      transitionFlipped = false;
      if (!bench_app::wait_until([] { return transitionFlipped.load(); }, std::chrono::seconds(60))) {
        state.SkipWithError("no transition ran");
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
      bool before = bannerShown;
      bool decoding = decodePending;
      std::uint64_t pressed = MPLCore_MonotonicMicros();
      TVCTL_PressKey(kInfo, 1, 0);
      double latency = -1;
      if (bench_app::wait_until([before] { return bannerShown != before; }, std::chrono::seconds(10)))
        latency = static_cast<double>(bannerFlipUs - pressed);
      info.take(latency);
      if (latency < 0 || latency > 100000) {
        ++slow;
        if (decoding) ++slowWhileDecoding;
      }
    }
  shell::set_flip_observer(bench_app::note_flip);
  state.counters["transition_frames"] = static_cast<double>(transitionFlips.load());
  state.counters["over_100ms_or_lost"] = slow;
  state.counters["of_those_while_decoding"] = slowWhileDecoding;
  state.counters["stale_keys_dropped"] = static_cast<double>(shell::stale_keys_dropped() - staleBefore);
  if (!info.latencies.empty()) {
    std::vector<double> sorted = info.latencies;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p90_us"] = sorted[sorted.size() * 9 / 10];
    state.counters["p95_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  }
  key_to_flip_us(kExit);
  report(state, info);
  platform::media::set_source(nullptr);
}
BENCHMARK(KeyToFlipDuringTransition)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
