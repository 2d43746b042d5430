// Loading one page of guide programmes of a channel and of a theme, and the
// list of conflicting recording timers with their records and titles.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "runtime/ewrt.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Wrapper.h"

namespace {

// Fills the simulated database and times how guide pages and the conflict list are loaded from it.
// Each benchmark starts from this setup, and its generated programmes belong to channel 4.1 and
// the theme "Drama", the same values the channel and theme benchmarks ask for. The objects under
// test are locked during the loop so that the collector keeps them, then unlocked and reclaimed
// after the timing. A failed record load is printed and the run goes on.
void FillGuide() {
  char error[256] = "";
  if (DBSIM_LoadRecords(nullptr, error, sizeof error) != 0) std::fprintf(stderr, "%s\n", error);
  XPMSIM_SetCallRecording(0);
  DBSIM_GenerateGuide(4, 1, XPM_GetCurrentNetworkTime(), 500, 30, "Drama");
}

void BM_ChannelGuideFirstPage(benchmark::State& state) {
  FillGuide();
  auto* list = Ew::New<SkinBin::EPGEventsInfo_DB>();
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = 4;
  channel->Minor = 1;
  EwLockObject(list);
  EwLockObject(channel);
  for (auto _ : state) {
    list->GetEventInfoByCount(channel, SkinBin::EPGEventsInfo_DB::ProgrammesPerPage);
    benchmark::DoNotOptimize(list->NumEvents);
  }
  // Read before the unlocking below, after which the collector may free the list.
  state.counters["programmes"] = list->NumEvents;
  EwUnlockObject(channel);
  EwUnlockObject(list);
  EwReclaimMemory();
}
BENCHMARK(BM_ChannelGuideFirstPage)->Unit(benchmark::kMicrosecond);

void BM_ThemeGuideFirstPage(benchmark::State& state) {
  FillGuide();
  auto* wrapper = Ew::New<SkinBin::Wrapper>();
  auto* list = Ew::New<SkinBin::DB_EPGThemeInfo>();
  // Must match the theme given to the generator, or the page has none of its programmes to find.
  list->Theme = EwNewStringAnsi("Drama");
  EwLockObject(wrapper);
  EwLockObject(list);
  for (auto _ : state) {
    list->GetEventInfoByCount(wrapper);
    benchmark::DoNotOptimize(list->Events[7].get());
  }
  state.counters["ids"] = list->NumEvents;
  EwUnlockObject(list);
  EwUnlockObject(wrapper);
  EwReclaimMemory();
}
BENCHMARK(BM_ThemeGuideFirstPage)->Unit(benchmark::kMicrosecond);

// 32 recordings at the same time: every one is in conflict.
void BM_LoadConflictList(benchmark::State& state) {
  FillGuide();
  // The library may enter this function more than once, so the timers of an earlier entry are
  // cleared before 32 new ones are added.
  XPMSIM_ResetStatus();
  DBSIM_ResetSchedule();
  auto* wrapper = Ew::New<SkinBin::Wrapper>();
  EwLockObject(wrapper);
  for (int32_t id = 0; id < 32; ++id) {
    auto* timer = Ew::New<Structures::TimerData>();
    auto* start = Ew::New<Structures::LocalTime>();
    start->Year = 112;
    start->Day = 2;
    start->Hour = 20;
    timer->StartTime = start;
    // Only the id differs between the timers; start, channel and length are equal, so all of them
    // overlap.
    timer->TimerId = id;
    timer->Enable = true;
    timer->Major = 4;
    timer->Minor = 1;
    timer->Duration = 3600;
    wrapper->SetTimer(timer);
    wrapper->DB_InsertScheduledData(timer, EwNewStringAnsi("Recording"), EwNewStringAnsi(""));
  }
  auto* list = Ew::New<SkinBin::ConflictTimerInfo>();
  EwLockObject(list);
  for (auto _ : state) {
    list->GetEventInfoByCount(wrapper);
    benchmark::DoNotOptimize(list->NumEvents);
  }
  state.counters["timers"] = list->NumEvents;
  EwUnlockObject(list);
  EwUnlockObject(wrapper);
  // Clears the schedule again, so the 32 timers do not stay behind for whatever runs next.
  DBSIM_ResetSchedule();
  EwReclaimMemory();
}
BENCHMARK(BM_LoadConflictList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
