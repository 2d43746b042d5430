// The access points a wireless scan found, eight rows at a time under four
// headings: name, MAC address (or the 802.11 modes), channel and signal. The
// rows live in the device interface's table; the list only shows them. OK on
// a named row selects that access point for the set-up pages.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ListForm {

class ApCourier : public ListCourier {
  EW_CLASS()
 public:
  ApCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t Protocol = 0;
  uint8_t Signal = 0;
  uint8_t Channel = 0;
  Ew::String NetworkName;
  Ew::String MacAddress;
};

class ApItem : public ListItem {
  EW_CLASS()
 public:
  ApItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  void OnSetText(XString value) override;

  uint8_t OnGetChannel() const { return Channel; }
  void OnSetChannel(uint8_t value);
  uint8_t OnGetSignal() const { return Signal; }
  void OnSetSignal(uint8_t value);
  XString OnGetNetworkName() const { return NetworkName; }
  void OnSetNetworkName(XString value);

  uint8_t Channel = 2;
  uint8_t Signal = 0;
  Ew::String NetworkName;
  Views::Text AddressText{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text SignalText{this, 0};
  Views::Rectangle Separators[3]{{this, 0}, {this, 0}, {this, 0}};

 protected:
  void ClearColumns();
  void RefreshRow(XObject*) { Refresh(); }
};

// The same row with the 802.11 modes in the address column.
class ApItem_Protocol : public ApItem {
  EW_CLASS()
 public:
  ApItem_Protocol(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  uint8_t OnGetProtocol() const { return Protocol; }
  void OnSetProtocol(uint8_t value);

  uint8_t Protocol = 0;
};

class AccessPointList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t IndicatorX = 690;

  AccessPointList(XObject* link, XHandle argument);

  // Shows the kept results when the set-up asked for them, else scans.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // Starts a scan for every network and shows the list empty and disabled.
  void StartScan();
  // Loads the results; with any, the list shows them. Their number.
  int32_t GetScanResult();
  // OK on a row: selects its access point (and joins it by the stored PIN).
  void ConnectAP(XObject* sender);

  XString OnGetPIN() const { return PIN; }
  void OnSetPIN(XString value) { PIN = value; }
  bool OnGetProtocolMode() const { return ProtocolMode; }
  void OnSetProtocolMode(bool value) { ProtocolMode = value; }
  XSlot OnGetOnConnectAP() const { return OnConnectAP; }
  void OnSetOnConnectAP(XSlot value) { OnConnectAP = value; }

  static XObject* GetApItemData(ListDataSource* source, int32_t row);

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  Views::Text Headings[4]{{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  bool ProtocolMode = false;
  Ew::String PIN;
  XSlot OnConnectAP;

 private:
  void MoveIndicators(int32_t x);
};

// The scan dialog's list: six rows of name, a lock for secured networks,
// the 802.11 modes and a signal bar. OK on a row remembers the network and
// its security for the dialog.
class WyrApCourier : public ListCourier {
  EW_CLASS()
 public:
  WyrApCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t Security = 0;
  uint8_t Protocol = 0;
  uint8_t Signal = 0;
  Ew::String NetworkName;
  Ew::String MacAddress;
};

class WyrApItem : public ListItem {
  EW_CLASS()
 public:
  WyrApItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  uint8_t OnGetSecurity() const { return Security; }
  void OnSetSecurity(uint8_t value);
  uint8_t OnGetSignal() const { return Signal; }
  void OnSetSignal(uint8_t value);
  uint8_t OnGetProtocol() const { return Protocol; }
  void OnSetProtocol(uint8_t value);
  XString OnGetNetworkName() const { return NetworkName; }
  void OnSetNetworkName(XString value);

  uint8_t Security = 0;
  uint8_t Signal = 0;
  uint8_t Protocol = 0;
  Ew::String NetworkName;
  SkinBin::ProgressWyr SignalBar{this, 0};
  Views::Text ProtocolText{this, 0};
  Views::Image LockImage{this, 0};
};

class WyrAccessPointList : public ListClass {
  EW_CLASS()
 public:
  WyrAccessPointList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void StartScan();
  int32_t GetScanResult();
  // OK on a named row: remembers it, and joins it at once when it is open.
  void ConnectAP(XObject* sender);

  XSlot OnGetOnConnectAP() const { return OnConnectAP; }
  void OnSetOnConnectAP(XSlot value) { OnConnectAP = value; }

  static XObject* GetWyrApItemData(ListDataSource* source, int32_t row);

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  Views::Text Headings[4]{{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  int8_t SelectedSecurity = 0;
  Ew::String SelectedNetworkName;
  XSlot OnConnectAP;
};

// The text of an 802.11 mode mask; masks of 16 and above count as 0.
XString ProtocolText(int32_t mask);
// The text of a signal step; steps above 4 count as 4.
XString SignalText(int32_t level);

}  // namespace ListForm
