// A soak of the whole application on the simulated set: 100,000 remote keys
// from a fixed seed over every family of screens, POWER among them, and the
// process's resident memory and live heap as they go. Nothing the set keeps
// (logs, reports, settings, screens closed long ago) may grow without bound,
// so both stay where they are after the first tenth, the warm-up.
//
// TV_SOAK_KEYS=<n> runs another number of keys; TV_SOAK_TRACE=1 prints a
// line at each tenth, TV_SOAK_LOG=<file> a line for each key, and
// TV_SOAK_FILL_DISK=0 leaves the disk without recordings. PINs are
// hashed at the set's own cost (a second or more of the GUI for each PIN
// typed, and 4 MiB while it runs) unless TV_SOAK_CHEAP_PINS=1. The families and forms the keys opened, and the
// slowest keys, follow the benchmark's table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "tests/support/soak_driver.h"

namespace {

soak::Report last_report;

void RandomKeysOverEveryScreen(benchmark::State& state) {
  soak::Options options;
  options.keys = static_cast<int>(state.range(0));
  if (const char* keys = getenv("TV_SOAK_KEYS")) options.keys = std::max(1, atoi(keys));
  options.progress = getenv("TV_SOAK_TRACE") != nullptr;
  if (const char* log = getenv("TV_SOAK_LOG")) options.log_path = log;
  if (const char* fill = getenv("TV_SOAK_FILL_DISK")) options.recordings_on_disk = atoi(fill) != 0;
  options.cheap_pins = getenv("TV_SOAK_CHEAP_PINS") != nullptr;
  for (auto _ : state) last_report = soak::run(options);
  const soak::Report& report = last_report;
  if (!report.failure.empty()) {
    state.SkipWithError(report.failure.c_str());
    return;
  }
  auto at = [&](double fraction) { return report.at_fraction(fraction); };
  state.counters["keys"] = report.keys;
  state.counters["power_keys"] = report.power_presses;
  state.counters["episodes"] = report.episodes;
  state.counters["late_keys"] = report.late_keys;
  state.counters["hung_keys"] = report.hung_keys;
  state.counters["late_steps"] = report.late_steps;
  state.counters["key_seconds"] = report.seconds;
  state.counters["rss_mb_start"] = report.samples.front().rss_mb;
  state.counters["rss_mb_tenth"] = at(0.1)->rss_mb;
  state.counters["rss_mb_half"] = at(0.5)->rss_mb;
  state.counters["rss_mb_end"] = report.samples.back().rss_mb;
  state.counters["rss_mb_peak"] = report.peak_rss_mb;
  state.counters["rss_growth_after_warm_up_mb"] = report.rss_growth_after_warm_up_mb();
  state.counters["heap_mb_start"] = report.samples.front().heap_mb;
  state.counters["heap_mb_tenth"] = at(0.1)->heap_mb;
  state.counters["heap_mb_half"] = at(0.5)->heap_mb;
  state.counters["heap_mb_end"] = report.samples.back().heap_mb;
  state.counters["heap_growth_after_warm_up_mb"] = report.heap_growth_after_warm_up_mb();
}
BENCHMARK(RandomKeysOverEveryScreen)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const soak::Report& report = last_report;
  if (report.samples.empty()) return 0;
  std::printf("\nmemory by tenth (keys, rss MB, live heap MB, seconds, open forms):\n");
  for (const soak::Sample& sample : report.samples)
    std::printf("  %7d  %6.1f  %6.1f  %7.1f  %s\n", sample.keys, sample.rss_mb, sample.heap_mb, sample.seconds,
                sample.forms.c_str());
  std::printf("slowest keys (ms, key, open forms after it):\n");
  for (const soak::SlowKey& key : report.slowest)
    std::printf("  %8.1f  %s  %s\n", key.ms, key.key.c_str(), key.forms.c_str());
  std::printf("%s", report.coverage().c_str());
  return 0;
}
