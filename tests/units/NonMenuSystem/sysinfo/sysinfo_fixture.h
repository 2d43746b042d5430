// The pop-up subsystem over the default simulated set in a scratch set root,
// with the device interface's event agent and a settings store, and the
// middleware's call log recording.
#pragma once

#include <string>
#include <vector>

#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "platform/xpm_sysinfo.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SysInfoTests {

class SysInfoTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-sysinfo"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    XPMSIM_ResetSysInfo();
    XPMSIM_ResetNetwork();
    // What the set's start-up does: its firmware brings the licence text.
    XPMSIM_InstallLicence();
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    previousStore = device->PersistentData;
    if (previousStore) EwLockObject(previousStore);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(PopupTests::S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    for (XObject* object : kept_) EwUnlockObject(object);
    XPMSIM_SetCallRecording(0);
    XPMSIM_FailCall("XPM_GetVideoOutputProps", 0);
    EwSetLanguage(0);
    device->EventAgent = nullptr;
    device->PersistentData = previousStore;
    if (previousStore) EwUnlockObject(previousStore);
    EwUnlockObject(device);
    PopupTest::TearDown();
    XPMSIM_ResetStatus();
    XPMSIM_ResetSysInfo();
    scratch_.Remove();
  }
  static int CallCount(const std::string& function) {
    return static_cast<int>(TestSupport::LoggedCalls(function + "(").size());
  }
  static std::vector<std::string> Calls(const std::string& function) {
    return TestSupport::LoggedCalls(function + "(");
  }
  // Opens a pop-up of the class the way a menu item does.
  template <class T>
  T* OpenDialog(int32_t openMode = 0) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = openMode;
    state->Parameter = open;
    auto* dialog = Ew::Cast<T>(popups->ChangeState(state));
    // Kept alive so that a test can still ask a closed dialog about itself.
    if (dialog) {
      EwLockObject(dialog);
      kept_.push_back(dialog);
    }
    Cycle();
    return dialog;
  }
  static bool IsOpen(Core::View* view) { return view && view->ParentGroup; }

  SkinBin::Wrapper* device = nullptr;
  SkinBin::EventAgent* events = nullptr;
  PersistentData::PersistentData* store = nullptr;
  PersistentData::PersistentData* previousStore = nullptr;

 private:
  TestSupport::ScratchSetRoot scratch_;
  std::vector<XObject*> kept_;
};

}  // namespace SysInfoTests
