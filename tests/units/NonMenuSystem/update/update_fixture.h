// The pop-up subsystem over the simulated set's update service: a store for
// the device interface, the service's results turned into the GUI's result
// events, and both clocks moved together.
#pragma once

#include <cstring>
#include <vector>

#include "platform/xpm_lineup.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_update.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_network.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "tests/units/NonMenuSystem/update/update_image.h"
#include "units/Events/UpdateEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"

namespace UpdateTests {

// A pop-up test in a scratch set whose device interface keeps its settings in
// a store of its own.
class StoredDeviceTest : public PopupTests::PopupTest {
 protected:
  explicit StoredDeviceTest(const char* folder) : folder_(folder) {}
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make(folder_));
    scratch_.Use();
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(PopupTests::S("/mnt/nvram/APP_NVRAM.dat"));
    EwLockObject(store);
    device->PersistentData = store;
  }
  void TearDown() override {
    device->PersistentData = nullptr;
    EwUnlockObject(store);
    EwUnlockObject(device);
    EwSetLanguage(0);
    PopupTest::TearDown();
    scratch_.Remove();
  }
  // The default lineup with the set's settings as shipped, read by the
  // device interface.
  void UseShippedSet() {
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    device->Initialize();
  }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;

 private:
  const char* folder_;
};

class UpdateFixture : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-update"));
    scratch_.Use();
    PopupTest::SetUp();
    XPMSIM_LoadLineup(nullptr, nullptr, 0);
    // An installed image changes the set's firmware version for the tests after it.
    XPMSIM_ResetSettings();
    XPMSIM_ResetUpdateService();
    TrustTestKey();
    XPMSIM_ResetRecording();
    XPMSIM_SetReportSink(&UpdateFixture::Sink, this);
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(PopupTests::S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    device->InCriticalSection = false;
    device->Root = root;
  }
  void TearDown() override {
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_ResetUpdateService();
    device->PersistentData = nullptr;
    device->Root = nullptr;
    device->InCriticalSection = false;
    EwUnlockObject(device);
    EwSetLanguage(0);
    PopupTest::TearDown();
    scratch_.Remove();
  }

  static void Sink(void* context, uint32_t kind, const void* data, uint32_t length) {
    if (kind != XPM_KIND_UBN_RESULT || length < sizeof(int32_t)) return;
    int32_t code;
    std::memcpy(&code, data, sizeof code);
    static_cast<UpdateFixture*>(context)->results.push_back(code);
  }

  // A result event as the shell makes it from the service's report.
  void Result(int32_t code) {
    auto* event = Ew::New<Events::XPM_EVENT_UBN_RESULT>();
    event->Result = code;
    root->DispatchEvent(event);
    Cycle();
  }

  // Both the set and the GUI move on, one second at a time, and each result
  // the set reports reaches the GUI as it would.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 1000) {
      XPMSIM_Pump(1000);
      std::vector<int32_t> due;
      due.swap(results);
      for (int32_t code : due) {
        delivered.push_back(code);
        Result(code);
      }
      Wait(1000);
    }
  }

  bool PowerKeyEnabled() { return XPMSIM_GetRecorder().power_key_enabled != 0; }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
  std::vector<int32_t> results;
  std::vector<int32_t> delivered;
};

}  // namespace UpdateTests
