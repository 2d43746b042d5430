/*
 * Shows one scanned network in two steps: a list built on the assisted set-up's scan page, and a
 * read-only page of six rows for the entry picked there. Each page names the other as a
 * neighbouring state. The details page takes the choice from the device's scan table, through
 * SelectedAccessPoint, and not from its own parameter. On the way back it sets KeepScanResults on
 * that same table, which the list page reads when it initializes.
 */
#include "units/NetworkMenus/AccessPointInformation.h"

#include <string>

#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/NetworkStatus/Texts.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(Network::WirelessInformation_ApList, Network::AssistedSetup_ApList)
EW_DEFINE_CLASS(Network::WInfo_ApInfo, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Network::WirelessInformation_ApInfo, Network::NetworkWidgetClass)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kRowPitch = 26;
// The security method of a record made up for nothing chosen: WPA2-PSK, AES.
constexpr int8_t kEmptyRecordMethod = 4;

// Null when there is no device interface, so each caller tests the result before using it.
SkinBin::NetworkSetup* ScanResults() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

}  // namespace

// WirelessInformation_ApList

WirelessInformation_ApList::WirelessInformation_ApList(XObject* link, XHandle argument)
    : AssistedSetup_ApList(link, argument) {
  // The base constructor has already pointed both states at the set-up pages. Assigning them after
  // it sends a chosen network to the read-only page instead of AssistedSetup_ApInfo.
  PrevState = &WirelessInformationMenu::EwClass;
  NextState = &WirelessInformation_ApInfo::EwClass;
  OnSetCaption(WirelessText(NetworkStatus::TextWirelessInformation));
  List.OnSetProtocolMode(true);
}

// WInfo_ApInfo

WInfo_ApInfo::WInfo_ApInfo(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetBounds(MakeRect(0, 0, 415, 156));
  OnSetTimeOutValue(0);
  const std::pair<ApInfoItem*, const XVariant<XStringConst>*> rows[] = {
      {&StatusRow, &NetworkStatus::TextStatus},   {&SignalRow, &NetworkStatus::TextSignal},
      {&SpeedRow, &NetworkStatus::TextSpeed},     {&ModeRow, &NetworkStatus::TextMode},
      {&ChannelRow, &NetworkStatus::TextChannel}, {&NetworkNameRow, &NetworkStatus::TextNetworkName}};
  // Tops run 0, 26, 52 up to 130. A row is 25 high, which leaves a gap of 1, and the last one ends
  // at 155, inside the form's height of 156.
  int32_t top = 0;
  for (const auto& [row, caption] : rows) {
    row->OnSetBounds(MakeRect(0, top, 415, top + 25));
    row->OnSetText(WirelessText(*caption));
    row->OnSetValueString(EwNewStringAnsi(""));
    Add(row, 0);
    top += kRowPitch;
  }
}

void WInfo_ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingForm::Initialize(parameter);
  // The cast gives null for missing data and for an object of another class alike, so both end in
  // the blank record below.
  auto* record = parameter ? Ew::Cast<Structures::WLAN_Info>(parameter->Data.get()) : nullptr;
  if (!record) {
    record = Ew::New<Structures::WLAN_Info>();
    record->NetworkName = EwNewStringAnsi("");
    record->SecurityMethod = kEmptyRecordMethod;
  }
  LoadWlanInfo(record);
}

// A listed network is shown whether or not the set has joined it.
void WInfo_ApInfo::LoadWlanInfo(Structures::WLAN_Info* record) {
  if (!record) return;
  Record = record;
  // The texts are made once from the record; a later change in it shows only after another call.
  // Any State other than 1 reads as disconnected.
  StatusRow.OnSetValueString(
      WirelessText(record->State == 1 ? NetworkStatus::TextConnected : NetworkStatus::TextDisconnected));
  SignalRow.OnSetValueString(WirelessSignalText(record->Signal));
  SpeedRow.OnSetValueString(WirelessSpeedText(record->Rate));
  ModeRow.OnSetValueString(WirelessProtocolText(record->Protocol));
  ChannelRow.OnSetValueString(EwNewStringAnsi(std::to_string(record->Channel).c_str()));
  NetworkNameRow.OnSetValueString(record->NetworkName ? static_cast<XString>(record->NetworkName) : EwNewStringAnsi(""));
}

// WirelessInformation_ApInfo

WirelessInformation_ApInfo::WirelessInformation_ApInfo(XObject* link, XHandle argument)
    : NetworkWidgetClass(link, argument) {
  // The same 415 by 156 the form gives itself, moved to 27, 45, so the six rows fit.
  Details.OnSetBounds(MakeRect(27, 45, 442, 201));
  // A page to read: the rows never take the focus.
  Details.OnSetEnabled(false);
  Add(&Details, 0);
  OnSetBounds(MakeRect(0, 0, 470, 220));
  // Both directions lead to the list, as no further page follows this one.
  NextState = &WirelessInformation_ApList::EwClass;
  PrevState = &WirelessInformation_ApList::EwClass;
  IsModal = false;
  OnSetCaption(WirelessText(NetworkStatus::TextWirelessInformation));
  HelpString = Load(TextHelpBack);
  HelpMask = 0x40000;
  OnSetShowWaiting(WaitingIdle);
}

void WirelessInformation_ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  Structures::WLAN_Info* chosen = nullptr;
  if (SkinBin::NetworkSetup* table = ScanResults()) {
    int32_t index = table->SelectedAccessPoint;
    // The index is held against the reported count and the array's capacity, so neither a stale
    // choice nor a count above the capacity reads past the table. An index that fails leaves
    // chosen null, and Details then shows its blank record.
    if (index >= 0 && index < table->AccessPointCount && index < SkinBin::NetworkSetup::AccessPointCapacity)
      chosen = table->AccessPoints[index];
  }
  Details.Initialize(Primitives::NewRoutingParameter(this, chosen));
}

XObject* WirelessInformation_ApInfo::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == Core::Ok) {
    // OK only restarts the time-out and ends here; the base class does not see it.
    ResetTimeout(this);
    return this;
  }
  return NetworkWidgetClass::HandleEvent(event);
}

// The list shows the same networks again instead of scanning.
void WirelessInformation_ApInfo::EnterPrevState(XObject* sender) {
  // Set before the base call, because the list page looks at the flag in its Initialize and then
  // starts idle.
  if (SkinBin::NetworkSetup* table = ScanResults()) table->KeepScanResults = true;
  NetworkWidgetClass::EnterPrevState(sender);
}

}  // namespace Network
