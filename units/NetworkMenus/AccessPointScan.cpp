/*
 * Runs the two pages that scan for wireless networks and let the viewer choose one: a set-up page
 * and a framed dialog, which share their scanning behaviour through two templates. ShowWaiting is
 * the state they work by: WaitingBusy blocks a choice and a second scan, and the scan's completion
 * event or the time-out brings back WaitingIdle. The embedded list is told to scan and gives the
 * number found through GetScanResult. A choice ends in EnterNextState, for which the dialog first
 * settles NextState by its scan mode and the network's security.
 */
#include "units/NetworkMenus/AccessPointScan.h"

#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/NetworkDialogs.h"
#include "units/Network/NetworkTexts.h"
#include "units/Network/WpsDialogs.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/NetworkMenus/WirelessTexts.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::NoApFound, Primitives::KeyRoutingCtrl)
EW_DEFINE_CLASS(Network::AssistedSetup_ApList, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::WirelessScanDialog, Network::WyrNetworkWidgetClass)

namespace Network {

using Core::MakeRect;

namespace {

constexpr XColor kNoApBackground{0x0B, 0x0A, 0x09, 0xFF};

SkinBin::NetworkSetup* ScanTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

// The scanning pattern the list pages and the scan dialog share.
template <class Page>
void ConfigScanOf(Page& page, bool scanning) {
  // The time-out has two meanings: during a scan it ends the waiting through ScanTimeout, and when
  // idle it runs ClearAll on the page.
  if (scanning) {
    page.ShowNoApFound(false);
    page.OnSetShowWaiting(WaitingBusy);
    page.OnTimeOut = Ew::MakeSlot<&Page::ScanTimeout>(&page);
  } else {
    page.OnSetShowWaiting(WaitingIdle);
    // Only the idle branch sets a value. The set-up page's first scan therefore runs on the 120000
    // from its constructor, and a scan started later with red runs on the 60000 left here.
    page.OnSetTimeOutValue(Page::IdleTimeOut);
    page.OnTimeOut = Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(&page);
  }
  // Done last, when the slot and the value for the new state are in place.
  page.SetTimeout(true);
  page.ResetTimeout(&page);
}

// NoApBox doubles as the record of whether the notice is up. Showing it twice adds no second box,
// and hiding it when there is none leaves the focus alone.
template <class Page>
void ShowNoApFoundOf(Page& page, bool show, XPoint origin) {
  if (show) {
    if (page.NoApBox) return;
    auto* box = Ew::New<NoApFound>();
    // At 283, 145 the box of 260 by 60 reaches to 543, 205, which lies inside both the 750 by 320
    // page and the 560 by 360 dialog.
    box->OnSetBounds(Core::RectAt(box->Bounds, origin));
    page.Add(box, 0);
    page.NoApBox = box;
    return;
  }
  if (NoApFound* box = page.NoApBox) {
    page.Remove(box);
    page.NoApBox = nullptr;
    page.OnSetFocus(&page.List);
  }
}

}  // namespace

// NoApFound

NoApFound::NoApFound(XObject* link, XHandle argument) : Primitives::KeyRoutingCtrl(link, argument) {
  OnSetBounds(MakeRect(0, 0, 260, 60));
  Background.OnSetBounds(MakeRect(0, 0, 260, 60));
  Background.OnSetColor(kNoApBackground);
  Frame.OnSetBounds(MakeRect(0, 0, 260, 60));
  Frame.OnSetWidth(1);
  Frame.OnSetColor(SkinBin::Art::StandardTextColor);
  Message.OnSetBounds(MakeRect(20, 10, 232, 50));
  Message.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  Message.OnSetAlignH(0);
  Message.OnSetAlignV(1);
  Message.OnSetColor(SkinBin::Art::StandardTextColor);
  Message.OnSetString(WirelessText(NetworkMenus::TextNoAPsFound));
  // Added from back to front: the background is opaque and would cover the frame and the message
  // if it came after them.
  Add(&Background, 0);
  Add(&Frame, 0);
  Add(&Message, 0);
  // A notice: it never takes the focus from the list.
  OnSetEnabled(false);
}

// AssistedSetup_ApList

AssistedSetup_ApList::AssistedSetup_ApList(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  List.OnSetBounds(MakeRect(19, 50, 729, 300));
  List.OnSetOnConnectAP(Ew::MakeSlot<&AssistedSetup_ApList::DoSelectAP>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  OnSetBounds(MakeRect(0, 0, 750, 320));
  // Slot and value must be there before Initialize, whose ConfigScan switches the time-out on
  // without setting a value for a scan.
  OnTimeOut = Ew::MakeSlot<&AssistedSetup_ApList::ScanTimeout>(this);
  OnSetTimeOutValue(FirstScanTimeOut);
  IsModal = true;
  NextState = &AssistedSetup_ApInfo::EwClass;
  PrevState = WirelessSetupMenuClass();
  OnSetCaption(WirelessText(NetworkMenus::TextAssistedSetup));
  HelpString = HelpTexts({&TextHelpEnter, &NetworkMenus::TextHelpAPScan, &TextHelpBack});
  HelpMask = 0x41200;
  OnSetShowWaiting(WaitingBusy);
}

void AssistedSetup_ApList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  SkinBin::NetworkSetup* table = ScanTable();
  // Without a table, or with nothing kept, the page starts as scanning. With kept results it
  // starts idle, so DoSelectAP accepts a choice at once.
  ConfigScan(!(table && table->KeepScanResults));
  List.Initialize(Primitives::NewRoutingParameter(this));
}

void AssistedSetup_ApList::ConfigScan(bool scanning) {
  ConfigScanOf(*this, scanning);
}

// The scan may still end later; its results then fill the list.
void AssistedSetup_ApList::ScanTimeout(XObject*) {
  // Going idle first lets red start another scan while the notice is up.
  ConfigScan(false);
  ShowNoApFound(true);
}

void AssistedSetup_ApList::ShowNoApFound(bool show) {
  ShowNoApFoundOf(*this, show, NoApOrigin);
}

XObject* AssistedSetup_ApList::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::WlanScanCompleteEvent>(event)) {
    // A completion that arrives after the time-out takes this path too. If networks were found,
    // the notice that ScanTimeout put up is removed again.
    ConfigScan(false);
    int32_t found = List.GetScanResult();
    // A disabled list could not keep the page's focus while it scanned.
    if (found > 0) OnSetFocus(&List);
    ShowNoApFound(found == 0);
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    // Any key press that gets this far takes the notice away, also one that the base class handles
    // afterwards.
    ShowNoApFound(false);
    if (key->KeyCode == Core::Ok) return this;
    if (key->KeyCode == Core::Red) {
      // Red during a scan is used up without starting a second one.
      if (ShowWaiting != WaitingBusy) {
        ConfigScan(true);
        List.StartScan();
      }
      return this;
    }
  }
  return NetworkWidgetClass::HandleEvent(event);
}

