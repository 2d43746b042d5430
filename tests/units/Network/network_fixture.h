// The network set-up screens in the application group over the simulated
// set: the address pop-up opened as the networking menu opens it, and the
// address menu pages, with the simulated network reset and its calls logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/xpm_network.h"
#include "tests/support/call_log.h"
#include "tests/support/screen_checks.h"
#include "tests/units/MenuSystem/menu_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Network/AddressRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/Network/AddressSetup.h"
#include "units/NetworkMenus/AddressMenus.h"

namespace NetworkScreens {

using TestSupport::A;

// The address the wired device holds, as the interface reports it.
inline std::string WiredAddress() {
  XPM_IFConfig state{};
  if (XPM_LAN_GetIFState(0, &state) != 0) return "unknown";
  return A(Network::AddressText(Network::JoinAddress(state.address)));
}

// The wired device's addressing: 1 automatic, 0 manual, -1 unreadable.
inline int WiredMode() {
  XPM_IFConfig config{};
  return XPM_LAN_GetIFConfig(0, &config) == 0 ? config.mode : -1;
}

class NetworkScreenTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    XPMSIM_ResetNetwork();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    for (const char* call : {"XPM_LAN_SetIFConfig", "XPM_LAN_GetIFState"}) XPMSIM_FailCall(call, 0);
    MenuTest::TearDown();
    XPMSIM_ResetNetwork();
  }
  // Opens a pop-up as a menu row opens it.
  template <class Form>
  Form* OpenPopup() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Form::EwClass;
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
    state->Parameter = open;
    auto* form = Ew::Cast<Form>(popups->ChangeState(state));
    Settle();
    return form;
  }
  // Opens a menu page of the menu subsystem.
  template <class Page>
  Page* OpenPage() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Page::EwClass;
    auto* page = Ew::Cast<Page>(menus->ChangeState(state));
    if (page) menus->OnSetFocus(page);
    Settle();
    return page;
  }
  Network::NetworkSetupDialog* OpenSetup() { return OpenPopup<Network::NetworkSetupDialog>(); }
  Network::IPConfigDialog* Editor() {
    auto* form = Ew::Cast<Network::IPConfigDialog>(popups->Focus.get());
    return form;
  }
  // The error box shown inside a group, null for none.
  static Network::AddressErrorInfo* ErrorBox(Core::Group* owner) {
    for (Core::View* view = owner ? owner->FirstView.get() : nullptr; view; view = view->NextView.get())
      if (auto* box = Ew::Cast<Network::AddressErrorInfo>(view)) return box;
    return nullptr;
  }
  void Type(const std::string& digits) {
    for (char digit : digits) Press(static_cast<uint16_t>(Core::Key0 + (digit - '0')));
  }
  // Types the four octets of an address into the open editor, Right between them.
  void TypeAddress(const std::vector<std::string>& octets) {
    for (size_t i = 0; i < octets.size(); ++i) {
      if (i) Press(Core::Right);
      Type(octets[i]);
    }
  }
  // Shows screens one after another, each closed with Exit twice (a page and
  // what it opened); `after` runs once one is closed.
  TestSupport::ScreenTour ExitTour(std::function<void()> after = {}) {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    tour.close = [this, after](Core::Group*) {
      Press(Core::Exit);
      Press(Core::Exit);
      Settle();
      if (after) after();
    };
    return tour;
  }
  static std::vector<std::string> IfConfigCalls() { return TestSupport::MiddlewareCalls("XPM_LAN_SetIFConfig"); }
};

}  // namespace NetworkScreens
