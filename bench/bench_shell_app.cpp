// The whole application on the simulated set: the latency from a key
// injected into the platform to the end of the flip that shows it, by kind of
// key, the whole process's CPU use and wake-ups while it idles, and the cost
// of one frame of the screen as a viewer sees it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "platform/xpm_video_plane.h"
#include "units/CoreRoot/Root.h"
#include "bench/whole_application.h"

namespace {

using bench_app::KeyKind;
using bench_app::RunningApplication;
using bench_app::key_to_flip_us;
using bench_app::report;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Remote codes of the host-link parser.
constexpr int kOk = 20, kUp = 32, kDown = 33, kBack = 134;

// What a viewer does on the first-time set-up of a new set, through the
// application's own root: switching the menu language (each switch stores
// the setting), moving the focus through the time-zone list (it scrolls),
// choosing a zone (stores it and goes on to the daylight step) and going back,
// and moving between the daylight step's two buttons.
void KeyToFlipThroughTheApplication(benchmark::State& state) {
  const int kRounds = bench_app::repeats(100, 2);
  std::printf(
      "Key to flipped frame: from the remote key handed to the simulated set to the end of the window flip that\n"
      "shows it; the real application root (MainApp) on the first-time set-up, DirectFB's dummy system, one key\n"
      "at a time with the GUI idle in between.\n");
  RunningApplication application;
  KeyKind language{"language_switch", {}};
  KeyKind zone_focus{"timezone_focus_move", {}};
  KeyKind zone_choice{"timezone_setting", {}};
  KeyKind back{"step_back", {}};
  KeyKind daylight_focus{"daylight_focus_move", {}};
  for (auto _ : state) {
    // Step 1: each focus move between the language buttons switches the menu language.
    for (int i = 0; i < kRounds; ++i) language.take(key_to_flip_us(i % 2 == 0 ? kDown : kUp));
    if (language.latencies.size() + static_cast<size_t>(language.lost) != static_cast<size_t>(kRounds) ||
        language.lost == kRounds) {
      state.SkipWithError("the language step did not answer");
      return;
    }
    key_to_flip_us(kOk);  // on to the time zones
    for (int i = 0; i < kRounds; ++i) {
      // Down through the nine zones and back up.
      for (int step = 0; step < 8; ++step) zone_focus.take(key_to_flip_us(kDown));
      for (int step = 0; step < 8; ++step) zone_focus.take(key_to_flip_us(kUp));
      zone_choice.take(key_to_flip_us(kOk));
      daylight_focus.take(key_to_flip_us(kUp));
      daylight_focus.take(key_to_flip_us(kDown));
      back.take(key_to_flip_us(kBack));
    }
  }
  report(state, language);
  report(state, zone_focus);
  report(state, zone_choice);
  report(state, daylight_focus);
  report(state, back);
}
BENCHMARK(KeyToFlipThroughTheApplication)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

struct ThreadWakeups {
  std::string name;
  long switches = 0;
};

// Context switches of every thread of this process, voluntary (the thread
// slept and was woken) and involuntary, by thread id.
std::vector<std::pair<int, ThreadWakeups>> thread_switches() {
  std::vector<std::pair<int, ThreadWakeups>> threads;
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc/self/task", error), end; !error && entry != end;
       entry.increment(error)) {
    std::ifstream status(entry->path() / "status");
    ThreadWakeups thread;
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0) thread.name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        thread.switches += std::atol(line.c_str() + line.find(':') + 1);
    }
    threads.emplace_back(std::atoi(entry->path().filename().c_str()), thread);
  }
  return threads;
}

// CPU time and wake-ups of the whole process (GUI, command, monitor,
// watchdog, the window's key reader and the simulated set's threads) over
// 60 s with nothing to do once the start-up has finished.
void IdleProcess(benchmark::State& state) {
  const int kSeconds = bench_app::repeats(60, 1);
  RunningApplication application;
  // The deferred start-up finishes first (its pause after the first report).
  if (!bench_app::wait_until([] { return shell::ctvInited.load() != 0; },
                             std::chrono::seconds(bench_app::kPatienceMs / 1000))) {
    state.SkipWithError("the deferred start-up did not finish");
    return;
  }
  shell::wait_for_gui(bench_app::kPatienceMs);
  double cpu = 0;
  std::vector<std::pair<int, ThreadWakeups>> before, after;
  for (auto _ : state) {
    before = thread_switches();
    double start = cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    cpu = cpu_seconds() - start;
    after = thread_switches();
  }
  long total = 0;
  std::printf("Idle process over %d s, wake-ups per second by thread:\n", kSeconds);
  for (const auto& [id, thread] : after) {
    long earlier = 0;
    for (const auto& [old_id, old] : before)
      if (old_id == id) earlier = old.switches;
    long woken = thread.switches - earlier;
    total += woken;
    if (woken > 0) std::printf("  %-16s %7.2f\n", thread.name.c_str(), static_cast<double>(woken) / kSeconds);
  }
  state.counters["cpu_percent"] = 100.0 * cpu / kSeconds;
  // The benchmark's own sleeping thread is one of them.
  state.counters["wakeups_per_s"] = static_cast<double>(total) / kSeconds;
}
BENCHMARK(IdleProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One 960 x 540 frame as the window and the screenshots make it: the video
// plane's card drawn at the set's clock, then an on-screen display laid over
// it that is transparent on its upper half, a translucent banner below and
// opaque at the bottom.
void VideoPlaneFrame(benchmark::State& state) {
  constexpr int kWidth = 960, kHeight = 540;
  std::vector<std::uint32_t> osd(kWidth * kHeight, 0), frame(kWidth * kHeight);
  for (int y = kHeight / 2; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) osd[y * kWidth + x] = y < 400 ? 0xDC1030A0u : 0xFF202020u;
  const bool composed = state.range(0) != 0;
  for (auto _ : state) {
    if (composed)
      shell::compose_screen(osd.data(), kWidth, kWidth, kHeight, frame.data());
    else
      XPMSIM_DrawVideoPlane(frame.data(), kWidth, kHeight, kWidth);
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetLabel(composed ? "plane and display composed" : "plane alone");
}
BENCHMARK(VideoPlaneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
