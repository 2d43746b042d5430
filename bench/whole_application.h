// The whole application on the simulated set for the benchmarks that drive
// it with keys: its own thread in a fresh set directory, the flips it makes,
// and the latency from a key to the flip that shows it.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/console.h"
#include "apps/gui_task.h"
#include "apps/screen_composition.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "apps/startup.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "platform/sim_internal.h"
#include "platform/xpm_sim.h"

namespace bench_app {

inline std::mutex flip_mutex;
inline std::condition_variable flipped;
inline std::uint64_t flips = 0;
inline std::uint64_t last_flip_us = 0;

inline void note_flip(XRect) {
  std::uint64_t now = MPLCore_MonotonicMicros();
  std::lock_guard<std::mutex> lock(flip_mutex);
  ++flips;
  last_flip_us = now;
  flipped.notify_all();
}

// Waits, polling, until `done` holds; false after `patience`. A look that
// asks the GUI thread runs in the measured process: on the TV-chip stand-in
// it spends the process's CPU quota, so looks come `poll` apart, 20 ms
// unless a wait that comes between measured keys asks for fewer.
inline bool wait_until(const std::function<bool()>& done, std::chrono::seconds patience = std::chrono::seconds(120),
                       std::chrono::milliseconds poll = std::chrono::milliseconds(20)) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

// How long the drivers wait for the set at most: far beyond what it takes on
// a loaded machine, only so that a fault ends in a message and not a hang.
constexpr int kPatienceMs = 180000;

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
    // As the application's own start does: the set keeps what changes, its
    // timeline running on its own thread, its reports (the channel scan's
    // among them) reaching the application.
    XPMSIM_KeepState(1);
    XPMSIM_SetReportSink(
        [](void*, std::uint32_t kind, const void* data, std::uint32_t length) {
          platform::queue_middleware_event(0, kind, data, length);
        },
        nullptr);
    XPMSIM_StartThread();
    shell::install_gui_task();
    shell::set_flip_observer(note_flip);
    application_ = std::thread([] { shell::app_main(); });
    TVCTL_WaitForRound(1, 1, kPatienceMs);
    wait_until([] { return shell::root_object() != nullptr; }, std::chrono::seconds(kPatienceMs / 1000),
               std::chrono::milliseconds(5));
    shell::wait_for_gui(kPatienceMs);
  }
  ~RunningApplication() {
    TVCTL_ServiceManagerShutdown();
    application_.join();
    shell::set_flip_observer(nullptr);
    XPMSIM_StopThread();
    XPMSIM_SetReportSink(nullptr, nullptr);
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

inline std::uint64_t flip_count() {
  std::lock_guard<std::mutex> lock(flip_mutex);
  return flips;
}

// Presses a raw remote code and returns the microseconds from the press to
// the end of the first flip after it, or -1 when nothing was flipped. The GUI
// has gone back to waiting when it returns, as between a viewer's presses.
inline double key_to_flip_us(int raw_code) {
  std::uint64_t before = flip_count();
  std::uint64_t injected = MPLCore_MonotonicMicros();
  TVCTL_PressKey(raw_code, 1, 0);
  double latency = -1;
  {
    std::unique_lock<std::mutex> lock(flip_mutex);
    if (flipped.wait_for(lock, std::chrono::seconds(10), [&] { return flips > before; }))
      latency = static_cast<double>(last_flip_us - injected);
  }
  shell::wait_for_gui(kPatienceMs);
  wait_until(shell::gui_cycle_waiting, std::chrono::seconds(60), std::chrono::milliseconds(1));
  return latency;
}

// Waits until the screens stand still, as the console's `wait still` does:
// no menu rolls, turns or plays its icon (an arrow during a roll is
// swallowed), no screen waits for what it shows. A viewer's next key comes then.
inline bool wait_until_still() { return shell::wait_until_still(kPatienceMs); }

// Waits until a screen whose name holds `name` shows, as `wait screen` does.
inline bool wait_for_screen(const char* name) { return shell::wait_for_screen(name, kPatienceMs); }

// The service manager's report that the first-time set-up has ended.
inline bool setup_ended() {
  constexpr int kSetupEndReport = 10;
  for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
    TVCTL_AsyncEvent report{};
    if (TVCTL_GetAsyncEvent(i, &report) && report.event == kSetupEndReport) return true;
  }
  return false;
}

