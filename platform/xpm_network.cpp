#include "platform/xpm_network.h"

#include "platform/network_state.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_lineup.h"
#include "platform/services_data.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// What the simulated network's address server gives each device once it
// has a link; without one automatic addressing has no address at all.
constexpr XPM_IFConfig Leased[2] = {
    {1, {192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, {192, 168, 1, 1}, {8, 8, 8, 8}},
    {1, {192, 168, 1, 21}, {255, 255, 255, 0}, {192, 168, 1, 1}, {192, 168, 1, 1}, {8, 8, 8, 8}},
};

struct Devices {
  XPM_IFConfig config[2] = {Leased[0], Leased[1]};
};

Devices& Network() {
  static Devices devices;
  return devices;
}

}  // namespace

namespace network_state {

namespace {
const char* const AddressKeys[2] = {"network.wired.addresses", "network.wireless.addresses"};
}  // namespace

void SaveAddresses(state_text::Writer& out) {
  for (int device = 0; device < 2; ++device) {
    const XPM_IFConfig& c = Network().config[device];
    int values[21] = {c.mode};
    const uint8_t* parts[] = {c.address, c.subnet_mask, c.gateway, c.dns1, c.dns2};
    for (int part = 0; part < 5; ++part)
      for (int i = 0; i < 4; ++i) values[1 + 4 * part + i] = parts[part][i];
    out.Ints(AddressKeys[device], values, 21);
  }
}

void LoadAddresses(state_text::Reader& in) {
  for (int device = 0; device < 2; ++device) {
    int values[21] = {};
    if (!in.Has(AddressKeys[device]) || !in.Ints(AddressKeys[device], values, 21, 0, 255)) continue;
    if (values[0] > 1) {
      in.Drop(AddressKeys[device]);
      continue;
    }
    XPM_IFConfig& c = Network().config[device];
    c.mode = values[0];
    uint8_t* parts[] = {c.address, c.subnet_mask, c.gateway, c.dns1, c.dns2};
    for (int part = 0; part < 5; ++part)
      for (int i = 0; i < 4; ++i) parts[part][i] = static_cast<uint8_t>(values[1 + 4 * part + i]);
  }
}

void Forget() {
  Network() = Devices{};
  ForgetRadio();
}

}  // namespace network_state

extern "C" {

int XPM_LAN_SetIFConfig(int wireless, const XPM_IFConfig* config) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_SetIFConfig", "%d, %d", wireless, config ? config->mode : -1);
  if (call.Injected()) return call.Done(call.Injected());
  if (!config || wireless < 0 || wireless > 1 || config->mode < 0 || config->mode > 1)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Network().config[wireless] = *config;
  return call.Done(0);
}

int XPM_LAN_GetIFConfig(int wireless, XPM_IFConfig* config) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_GetIFConfig", "%d", wireless);
  if (call.Injected()) return call.Done(call.Injected());
  if (!config || wireless < 0 || wireless > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *config = Network().config[wireless];
  return call.Done(0);
}

int XPM_LAN_GetIFState(int wireless, XPM_IFConfig* state) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_GetIFState", "%d", wireless);
  if (call.Injected()) return call.Done(call.Injected());
  if (!state || wireless < 0 || wireless > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const XPM_IFConfig& set = Network().config[wireless];
  if (set.mode != 1) {
    *state = set;
  } else if (network_state::LinkUp(wireless)) {
    *state = Leased[wireless];
  } else {
    *state = XPM_IFConfig{};
    state->mode = 1;
  }
  const uint8_t* a = state->address;
  call.Out("%d, %u.%u.%u.%u", state->mode, a[0], a[1], a[2], a[3]);
  return call.Done(0);
}

void XPMSIM_ResetNetwork(void) {
  Guard guard(lineup::Lock());
  Network() = Devices{};
  services::ResetRadio();
}

}  // extern "C"
