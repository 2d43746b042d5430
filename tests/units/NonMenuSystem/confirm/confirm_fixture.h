// The pop-up subsystem with the device interface over the simulated set and
// a persistent store in a scratch set root; the middleware's calls are
// recorded, and a registered form keeps the messages the dialogs send.
#pragma once

#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_sim.h"
#include "storage/pin.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace ConfirmTests {

using PopupTests::A;
using PopupTests::S;
using PopupTests::Utf8;

// A registered form that keeps every message it is sent.
class Listener : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    Seen.push_back({message->Id, message->Parameter});
  }
  int Count(int32_t id, int32_t parameter) const {
    int count = 0;
    for (const auto& [seenId, seenParameter] : Seen) count += seenId == id && seenParameter == parameter;
    return count;
  }
  std::vector<std::pair<int32_t, int32_t>> Seen;
};

// A pop-up of the subsystem that a dialog can come back to or go on to.
class Page : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Page(XObject* link, XHandle argument) : WidgetClass(link, argument) { WinID = 0x7F00001; }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr) {
      Value = open->Value;
      Mode = open->OpenMode;
    }
  }
  int32_t Value = -1;
  int32_t Mode = -1;
};

class ConfirmTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-confirm"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_Reset3D();
    // The dialogs' tests type many PINs; the cost of a real check is the
    // storage tests' and the benchmark's to show.
    PIN_UseTestCost(1);
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    listener = Ew::New<Listener>();
    EwLockObject(listener);
    agent->Register(listener);
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    agent->UnRegister(listener);
    EwUnlockObject(listener);
    device->PersistentData = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
    PIN_UseTestCost(0);
    scratch_.Remove();
  }
  // Opens the dialog of the type as the controller does.
  NonMenuSystem::ConfirmMultiOptionDialog* Confirm(int32_t type, int32_t mode = Constants::MSG_FROM_NONMENUSYSTEM,
                                                   XClass previous = nullptr) {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = type;
    parameter->OpenMode = mode;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
    state->PrevState = previous;
    state->Parameter = parameter;
    auto* dialog = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(popups->ChangeState(state));
    Cycle();
    return dialog;
  }
  NonMenuSystem::ConfirmMultiOptionDialog* OpenConfirm() {
    return Open<NonMenuSystem::ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  }
  // The middleware calls made since the last look, without their results.
  static std::vector<std::string> Calls(const std::string& prefix = "") { return TestSupport::MiddlewareCalls(prefix); }
  static bool Called(const std::string& call) {
    for (const std::string& made : Calls()) if (made == call) return true;
    return false;
  }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
  Listener* listener = nullptr;
};

}  // namespace ConfirmTests
