// Cuts the process while it changes settings, at random moments and after
// every system call of a save (made by the writer thread) in turn. After each cut the store must load as
// the settings before or after the interrupted change: never the defaults,
// never a mix.
#include "platform/sanitizers.h"
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>
#include <string>

#include "ScratchSet.h"
#include "runtime/ewrt.h"
#include "storage/storageControl.h"
#include "storage/storageEntry.h"
#include "units/PersistentData/PersistentData.h"

// Each cut forks this process; a small allocator quarantine keeps the forks
// of the sanitizer build cheap.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=1";
}

namespace {

constexpr uint32_t kSlots = 40;

using Settings = std::map<std::string, std::string>;

std::string SlotKey(uint32_t slot) {
  return "Setting_" + std::to_string(slot);
}

// Change g rewrites one slot with a value that names g; lengths vary so the
// file grows and shrinks.
std::string ValueOf(uint32_t generation) {
  char letter = static_cast<char>('a' + generation % 26);
  return "g" + std::to_string(generation) + "-" + std::string((generation * 37) % 400 + 1, letter);
}

Settings SettingsAfter(uint32_t generation) {
  Settings settings;
  for (uint32_t slot = 0; slot < kSlots; ++slot) settings[SlotKey(slot)] = "initial";
  uint32_t first = generation > kSlots ? generation - kSlots + 1 : 1;
  for (uint32_t g = first; g <= generation; ++g) settings[SlotKey(g % kSlots)] = ValueOf(g);
  return settings;
}

// The generation a loaded store shows: the highest one named by any value.
uint32_t GenerationOf(const Settings& settings) {
  uint32_t highest = 0;
  for (const auto& [key, value] : settings)
    if (value.size() > 1 && value[0] == 'g')
      highest = std::max(highest, static_cast<uint32_t>(std::stoul(value.substr(1))));
  return highest;
}

// Shared with the child; lock-free atomics work across processes.
struct Progress {
  std::atomic<uint32_t> started;
  std::atomic<uint32_t> done;
  std::atomic<bool> ready;  // the child has loaded the store
  std::atomic<long> changesNs;  // time the child spent in its changes
  void Reset(uint32_t generation) {
    started = generation;
    done = generation;
    ready = false;
  }
};

bool defaultsLoaded = false;

void WriteDefaults(XObject* self, XObject*) {
  defaultsLoaded = true;
  auto* store = static_cast<PersistentData::PersistentData*>(self);
  for (uint32_t slot = 0; slot < kSlots; ++slot)
    store->PutString(EwNewStringAnsi(SlotKey(slot).c_str()), EwNewStringAnsi("initial"));
}

// Opens the store as the root does at start.
PersistentData::PersistentData* OpenStore() {
  auto* store = Ew::New<PersistentData::PersistentData>();
  store->OnSetRecoverFile(true);
  store->OnSetOnLoadDefaultData(XSlot(store, &WriteDefaults));
  store->Initialize(EwNewStringAnsi(kFile));
  return store;
}

// Everything the store holds, straight from its map.
Settings ReadSettings(PersistentData::PersistentData* store) {
  Settings settings;
  for (const DC_Item* item = store->storageHandle->data->list->first; item; item = item->next)
    settings[item->key] = item->value;
  return settings;
}

class PowerCut : public ScratchSet {
 protected:
  void SetUp() override {
    ScratchSet::SetUp();
    progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    // The first start writes the defaults; every cut after that must find them
    // replaced by the changes, never loaded again.
    defaultsLoaded = false;
    ::testing::internal::CaptureStdout();
    OpenStore();
    EwReclaimMemory();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(defaultsLoaded);
  }
  void TearDown() override {
    munmap(progress, sizeof(Progress));
    EwReclaimMemory();
    ScratchSet::TearDown();
  }

