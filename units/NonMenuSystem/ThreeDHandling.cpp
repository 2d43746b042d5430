// The pop-up subsystem's 3D handling: the 3D key, and the middleware's
// report that the input's 3D format changed.
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Events/PowerEvents.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/ThreeDScreens.h"
#include "units/ProductWrapper/Records.h"

namespace NonMenuSystem {

namespace {

ThreeDScreenClasses& ThreeDScreens() {
  static ThreeDScreenClasses classes;
  return classes;
}

bool SeriesHas3D(SkinBin::Wrapper* device) {
  int16_t series = device->OnGetSeriesType();
  return series == 2 || series == 3;
}

void Send3DStarted(int32_t started) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_3D_STARTED;
  message->Parameter = started;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, nullptr);
}

}  // namespace

void SetThreeDScreenClasses(const ThreeDScreenClasses& classes) { ThreeDScreens() = classes; }
const ThreeDScreenClasses& GetThreeDScreenClasses() { return ThreeDScreens(); }

void NonMenuSystem::Open3DScreen(XClass screen, XClass previous) {
  if (!screen) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = screen;
  state->PrevState = previous;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  state->Parameter = open;
  ChangeState(state);
}

void NonMenuSystem::Handle3DKey() {
  SkinBin::Wrapper* device = Device();
  SkinBin::Setup3D& state = device->ThreeDState;
  const ThreeDScreenClasses& screens = GetThreeDScreenClasses();
  EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::RefreshState>(&state), this);
  ClearAll(this);
  if (SkinBin::Setup3D::Is3DDisplay(state.DisplayState)) {
    state.DeferredFlag = 0;
    state.SwitchTo2DState(this);
    // Leaving 3D during a viewing period starts the count-down that ends it.
    if (device->OnGetRemain3DTime() > 0) EwSignal(Ew::MakeSlot<&SkinBin::Wrapper::Start3DContinualTimer>(device), this);
    Send3DStarted(0);
    Open3DScreen(screens.DisplayMode, nullptr);
    return;
  }
  // A 2D picture offers 2D to 3D or 3D; a 3D input, or no picture at all,
  // goes straight to the start sequence, which tells what it finds.
  if (!SkinBin::Setup3D::Is3DMode(state.InputFormat) && SkinBin::Setup3D::IsFormatSupported(state.InputFormat)) {
    Open3DScreen(screens.SelectModeButton, nullptr);
    return;
  }
  if (SkinBin::Setup3D::Is3DMode(state.InputFormat)) {
    state.DisplayState = 1;
  } else {
    state.Mode = 1;
    state.DisplayState = 3;
  }
  Open3DScreen(screens.Wizard, screens.SelectModeButton);
}

void NonMenuSystem::Handle3DModeReport(Events::XPM_EVENT_REPORT_3DMODE* report) {
  SkinBin::Wrapper* device = Device();
  if (!report || !SeriesHas3D(device)) return;
  SkinBin::Setup3D& state = device->ThreeDState;
  const ThreeDScreenClasses& screens = GetThreeDScreenClasses();
  int32_t before = state.InputFormat;
  bool shown3D = SkinBin::Setup3D::Is3DDisplay(state.DisplayState);
  state.OnSetDetected3DSource(report->SourceId);
  EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::RefreshState>(&state), this);
  if (state.InputFormat == before) return;
  if (!SkinBin::Setup3D::Is3DMode(state.InputFormat)) {
    // The 3D video ended while it was shown in 3D: back to 2D, and say so.
    if (shown3D && SkinBin::Setup3D::Is3DMode(before)) {
      ClearAll(this);
      state.DeferredFlag = 0;
      state.SwitchTo2DState(this);
      Send3DStarted(0);
      Open3DScreen(screens.DisplayMode, nullptr);
    }
    return;
  }
  switch (device->OnGetThreeDAutoStart()) {
    case 0:
      ClearAll(this);
      Open3DScreen(screens.SelectModeFlag, nullptr);
      break;
    case 1:
      ClearAll(this);
      state.DisplayState = 1;
      // The notice leads on to the start sequence when it times out.
      if (SkinBin::Setup3D::IsFormatSupported(state.InputFormat)) ShowMessage(DirectMsgType3DDetected);
      else Open3DScreen(screens.Wizard, screens.SelectModeFlag);
      break;
    default:
      state.DeferredFlag = 0;
      state.SwitchTo2DState(this);
      if (shown3D) {
        ClearAll(this);
        Open3DScreen(screens.DisplayMode, nullptr);
      }
      break;
  }
}

}  // namespace NonMenuSystem
