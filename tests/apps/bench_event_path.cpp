// Hot paths of the shell: a middleware report from the callback through the
// event buffer to the validated record, and the key decision.
#include <benchmark/benchmark.h>

#include <cstring>

#include "apps/event_bridge.h"
#include "apps/keys.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"

namespace {

class CountingSink : public shell::EventSink {
 public:
  // Handing word 0 to DoNotOptimize keeps the compiler from dropping the read of the validated
  // record as unused.
  void record_event(const shell::ValidRecord& record) override { benchmark::DoNotOptimize(record.w(0)); }
  void front_panel_message(const char*) override {}
  void key_event(const shell::KeyDispatch&) override {}
};

// Posts one report and handles it within the same iteration, on one thread, so the timing covers
// both ends of the buffer with no thread switch in between.
void ReportThroughTheBuffer(benchmark::State& state) {
  shell::set_print_sink([](const char*, bool) {});
  CountingSink sink;
  shell::set_event_sink(&sink);
  auto buffer = std::make_shared<shell::EventBuffer>();
  shell::install_event_buffer(buffer);
  shell::gTVProcessKeysandEvents = 1;
  int32_t payload[4] = {0, 7, 1, 0};
  for (auto _ : state) {
    shell::xpmEventCallback(0, 19, payload, sizeof payload);
    shell::handleEvent(*buffer, 0);
  }
  // The shell's pointer to the sink must be cleared before returning, because the sink lives on
  // this function's stack.
  shell::install_event_buffer(nullptr);
  shell::set_event_sink(nullptr);
  shell::set_print_sink(nullptr);
}
BENCHMARK(ReportThroughTheBuffer);

void KeyDecision(benchmark::State& state) {
  int raw = 0;
  for (auto _ : state) {
    shell::KeyDecision decision = shell::decide_key({raw, true, 1000}, 1000, nullptr);
    benchmark::DoNotOptimize(decision);
    // Steps through the raw codes 0 to 299 and wraps, so the time is an average over many codes
    // rather than one repeated branch.
    raw = (raw + 1) % 300;
  }
}
BENCHMARK(KeyDecision);

}  // namespace

BENCHMARK_MAIN();
