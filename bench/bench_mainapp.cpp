// A key's way through the application: from entering the root to the end of
// its dispatch, with the television application and its three subsystems
// running. Median and 99th percentile over 1000 keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/Events/Events.h"
#include "units/MainApp/Root.h"
#include "units/MainApp/Standby.h"
#include "units/PersistentData/PersistentData.h"

namespace {

constexpr int kKeys = 1000;
// Navigation keys the subsystems are offered, a key no one is offered, and
// front-panel keys that are remapped first.
constexpr uint16_t kCodes[] = {4, 5, 6, 7, 44, 41, 20};

void BM_KeyThroughRoot(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tvset-bench-mainapp-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no scratch directory");
    return;
  }
  TV_SetSetRoot(pattern.c_str());
  XPMSIM_LoadLineup(nullptr, nullptr, 0);
  DBSIM_LoadRecords(nullptr, nullptr, 0);
  auto* root = Ew::New<MainApp::Root>();
  EwLockObject(root);
  root->PersistentData->PutInteger(EwNewStringAnsi("SetupStep"), 9);
  auto* wakeup = Ew::New<Events::XPM_EVENT_WAKEUP>();
  wakeup->Reason = 1;
  root->DispatchEvent(wakeup);
  EwProcessSignals();
  EwReclaimMemory();
  MainApp::Standby* power = root->PowerStates();
  if (!power || !power->ActiveApp) {
    state.SkipWithError("the application did not start");
    return;
  }

  std::vector<double> microseconds;
  microseconds.reserve(kKeys);
  for (auto _ : state) {
    microseconds.clear();
    for (int i = 0; i < kKeys; ++i) {
      auto* key = Ew::New<Events::XPM_EVENT_KEY>();
      key->Initialize(kCodes[i % std::size(kCodes)], true);
      key->FrontPanel = i % 5 == 0 ? 1 : 0;
      auto begin = std::chrono::steady_clock::now();
      root->DispatchEvent(key);
      auto end = std::chrono::steady_clock::now();
      microseconds.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
      EwProcessTimers();
      EwProcessSignals();
      if (i % 50 == 49) EwReclaimMemory();
    }
  }
  std::sort(microseconds.begin(), microseconds.end());
  state.counters["median_us"] = microseconds[microseconds.size() / 2];
  state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
  state.counters["max_us"] = microseconds.back();
  // A set in ageing mode or in its critical section would skip most of the path.
  state.counters["aging"] = root->Wrapper->TVAgingMode;
  state.counters["critical"] = root->Wrapper->InCriticalSection;

  EwUnlockObject(root);
  EwReclaimMemory();
  TV_SetSetRoot(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_KeyThroughRoot)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
