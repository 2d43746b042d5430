// The whole application on the simulated set: the latency from a key
// injected into the platform to the end of the flip that shows it, and the
// process's CPU use while it idles.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/shell_trace.h"
#include "apps/startup.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "units/Core/Root.h"

namespace {

std::mutex flip_mutex;
std::condition_variable flipped;
std::uint64_t flips = 0;
std::uint64_t last_flip_us = 0;

void note_flip(XRect) {
  std::uint64_t now = MPLCore_MonotonicMicros();
  std::lock_guard<std::mutex> lock(flip_mutex);
  ++flips;
  last_flip_us = now;
  flipped.notify_all();
}

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The application running on its own thread in a fresh set directory, with
// the fonts of the build directory.
class RunningApplication {
 public:
  RunningApplication() {
    char pattern[] = "/tmp/tvbench_XXXXXX";
    root_ = mkdtemp(pattern);
    setenv("TV_SET_ROOT", root_.c_str(), 1);
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    if (chdir(TV_BUILD_DIR) != 0) std::perror("chdir");
    shell::set_print_sink([](const char*, bool) {});
    TVCTL_ResetPlatform();
    shell::install_gui_task();
    shell::set_flip_observer(note_flip);
    application_ = std::thread([] { shell::app_main(); });
    TVCTL_WaitForRound(1, 1, 10000);
    while (shell::root_object() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    shell::wait_for_gui(5000);
  }
  ~RunningApplication() {
    TVCTL_ServiceManagerShutdown();
    application_.join();
    shell::set_flip_observer(nullptr);
    shell::stop_watchdog_task();
    shell::set_gui_task(nullptr);
    TVCTL_ResetPlatform();
    shell::set_print_sink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::string root_;
  std::thread application_;
};

// Up and down keys on the demo screen's menu: each moves the highlight and
// rewrites the key text, so each is redrawn and flipped.
void KeyToFlipLatency(benchmark::State& state) {
  constexpr int kKeys = 1000;
  RunningApplication application;
  TVCTL_PressKey(23, 1, 0);  // MENU: the menu is shown
  shell::wait_for_gui(5000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<double> latencies;
  latencies.reserve(kKeys);
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      std::uint64_t before;
      {
        std::lock_guard<std::mutex> lock(flip_mutex);
        before = flips;
      }
      std::uint64_t injected = MPLCore_MonotonicMicros();
      TVCTL_PressKey(i % 2 == 0 ? 33 : 32, 1, 0);
      std::unique_lock<std::mutex> lock(flip_mutex);
      if (!flipped.wait_for(lock, std::chrono::seconds(2), [&] { return flips > before; })) {
        state.SkipWithError("a key was not redrawn");
        return;
      }
      latencies.push_back(static_cast<double>(last_flip_us - injected));
      lock.unlock();
      // The GUI goes back to waiting for the next event, as between key presses.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["keys"] = static_cast<double>(latencies.size());
  state.counters["median_us"] = latencies[latencies.size() / 2];
  state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
  state.counters["max_us"] = latencies.back();
}
BENCHMARK(KeyToFlipLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU time of the whole process (GUI, command, monitor, watchdog and the
// simulated set's threads) over 20 s with nothing to do.
void IdleCpu(benchmark::State& state) {
  constexpr int kSeconds = 20;
  RunningApplication application;
  // The deferred start-up finishes first (its 3 s pause after the first report).
  std::this_thread::sleep_for(std::chrono::seconds(4));
  double cpu = 0;
  for (auto _ : state) {
    double start = cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    cpu = cpu_seconds() - start;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / kSeconds;
}
BENCHMARK(IdleCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
