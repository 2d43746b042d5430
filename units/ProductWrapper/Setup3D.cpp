/*
 * Keeps the 3D mode and output of the display in step with the input. RefreshState reads the video
 * status and derives DisplayState through MatchInputAndDisplay, and ApplyState sends the matching
 * mode and output to the middleware. SwitchTo2DState picks the state itself and then triggers
 * ApplyState.
 */
#include "units/ProductWrapper/Setup3D.h"

#include <cstdio>

#include "platform/xpm_3d.h"

EW_DEFINE_CLASS(SkinBin::Setup3D, XObject)

namespace SkinBin {

int32_t Setup3D::MatchInputAndDisplay(int32_t format, int32_t display) {
  // A 3D input with display 1 gives state 4 and with display 2 state 1; ApplyState turns the
  // output on for 1 and 3, off for 2 and 4.
  if (Is3DMode(format)) DisplayState = display < 2 ? 4 : 1;
  else DisplayState = display < 2 ? 2 : 3;
  return DisplayState;
}

void Setup3D::RefreshState(XObject*) {
  int32_t input = 1, mode = 1, display = 1;
  if (XPM_3DTV_GetVideoStatus(&input, &mode, &display) != 0) std::printf("\nXPM_3DTV_GetVideoStatus returns error");
  std::printf("[SkinBinSetup3D_RefreshState] >>>> input=%d, mode=%d, display=%d\n", input, mode, display);
  Mode = mode;
  InputFormat = input;
  MatchInputAndDisplay(input, display);
  if (DisplayState != 3) OnSetThreeD_LeftRightImage(0);
}

void Setup3D::ApplyState(XObject*) {
  switch (DisplayState) {
    case 1:
      SetMode(Is3DMode(InputFormat) ? InputFormat : Mode);
      SetOutput(1);
      break;
    case 2:
    case 4:
      SetMode(Mode);
      SetOutput(0);
      break;
    case 3:
      SetMode(Mode);
      SetOutput(1);
      break;
    default:
      break;
  }
}

void Setup3D::SwitchTo2DState(XObject*) {
  if (Is3DMode(InputFormat)) {
    Mode = InputFormat;
    DisplayState = 4;
  } else {
    Mode = 1;
    DisplayState = 2;
  }
  XSlot apply = Ew::MakeSlot<&Setup3D::ApplyState>(this);
  // Mode and DisplayState are set before this because ApplyState reads them; with the low byte of
  // DeferredFlag non-zero it runs only once the system is idle.
  if (DeferredFlag & 0xFF) EwIdleSignal(apply);
  else EwSignal(apply, this);
}

void Setup3D::SetMode(int32_t mode) {
  EwTrace("%s%i", EwNewStringAnsi("Setup3D SetMode "), mode);
  // A negative mode is traced but not sent.
  if (mode >= 0) XPM_3DTV_SetMode(mode);
}

void Setup3D::SetOutput(int32_t output) {
  EwTrace("%s%i", EwNewStringAnsi("Setup3D SetOutput "), output);
  XPM_3DTV_SetOutput(output != 0 ? 1 : 0);
}

void Setup3D::GetMode() { EwTrace("%s", EwNewStringAnsi("Setup3D GetMode")); }

void Setup3D::OnSetThreeD_LeftRightImage(int32_t value) {
  ThreeD_LeftRightImage = value;
  if (XPM_3DTV_Set3DLRReverse(value) != 0) std::printf("\n XPM_3DTV_Set3DLRReverse returns error");
}

}  // namespace SkinBin
