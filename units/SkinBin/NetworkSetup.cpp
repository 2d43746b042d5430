/*
 * Translates between the menus' addressing record and the middleware's, in both directions. Each
 * address is copied as four raw bytes, and the Wireless device maps to middleware number 1, any
 * other to 0.
 */
#include "units/SkinBin/NetworkSetup.h"

#include <cstdio>
#include <cstring>

#include "platform/xpm_network.h"

EW_DEFINE_CLASS(SkinBin::NetworkSetup, XObject)

namespace SkinBin {

NetworkSetup::NetworkSetup(XObject* link, XHandle argument) : XObject(link, argument) {}

void NetworkSetup::LAN_SetIfConfig(int32_t device, Structures::IF_Configuration* configuration) {
  if (device == -1 || !configuration) return;
  // Zeroed first, so fields not set below reach the middleware as 0.
  XPM_IFConfig record{};
  record.mode = static_cast<int8_t>(configuration->Mode);
  std::memcpy(record.address, configuration->Address, 4);
  std::memcpy(record.subnet_mask, configuration->SubnetMask, 4);
  std::memcpy(record.gateway, configuration->Gateway, 4);
  std::memcpy(record.dns1, configuration->Dns1, 4);
  std::memcpy(record.dns2, configuration->Dns2, 4);
  // A non-zero status is only printed; the caller gets no sign of the failure.
  if (int status = XPM_LAN_SetIFConfig(device == Wireless ? 1 : 0, &record)) {
    std::printf(" XPM_LAN_SetIFConfig FAILED %d\n", status);
    std::fflush(stdout);
  }
}

Structures::IF_Configuration* NetworkSetup::LAN_GetIfState(int32_t device) {
  auto* configuration = Ew::New<Structures::IF_Configuration>();
  XPM_IFConfig answer{};
  // The record is filled only on success, but it is returned in both cases, so the result does not
  // show whether the query worked.
  if (XPM_LAN_GetIFState(device == Wireless ? 1 : 0, &answer) == 0) {
    configuration->Mode = static_cast<uint8_t>(answer.mode);
    std::memcpy(configuration->Address, answer.address, 4);
    std::memcpy(configuration->SubnetMask, answer.subnet_mask, 4);
    std::memcpy(configuration->Gateway, answer.gateway, 4);
    std::memcpy(configuration->Dns1, answer.dns1, 4);
    std::memcpy(configuration->Dns2, answer.dns2, 4);
  }
  return configuration;
}

}  // namespace SkinBin
