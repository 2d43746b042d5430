// Power cuts on a device that keeps only what was forced to it: the store
// is written through a simulated medium that, at the cut, drops every write
// and every directory change not yet synced. After each cut the store must
// load as a state it had (before or after the change being saved), never
// the defaults, never a mix, and the backup as well.
#include <gtest/gtest.h>
#include <stdio.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScratchSet.h"
#include "runtime/ewrt.h"
#include "storage/storageEntry.h"
#include "storage/storageFunction.h"
#include "platform/memory_medium.h"
#include "units/PersistentData/PersistentData.h"

namespace {

using Store = PersistentData::PersistentData;
using Settings = std::map<std::string, std::string>;

bool lossDefaultsLoaded = false;

void WriteLossDefaults(XObject* self, XObject*) {
  lossDefaultsLoaded = true;
  static_cast<Store*>(self)->PutString(EwNewStringAnsi("Defaults"), EwNewStringAnsi("1"));
}

Settings Snapshot(StorageContext* context) {
  Settings settings;
  for (const DC_Item* item = context->data->list->first; item; item = item->next) settings[item->key] = item->value;
  return settings;
}

std::string FileOf(const Settings& settings) {
  std::string text;
  for (const auto& [key, value] : settings) text += "[" + key + "]=<" + value + ">\n";
  uint16_t fcs = CalculateChecksum(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  return text + static_cast<char>(fcs & 0xFF) + static_cast<char>(fcs >> 8);
}

// Change n sets one of a few keys to a value of varying length.
void Change(Store* store, Settings& expected, int n) {
  std::string key = "Setting_" + std::to_string(n % 7);
  std::string value = "v" + std::to_string(n) + std::string(static_cast<size_t>(n * 53 % 300), 'x');
  store->PutString(EwNewStringAnsi(key.c_str()), EwNewStringAnsi(value.c_str()));
  expected[key] = value;
}

class PowerLoss : public ScratchSet {
 protected:
  void SetUp() override {
    ScratchSet::SetUp();
    Fresh();
    for (int i = 0; i < 7; ++i) initial["Setting_" + std::to_string(i)] = "initial";
    ::testing::internal::CaptureStdout();
  }
  void TearDown() override {
    EwReclaimMemory();
    SafeFile::UseMedium(nullptr);
    // The failures were printed into the capture as well.
    std::string printed = ::testing::internal::GetCapturedStdout();
    if (HasFailure()) fprintf(stderr, "%s", printed.c_str());
    ScratchSet::TearDown();
  }

  // A new device: nothing on it.
  void Fresh() {
    device = std::make_unique<SafeFile::MemoryMedium>();
    SafeFile::UseMedium(device.get());
  }
  Store* Open() {
    lossDefaultsLoaded = false;
    Store* store = Ew::New<Store>();
    EwLockObject(store);
    store->OnSetRecoverFile(true);
    store->OnSetOnLoadDefaultData(XSlot(store, &WriteLossDefaults));
    store->Initialize(EwNewStringAnsi(kFile));
    return store;
  }
  void Close(Store* store) {
    EwUnlockObject(store);
    EwReclaimMemory();
  }
  // After the cut: what a fresh start loads, and what the backup holds.
  Settings LoadAfterCut(Settings* backup) {
    device->PowerCut();
    Context check;
    if (backup) {
      UDSM_Load(check.context, kBackup);
      *backup = Snapshot(check.context);
    }
    Store* store = Open();
    Settings loaded = Snapshot(store->storageHandle);
    Close(store);
    return loaded;
  }
  struct Context {
    Context() : context(StorageInit()) {}
    ~Context() { StorageDone(context); }
    StorageContext* context;
  };

  std::unique_ptr<SafeFile::MemoryMedium> device;
  Settings initial;
};

TEST_F(PowerLoss, CutAtEveryCallOfASaveAndOfTheBackupCopy) {
  int cuts = 0, keptNew = 0;
  for (uint64_t call = 1;; ++call) {
    ASSERT_LT(call, 200u) << "the save and the backup never completed";
    Fresh();
    device->Plant(Host(kFile), FileOf(initial));
    device->Plant(Host(kBackup), FileOf(initial));
    Store* store = Open();
    ASSERT_FALSE(lossDefaultsLoaded);
    Settings after = initial;
    device->CutAtCall(device->Calls() + call);
    Change(store, after, 1);
    Change(store, after, 2);
    store->SyncData();
    store->Backup();
    bool failed = device->PowerFailed();
    Close(store);

    Settings backup;
    Settings loaded = LoadAfterCut(&backup);
    SCOPED_TRACE("cut at call " + std::to_string(call));
    EXPECT_FALSE(lossDefaultsLoaded);
    EXPECT_TRUE(loaded == initial || loaded == after);
    EXPECT_TRUE(backup == initial || backup == after);
    if (!failed) break;
    ++cuts;
    if (loaded == after) ++keptNew;
  }
  // Opening a file, writing, syncing, renaming, syncing the folder: twice.
  EXPECT_GE(cuts, 14);
  EXPECT_GT(keptNew, 0);
  EXPECT_LT(keptNew, cuts);
}

TEST_F(PowerLoss, ACutBetweenTheSaveAndTheBackupLeavesABackupAtTheNextStart) {
  device->Plant(Host(kFile), FileOf(initial));
  Store* store = Open();
  Settings after = initial;
  Change(store, after, 1);
  store->SyncData();
  device->CutAtCall(device->Calls() + 1);
  store->Backup();
  Close(store);

  Settings backup;
  EXPECT_EQ(LoadAfterCut(&backup), after);
  // The start after the cut made the backup, so a damaged file later still
  // finds the settings.
  std::string file;
  ASSERT_TRUE(device->Content(Host(kFile), file));
  file[2] ^= 1;
  device->Plant(Host(kFile), file);
  EXPECT_EQ(LoadAfterCut(&backup), after);
  EXPECT_EQ(backup, after);
  EXPECT_FALSE(lossDefaultsLoaded);
}

// Changes go to the writer once per GUI cycle and coalesce; the cut strikes
// at a random call while saves are in flight. The file holds a state the map
// had when it was handed over, never one older than the last save that was
// waited for.
TEST_F(PowerLoss, CutsAtRandomWhileTheWriterSaves) {
  std::mt19937 random(20261215);
  int cuts = 0;
  // Round 0 runs without a cut and tells how many calls a round makes.
  uint64_t span = 0;
  for (int round = 0; round < 60 && !HasFailure(); ++round) {
    Fresh();
    device->Plant(Host(kFile), FileOf(initial));
    Store* store = Open();
    Settings current = initial;
    std::vector<Settings> handed{initial};
    size_t confirmed = 0;
    uint64_t start = device->Calls();
    // Changes coalesce more on a busy machine, so a round may make far fewer
    // calls than round 0 did; the cut falls in the first half of its span.
    if (round > 0) device->CutAtCall(start + std::uniform_int_distribution<uint64_t>(1, span / 2)(random));
    for (int cycle = 0; cycle < 40 && !device->PowerFailed(); ++cycle) {
      int changes = std::uniform_int_distribution<int>(1, 3)(random);
      for (int i = 0; i < changes; ++i) Change(store, current, round * 1000 + cycle * 10 + i);
      if (cycle % 5 == 4) {
        handed.push_back(current);
        if (store->SyncData() == UDSM_OK) confirmed = handed.size() - 1;
      } else {
        EwProcessSignals();  // the end of the cycle hands the map over
        handed.push_back(current);
      }
    }
    Store::WaitForAllSaves();
    if (round == 0) span = device->Calls() - start;
    bool failed = device->PowerFailed();
    Close(store);
    Settings loaded = LoadAfterCut(nullptr);
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_FALSE(lossDefaultsLoaded);
    size_t at = handed.size();
    for (size_t i = handed.size(); i-- > 0;)
      if (handed[i] == loaded) {
        at = i;
        break;
      }
    ASSERT_LT(at, handed.size()) << "the file holds a state the map never had";
    EXPECT_GE(at, confirmed) << "a save that was waited for is lost";
    if (failed) ++cuts;
  }
  EXPECT_GE(cuts, 20);
}

}  // namespace
