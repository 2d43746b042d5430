/*
 * Logs the renderer's picture state under the shared lock and returns success or the injected
 * status.
 */
#include "platform/dmr_renderer.h"

#include <mutex>

#include "platform/xpm_lineup.h"

extern "C" {

int updateDMRState(int32_t state) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("updateDMRState", "%d", state);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(0);
}

}  // extern "C"