  // In the child: makes changes one after another from the stored state on.
  // An observer given is installed once the store is open.
  [[noreturn]] void ChangeSettings(uint32_t changes, UDSM_SystemCallObserver observer = nullptr) {
    if (!freopen("/dev/null", "w", stdout)) _exit(3);
    defaultsLoaded = false;
    auto* store = OpenStore();
    if (defaultsLoaded) _exit(4);
    if (observer) UDSM_SetSystemCallObserver(observer);
    // The parent tells where the stored changes stand.
    uint32_t generation = progress->done;
    progress->ready = true;
    timespec begin, end;
    clock_gettime(CLOCK_MONOTONIC, &begin);
    for (uint32_t i = 0; i < changes; ++i) {
      uint32_t next = generation + 1;
      progress->started = next;
      store->PutString(EwNewStringAnsi(SlotKey(next % kSlots).c_str()), EwNewStringAnsi(ValueOf(next).c_str()));
      // The end of the GUI cycle hands the map to the writer; the change
      // counts as done once the file holds it.
      EwProcessSignals();
      PersistentData::PersistentData::WaitForAllSaves();
      generation = next;
      progress->done = next;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    progress->changesNs = (end.tv_sec - begin.tv_sec) * 1'000'000'000L + end.tv_nsec - begin.tv_nsec;
    _exit(0);
  }

  // In the parent, after the child ended: the store holds the settings before
  // or after the change in progress, and nothing else. Returns the generation.
  uint32_t CheckStore(const std::string& moment) {
    defaultsLoaded = false;
    ::testing::internal::CaptureStdout();
    auto* store = OpenStore();
    std::string printed = ::testing::internal::GetCapturedStdout();
    Settings loaded = ReadSettings(store);
    EwReclaimMemory();
    uint32_t generation = GenerationOf(loaded);
    EXPECT_FALSE(defaultsLoaded) << moment << printed;
    EXPECT_TRUE(generation == progress->done || generation == progress->started)
        << moment << ": generation " << generation << ", change " << progress->started << " in progress";
    EXPECT_EQ(loaded, SettingsAfter(generation)) << moment;
    return generation;
  }

  Progress* progress = nullptr;
};

TEST_F(PowerCut, KilledAtRandomMoments) {
  // A killed process loses nothing it wrote, synced or not; forcing data to
  // the device is what the fault-injection run below keeps in the sequence.
  UDSM_SetForceToDevice(0);
  // How long one change takes here: the cuts are spread over a few of them.
  progress->Reset(0);
  pid_t calibration = fork();
  ASSERT_GE(calibration, 0);
  if (calibration == 0) ChangeSettings(20);
  int status = 0;
  ASSERT_EQ(waitpid(calibration, &status, 0), calibration);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  long spanNs = progress->changesNs / 20;
  uint32_t stored = CheckStore("after calibration");

#if defined(TV_ADDRESS_SANITIZER) || defined(TV_THREAD_SANITIZER)
  // Every fork of a sanitized process costs some 100 ms; the normal build
  // makes the full thousand cuts, these check the same path for memory and
  // thread faults.
  constexpr int kKills = 250;
#else
  constexpr int kKills = 1000;
#endif
  std::mt19937 random(20261214);
  std::uniform_int_distribution<long> delayNs(0, 3 * spanNs);
  std::uniform_int_distribution<long> startUpNs(0, 2'000'000);
  std::uniform_int_distribution<int> percent(0, 99);
  int kills = 0;
  int duringStartUp = 0;
  int cutInsideAChange = 0;
  int landedAfter = 0;
  for (; kills < kKills && !HasFailure(); ++kills) {
    progress->Reset(stored);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) ChangeSettings(1u << 30);
    // One cut in ten strikes at a random moment of the child's start-up; the
    // others at a random moment of its first three changes.
    long delay = 0;
    if (percent(random) < 10) {
      ++duringStartUp;
      delay = startUpNs(random);
    } else {
      while (!progress->ready) {
        timespec poll = {0, 20'000};
        nanosleep(&poll, nullptr);
        if (waitpid(child, nullptr, WNOHANG) == child) FAIL() << "child ended by itself";
      }
      delay = delayNs(random);
    }
    timespec pause = {delay / 1'000'000'000L, delay % 1'000'000'000L};
    nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    uint32_t interrupted = progress->started;
    bool inside = interrupted != progress->done;
    uint32_t generation = CheckStore("kill " + std::to_string(kills));
    stored = generation;
    if (inside) {
      ++cutInsideAChange;
      if (generation == interrupted) ++landedAfter;
    }
  }
  printf("power cut: %d kills (%d aimed at start-up), %d inside a change (%d kept the change, %d the state before), "
         "%u changes made, %ld us a change\n",
         kills, duringStartUp, cutInsideAChange, landedAfter, cutInsideAChange - landedAfter, stored, spanNs / 1000);
  EXPECT_GT(cutInsideAChange, 0);
  UDSM_SetForceToDevice(1);
}

int systemCallsLeft = 0;
// The calls of the save in order, written by the child for the parent.
char* callLog = nullptr;

void CutAfterCountedCall(const char* call) {
  strncat(callLog, call, 4095 - strlen(callLog));
  strncat(callLog, " ", 4095 - strlen(callLog));
  if (--systemCallsLeft == 0) _exit(42);
}

TEST_F(PowerCut, StoppedAfterEachSystemCallOfASave) {
  callLog = static_cast<char*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(callLog, MAP_FAILED);
  int cuts = 0;
  int keptNew = 0;
  uint32_t stored = 0;
  for (int call = 1; call < 100 && !HasFailure(); ++call) {
    progress->Reset(stored);
    callLog[0] = '\0';
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Counted from the change on, not in the start-up's backup refresh.
      systemCallsLeft = call;
      ChangeSettings(1, &CutAfterCountedCall);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    std::string calls = callLog;
    uint32_t generation = CheckStore("after " + calls);
    stored = generation;
    // Once the rename is done the change is in; before it, it is not.
    bool renamed = calls.find("rename") != std::string::npos;
    EXPECT_EQ(generation, renamed ? progress->started.load() : progress->started - 1) << calls;
    if (WEXITSTATUS(status) == 0) {
      // The data reaches the device before the rename, the rename after it.
      size_t rename = calls.find("rename");
      EXPECT_LT(calls.find("fsync "), rename) << calls;
      EXPECT_NE(calls.find("fsyncdir", rename), std::string::npos) << calls;
      printf("fault injection: a save makes %d system calls (%s); cut after each of them, %d kept the change\n", cuts,
             calls.c_str(), keptNew);
      EXPECT_GE(cuts, 7);
      munmap(callLog, 4096);
      return;
    }
    ASSERT_EQ(WEXITSTATUS(status), 42);
    ++cuts;
    if (generation == progress->started) ++keptNew;
  }
  munmap(callLog, 4096);
  ADD_FAILURE() << "the save never completed";
}

}  // namespace
