// Network screens over the simulated radio: its reports reach the root as
// the shell's events, and the set's clock and the radio's move on together.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "network_fixture.h"
#include "units/Events/NetworkEvents.h"
#include "units/NonMenuSystem/KeyPad.h"

namespace NetworkScreens {

inline XString S(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

class RadioScreenTest : public NetworkScreenTest {
 protected:
  static constexpr uint32_t kScanComplete = 82, kConnectComplete = 84;

  void SetUp() override {
    NetworkScreenTest::SetUp();
    XPMSIM_SetReportSink(&RadioScreenTest::Sink, this);
    Start();
    device->OnSetNetworkType(1);
    table = &device->Network;
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_SetRadioAnswers(1);
    NetworkScreenTest::TearDown();
  }
  static void Sink(void* context, uint32_t kind, const void* data, uint32_t length) {
    int32_t status = 0;
    if (data && length >= sizeof status) std::memcpy(&status, data, sizeof status);
    static_cast<RadioScreenTest*>(context)->reports.emplace_back(kind, status);
  }
  // `step` ms at a time, each step's reports delivered before the next.
  void Run(uint32_t ms, uint32_t step = 10) {
    for (uint32_t t = 0; t < ms; t += step) {
      Advance(step);
      XPMSIM_Pump(step);
      std::vector<std::pair<uint32_t, int32_t>> due;
      due.swap(reports);
      for (auto [kind, status] : due) Inject(kind, status);
      Cycle();
    }
  }
  // A report as the shell hands it to the root.
  void Inject(uint32_t kind, int32_t status) {
    if (kind == kScanComplete) {
      auto* event = Ew::New<Events::WlanScanCompleteEvent>();
      event->Status = status;
      root->DispatchEvent(event);
    } else if (kind == kConnectComplete) {
      auto* event = Ew::New<Events::WlanConnectCompleteEvent>();
      event->Status = status;
      root->DispatchEvent(event);
    }
  }
  XObject* Front() { return popups->Focus.get(); }
  template <class Page>
  Page* FrontPage() {
    return Ew::Cast<Page>(Front());
  }
  std::string FrontClass() {
    XObject* front = Front();
    return front ? EwClassOf(front)->Name : "none";
  }
  // Opens a pop-up as the scan dialog opens its next one: the open value and
  // the chosen network's name in the parameter.
  template <class Form>
  Form* OpenWith(int32_t value, const std::string& name) {
    app->OnSetFocus(popups);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Form::EwClass;
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
    open->Value = value;
    open->Text = S(name);
    state->Parameter = open;
    auto* form = Ew::Cast<Form>(popups->ChangeState(state));
    Settle();
    return form;
  }
  // The radio's scan, loaded into the device interface's table; the named
  // network becomes the chosen one.
  bool ChooseScanned(const std::string& name) {
    table->WLAN_ScanAccessPoint(S(""));
    Run(3000);
    table->WLAN_LoadAccessPoints();
    for (int32_t row = 0; row < table->AccessPointCount; ++row)
      if (A(table->AccessPoints[row]->NetworkName) == name) {
        table->SelectedAccessPoint = row;
        return true;
      }
    return false;
  }
  // Shows screens in turn, each closed with the radio and the set's
  // wireless network type as a fresh set has them.
  TestSupport::ScreenTour Tour() {
    return ExitTour([this] {
      XPMSIM_ResetNetwork();
      device->OnSetNetworkType(1);
    });
  }
  // The keyboard opened, the text set on it and confirmed with blue.
  bool TypeOnKeyboard(const std::string& text) {
    Press(Core::Ok);
    Settle();
    auto* pad = FrontPage<NonMenuSystem::KeyPad>();
    if (!pad) return false;
    pad->OnSetLabelString(S(text));
    Press(Core::Blue);
    Settle();
    return true;
  }

  std::vector<std::pair<uint32_t, int32_t>> reports;
  SkinBin::NetworkSetup* table = nullptr;
};

}  // namespace NetworkScreens
