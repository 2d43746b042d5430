// The 3D screens in the application group over the simulated set (a
// series-2 model, which has a 3D panel): the 3D state of the device
// interface, the settings store with "ThreeD_First", and a form that keeps
// the 3D-started messages.
#pragma once

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/xpm_3d.h"
#include "storage/pin.h"
#include "units/MenuSystem/ThreeDMenus.h"
#include "units/MenuSystem/ThreeDPopups.h"
#include "units/MenuSystem/ThreeDWizard.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/Primitives/KeyRouting.h"

namespace ThreeDTests {

using MenuTests::S;

// Keeps the parameters of the 3D-started messages every form hears.
class StartedLog : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  StartedLog(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    if (message && message->Id == Constants::MSG_3D_STARTED) Started.push_back(message->Parameter);
  }
  std::vector<int32_t> Started;
};

class ThreeDTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    XPMSIM_Reset3D();
    PIN_UseTestCost(1);
    store->PutInteger(S("ThreeD_First"), 1);
    log = Keep(Ew::New<StartedLog>());
    agent->Register(log);
    Start();
  }
  void TearDown() override {
    agent->UnRegister(log);
    MenuTest::TearDown();
    XPMSIM_Reset3D();
    PIN_UseTestCost(0);
  }
  // The open form of the 3D pop-ups' window id, as class T, or null.
  template <class T>
  T* Shown3D() {
    return Ew::Cast<T>(widgets->FindForm(WinIDs::WIN_ID_3D_Dialog));
  }
  template <class T>
  T* ShownForm(int32_t winId) {
    return Ew::Cast<T>(widgets->FindForm(winId));
  }
  // The class of the newest open pop-up of the layers the 3D steps use, null for none.
  XClass StepShown() {
    for (int32_t id : {WinIDs::WIN_ID_3D_Dialog, WinIDs::WIN_ID_DirectMessageBar, WinIDs::WIN_ID_PinEntry,
                       WinIDs::WIN_ID_ConfirmMultiOptionsDialog})
      if (Primitives::KeyRoutingForm* form = widgets->FindForm(id)) return EwClassOf(form);
    return nullptr;
  }
  bool FirstStartStored() { return store->IsStringExist(S("ThreeD_First")); }
  // What the middleware was last asked to show.
  static std::pair<int32_t, int32_t> ModeAndOutput() {
    int32_t mode = 0, output = 0;
    XPMSIM_Get3DState(&mode, &output, nullptr);
    return {mode, output};
  }
  // Opens a 3D step of the pop-up subsystem as a step before it does.
  Primitives::KeyRoutingForm* OpenStep(XClass screen, XClass previous, int32_t value = 0,
                                       int32_t mode = Constants::MSG_FROM_NONMENUSYSTEM) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = value;
    open->OpenMode = mode;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = screen;
    state->PrevState = previous;
    state->Parameter = open;
    return popups->ChangeState(state);
  }
  // Opens a 3D menu page as the menu controller does.
  template <class T>
  T* OpenPage() {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->Parameter = open;
    auto* page = Ew::Cast<T>(menus->ChangeState(state));
    Settle();
    return page;
  }

  StartedLog* log = nullptr;
};

}  // namespace ThreeDTests