void AssistedSetup_ApList::DoSelectAP(XObject*) {
  // A choice made while scanning is dropped, since the list may still be filling.
  if (ShowWaiting == WaitingBusy) return;
  EnterNextState(this);
}

void AssistedSetup_ApList::DoCancel(XObject* sender) {
  if (SkinBin::NetworkSetup* table = ScanTable()) table->WLAN_StopScan();
  NetworkWidgetClass::DoCancel(sender);
}

// WirelessScanDialog

namespace {
constexpr int32_t kEnrollPinMode = 0, kRegisterPinMode = 1;
constexpr int8_t kAnyMethod = -1;

// This dialog took the keys as a modal form; without it they would go to
// the menu page hidden beneath instead of the dialog it opened.
void KeysToPopups(NonMenuSystem::NonMenuSystem* popups) {
  if (popups && popups->ParentGroup) popups->ParentGroup->OnSetFocus(popups);
}
}  // namespace

WirelessScanDialog::WirelessScanDialog(XObject* link, XHandle argument) : WyrNetworkWidgetClass(link, argument) {
  List.OnSetBounds(MakeRect(16, 56, 476, 266));
  List.OnSetOnConnectAP(Ew::MakeSlot<&WirelessScanDialog::DoSelectAP>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  OnSetBounds(MakeRect(0, 0, 560, 360));
  IsShortcut = true;
  NextState = &NetworkStatusDialog::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextScanForAccessPoints));
  OnSetFrameWidth(0);
  OnSetShowWaiting(WaitingBusy);
}

void WirelessScanDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrNetworkWidgetClass::Initialize(parameter);
  // The opening parameter carries the scan mode in its Value, the same way EnterNextState hands it
  // on. Without one the dialog keeps JoinScanMode.
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr) ScanMode = open->Value;
  SkinBin::NetworkSetup* table = ScanTable();
  ConfigScan(!(table && table->KeepScanResults));
  List.Initialize(Primitives::NewRoutingParameter(this));
}

