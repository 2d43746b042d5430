// Cost of one setting change on a full store: PutString rewrites the whole
// file (about 60 KB here), with and without forcing it to the device. And
// the cost of one PIN check, which is what a search of all 10,000 PINs
// pays per guess on one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "runtime/ewrt.h"
#include "storage/pin.h"
#include "storage/storageControl.h"
#include "units/PersistentData/PersistentData.h"

namespace {

void PutStringOn60KbStore(benchmark::State& state) {
  std::string root = (std::filesystem::temp_directory_path() / "tvset-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    state.SkipWithError("no scratch directory");
    return;
  }
  TV_SetSetRoot(root.c_str());
  UDSM_SetForceToDevice(static_cast<int>(state.range(0)));

  auto* store = Ew::New<PersistentData::PersistentData>();
  EwLockObject(store);
  store->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
  store->OnSetAutoSyncData(false);
  // 120 lines of 500 bytes.
  std::string filler(490, 'x');
  for (int i = 0; i < 120; ++i)
    store->PutString(EwNewStringAnsi(("k" + std::to_string(100 + i)).c_str()), EwNewStringAnsi(filler.c_str()));
  store->OnSetAutoSyncData(true);
  store->SyncData();
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(root + "/mnt/nvram/APP_NVRAM.dat"));

  XString key = EwNewStringAnsi("Volume");
  int value = 0;
  for (auto _ : state) {
    int32_t result = store->PutInteger(key, value++ % 100);
    benchmark::DoNotOptimize(result);
  }
  EwUnlockObject(store);
  EwReclaimMemory();
  UDSM_SetForceToDevice(1);
  TV_SetSetRoot(nullptr);
  std::filesystem::remove_all(root);
}

// One check of typed digits against a stored PIN hash, on one thread. The
// counter gives the hours a search of every four-digit PIN takes at that rate.
void PinCheck(benchmark::State& state) {
  char hash[PIN_HASH_SIZE];
  if (PIN_Hash("4711", hash, sizeof hash) != 0) {
    state.SkipWithError("no hash");
    return;
  }
  for (auto _ : state) {
    int matches = PIN_Matches(hash, "0000");
    benchmark::DoNotOptimize(matches);
  }
  state.counters["all_10000_pins_h"] =
      benchmark::Counter(3600.0 / 10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// A quick run (TV_BENCH_QUICK=1, the test run) only shows that the check still works.
const bool kQuick = [] {
  const char* flag = std::getenv("TV_BENCH_QUICK");
  return flag && *flag && *flag != '0';
}();

BENCHMARK(PinCheck)->Unit(benchmark::kMillisecond)->MinTime(kQuick ? 0.01 : 5.0);
BENCHMARK(PutStringOn60KbStore)->ArgName("fsync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
