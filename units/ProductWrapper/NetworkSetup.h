// Wired and wireless network operations of the device interface: the two
// devices, their addressing, the wireless scan and join, WPS.
#pragma once

#include "runtime/ewrt.h"
#include "units/Structures/Records.h"

namespace SkinBin {

class NetworkSetup : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t Wired = 0;
  static constexpr int32_t Wireless = 1;
  static constexpr int32_t AccessPointCapacity = 20;
  // The PIN the WPS page starts from; a setting of the store.
  static constexpr int32_t DefaultWPSFallbackPin = 2816349;

  NetworkSetup(XObject* link = nullptr, XHandle argument = 0);

  // Applies a configuration to a device; nothing for device -1 or no record.
  // False when the middleware refused it.
  bool LAN_SetIfConfig(int32_t device, Structures::IF_Configuration* configuration);
  // A new record of the device's addressing; empty when the middleware fails.
  Structures::IF_Configuration* LAN_GetIfState(int32_t device);
  // Non-zero while the device (0 wired, 1 wireless) is switched on.
  int8_t LAN_GetDevState(int32_t device);
  // 0 while the wired device is on, else 1 while the wireless one is, else -1.
  int32_t LAN_GetActivatedDev();
  void LAN_Enable(bool on);
  void WLAN_Enable(bool on);
  // Upper case; empty when the device cannot say.
  XString LAN_GetMacAddr(int32_t device);
  uint8_t LAN_GetLinkState(int32_t device);
  uint8_t LAN_IsMonitorEnabled(int32_t device);
  void LAN_EnableMonitor(bool on);
  // Masks of 16 and above and -1 run all four tests (15).
  void LAN_TestConnection(int32_t mask);
  void LAN_QuitTestConnection();
  // An empty SSID scans for every network; the results come with the
  // scan-complete event.
  void WLAN_ScanAccessPoint(XString ssid);
  void WLAN_StopScan();
  // Loads the last scan's networks with a name into AccessPoints.
  int32_t WLAN_LoadAccessPoints();
  Structures::WLAN_Info* WLAN_GetStatus();
  // Leaves the current network first; false when the join fails.
  bool WLAN_JoinNetwork(Structures::WLAN_Connection* connection);
  void WLAN_QuitNetwork();
  void WPS_Join(Structures::WPS_Connection* connection);
  // A fresh PIN; -1 when the middleware cannot make one.
  int32_t WPS_GeneratePin();
  // The stored fallback PIN, its default while the store holds none.
  int32_t WPSFallbackPin();

  // Fields, in declaration order.
  // Set by a page that goes back to its access-point list, so that the list
  // shows these results again instead of scanning.
  bool KeepScanResults = false;
  Ew::Ref<Structures::WLAN_Info> AccessPoints[AccessPointCapacity];
  int32_t AccessPointCount = 0;
  // 0-based index of the access point chosen in a list.
  int32_t SelectedAccessPoint = 0;
  // The network of the manual pages, or none.
  Ew::Ref<Structures::WLAN_Info> ManualAccessPoint;
  Ew::Ref<Structures::WLAN_Info> Status;
};

}  // namespace SkinBin
