// One refresh of the channel banner on a digital channel (the basic form, and
// the Info-key view with the programme), and the objects each refresh leaves
// for the collector.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ge/ge.h"
#include "platform/db_records.h"
#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/Core/Group.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"

namespace {

void StartSet() {
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  GenInitGlyphCache(20000);
  GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
  XPMSIM_LoadLineup(nullptr, nullptr, 0);
  DBSIM_LoadRecords(nullptr, nullptr, 0);
}

// range(0): 0 the banner after tuning, 1 the Info-key view.
void BannerRefresh(benchmark::State& state) {
  StartSet();
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  EwLockObject(device);
  auto* screen = Ew::New<Core::Group>();
  EwLockObject(screen);
  auto* banner = Ew::New<NonMenuSystem::InfoBanner>();
  EwLockObject(banner);
  banner->Initialize(Primitives::NewRoutingParameter(screen));
  banner->Open();
  banner->OnSetInfoKeyPressed(state.range(0) != 0);
  banner->LoadSettings();
  EwProcessSignals();
  EwReclaimMemory();
  size_t objects = 0;
  for (auto _ : state) {
    size_t before = Ew::LiveObjectCount();
    banner->LoadSettings();
    objects += Ew::LiveObjectCount() - before;
    state.PauseTiming();
    EwReclaimMemory();
    state.ResumeTiming();
  }
  state.counters["objects"] =
      benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
  banner->Close();
  EwUnlockObject(banner);
  EwUnlockObject(screen);
  EwUnlockObject(device);
}
BENCHMARK(BannerRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
