#include "platform/xpm_identity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/services_data.h"
#include "platform/xpm_lineup.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int LocalDimmingOn = 9, LocalDimmingOff = 10;
constexpr int ModelCount = 13;
// The model-id character of each row of the factory model table; row 6 is
// the one every other character selects. OEM property 18 holds it, 19 the row.
constexpr char ModelCharacters[ModelCount] = {'!', '"', '#', '1', '2', '3', '$', 'A', 'B', 'C', 'Q', 'R', 'S'};
constexpr int ModelIdProperty = 18, ModelRowProperty = 19;

struct Board {
  int model = -1;
  int local_dimming = 1;
  bool uart_open = false;
};

Board& IdentityState() {
  static Board board;
  return board;
}

}  // namespace

extern "C" {

// Identifiers are secrets: the call log records only that they were read.
int XPM_NetFlixGetESN(char* esn) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_NetFlixGetESN");
  if (call.Injected()) return call.Done(call.Injected());
  const std::string& serial = services::Defaults().esn;
  if (!esn || serial.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(esn, XPM_ESN_SIZE, "%s", serial.c_str());
  return call.Done(0);
}

int XPM_GetWidevineDeviceId(char* id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetWidevineDeviceId");
  if (call.Injected()) return call.Done(call.Injected());
  const std::string& device = services::Defaults().widevine;
  if (!id || device.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Exactly the id's length, as the board hands it over: no terminator.
  std::memset(id, '0', XPM_WIDEVINE_ID_LENGTH);
  std::memcpy(id, device.data(), std::min<size_t>(device.size(), XPM_WIDEVINE_ID_LENGTH));
  return call.Done(0);
}

int OAM_frc_get_firmware_versionRC(void* info, int flag) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_frc_get_firmware_versionRC", "%d", flag);
  if (call.Injected()) return call.Done(call.Injected());
  if (!info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto* bytes = static_cast<unsigned char*>(info);
  const int* frc = services::Defaults().frc;
  for (int i = 0; i < 3; ++i) bytes[i] = static_cast<unsigned char>(frc[i]);
  call.Out("%d %d %d", frc[0], frc[1], frc[2]);
  return call.Done(0);
}

int OAM_frc_IOControl(int command, int argument) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_frc_IOControl", "%d, %d", command, argument);
  if (call.Injected()) return call.Done(call.Injected());
  if (command == LocalDimmingOn) IdentityState().local_dimming = 1;
  else if (command == LocalDimmingOff) IdentityState().local_dimming = 0;
  else return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(0);
}

int ServiceSelectModel(int index) {
  Guard guard(lineup::Lock());
  lineup::Call call("ServiceSelectModel", "%d", index);
  if (call.Injected()) return call.Done(call.Injected());
  if (index < 0 || index >= ModelCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  IdentityState().model = index;
  lineup::State().device.oem[ModelIdProperty] = ModelCharacters[index];
  lineup::State().device.oem[ModelRowProperty] = index;
  return call.Done(0);
}

int XPM_OpenUART(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_OpenUART");
  if (call.Injected()) return call.Done(call.Injected());
  IdentityState().uart_open = true;
  return call.Done(0);
}

int XPM_CloseUART(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_CloseUART");
  if (call.Injected()) return call.Done(call.Injected());
  IdentityState().uart_open = false;
  return call.Done(0);
}

int XPM_PrintStringUART(const char* text) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_PrintStringUART");
  if (call.Injected()) return call.Done(call.Injected());
  if (!text) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!IdentityState().uart_open) return call.Done(XPM_ERR_BUSY);
  // The line goes on a fresh file rather than past the limit.
  if (SafeFile::AppendSetFile("/dev/ttyS0", text, std::strlen(text), XPMSIM_UART_LIMIT) != 0)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  return call.Done(0);
}

int XPMSIM_SelectedModel(void) {
  Guard guard(lineup::Lock());
  return IdentityState().model;
}

int XPMSIM_FrcLocalDimming(void) {
  Guard guard(lineup::Lock());
  return IdentityState().local_dimming;
}

int XPMSIM_UartOpen(void) {
  Guard guard(lineup::Lock());
  return IdentityState().uart_open ? 1 : 0;
}

void XPMSIM_ResetIdentity(void) {
  Guard guard(lineup::Lock());
  IdentityState() = Board{};
}

}  // extern "C"
