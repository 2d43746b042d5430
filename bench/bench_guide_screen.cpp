// The full guide over a guide of 20,000 programmes: from the Guide key to
// its first frame, and one tick of its clock with the area it redraws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "ge/ge.h"
#include "platform/db_records.h"
#include "platform/guide_listing.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_time.h"
#include "runtime/ewrt.h"
#include "units/Agent/MessageAgent.h"
#include "units/Channels/GuideDialog.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// The pop-up subsystem on a 960 x 540 root over the simulated set, with the
// large guide loaded.
struct GuideSet {
  Core::Root* root = nullptr;
  Core::Group* app = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
  SkinBin::Wrapper* device = nullptr;
  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  int32_t programmes = 0;

  GuideSet() {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    XPMSIM_LoadLineup(nullptr, nullptr, 0);
    XPMSIM_SetCallRecording(0);
    DBSIM_LoadRecords(nullptr, nullptr, 0);
    char error[256] = "";
    if (DBSIM_LoadGuide(TV_GUIDE_LISTING, error, sizeof error) != 0) std::fprintf(stderr, "%s\n", error);
    programmes = DBSIM_GuideProgrammes();
    Channels::RegisterGuideScreens();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    for (XObject* kept : std::initializer_list<XObject*>{device, widgets, agent}) EwLockObject(kept);
    device->Initialize();
    // Browsing the column does not tune.
    device->OnSetEPGTuningMode(0);
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{960, 540});
    app = Ew::New<Core::Group>();
    app->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    root->Add(app, 0);
    root->OnSetFocus(app);
    popups = Ew::New<NonMenuSystem::NonMenuSystem>();
    popups->Initialize(Primitives::NewRoutingParameter(app));
    popups->Open();
    app->OnSetFocus(popups);
    Cycle();
  }
  ~GuideSet() {
    popups->Close();
    for (XObject* kept : std::initializer_list<XObject*>{root, device, widgets, agent}) EwUnlockObject(kept);
    EwReclaimMemory();
    GenDoneGlyphCache();
  }
  void Key(uint16_t code) { root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true)); }
  XRect Cycle() {
    EwProcessSignals();
    XRect drawn = root->Update();
    EwReclaimMemory();
    return drawn;
  }
  Channels::FullEPGDialog* Guide() {
    return Ew::Cast<Channels::FullEPGDialog>(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog));
  }
};

// The Guide key, the guide built and loaded, and its first frame drawn.
void BM_GuideToFirstFrame(benchmark::State& state) {
  GuideSet set;
  for (auto _ : state) {
    set.Key(Core::Guide);
    EwProcessSignals();
    set.root->Update();
    state.PauseTiming();
    if (!set.Guide()) state.SkipWithError("the guide did not open");
    set.Key(Core::Guide);
    set.Cycle();
    state.ResumeTiming();
  }
  state.counters["programmes"] = set.programmes;
}
BENCHMARK(BM_GuideToFirstFrame)->Unit(benchmark::kMillisecond);

// A tick of the guide's clock as the minute changes, with the panel's own
// refresh in the same cycle, and the redraw: only the clock's area is drawn.
void BM_GuideClockTick(benchmark::State& state) {
  GuideSet set;
  set.Key(Core::Guide);
  set.Cycle();
  Channels::FullEPGDialog* guide = set.Guide();
  if (!guide) {
    state.SkipWithError("the guide did not open");
    return;
  }
  XRect drawn{};
  int32_t minute = 0;
  for (auto _ : state) {
    state.PauseTiming();
    XPM_LocalTime now{};
    XPM_GetLocalTime(&now);
    now.minute = (++minute) % 60;
    now.second = 0;
    XPM_SetLocalTime(now);
    state.ResumeTiming();
    guide->RefreshSlot(nullptr);
    guide->InfoForm.RefreshSlot(nullptr);
    drawn = set.Cycle();
  }
  state.counters["area_px"] = Core::RectWidth(drawn) * Core::RectHeight(drawn);
  state.counters["x1"] = drawn.Point1.X;
  state.counters["y1"] = drawn.Point1.Y;
  state.counters["x2"] = drawn.Point2.X;
  state.counters["y2"] = drawn.Point2.Y;
}
BENCHMARK(BM_GuideClockTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
