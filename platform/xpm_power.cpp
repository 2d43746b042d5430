#include "platform/xpm_power.h"

#include <cstdint>
#include <cstdio>

#include "platform/blocks_internal.h"
#include "platform/control.h"
#include "platform/db.h"
#include "platform/network_state.h"
#include "platform/sim_internal.h"
#include "platform/timer_internal.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_video_plane.h"

namespace {

constexpr std::uint32_t WakeUpReport = XPM_KIND_PARAMS_WAKEUP;
constexpr int32_t WakeUpByPower = 1;
// Raw codes of POWER on the remote and on the front panel.
constexpr int RemotePower = 2, FrontPanelPower = 255;

// Switches the set on; the caller reports the wake-up outside the lock.
void SwitchOn() {
  settings::Model& m = settings::State();
  m.power_on = 1;
  m.wake_up_reported = true;
  platform::video_plane_changed();
}

// The wake-up, then what the windows show once they acquire it again (a
// lock refuses the picture anew).
void ReportWakeUp(int32_t reason) {
  platform::queue_middleware_event(0, WakeUpReport, &reason, sizeof reason);
  settings::Guard guard(lineup::Lock());
  lineup::ReacquireAfterSwitchOn();
}

}  // namespace

namespace platform {

void report_wake_up_on_subscribe() {
  {
    settings::Guard guard(lineup::Lock());
    settings::Model& m = settings::State();
    if (!m.power_on || m.wake_up_reported) return;
    m.wake_up_reported = true;
  }
  ReportWakeUp(WakeUpByPower);
}

bool power_key_while_off(int raw_code, int pressed) {
  if (raw_code != RemotePower && raw_code != FrontPanelPower) return false;
  {
    settings::Guard guard(lineup::Lock());
    settings::Model& m = settings::State();
    if (!pressed) {
      if (m.swallowed_release != raw_code) return false;
      m.swallowed_release = -1;
      return true;
    }
    if (m.power_on) return false;
    SwitchOn();
    m.swallowed_release = raw_code;
  }
  ReportWakeUp(WakeUpByPower);
  return true;
}

void reset_power() {
  settings::Guard guard(lineup::Lock());
  settings::Model& m = settings::State();
  m.power_on = 1;
  m.standby_mode = 0;
  m.standby_reason = 0;
  m.wake_up_reported = false;
  m.swallowed_release = -1;
}

}  // namespace platform

extern "C" {

int XPM_Reset(int kind) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_Reset", "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  if (kind != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The settings go back to their factory values; the set stays in the
  // power state it is in.
  const settings::Model& before = settings::State();
  int resets = before.resets;
  std::string firmware = before.firmware;
  int power_on = before.power_on, standby_mode = before.standby_mode, standby_reason = before.standby_reason;
  bool wake_up_reported = before.wake_up_reported;
  int swallowed_release = before.swallowed_release;
  settings::Reset(true);
  // The network forgets its addresses and the wireless network it knew.
  network_state::Forget();
  settings::Model& m = settings::State();
  m.resets = resets + 1;
  m.firmware = firmware;
  m.power_on = power_on;
  m.standby_mode = standby_mode;
  m.standby_reason = standby_reason;
  m.wake_up_reported = wake_up_reported;
  m.swallowed_release = swallowed_release;
  timers::Rearm();
  return call.Done(0);
}

int XPM_StandbyMode(int mode, int reason) {
  int result = 0;
  {
    settings::Guard guard(lineup::Lock());
    lineup::Call call("XPM_StandbyMode", "%d, %d", mode, reason);
    if (call.Injected()) return call.Done(call.Injected());
    settings::Model& m = settings::State();
    if (!m.power_on) return call.Done(XPM_ERR_BUSY);
    m.power_on = 0;
    m.standby_mode = mode;
    m.standby_reason = reason;
    m.wake_up_reported = false;
    // Locks lifted for the programme watched (state 1) hold again from
    // standby on: what plays at the wake-up is refused as before.
    if (m.parental_state == 1) {
      m.parental_state = 2;
      lineup::RecheckBlocks();
    }
    platform::video_plane_changed();
    platform::install_update_on_reboot(reason);
    result = call.Done(0);
  }
  // Standby is a normal power-down, as the next wake-up tells. Written
  // outside the middleware's lock: a slow disk must not hold up the keys.
  DB_Update_PowerDown_Status(1);
  return result;
}

int XPM_GetFirmwareVersion(char* version) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetFirmwareVersion");
  if (call.Injected()) return call.Done(call.Injected());
  if (!version) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(version, XPM_FIRMWARE_VERSION_SIZE, "%s", settings::State().firmware.c_str());
  call.Out("%s", version);
  return call.Done(0);
}

void TVCTL_ReportWakeUp(int reason) {
  {
    settings::Guard guard(lineup::Lock());
    SwitchOn();
  }
  ReportWakeUp(reason);
}

int TVCTL_IsSetOn(void) {
  settings::Guard guard(lineup::Lock());
  return settings::State().power_on ? 1 : 0;
}

}  // extern "C"
