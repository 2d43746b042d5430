// The cost of the simulated set keeping its state: a setter with the state
// kept and not, composing the state under the set's lock (what the first
// key of a run pays at most once a second), writing it out by atomic
// replacement with and without forcing it to the device, and reading it
// back as the set starts.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_volume.h"

namespace {

// A fresh set root with the default line-up; removed at the end.
class Scratch {
 public:
  Scratch() {
    root_ = (std::filesystem::temp_directory_path() / "tvset-state-XXXXXX").string();
    if (!mkdtemp(root_.data())) root_.clear();
    if (!root_.empty()) TV_SetSetRoot(root_.c_str());
    XPMSIM_LoadLineup(nullptr, nullptr, 0);
    XPMSIM_SetCallRecording(0);
    XPMSIM_ResetSettings();
  }
  ~Scratch() {
    XPMSIM_KeepState(0);
    SafeFile::SetForceToDevice(true);
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  bool ok() const { return !root_.empty(); }

 private:
  std::string root_;
};

void VolumeSetter(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.ok()) return state.SkipWithError("no scratch directory");
  if (state.range(0)) XPMSIM_KeepState(1);
  int volume = 0;
  for (auto _ : state) {
    XPM_SetVolume(volume);
    volume = (volume + 1) % 100;
  }
  state.SetLabel(state.range(0) ? "state kept" : "state not kept");
}
BENCHMARK(VolumeSetter)->Arg(0)->Arg(1);

// SaveState with nothing changed composes the state and compares it, under
// the set's lock, and writes nothing.
void ComposeUnchangedState(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.ok()) return state.SkipWithError("no scratch directory");
  XPMSIM_KeepState(1);
  XPMSIM_SaveState();
  for (auto _ : state) XPMSIM_SaveState();
  state.counters["file_bytes"] = static_cast<double>(
      std::filesystem::file_size(std::filesystem::path(TV_GetSetRoot()) / (XPMSIM_StateFile() + 1)));
}
BENCHMARK(ComposeUnchangedState);

void WriteChangedState(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.ok()) return state.SkipWithError("no scratch directory");
  SafeFile::SetForceToDevice(state.range(0) != 0);
  XPMSIM_KeepState(1);
  int volume = 0;
  for (auto _ : state) {
    XPM_SetVolume(volume);
    volume = (volume + 1) % 100;
    XPMSIM_SaveState();
  }
  state.SetLabel(state.range(0) ? "forced to the device" : "not forced");
}
BENCHMARK(WriteChangedState)->Arg(0)->Arg(1)->Iterations(200);

// A start that finds a kept state: the file read, checked and taken key by
// key (each value by the rule its setter applies), and the writer started.
void LoadKeptState(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.ok()) return state.SkipWithError("no scratch directory");
  XPMSIM_KeepState(1);
  XPM_SetVolume(44);
  XPMSIM_SaveState();
  for (auto _ : state) {
    state.PauseTiming();
    XPMSIM_KeepState(0);
    state.ResumeTiming();
    if (XPMSIM_KeepState(1) != 0) return state.SkipWithError("the kept state was not taken");
  }
}
BENCHMARK(LoadKeptState);

}  // namespace

BENCHMARK_MAIN();
