// The resident memory the photo list costs: the whole application on the
// simulated set, idle on television, then a folder of 1,000 photos browsed as
// a list and paged through to its end with every shown row's thumbnail
// fetched before the next page. Reports the resident memory when idle, after
// the walk, and the growth between them (goal: under 32 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "bench/whole_application.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/set_root.h"
#include "platform/xpm_playback.h"
#include "runtime/ewrt.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using bench_app::key_to_flip_us;

// Remote codes of the host-link parser.
constexpr int kOk = 20, kChannelDown = 38, kExit = 133;
constexpr int kPhotos = 1000;

double ResidentMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  double kib = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtod(line + 6, nullptr);
  std::fclose(status);
  return kib < 0 ? -1 : kib / 1024;
}

std::string AskGui(std::function<std::string()> work) {
  return shell::ask_gui(std::move(work), 3 * 60 * 1000);
}

// On the GUI thread: "position/count" of the photo list, and whether it is
// still fetching the shown rows' metadata.
std::string PhotoList() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* list = Ew::Cast<MediaPlayer::PhotoListView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (!list || !list->MediaList.Visible || !list->MediaList.DataSource) return "none";
  ListForm::MediaContentList& rows = list->MediaList;
  // Busy until every shown row holds its metadata and thumbnail.
  bool busy = rows.IsMetadataPending || rows.ThumbTimer.Enabled;
  for (Core::View* view = rows.FirstView; view && !busy; view = view->NextView)
    if (auto* row = Ew::Cast<ListForm::MediaContentListItem>(view); row && row->Visible && !row->IsFolder)
      busy = !row->MediaItem || !row->MediaItem->Flag;
  return std::to_string(rows.DataSource->Cursor + 1) + "/" + std::to_string(rows.DataSource->Num) +
         (busy ? " busy" : "");
}

bool WaitFor(const std::function<bool()>& done) { return bench_app::wait_until(done, std::chrono::minutes(3)); }

void WalkThousandPhotos(benchmark::State& state) {
  bench_app::WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  // Photos of a camera's thumbnail size, with their EXIF thumbnails.
  const std::string folder = platform::set_path("/mnt/removable/usbb/Many");
  std::filesystem::create_directories(folder);
  if (!platform::media::WriteSampleJpeg(folder + "/p0000.jpg", 640, 480, 1, true).empty()) {
    state.SkipWithError("no sample photo");
    return;
  }
  for (int i = 1; i < kPhotos; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/p%04d.jpg", i);
    std::filesystem::copy_file(folder + "/p0000.jpg", folder + name);
  }
  // The disk comes in as a viewer plugs it: the media list hears of it,
  // and the question the set then asks about it (to format it) is closed.
  if (XPMSIM_UnplugDisk("usbb") != 0 || XPMSIM_PlugDisk("usbb") != 0) {
    state.SkipWithError("the disk does not plug");
    return;
  }
  if (!bench_app::wait_for_screen("ConfirmMultiOptionDialog")) {
    state.SkipWithError(("the set asked nothing about the disk: " + shell::shown_screens()).c_str());
    return;
  }
  key_to_flip_us(kExit);
  AskGui([] {
    MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
    return std::string("set");
  });
  bench_app::wait_until_still();
  const double idle = ResidentMegabytes();
  double after = idle;
  for (auto _ : state) {
    // MENU, the media page, Photo; the only disk needs no choice; its first
    // folder is the one of the photos.
    if (!bench_app::open_media_page_row(2)) {
      state.SkipWithError(("the menus did not stand still: " + shell::shown_screens()).c_str());
      return;
    }
    if (!WaitFor([] { return AskGui(PhotoList).find('/') != std::string::npos; })) {
      state.SkipWithError(("the photo list did not open: " + shell::shown_screens()).c_str());
      return;
    }
    key_to_flip_us(kOk);
    if (!WaitFor([] { return AskGui(PhotoList).find("/1000") != std::string::npos; })) {
      state.SkipWithError("the folder of photos did not open");
      return;
    }
    // Page by page to the end, each page's thumbnails fetched first.
    const int pages = bench_app::quick_run() ? 3 : kPhotos;
    for (int page = 0; page < pages; ++page) {
      if (!WaitFor([] { return AskGui(PhotoList).find("busy") == std::string::npos; })) break;
      std::string before = AskGui(PhotoList);
      key_to_flip_us(kChannelDown);
      if (!WaitFor([&before] { return AskGui(PhotoList) != before; })) break;
      if (AskGui(PhotoList).rfind("1000/", 0) == 0) break;
    }
    WaitFor([] { return AskGui(PhotoList).find("busy") == std::string::npos; });
    after = ResidentMegabytes();
    std::printf("  photo list at %s\n", AskGui(PhotoList).c_str());
    key_to_flip_us(kExit);
  }
  state.counters["rss_idle_MB"] = idle;
  state.counters["rss_after_MB"] = after;
  state.counters["rss_growth_MB"] = after - idle;
}

void ScrollThousandPhotosInTheList(benchmark::State& state) {
  // The media library reads the set's disks, as the program's start has it.
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  WalkThousandPhotos(state);
  platform::media::set_source(nullptr);
}
BENCHMARK(ScrollThousandPhotosInTheList)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
