// The first page of the assisted set-up: it scans for access points, lists
// them, and hands the chosen one to the details page. A scan that finds
// nothing, or does not end in time, says "No APs found."; red scans again.
#pragma once

#include "units/ListForm/AccessPointList.h"
#include "units/Network/NetworkWidget.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Network {

class NoApFound : public Primitives::KeyRoutingCtrl {
  EW_CLASS()
 public:
  NoApFound(XObject* link, XHandle argument);

  Views::Rectangle Background{this, 0};
  Views::Border Frame{this, 0};
  Views::Text Message{this, 0};
};

class AssistedSetup_ApList : public NetworkWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t FirstScanTimeOut = 120000;
  static constexpr int32_t IdleTimeOut = 60000;

  AssistedSetup_ApList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // Stops the scan with the page.
  void DoCancel(XObject* sender) override;

  void ConfigScan(bool scanning);
  void ScanTimeout(XObject* sender);
  void ShowNoApFound(bool show);
  void DoSelectAP(XObject* sender);

  ListForm::AccessPointList List{this, 0};
  Ew::Ref<NoApFound> NoApBox;
  // Where the box's top-left corner goes, in page coordinates.
  XPoint NoApOrigin{283, 145};
};

// The framed family's "Scan for Access Points": it scans, lists what it
// found and opens the next dialog for the chosen network: the key entry for
// a secured one, the question for an open one, or in WPS PIN mode the PIN
// dialog the PIN mode option names.
class WirelessScanDialog : public WyrNetworkWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t JoinScanMode = 0, WpsPinScanMode = 1;
  static constexpr int32_t IdleTimeOut = 60000;

  WirelessScanDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterNextState(XObject* sender) override;
  void DoCancel(XObject* sender) override;

  void ConfigScan(bool scanning);
  void ScanTimeout(XObject* sender);
  void ShowNoApFound(bool show);
  void DoSelectAP(XObject* sender);
  // The viewer agreed to join the chosen open network without encryption.
  void JoinOpenNetwork();
  // The question was answered No: the list shows again.
  void ShowAgain();

  ListForm::WyrAccessPointList List{this, 0};
  Ew::Ref<NoApFound> NoApBox;
  int32_t ScanMode = JoinScanMode;
};

}  // namespace Network
