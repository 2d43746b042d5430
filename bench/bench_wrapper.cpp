// One CH+ of the device interface on a master ring of 1000 channels, up to
// and including the middleware's tune call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/Wrapper/Wrapper.h"

namespace {

// A line-up of `count` digital channels, all in the master ring.
std::string WriteLineup(int count) {
  std::string path = "bench_lineup_" + std::to_string(count) + ".txt";
  std::ofstream out(path);
  out << "source 0 1 1 Tuner 1\nsource 15 5 1 HDMI\n";
  for (int i = 0; i < count; ++i)
    out << "channel ant " << 2 + i / 40 << " " << 2 + i / 10 << "-" << 1 + i % 10 << " atsc 80 - 0 CH" << i << "\n";
  out << "start source 0 0\nstart channel 2-1\n";
  return path;
}

void ChannelChangeOnALargeRing(benchmark::State& state) {
  std::string path = WriteLineup(static_cast<int>(state.range(0)));
  char error[256] = "";
  if (XPMSIM_LoadLineup(path.c_str(), error, sizeof error) != 0) {
    state.SkipWithError(error);
    return;
  }
  std::remove(path.c_str());
  XPMSIM_SetCallRecording(0);
  auto* wrapper = Ew::New<Wrapper::Wrapper>();
  EwLockObject(wrapper);
  wrapper->Initialize();
  int64_t steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wrapper->ChannelChange(true, false, true));
    if (++steps % 512 == 0) {
      state.PauseTiming();
      XPMSIM_Pump(1000);  // hand over the acquisitions the tunes left pending
      EwReclaimMemory();
      state.ResumeTiming();
    }
  }
  state.counters["per_change"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
  EwUnlockObject(wrapper);
  EwReclaimMemory();
  XPMSIM_Pump(1000);
}

}  // namespace

BENCHMARK(ChannelChangeOnALargeRing)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
