// Watching television in the whole application on the simulated set: the
// latency from a channel-up or volume-up key handed to the set to the end of
// the flip that shows its pop-up, median and 99th percentile.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/screen_composition.h"
#include "apps/shell_trace.h"
#include "apps/startup.h"
#include "platform/control.h"
#include "platform/mplcore.h"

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

std::uint64_t flip_count() {
  std::lock_guard<std::mutex> lock(flip_mutex);
  return flips;
}

// Remote codes of the host-link parser.
constexpr int kOk = 20, kVolumeUp = 34, kVolumeDown = 35, kChannelUp = 37, kExit = 133;
// The service manager's report that the first-time set-up has ended.
constexpr int kSetupEndReport = 10;

// Microseconds from the press to the end of the first flip after it, or -1
// when nothing was flipped; the GUI is idle again when it returns.
double key_to_flip_us(int raw_code) {
  std::uint64_t before = flip_count();
  std::uint64_t injected = MPLCore_MonotonicMicros();
  TVCTL_PressKey(raw_code, 1, 0);
  double latency = -1;
  {
    std::unique_lock<std::mutex> lock(flip_mutex);
    if (flipped.wait_for(lock, std::chrono::seconds(2), [&] { return flips > before; }))
      latency = static_cast<double>(last_flip_us - injected);
  }
  shell::wait_for_gui(5000);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return latency;
}

bool setup_ended() {
  for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
    TVCTL_AsyncEvent report{};
    if (TVCTL_GetAsyncEvent(i, &report) && report.event == kSetupEndReport) return true;
  }
  return false;
}

// The application on its own thread in a fresh set directory, past its
// first-time set-up, watching television.
class WatchingTelevision {
 public:
  WatchingTelevision() {
    char pattern[] = "/tmp/tvbench_live_XXXXXX";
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
    // OK on every step of the set-up takes its first choice.
    for (int step = 0; step < 12 && !setup_ended(); ++step) key_to_flip_us(kOk);
  }
  ~WatchingTelevision() {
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
  bool ready() const { return setup_ended(); }

 private:
  std::string root_;
  std::thread application_;
};

struct KeyKind {
  const char* name;
  std::vector<double> latencies;
  int lost = 0;
  void take(double us) {
    if (us < 0)
      ++lost;
    else
      latencies.push_back(us);
  }
};

void report(benchmark::State& state, KeyKind& kind) {
  std::vector<double>& l = kind.latencies;
  std::string name = kind.name;
  state.counters[name + "_keys"] = static_cast<double>(l.size());
  if (kind.lost) state.counters[name + "_not_flipped"] = kind.lost;
  if (l.empty()) return;
  std::sort(l.begin(), l.end());
  double median = l[l.size() / 2], p99 = l[std::min(l.size() - 1, l.size() * 99 / 100)];
  state.counters[name + "_median_us"] = median;
  state.counters[name + "_p99_us"] = p99;
  state.counters[name + "_max_us"] = l.back();
  std::printf("  %-12s %5zu keys  median %8.0f us  p99 %8.0f us  max %8.0f us%s\n", kind.name, l.size(), median, p99,
              l.back(), kind.lost ? "  (some keys drew nothing)" : "");
}

// 1000 channel-up keys, each opening the channel entry and tuning at once
// (EXIT between them closes it, so no key falls in the surf guard time), and
// 1000 volume-up keys on the open volume bar, in runs of 50 with the volume
// brought back down by keys that are not timed.
void KeyToFlipWatchingTelevision(benchmark::State& state) {
  constexpr int kKeys = 1000, kRun = 50;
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
