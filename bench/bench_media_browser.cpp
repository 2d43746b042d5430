// The media browser with a folder of 1,000 films: the latency from Down
// handed to the simulated set to the end of the flip that shows the list's
// focus one row further, in the whole application: keys one after the other,
// and now and then a key that leaves a film whose preview plays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "bench/whole_application.h"
#include "platform/media_disks.h"
#include "platform/media_source.h"
#include "platform/set_root.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using bench_app::KeyKind;
using bench_app::key_to_flip_us;
using bench_app::report;

// Remote codes of the host-link parser.
constexpr int kOk = 20, kDown = 33, kExit = 133;
constexpr int kFilms = 1000;
// Every this many keys the last comes once the focused film's preview plays.
constexpr int kKeysPerRest = 10;
// How often the bench looks whether the preview plays: each look is a job
// for the GUI, on the processor share that the keys measured have.
constexpr auto kLookEvery = std::chrono::milliseconds(100);

// The open movie list's folder line and number of entries, or "none".
std::string MovieList() {
  return shell::ask_gui([] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
    if (!movies) return std::string("none");
    auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
    return std::to_string(bridge->GetMediaItemCount());
  }, 60000);
}

// The open movie list's state: whether it has settled in a folder of films
// (every shown row holds its entry and its metadata, a film focused), and
// whether the focused row's preview plays.
struct ListState {
  bool settled = false;
  bool previewing = false;
};
ListState MovieListState() {
  const std::string state = shell::ask_gui([] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
    if (!movies) return std::string("--");
    ListForm::MediaContentList& list = movies->MediaList;
    bool settled = list.HasReloaded && !list.IsMetadataPending;
    for (Core::View* view = list.FirstView; view; view = view->NextView) {
      auto* row = Ew::Cast<ListForm::MediaListItem>(view);
      if (row && row->Visible && !row->MediaItem) settled = false;
    }
    ListForm::MediaContentListItem* focused = list.FocusedItem();
    // Until the folder's first page comes, the rows are those of the folder above.
    if (!focused || focused->IsFolder) settled = false;
    const bool previewing = focused && list.IsPreviewStarted && list.PreviewItemIndex == focused->ItemIndex;
    return std::string(settled ? "s" : "-") + (previewing ? "p" : "-");
  }, 60000);
  return ListState{state.starts_with("s"), state.ends_with("p")};
}

// The sample disk with a folder "Many" of 1,000 films, links to one clip.
std::string MakeDisk() {
  if (std::string why = platform::media::EnsureSampleDisk(); !why.empty()) return why;
  const std::string disk = platform::set_path("/mnt/removable/usbb");
  std::error_code error;
  std::filesystem::create_directories(disk + "/Many", error);
  for (int i = 0; i < kFilms && !error; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Many/film%04d.avi", i);
    std::filesystem::create_hard_link(disk + "/Movies/clip.avi", disk + name, error);
  }
  return error ? error.message() : "";
}

void KeyToFlipMediaListScroll(benchmark::State& state) {
  const int kKeys = bench_app::repeats(300, kKeysPerRest);
  std::printf(
      "Key to flipped frame for Down in the movie list of a folder of %d films: the real application on the\n"
      "simulated set, DirectFB's dummy system, one key at a time with the GUI idle in between; every %dth key\n"
      "comes once the focused film's preview plays.\n",
      kFilms, kKeysPerRest);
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
  // The media page's Video row; the only disk needs no choice. "Many" is the
  // first folder.
  if (!bench_app::open_media_page_row(1) ||
      !bench_app::wait_until([] { return MovieList() != "none" && MovieList() != "0"; })) {
    state.SkipWithError(("the movie list did not open: " + shell::shown_screens()).c_str());
    return;
  }
  // OK into "Many" once the list stands still with its focus on it.
  if (!bench_app::wait_until_still()) {
    state.SkipWithError("the movie list did not come to rest");
    return;
  }
  key_to_flip_us(kOk);
  if (!bench_app::wait_until([] { return MovieList() == std::to_string(kFilms) && MovieListState().settled; })) {
    state.SkipWithError(("the folder of films did not open: " + MovieList()).c_str());
    return;
  }
  shell::wait_for_gui(60000);
  KeyKind scroll{"media_list_scroll", {}};
  KeyKind leave{"media_list_leave_preview", {}};
  for (auto _ : state)
    for (int i = 0; i < kKeys; ++i) {
      if (i % kKeysPerRest != kKeysPerRest - 1) {
        scroll.take(key_to_flip_us(kDown));
        continue;
      }
      // A viewer resting on a film: its preview plays until the next key.
      if (!bench_app::wait_until([] { return MovieListState().previewing; }, std::chrono::seconds(120), kLookEvery)) {
        state.SkipWithError("no preview started");
        return;
      }
      leave.take(key_to_flip_us(kDown));
    }
  key_to_flip_us(kExit);
  report(state, scroll);
  report(state, leave);
  platform::media::set_source(nullptr);
}
BENCHMARK(KeyToFlipMediaListScroll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
