#include "platform/xpm_power.h"

#include <cstdio>

#include "platform/xpm_settings_state.h"

using namespace settings;

extern "C" {

int XPM_Reset(int kind) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Reset", "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  if (kind != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  int resets = State().resets;
  std::string firmware = State().firmware;
  Reset(true);
  State().resets = resets + 1;
  State().firmware = firmware;
  return call.Done(0);
}

int XPM_StandbyMode(int mode, int reason) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_StandbyMode", "%d, %d", mode, reason);
  if (call.Injected()) return call.Done(call.Injected());
  Model& m = State();
  if (!m.power_on) return call.Done(XPM_ERR_BUSY);
  m.power_on = 0;
  m.standby_mode = mode;
  m.standby_reason = reason;
  return call.Done(0);
}

int XPM_GetFirmwareVersion(char* version) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetFirmwareVersion");
  if (call.Injected()) return call.Done(call.Injected());
  if (!version) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(version, XPM_FIRMWARE_VERSION_SIZE, "%s", State().firmware.c_str());
  call.Out("%s", version);
  return call.Done(0);
}

}  // extern "C"
