// The pop-up subsystem over the simulated set with its default line-up: the
// device interface and the option database that the adjustment pop-ups
// change, and the set's call log to see what reached the middleware.
#pragma once

#include <string>
#include <vector>

#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"

namespace AdjustTests {

class AdjustTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.Make("tvset-adjust"));
    scratch.Use();
    PopupTest::SetUp();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    database = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(database);
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    XPMSIM_FailCall("XPM_GetLocalTime", 0);
    EwSetLanguage(0);
    EwUnlockObject(database);
    EwUnlockObject(device);
    PopupTest::TearDown();
    scratch.Remove();
  }

  // Starts the call log afresh.
  static void RecordCalls() {
    XPMSIM_ClearCalls();
    XPMSIM_SetCallRecording(1);
  }
  // The logged calls of one function, arguments and status as logged.
  static std::vector<std::string> Calls(const std::string& function) {
    return TestSupport::LoggedCalls(function + "(");
  }

  // Opens a form of the class as a menu item would: the option id (or
  // other value), the open mode and the flag in a SkinBin::UserRefInt, the
  // screen to return to as the previous state.
  template <class T>
  T* OpenState(int32_t value, int32_t mode = 0, bool flag = false, XClass previous = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = value;
    parameter->OpenMode = mode;
    parameter->Flag = flag;
    state->Parameter = parameter;
    auto* form = Ew::Cast<T>(popups->ChangeState(state));
    if (form && previous) form->PrevState = previous;
    Cycle();
    return form;
  }

  ::OptionDatabase::OptionDataClass* Option(int32_t id) { return database->GetOptionData(id); }

  TestSupport::ScratchSetRoot scratch;
  SkinBin::Wrapper* device = nullptr;
  SkinBin::OptionDatabaseClass* database = nullptr;
};

}  // namespace AdjustTests
