// A soak of the whole application on the simulated set: random remote keys,
// POWER among them, and the process's resident memory as they go. Nothing
// the set keeps (logs, reports, settings) may grow without bound, so the
// memory after the first 10,000 keys stays where it is.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/keys.h"
#include "apps/shell_trace.h"
#include "apps/startup.h"
#include "platform/control.h"

namespace {

constexpr int kPowerRaw = 2;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back: what the program
// holds, apart from pages the allocator keeps for reuse (which RSS counts).
double LiveHeapMegabytes() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Every raw code that means a key, and POWER once more in every 50 keys.
std::vector<int> KeyCodes() {
  std::vector<int> codes;
  for (int raw = 0; raw < shell::kRawKeyCount; ++raw)
    if (shell::gui_key_code(raw) != 0) codes.push_back(raw);
  return codes;
}

void RandomKeysWithPower(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/tvsoak_XXXXXX";
  std::string root = mkdtemp(pattern);
  setenv("TV_SET_ROOT", root.c_str(), 1);
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  if (chdir(TV_BUILD_DIR) != 0) std::perror("chdir");
  shell::set_print_sink([](const char*, bool) {});
  TVCTL_ResetPlatform();
  shell::install_gui_task();
  std::thread application([] { shell::app_main(); });
  TVCTL_WaitForRound(1, 1, 10000);
  while (shell::root_object() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  shell::wait_for_gui(5000);

  std::vector<int> codes = KeyCodes();
  std::mt19937 random(20261215);
  std::uniform_int_distribution<size_t> pick(0, codes.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  double atStart = ResidentMegabytes();
  double heapAtStart = LiveHeapMegabytes();
  double atTenth = 0, heapAtTenth = 0;
  double atHalf = 0, heapAtHalf = 0;
  int late = 0;
  for (auto _ : state) {
    for (int i = 0; i < keys; ++i) {
      int raw = percent(random) < 2 ? kPowerRaw : codes[pick(random)];
      TVCTL_PressKey(raw, 1, 0);
      if (!shell::wait_for_gui(2000)) ++late;
      if (i + 1 == keys / 10) {
        atTenth = ResidentMegabytes();
        heapAtTenth = LiveHeapMegabytes();
      }
      if (i + 1 == keys / 2) {
        atHalf = ResidentMegabytes();
        heapAtHalf = LiveHeapMegabytes();
      }
      if (getenv("TV_SOAK_TRACE") && (i + 1) % (keys / 20) == 0)
        std::fprintf(stderr, "%d keys: rss %.1f MB, live heap %.1f MB\n", i + 1, ResidentMegabytes(), LiveHeapMegabytes());
    }
  }
  double atEnd = ResidentMegabytes();
  double heapAtEnd = LiveHeapMegabytes();
  state.counters["keys"] = keys;
  state.counters["late_keys"] = late;
  state.counters["rss_mb_start"] = atStart;
  state.counters["rss_mb_tenth"] = atTenth;
  state.counters["rss_mb_half"] = atHalf;
  state.counters["rss_mb_end"] = atEnd;
  state.counters["growth_after_tenth_mb"] = atEnd - atTenth;
  state.counters["growth_after_half_mb"] = atEnd - atHalf;
  state.counters["heap_mb_start"] = heapAtStart;
  state.counters["heap_mb_tenth"] = heapAtTenth;
  state.counters["heap_mb_half"] = heapAtHalf;
  state.counters["heap_mb_end"] = heapAtEnd;
  state.counters["heap_growth_after_tenth_mb"] = heapAtEnd - heapAtTenth;

  TVCTL_ServiceManagerShutdown();
  application.join();
  shell::stop_watchdog_task();
  shell::set_gui_task(nullptr);
  TVCTL_ResetPlatform();
  shell::set_print_sink(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(RandomKeysWithPower)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
