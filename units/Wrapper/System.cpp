// Factory reset of the device state, the user-interface language, standby
// and the firmware version.
#include <cstdio>
#include <cstring>

#include "platform/xpm_power.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

// Resets the device state, selects the menu language, enters standby and reads the firmware
// version. A full reset does nothing while GetOSDLock is set; otherwise it resets the clock and
// sleep timer, then the last-channel memory, and calls XPM_Reset last.
void Wrapper::ResetAll() {
  if (GetOSDLock()) return;
  Window = 0;
  ResetSetup();
  ResetChannel();
  AnimationCount = 0;
  TraceLine::Text("System will be reset");
  XPM_Reset(0);
}

void Wrapper::ResetSetup() {
  TraceLine::Text("The setup settings are reset");
  auto* start = Ew::New<Structures::LocalTime>();
  // Years count from 1900, so 106 is 2006.
  start->Year = 106;
  start->Month = 0;
  start->Day = 1;
  SetCurrentTime(start);
  SetSleepTimer(0);
}

void Wrapper::ResetChannel() {
  TraceLine::Text("The channel settings are reset");
  ResetLastChannel();
}

void Wrapper::ResetSource() { TraceLine::Text("The source settings are reset"); }

void Wrapper::SetLanguage(int32_t language) {
  if (GetOSDLock()) return;
  // The runtime's variants are ordered English, French, Spanish.
  if (language == 1) {
    TraceLine::Text("Set menu language to Spanish");
    // The argument and the runtime's variant differ here: language 1 selects variant 2, and
    // language 2 selects variant 1.
    EwSetLanguage(2);
  } else if (language == 2) {
    TraceLine::Text("Set menu language to French");
    EwSetLanguage(1);
  } else {
    TraceLine::Text("Set menu language to English");
    EwSetLanguage(0);
  }
}

int32_t Wrapper::Standby(int32_t mode, int32_t reason) {
  TraceLine::Pair("go to standby", mode, " ", reason);
  return XPM_StandbyMode(mode, reason);
}

XString Wrapper::GetFirmwareVersion() {
  char version[XPM_FIRMWARE_VERSION_SIZE] = {};
  if (XPM_GetFirmwareVersion(version) != 0) {
    std::puts("Cannot get the firmware version info.");
    return nullptr;
  }
  // Forces a terminator, so a version that fills the buffer cannot be read past its end.
  version[sizeof version - 1] = 0;
  return EwNewStringAnsi(version);
}

}  // namespace Wrapper