// Whether a page of the first-time set-up shows that takes OK: not between
// two pages, and not the channel scan, on which OK does nothing while it runs.
inline bool setup_page_ready() {
  const std::string screens = shell::shown_screens();
  return XPMSIM_ScanState() == 0 && screens.find("InitialSetup::") != std::string::npos &&
         screens.find("InitialSetup::AutoTuningDialog") == std::string::npos;
}

// The application past its first-time set-up, watching television.
class WatchingTelevision {
 public:
  WatchingTelevision() {
    // OK (remote code 20) on every page of the set-up takes its first choice;
    // each OK waits for a page that takes it (the scan takes seconds on the
    // simulated set, much longer on a loaded machine).
    for (int step = 0; step < 24 && !setup_ended(); ++step) {
      if (!wait_until([] { return setup_ended() || setup_page_ready(); }, std::chrono::seconds(kPatienceMs / 1000)))
        break;
      if (!setup_ended()) key_to_flip_us(20);
    }
    wait_until(setup_ended, std::chrono::seconds(kPatienceMs / 1000));
  }
  bool ready() const { return setup_ended(); }

 private:
  RunningApplication application_;
};

// From television on a new set: MENU, down the main menu's column to the
// media player, OK on its page's row `row` (0 "Recordings", 1 "Video", 2
// "Photo"), each key once the menus stand still; false when they did not.
inline bool open_media_page_row(int row) {
  constexpr int kOk = 20, kMenu = 23, kDown = 33;
  std::vector<int> keys = {kMenu, kDown, kDown, kDown, kDown, kDown, kOk};
  keys.insert(keys.end(), static_cast<std::size_t>(row), kDown);
  keys.push_back(kOk);
  for (int key : keys) {
    if (!wait_until_still()) return false;
    key_to_flip_us(key);
  }
  return true;
}

// How many times a benchmark repeats its measure: `full` in a benchmark
// run, a few with TV_BENCH_QUICK=1 (the test run, which only checks that
// every benchmark still works).
inline bool quick_run() {
  const char* flag = std::getenv("TV_BENCH_QUICK");
  return flag && *flag && *flag != '0';
}
inline int repeats(int full, int quick = 3) { return quick_run() ? std::min(full, quick) : full; }
// The least time a benchmark measures for: `full` seconds, a moment in a quick run.
inline double min_time(double full) { return quick_run() ? 0.01 : full; }

struct KeyKind {
  const char* name;
  std::vector<double> latencies;
  int lost = 0;
  void take(double us) {
    // TV_BENCH_KEYS=1: each key on standard error with the monotonic time it
    // ended at, to find a slow key in a profile (perf record -k CLOCK_MONOTONIC).
    if (const char* keys = std::getenv("TV_BENCH_KEYS"); keys && *keys && *keys != '0') {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::fprintf(stderr, "key %s %zu %.0f us at %.6f s\n", name, latencies.size() + static_cast<std::size_t>(lost), us,
                   static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9);
    }
    if (us < 0)
      ++lost;
    else
      latencies.push_back(us);
  }
};

inline void report(benchmark::State& state, KeyKind& kind) {
  std::vector<double>& l = kind.latencies;
  std::string name = kind.name;
  state.counters[name + "_keys"] = static_cast<double>(l.size());
  if (kind.lost) state.counters[name + "_not_flipped"] = kind.lost;
  if (l.empty()) return;
  std::sort(l.begin(), l.end());
  state.counters[name + "_median_us"] = l[l.size() / 2];
  state.counters[name + "_p99_us"] = l[std::min(l.size() - 1, l.size() * 99 / 100)];
  state.counters[name + "_max_us"] = l.back();
  std::printf("  %-22s %5zu keys  median %8.0f us  p99 %8.0f us  max %8.0f us%s\n", kind.name, l.size(),
              l[l.size() / 2], l[std::min(l.size() - 1, l.size() * 99 / 100)], l.back(),
              kind.lost ? "  (some keys drew nothing)" : "");
}

}  // namespace bench_app
