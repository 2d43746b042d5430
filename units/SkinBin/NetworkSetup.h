// Wired and wireless network operations of the device interface: the
// addressing of the two devices.
#pragma once

#include "runtime/ewrt.h"
#include "units/Structures/Records.h"

namespace SkinBin {

class NetworkSetup : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Wired = 0;
  static constexpr int32_t Wireless = 1;

  NetworkSetup(XObject* link = nullptr, XHandle argument = 0);

  // Applies a configuration to a device; nothing for device -1 or no record.
  void LAN_SetIfConfig(int32_t device, Structures::IF_Configuration* configuration);
  // A new record of the device's addressing; empty when the middleware fails.
  Structures::IF_Configuration* LAN_GetIfState(int32_t device);
};

}  // namespace SkinBin
