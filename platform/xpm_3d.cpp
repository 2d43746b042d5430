#include "platform/xpm_3d.h"

#include "platform/xpm_lineup.h"

namespace {

struct ThreeD {
  int32_t input = 1;
  int32_t mode = 1;
  int32_t output = 0;
  int32_t reverse = 0;
};

ThreeD& State3D() {
  static ThreeD state;
  return state;
}

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

extern "C" {

int XPM_3DTV_GetVideoStatus(int32_t* input, int32_t* mode, int32_t* display) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_GetVideoStatus");
  if (call.Injected()) return call.Done(call.Injected());
  if (!input || !mode || !display) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const ThreeD& s = State3D();
  *input = s.input;
  *mode = s.mode;
  // The display shows 3D while the output is on.
  *display = s.output ? 2 : 1;
  call.Out("%d, %d, %d", *input, *mode, *display);
  return call.Done(0);
}

int XPM_3DTV_SetMode(int32_t mode) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetMode", "%d", mode);
  if (call.Injected()) return call.Done(call.Injected());
  if (mode < 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State3D().mode = mode;
  return call.Done(0);
}

int XPM_3DTV_SetOutput(int32_t output) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetOutput", "%d", output);
  if (call.Injected()) return call.Done(call.Injected());
  if (output != 0 && output != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State3D().output = output;
  return call.Done(0);
}

int XPM_3DTV_Set3DLRReverse(int32_t reverse) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_Set3DLRReverse", "%d", reverse);
  if (call.Injected()) return call.Done(call.Injected());
  State3D().reverse = reverse != 0;
  return call.Done(0);
}

void XPMSIM_Set3DInput(int32_t input_format) {
  Guard guard(lineup::Lock());
  State3D().input = input_format;
}

void XPMSIM_Get3DState(int32_t* mode, int32_t* output, int32_t* reverse) {
  Guard guard(lineup::Lock());
  const ThreeD& s = State3D();
  if (mode) *mode = s.mode;
  if (output) *output = s.output;
  if (reverse) *reverse = s.reverse;
}

void XPMSIM_Reset3D(void) {
  Guard guard(lineup::Lock());
  State3D() = ThreeD{};
}

}  // extern "C"
