#include "platform/xpm_network.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/address_rules.h"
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

// The five addresses of a configuration, in the rules' order.
uint8_t* AddressOf(XPM_IFConfig& c, int index) {
  uint8_t* parts[address_rules::Count] = {c.address, c.subnet_mask, c.gateway, c.dns1, c.dns2};
  return parts[index];
}

address_rules::Addresses AddressesOf(const XPM_IFConfig& config) {
  XPM_IFConfig c = config;
  address_rules::Addresses set{};
  for (int index = 0; index < address_rules::Count; ++index) {
    const uint8_t* octets = AddressOf(c, index);
    set[index] = uint32_t{octets[0]} << 24 | uint32_t{octets[1]} << 16 | uint32_t{octets[2]} << 8 | octets[3];
  }
  return set;
}

void PutAddresses(XPM_IFConfig& c, const address_rules::Addresses& set) {
  for (int index = 0; index < address_rules::Count; ++index)
    for (int i = 0; i < 4; ++i) AddressOf(c, index)[i] = static_cast<uint8_t>(set[index] >> (24 - 8 * i));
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

// Each address as the set takes one: judged beside those it depends on (the
// mask alone, the set's own address under it, the gateway and the name
// servers beside both). One that cannot stand, or has an octet that is none,
// is dropped alone and named; the set then has no such address (0.0.0.0). A
// mode the set does not have leaves the mode it had.
void LoadAddresses(state_text::Reader& in) {
  static const char* const kNames[address_rules::Count] = {"address", "mask", "gateway", "dns1", "dns2"};
  for (int device = 0; device < 2; ++device) {
    const std::string key = AddressKeys[device];
    std::vector<std::optional<int64_t>> numbers;
    if (!in.Numbers(key, 21, numbers)) continue;
    XPM_IFConfig& c = Network().config[device];
    if (numbers[0] == 0 || numbers[0] == 1)
      c.mode = static_cast<int32_t>(*numbers[0]);
    else
      in.DropPart(key, "mode");
    address_rules::Addresses loaded{}, kept{};
    bool readable[address_rules::Count] = {};
    for (int index = 0; index < address_rules::Count; ++index) {
      readable[index] = true;
      for (int i = 0; i < 4; ++i) {
        const std::optional<int64_t>& octet = numbers[1 + 4 * index + i];
        readable[index] = readable[index] && octet && *octet >= 0 && *octet <= 255;
        if (readable[index]) loaded[index] = loaded[index] << 8 | static_cast<uint32_t>(*octet);
      }
    }
    using address_rules::Index;
    for (int index : {Index::Mask, Index::IP, Index::Gateway, Index::DNS1, Index::DNS2}) {
      if (readable[index] && address_rules::Stands(index, loaded[index], kept))
        kept[index] = loaded[index];
      else
        in.DropPart(key, kNames[index]);
    }
    PutAddresses(c, kept);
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
  // The addresses are taken only together: a gateway or name server left
  // behind by a new address or mask is emptied, anything else that cannot
  // stand refuses the whole configuration.
  XPM_IFConfig& kept = Network().config[wireless];
  address_rules::Addresses addresses = AddressesOf(*config);
  if (!address_rules::Settle(AddressesOf(kept), addresses)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  kept = *config;
  PutAddresses(kept, addresses);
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
