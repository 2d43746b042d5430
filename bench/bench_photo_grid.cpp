// A full page of the photo grid from a real folder: 28 camera photos with
// their EXIF thumbnails, from opening the folder in the grid to the last
// cell showing its thumbnail and the page drawn. The grid leaves 100 ms of
// the set's clock between two requests on purpose; here that clock is moved
// on by hand, so the figure is the work the set does for the page (reading
// each photo's header and thumbnail, shrinking it into its cell, the
// redraw), not the pauses. Reports p50 and p99.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/percentiles.h"
#include "ge/ge.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/sim_clock.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Graphics/Canvas.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/PhotoGrid.h"

namespace {

constexpr int kPhotos = 28;

std::string Ansi(XString text) {
  std::string out;
  for (int32_t i = 0; text && text[i]; ++i) out += static_cast<char>(text[i]);
  return out;
}

// Stands for the application root: the media bridge sees the library's
// answers first, the grid (which has the focus) what the bridge forwards.
class Gate : public Core::Group {
  EW_CLASS()
 public:
  Gate(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* Broadcast(Core::Event* event) override {
    if (XObject* taken = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->HandleEvent(event)) return taken;
    return Core::Group::Broadcast(event);
  }
};

struct GridPage {
  Gate* gate = nullptr;
  ListForm::PhotoGridView* grid = nullptr;
  Media::MediaWrapper* bridge = nullptr;
  Graphics::Canvas* screen = nullptr;
  std::string error;

  explicit GridPage(bool exifThumbnails) {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    EwSetTickSource(&Ew::ManualClock::Ticks);
    std::string root = (std::filesystem::temp_directory_path() / "tvset-grid-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) {
      error = "no set folder";
      return;
    }
    TV_SetSetRoot(root.c_str());
    const std::string folder = root + "/mnt/removable/usba/Page";
    std::filesystem::create_directories(folder);
    // A camera's photo: 12 megapixels, with its EXIF thumbnail or without
    // (the thumbnail is then decoded from the photo at an eighth).
    error = platform::media::WriteSampleJpeg(folder + "/p00.jpg", 4000, 3000, 1, exifThumbnails);
    if (!error.empty()) return;
    for (int i = 1; i < kPhotos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/p%02d.jpg", i);
      std::filesystem::copy_file(folder + "/p00.jpg", folder + name);
    }
    platform::clock::set_manual(true);
    PSLSIM_Reset();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    gate = Ew::New<Gate>();
    EwLockObject(gate);
    gate->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
    EwLockObject(bridge);
    bridge->PslInitialize(false, false);
    bridge->Initialize(gate);
    bridge->SetThumbnailSize(112, 84);
    grid = Ew::New<ListForm::PhotoGridView>();
    grid->OnSetBounds(Core::MakeRect(20, 82, 940, 472));
    gate->Add(grid, 0);
    gate->OnSetFocus(grid);
    screen = Ew::New<Graphics::Canvas>();
    EwLockObject(screen);
    screen->OnSetSize(XPoint{960, 540});
    bridge->GetMediumCount();
    Pass(100);
    int32_t disk = -1;
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (bridge->GetMedium(i) && Ansi(bridge->GetMedium(i)->Name) == "usba") disk = i;
    if (disk < 0) {
      error = "no disk";
      return;
    }
    bridge->RequestBrowseMedium(disk, 2);
    Pass(100);
    for (int32_t i = 0; i < bridge->GetMediaItemCount(); ++i) {
      Media::MediaItem* entry = bridge->GetMediaItem(i);
      if (!entry || Ansi(entry->Title) != "Page") continue;
      bridge->RequestBrowseFolder(entry->Uri, 2);
      break;
    }
    Pass(100);
    if (bridge->GetMediaItemCount() != kPhotos) error = "the folder does not list its photos";
  }
  ~GridPage() {
    if (bridge) {
      bridge->Reset();
      bridge->Root = nullptr;
      EwUnlockObject(bridge);
    }
    if (screen) EwUnlockObject(screen);
    if (gate) EwUnlockObject(gate);
    EwReclaimMemory();
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    platform::clock::set_manual(false);
    EwSetTickSource(nullptr);
    GenDoneGlyphCache();
  }
  // One step of the set's clock and the GUI's: what is due is answered,
  // the timers run, the posted signals too.
  static void Step(uint32_t ms) {
    platform::clock::advance_us(uint64_t{ms} * 1000u);
    Ew::ManualClock::Now += ms;
    PslMediaDispatch(globalPsl);
    EwProcessTimers();
    EwProcessSignals();
  }
  static void Pass(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 10) Step(10);
  }
  int ThumbnailsShown() const {
    int shown = 0;
    for (Core::View* view = grid->FirstView; view; view = view->NextView)
      if (auto* cell = Ew::Cast<ListForm::PhotoGridItem>(view))
        if (cell->Visible && cell->MediaItem && cell->MediaItem->Thumb &&
            cell->Bitmap.get() == cell->MediaItem->Thumb.get())
          ++shown;
    return shown;
  }
  // Opens the folder's first page afresh and lets the set's clock run
  // until every cell shows its thumbnail; the set time it took, or -1.
  int32_t ShowPage() {
    grid->Initialize(nullptr);
    // The refill: every cell back to its placeholder.
    EwProcessSignals();
    uint32_t span = 0;
    while (ThumbnailsShown() < kPhotos && span < 10000) {
      Step(10);
      span += 10;
    }
    const XRect full = Core::MakeRect(0, 0, 960, 540);
    gate->Draw(screen, full, XPoint{0, 0});
    return ThumbnailsShown() == kPhotos ? static_cast<int32_t>(span) : -1;
  }
};

void FullGridPageOfCameraPhotos(benchmark::State& state) {
  GridPage page(state.range(0) != 0);
  if (!page.error.empty()) {
    state.SkipWithError(page.error.c_str());
    return;
  }
  std::vector<double> ms;
  int32_t span = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    span = page.ShowPage();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (span < 0) {
      state.SkipWithError("the page did not fill");
      return;
    }
  }
  ReportPercentiles(state, ms);
  state.counters["set_time_ms"] = span;
}
BENCHMARK(FullGridPageOfCameraPhotos)
    ->ArgName("exif_thumbnails")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("TV_BENCH_QUICK") ? 2 : 30);

}  // namespace

EW_DEFINE_CLASS(Gate, Core::Group)

BENCHMARK_MAIN();