// The first scan is bounded by the dialog's own time-out; the value stays.
void WirelessScanDialog::ConfigScan(bool scanning) {
  ConfigScanOf(*this, scanning);
}

void WirelessScanDialog::ScanTimeout(XObject*) {
  ConfigScan(false);
  ShowNoApFound(true);
}

void WirelessScanDialog::ShowNoApFound(bool show) {
  ShowNoApFoundOf(*this, show, XPoint{283, 145});
}

XObject* WirelessScanDialog::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::WlanScanCompleteEvent>(event)) {
    ConfigScan(false);
    int32_t found = List.GetScanResult();
    if (found > 0) OnSetFocus(&List);
    ShowNoApFound(found == 0);
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Here a key does not clear the notice by itself: red removes it through ConfigScan(true), and
  // OK leaves it standing.
  if (key && key->IsDown && (key->KeyCode == Core::Red || key->KeyCode == Core::Ok)) {
    if (key->KeyCode == Core::Red && ShowWaiting != WaitingBusy) {
      ConfigScan(true);
      List.StartScan();
    }
    // Both keys restart the time-out, even a red that is otherwise ignored because a scan is
    // running.
    ResetTimeout(this);
    return this;
  }
  return WyrNetworkWidgetClass::HandleEvent(event);
}

void WirelessScanDialog::DoSelectAP(XObject*) {
  if (ShowWaiting == WaitingBusy) return;
  // In PIN mode the network's own security plays no part; the device's PIN mode picks the dialog.
  // An answer other than 0 or 1, such as the -1 used without a device, leaves NextState as it was.
  if (ScanMode == WpsPinScanMode) {
    SkinBin::Wrapper* device = MainApp::DeviceInterface();
    int32_t mode = device ? device->OnGetWPSPinMode() : -1;
    if (mode == kEnrollPinMode) NextState = &WPSGeneratePinDialog::EwClass;
    if (mode == kRegisterPinMode) NextState = &PinEnterDialog::EwClass;
  } else if (List.SelectedSecurity != 0) {
    NextState = &PinEnterDialog::EwClass;
  } else {
    // An open network: ask first, as every other way in does.
    CheckNoEncryption::Ask(*this);
    KeysToPopups(OwnerSubSystem);
    // No state is entered yet: JoinOpenNetwork or ShowAgain goes on from the answer.
    return;
  }
  EnterNextState(this);
}

void WirelessScanDialog::ShowAgain() {
  OnSetVisible(true);
  // KeysToPopups moved the parent's focus away when the question opened, so being visible alone
  // would not bring the keys back.
  if (ParentGroup) ParentGroup->OnSetFocus(this);
}

void WirelessScanDialog::JoinOpenNetwork() {
  // Shown first because a join that does not start leaves the viewer on this list.
  ShowAgain();
  SkinBin::NetworkSetup* table = ScanTable();
  auto* request = Ew::New<Structures::WLAN_Connection>();
  request->SecurityMethod = kAnyMethod;
  request->NormalMode = 0;
  request->NetworkName = List.SelectedNetworkName;
  if (!table || !table->WLAN_JoinNetwork(request)) {
    // Nothing to wait for: the list stays.
    ShowNoApFound(true);
    // The box is created with the "No APs found." text and reworded afterwards. The new wording
    // goes with this box; the next one starts with the usual text again.
    if (NoApFound* box = NoApBox) box->Message.OnSetString(Load(TextJoinNotStarted));
    return;
  }
  // DoSelectAP picks no class for an open network, so it is named here.
  NextState = &NetworkStatusDialog::EwClass;
  EnterNextState(this);
}

void WirelessScanDialog::EnterNextState(XObject*) {
  // The dialog closes in either case; without a next class or an owner nothing opens after it.
  Close();
  if (!NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  // Names this dialog as the state to go back to, while the parameter carries the mode and the
  // chosen network's name forward.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Value = ScanMode;
  open->Text = List.SelectedNetworkName;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
  KeysToPopups(OwnerSubSystem);
}

void WirelessScanDialog::DoCancel(XObject* sender) {
  if (SkinBin::NetworkSetup* table = ScanTable()) table->WLAN_StopScan();
  WyrNetworkWidgetClass::DoCancel(sender);
}

}  // namespace Network
