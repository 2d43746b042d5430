// Watching television in the whole application on the simulated set: the
// latency from a channel-up or volume-up key handed to the set to the end of
// the flip that shows its pop-up, median and 99th percentile.
#include <benchmark/benchmark.h>

#include "bench/whole_application.h"

namespace {

using bench_app::KeyKind;
using bench_app::key_to_flip_us;
using bench_app::report;

using bench_app::WatchingTelevision;

// Remote codes of the host-link parser.
constexpr int kVolumeUp = 34, kVolumeDown = 35, kChannelUp = 37, kExit = 133;

// 1000 channel-up keys, each opening the channel entry and tuning at once
// (EXIT between them closes it, so no key falls in the surf guard time), and
// 1000 volume-up keys on the open volume bar, in runs of 50 with the volume
// brought back down by keys that are not timed.
void KeyToFlipWatchingTelevision(benchmark::State& state) {
  const int kKeys = bench_app::repeats(1000, 50), kRun = 50;
  std::printf(
      "Key to flipped frame while watching television: the real application root on the simulated set after\n"
      "its set-up, DirectFB's dummy system, one key at a time with the GUI idle in between.\n");
  WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  KeyKind channel{"channel_up", {}};
  KeyKind volume{"volume_up", {}};
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      channel.take(key_to_flip_us(kChannelUp));
      key_to_flip_us(kExit);
    }
    for (int i = 0; i < kKeys / kRun; ++i) {
      for (int k = 0; k < kRun; ++k) key_to_flip_us(kVolumeDown);
      for (int k = 0; k < kRun; ++k) volume.take(key_to_flip_us(kVolumeUp));
    }
  }
  report(state, channel);
  report(state, volume);
}
BENCHMARK(KeyToFlipWatchingTelevision)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
