// Loading the master channel table and the recorded-shows table, a
// collection with both tables alive, building the device interface with its
// logos, and refreshing the list of running network applications.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/ProductWrapper/ChannelList.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"

namespace {

// A line-up of 3000 stored channels in the master ring.
void LoadBigLineup() {
  // The line-up is loaded once per process. Two benchmarks need it and the library may call each
  // of them several times, so the flag keeps later calls from writing and parsing the file again.
  static bool loaded = false;
  if (loaded) return;
  std::string path = (std::filesystem::temp_directory_path() / "bench_product_lineup.txt").string();
  {
    // The inner scope closes the stream, which writes out the last buffered lines before the
    // loader opens the same path.
    std::ofstream out(path);
    out << "source 0 1 1 Tuner 1\nrange ant 2 69\n";
    // Each i gets its own number pair, since i / 100 and i % 100 together identify it. For i = 250
    // the line reads "channel ant 12 102-51 atsc 80 - 0 S250". The first number runs from 2 to 61,
    // inside the range declared above.
    for (int i = 0; i < 3000; ++i)
      out << "channel ant " << (2 + i % 60) << " " << (100 + i / 100) << "-" << (1 + i % 100) << " atsc 80 - 0 S" << i
          << "\n";
    out << "start medium ant\n";
  }
  char error[256] = "";
  if (XPMSIM_LoadLineup(path.c_str(), error, sizeof error) != 0) std::fprintf(stderr, "%s\n", error);
  std::filesystem::remove(path);
  XPMSIM_SetCallRecording(0);
  loaded = true;
}

void BM_LoadMasterChannelTable3000(benchmark::State& state) {
  LoadBigLineup();
  auto* table = Ew::New<SkinBin::ChannelListData>();
  // The lock keeps the table alive through a collection, since only a raw local pointer refers to
  // it.
  EwLockObject(table);
  for (auto _ : state) {
    table->LoadMasterChannelTable(false);
    benchmark::DoNotOptimize(table->NumChannels);
  }
  state.counters["channels"] = table->NumChannels;
  // Unlocking has to come first, or the collection would keep the table and carry it into the next
  // benchmark.
  EwUnlockObject(table);
  EwReclaimMemory();
}
BENCHMARK(BM_LoadMasterChannelTable3000)->Unit(benchmark::kMillisecond);

void BM_LoadRecordedShows1000(benchmark::State& state) {
  DBSIM_GenerateRecordings(1000, nullptr);
  auto* list = Ew::New<SkinBin::DB_RecordedInfo>();
  EwLockObject(list);
  for (auto _ : state) {
    list->GetEventInfoByCount();
    benchmark::DoNotOptimize(list->NumEvents);
  }
  state.counters["shows"] = list->NumEvents;
  EwUnlockObject(list);
  EwReclaimMemory();
}
BENCHMARK(BM_LoadRecordedShows1000)->Unit(benchmark::kMillisecond);

void BM_CollectWithTablesAlive(benchmark::State& state) {
  LoadBigLineup();
  DBSIM_GenerateRecordings(1000, nullptr);
  auto* table = Ew::New<SkinBin::ChannelListData>();
  auto* list = Ew::New<SkinBin::DB_RecordedInfo>();
  EwLockObject(table);
  EwLockObject(list);
  table->LoadMasterChannelTable(false);
  list->GetEventInfoByCount();
  // Garbage left by the two loads is collected here, so that the first timed pass does not pay for
  // it.
  EwReclaimMemory();
  for (auto _ : state) EwReclaimMemory();
  state.counters["objects"] = static_cast<double>(Ew::LiveObjectCount());
  EwUnlockObject(list);
  EwUnlockObject(table);
  EwReclaimMemory();
}
BENCHMARK(BM_CollectWithTablesAlive)->Unit(benchmark::kMillisecond);

// Nothing else holds the logos, so each round decodes all 58 again.
void BM_ConstructWrapper(benchmark::State& state) {
  for (auto _ : state) {
    auto* wrapper = Ew::New<SkinBin::Wrapper>();
    benchmark::DoNotOptimize(wrapper->GetBigChannelLogo(57));
    EwReclaimMemory();
  }
}
BENCHMARK(BM_ConstructWrapper)->Unit(benchmark::kMillisecond);

void BM_RefreshActiveApps(benchmark::State& state) {
  TVCTL_ClearActiveApps();
  // The names are 40 equal letters, from 'a' for i = 0 to 'l' for i = 11. Odd entries pass 0x20
  // and even ones 0.
  for (int i = 0; i < 12; ++i) TVCTL_AddActiveApp(i, std::string(40, 'a' + i).c_str(), i % 2 ? 0x20 : 0);
  auto* wrapper = Ew::New<SkinBin::Wrapper>();
  EwLockObject(wrapper);
  for (auto _ : state) {
    wrapper->RefreshActiveAppStatus();
    benchmark::DoNotOptimize(wrapper->GetActiveNetAppStatus());
  }
  EwUnlockObject(wrapper);
  EwReclaimMemory();
  TVCTL_ClearActiveApps();
}
BENCHMARK(BM_RefreshActiveApps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
