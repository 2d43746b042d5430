/*
 * Reads and writes the volume level kept in the shared lineup state, holding its recursive lock
 * for the whole call.
 */
#include "platform/xpm_volume.h"

#include "platform/xpm_lineup.h"

extern "C" {

int XPM_GetVolume(int* volume) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("XPM_GetVolume");
  // A nonzero injected result ends the call here, leaving `*volume` unwritten.
  if (call.Injected()) return call.Done(call.Injected());
  if (!volume) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *volume = lineup::State().volume;
  call.Out("%d", *volume);
  return call.Done(0);
}

int XPM_SetVolume(int volume) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("XPM_SetVolume", "%d", volume);
  if (call.Injected()) return call.Done(call.Injected());
  // Out-of-range levels are refused, not clamped: 101 returns the error and the old level stays.
  if (volume < 0 || volume > 100) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::State().volume = volume;
  return call.Done(0);
}

}  // extern "C"
