// The wireless information page's way to the networks around: the scanned
// list with each network's mode, and a read-only page of the chosen one.
// Nothing here joins a network or changes a setting.
#pragma once

#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/AccessPointScan.h"

namespace Network {

// The assisted set-up's list, whose last column tells each network's mode.
class WirelessInformation_ApList : public AssistedSetup_ApList {
  EW_CLASS()
 public:
  WirelessInformation_ApList(XObject* link, XHandle argument);
};

// Six read-only rows of one network: status, signal, speed, mode, channel
// and name.
class WInfo_ApInfo : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  WInfo_ApInfo(XObject* link, XHandle argument);

  // Data: the record to show; anything else shows an empty record.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void LoadWlanInfo(Structures::WLAN_Info* record);

  ApInfoItem StatusRow{this, 0};
  ApInfoItem SignalRow{this, 0};
  ApInfoItem SpeedRow{this, 0};
  ApInfoItem ModeRow{this, 0};
  ApInfoItem ChannelRow{this, 0};
  ApInfoItem NetworkNameRow{this, 0};
  Ew::Ref<Structures::WLAN_Info> Record;
};

// The chosen network of the list; Back returns to the same results.
class WirelessInformation_ApInfo : public NetworkWidgetClass {
  EW_CLASS()
 public:
  WirelessInformation_ApInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterPrevState(XObject* sender) override;

  WInfo_ApInfo Details{this, 0};
};

}  // namespace Network
