// What the middleware reports about the current input's 3D format, the mode
// last requested, and the display state that results; drives the 3D mode and
// output from that state.
#pragma once

#include "runtime/ewrt.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

class Setup3D : public XObject {
  EW_CLASS()
 public:
  Setup3D(XObject* link, XHandle argument) : XObject(link, argument) {}

  int32_t Detected3DSource = 0;
  int32_t Mode = 1;          // format code; 1 is 2D
  int32_t DisplayState = 0;  // 1 3D as 3D, 2 2D as 2D, 3 2D converted to 3D, 4 3D as 2D
  int32_t InputFormat = 1;
  int32_t ThreeD_LeftRightImage = 0;
  // Low byte non-zero: SwitchTo2DState applies the state after the GUI cycle.
  int32_t DeferredFlag = 0;

  static bool Is3DMode(int32_t format) { return static_cast<uint32_t>(format) >= 2; }
  static bool IsFormatSupported(int32_t format) { return format != 0 && format != -2; }
  static bool IsSourceSupported3D(int32_t sourceType) {
    return sourceType == Constants::SOURCE_TYPE_HDMI || sourceType == Constants::SOURCE_TYPE_HDMI_OTHER;
  }
  static bool Is3DDisplay(int32_t state) { return state == 1 || state == 3; }
  bool IsFormatSelected() const { return Is3DMode(InputFormat) || DisplayState == 3; }
  bool IsFramePacking() const { return InputFormat == 5 || InputFormat == 6; }

  int32_t MatchInputAndDisplay(int32_t format, int32_t display);
  void RefreshState(XObject* sender = nullptr);
  void ApplyState(XObject* sender = nullptr);
  void SwitchTo2DState(XObject* sender = nullptr);
  void SetMode(int32_t mode);
  void SetOutput(int32_t output);
  void GetMode();

  int32_t OnGetDetected3DSource() const { return Detected3DSource; }
  void OnSetDetected3DSource(int32_t value) { Detected3DSource = value; }
  int32_t OnGetThreeD_LeftRightImage() const { return ThreeD_LeftRightImage; }
  void OnSetThreeD_LeftRightImage(int32_t value);
};

}  // namespace SkinBin
