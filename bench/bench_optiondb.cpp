// Option lookups and a menu-language switch with every module of the option
// database alive, bound to the device interface over the simulated set.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "runtime/ewrt.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"

namespace {

// Times three uses of the option database: looking up ids, preparing one list option for display,
// and switching the language. Each benchmark builds its own Set, whose Open makes a scratch folder
// the set's root, loads the simulated line-up and records, then creates the device interface and
// after it the database. A failed Open has already told the benchmark library why, so the caller
// just returns. The destructor takes down whatever Open got as far as making.
struct Set {
  std::string root;
  SkinBin::OptionDatabaseClass* database = nullptr;
  SkinBin::Wrapper* device = nullptr;

  bool Open(benchmark::State& state) {
    root = (std::filesystem::temp_directory_path() / "bench-options-XXXXXX").string();
    if (!mkdtemp(root.data())) {
      state.SkipWithError("no scratch directory");
      return false;
    }
    TV_SetSetRoot(root.c_str());
    char error[256] = "";
    // The records load only once the line-up has, so the buffer holds the message of the first
    // step that failed.
    if (XPMSIM_LoadLineup(nullptr, error, sizeof error) != 0 || DBSIM_LoadRecords(nullptr, error, sizeof error) != 0) {
      state.SkipWithError(error);
      return false;
    }
    XPMSIM_SetCallRecording(0);
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    database = Ew::New<SkinBin::OptionDatabaseClass>();
    EwLockObject(database);
    return true;
  }
  // Also runs after an Open that stopped early, hence the null checks. Both locks go before the
  // reclaim, which runs while the set's root still exists.
  ~Set() {
    if (database) EwUnlockObject(database);
    if (device) EwUnlockObject(device);
    EwReclaimMemory();
    TV_SetSetRoot(nullptr);
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
};

// Every id of every module, and as many ids that miss.
std::vector<int32_t> AllIds(SkinBin::OptionDatabaseClass* database) {
  std::vector<int32_t> ids;
  for (auto& module : database->Modules)
    if (module)
      for (int32_t index = 0; index < module->OnGetCapacity(); ++index)
        ids.push_back(OptionDatabase::MakeOptionId(module->OnGetModuleNumber(), index));
  const size_t hits = ids.size();
  // Misses take module numbers 0x80 to 0xFF in turn: i = 130 gives module 0x82, index 130.
  for (size_t i = 0; i < hits; ++i) ids.push_back(OptionDatabase::MakeOptionId(0x80 + i % 0x80, static_cast<int32_t>(i)));
  return ids;
}

void GetOptionData(benchmark::State& state) {
  Set set;
  if (!set.Open(state)) return;
  std::vector<int32_t> ids = AllIds(set.database);
  for (auto _ : state)
    for (int32_t id : ids) benchmark::DoNotOptimize(set.database->GetOptionData(id));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(GetOptionData);

// A whole list option as a menu shows it: lookup, value, mapping, courier.
void ShowTimeZone(benchmark::State& state) {
  Set set;
  if (!set.Open(state)) return;
  const int32_t id = OptionDatabase::MakeOptionId(3, 2);
  int64_t shown = 0;
  for (auto _ : state) {
    OptionDatabase::OptionDataClass* option = set.database->GetOptionData(id);
    option->Initialize();
    // Val2Id comes after this, as it maps the value just read.
    option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id();
    option->GetData();
    benchmark::DoNotOptimize(option->Data.get());
    // Reclaims on every 4096th pass with the clock stopped, so garbage stays bounded without
    // counting in the figure.
    if (++shown % 4096 == 0) {
      state.PauseTiming();
      EwReclaimMemory();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(ShowTimeZone);

// The runtime re-initialises every live object; the database reloads every
// translated caption and choice text.
void LanguageSwitch(benchmark::State& state) {
  Set set;
  if (!set.Open(state)) return;
  XLangId language = 0;
  int64_t switches = 0;
  for (auto _ : state) {
    // Runs 1, 2, 0, 1 and so on, so no two passes in a row ask for the same language.
    language = (language + 1) % 3;
    EwSetLanguage(language);
    if (++switches % 64 == 0) {
      state.PauseTiming();
      EwReclaimMemory();
      state.ResumeTiming();
    }
  }
  EwSetLanguage(0);
}
BENCHMARK(LanguageSwitch);

}  // namespace

BENCHMARK_MAIN();
