/*
 * Keeps one state word per tuner path in a static array, which the getter reads and the two test
 * controls write, all under the lineup lock.
 */
#include "platform/xpm_tvstate.h"

#include "platform/xpm_lineup.h"

namespace {

int32_t* Paths() {
  static int32_t paths[XPM_TV_PATHS] = {1, 1};
  return paths;
}

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

extern "C" {

int XPM_Get_TV_State(int32_t tuner, int32_t* state) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_TV_State", "%d", tuner);
  // An injected status wins over the argument check and leaves the caller's state unwritten.
  if (call.Injected()) return call.Done(call.Injected());
  if (!state || tuner < 0 || tuner >= XPM_TV_PATHS) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *state = Paths()[tuner];
  call.Out("%d", *state);
  return call.Done(0);
}

void XPMSIM_SetTVState(int32_t tuner, int32_t state) {
  Guard guard(lineup::Lock());
  if (tuner >= 0 && tuner < XPM_TV_PATHS) Paths()[tuner] = state;
}

void XPMSIM_ResetTVState(void) {
  Guard guard(lineup::Lock());
  for (int32_t i = 0; i < XPM_TV_PATHS; ++i) Paths()[i] = 1;
}

}  // extern "C"
