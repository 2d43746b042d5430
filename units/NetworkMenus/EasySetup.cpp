/*
 * Runs the WPS set-up as a chain of pages. The menu either starts a push-button join and opens its
 * waiting page, or opens the list page, which makes a PIN and hands it to the list before a
 * network is chosen. Both waiting pages share a base class in which the connect event and the
 * time-out move Result on from Waiting, while the subclasses supply the texts and the completion
 * page. The join has to be started before a waiting page opens, because that page listens for the
 * outcome and starts nothing itself.
 */
#include "units/NetworkMenus/EasySetup.h"

#include <cstdio>

#include "units/Core/Geometry.h"
#include "units/Events/NetworkEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/WirelessTexts.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::EasySetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(Network::EasySetupWaitPage, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::EasySetupPBC, Network::EasySetupWaitPage)
EW_DEFINE_CLASS(Network::EasySetupPIN, Network::EasySetupWaitPage)
EW_DEFINE_CLASS(Network::EasySetupPIN_ApList, Network::AssistedSetup_ApList)
EW_DEFINE_CLASS(Network::EasySetup_PINApInfo, Network::EasySetup_ApInfo)

namespace Network {

using Core::MakeRect;

namespace {

// A connect event with any other status counts as a failed join.
constexpr int32_t kWpsJoinedStatus = 2;
constexpr int32_t kPinConfiguration = 1;
constexpr int32_t kStartScanHelpMask = 0x40200;
constexpr int32_t kFailedHelpMask = 0x200;
constexpr int32_t kEasyMenuHeight = 128;
constexpr XPoint kPinNoApOrigin{283, 223};

// Null when there is no device interface, so callers test the result first. It points into the
// device object and is not theirs to free.
SkinBin::NetworkSetup* WpsTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

}  // namespace

// EasySetupMenu

EasySetupMenu::EasySetupMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 6;
  PrevState = WirelessSetupMenuClass();
  ConfigurationRow = AddRow<MenuSystem::SubMenuItemValueSelect>(WirelessText(NetworkMenus::TextWPSConfiguration),
                                                                 OptionDatabase::OPTION_TYPE_WPS_CONFIGURATION);
  // Left and Right switch it; OK opens nothing.
  ConfigurationRow->OnSetOnActivate(XSlot{});
  StartScanRow = AddRow<MenuSystem::SubMenuItem>(WirelessText(NetworkMenus::TextStartScan));
  StartScanRow->OnSetOnActivate(Ew::MakeSlot<&EasySetupMenu::StartScanSlot>(this));
  StartScanRow->OnSetHelpString(HelpTexts({&TextHelpEnter, &TextHelpBack}));
  StartScanRow->OnSetHelpMask(kStartScanHelpMask);
  ItemsNum = 2;
  OnSetCaption(WirelessText(NetworkMenus::TextEasySetup));
}

// The constructor stored finished strings, so the caption and the rows keep their old texts until
// they are loaded again here.
void EasySetupMenu::EwReInit() {
  MenuSystem::ThirdMenu::EwReInit();
  OnSetCaption(WirelessText(NetworkMenus::TextEasySetup));
  if (ConfigurationRow) ConfigurationRow->OnSetText(WirelessText(NetworkMenus::TextWPSConfiguration));
  if (StartScanRow) StartScanRow->OnSetText(WirelessText(NetworkMenus::TextStartScan));
}

void EasySetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  // The top edge and the width stay as the base class left them and the height is forced: a top of
  // 100 gives a bottom of 228.
  OnSetBounds(MakeRect(Bounds.Point1.X, Bounds.Point1.Y, Bounds.Point2.X, Bounds.Point1.Y + kEasyMenuHeight));
}

// The target page is picked at each activation, because the configuration row may have been
// switched since the last one. NextState therefore has to be set before DoActivate runs.
void EasySetupMenu::StartScanSlot(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device || !StartScanRow) return;
  // Any configuration other than the PIN one takes the push-button path.
  if (device->OnGetWPSConfiguration() == kPinConfiguration) {
    StartScanRow->NextState = &EasySetupPIN_ApList::EwClass;
  } else {
    auto* request = Ew::New<Structures::WPS_Connection>();
    request->PushButton = 1;
    device->Network.WPS_Join(request);
    StartScanRow->NextState = &EasySetupPBC::EwClass;
  }
  DoActivate(StartScanRow);
}

// EasySetupWaitPage and its two pages

EasySetupWaitPage::EasySetupWaitPage(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 470, 130));
  OnTimeOut = Ew::MakeSlot<&EasySetupWaitPage::DoTimeout>(this);
  OnSetTimeOutValue(WaitTimeOut);
  // Both directions lead to the menu at first; DoTimeout replaces NextState with the completion
  // page once the join is found.
  NextState = &EasySetupMenu::EwClass;
  PrevState = &EasySetupMenu::EwClass;
  InfoText.OnSetAlignV(1);
  OnSetShowWaiting(WaitingBusy);
  PromptCancel = true;
}

void EasySetupWaitPage::QuitJoin() {
  if (SkinBin::NetworkSetup* table = WpsTable()) table->WLAN_QuitNetwork();
}

// A connect event ends here even when it is ignored. Without the check on Result, a late event
// could turn a page that already shows a failure into a success.
XObject* EasySetupWaitPage::HandleEvent(Core::Event* event) {
  if (auto* connected = Ew::Cast<Events::WlanConnectCompleteEvent>(event)) {
    // Only the outcome of the join this page waits for counts.
    if (Result != Waiting) return this;
    if (connected->Status == kWpsJoinedStatus) {
      SetResult(Found);
      // The page stays up long enough for its text to be read: the time-out is shortened to 2000
      // ms and restarted, and DoTimeout then sees Found and moves on.
      OnSetTimeOutValue(FoundDwell);
      ResetTimeout(this);
    } else {
      SetResult(Failed);
    }
    return this;
  }
  return NetworkWidgetClass::HandleEvent(event);
}

// One slot serves several stages and tells them apart by Result: the wait has run out, the dwell
// after a success has ended, or a failure text has been up long enough. The first stage stays on
// the page and restarts the timer, so the slot runs again later.
void EasySetupWaitPage::DoTimeout(XObject*) {
  if (Result == Waiting) {
    // Left running, the router could still take the set after the page
    // said it failed.
    QuitJoin();
    SetResult(Failed);
    OnSetTimeOutValue(FailedTimeOut);
    ResetTimeout(this);
  } else if (Result == Found) {
    NextState = CompletionPage;
    EnterNextState(this);
  } else {
    EnterPrevState(this);
  }
}

// Changes the result and what the page shows, but no timer; callers set that. Waiting just stores
// the number. Found changes the text and keeps the busy display, since the page moves on by
// itself. Any other value, 2 for example, ends the wait like a failure, with the idle display and
// the Enter help.
void EasySetupWaitPage::SetResult(int32_t value) {
  Result = value;
  if (value == Waiting) return;
  if (const XVariant<XStringConst>* text = ResultText(value)) OnSetInfo(WirelessText(*text));
  if (value == Found) return;
  OnSetShowWaiting(WaitingIdle);
  HelpMask = kFailedHelpMask;
  HelpString = HelpTexts({&TextHelpEnter});
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(HelpMask, HelpString);
}

// The join is quit before the page goes, otherwise it would run on with no page waiting for its
// outcome.
void EasySetupWaitPage::DoCancel(XObject* sender) {
  QuitJoin();
  NetworkWidgetClass::DoCancel(sender);
}

EasySetupPBC::EasySetupPBC(XObject* link, XHandle argument) : EasySetupWaitPage(link, argument) {
  CompletionPage = &EasySetup_ApInfo::EwClass;
  OnSetCaption(Load(TextEasySetupPBC));
  OnSetInfo(WirelessText(NetworkMenus::TextPushApButton));
}

// Values without a case of their own, such as 3, get the text about several access points.
const XVariant<XStringConst>* EasySetupPBC::ResultText(int32_t value) const {
  switch (value) {
    case Waiting: return nullptr;
    case Failed: return &NetworkMenus::TextApNotFoundPushAgain;
    case Found: return &NetworkMenus::TextApFoundWait;
    case 2: return &NetworkMenus::TextIncorrectNetworkName;
    default: return &NetworkMenus::TextMultipleAps;
  }
}

EasySetupPIN::EasySetupPIN(XObject* link, XHandle argument) : EasySetupWaitPage(link, argument) {
  CompletionPage = &EasySetup_PINApInfo::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextEasySetupPIN));
  OnSetInfo(WirelessText(NetworkMenus::TextWaitUntilComplete));
}

// Unlike the push-button page, a value without a case, such as 3, leaves the text unchanged,
// though SetResult still ends the wait. Found repeats the text the page opened with.
const XVariant<XStringConst>* EasySetupPIN::ResultText(int32_t value) const {
  switch (value) {
    case Failed: return &NetworkMenus::TextSetupTimedOut;
    case Found: return &NetworkMenus::TextWaitUntilComplete;
    case 2: return &NetworkMenus::TextIncorrectNetworkName;
    default: return nullptr;
  }
}

// EasySetupPIN_ApList

EasySetupPIN_ApList::EasySetupPIN_ApList(XObject* link, XHandle argument) : AssistedSetup_ApList(link, argument) {
  List.OnSetBounds(MakeRect(19, 120, 729, 370));
  // A chosen network goes through DoConnectAP, which can hold back the change to the waiting page.
  List.OnSetOnConnectAP(Ew::MakeSlot<&EasySetupPIN_ApList::DoConnectAP>(this));
  PinRow.OnSetBounds(MakeRect(151, 73, 566, 98));
  PinRow.OnSetText(WirelessText(NetworkMenus::TextPIN));
  PinRow.OnSetValueString(EwNewStringAnsi(""));
  PinRow.SetRowEnabled(false);
  Add(&PinRow, 0);
  OnSetFocus(&List);
  OnSetBounds(MakeRect(0, 0, 750, 390));
  NoApOrigin = kPinNoApOrigin;
  NextState = &EasySetupPIN::EwClass;
  PrevState = &EasySetupMenu::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextEasySetupPIN));
  OnSetInfo(WirelessText(NetworkMenus::TextEnterPinIntoAP));
}

void EasySetupPIN_ApList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  AssistedSetup_ApList::Initialize(parameter);
  // A new PIN each visit: one seen on an earlier visit may have been
  // noted by someone else.
  SkinBin::NetworkSetup* table = WpsTable();
  // A missing device gives -1 and so shares the path of a PIN that could not be made.
  int32_t pin = table ? table->WPS_GeneratePin() : -1;
  if (pin < 0) {
    List.OnSetPIN(EwNewStringAnsi(""));
    PinRow.OnSetValueString(WirelessText(NetworkMenus::TextNoPinValue));
    OnSetInfo(WirelessText(NetworkMenus::TextNoPinMade));
    return;
  }
  char digits[16];
  // Keeps the last eight digits and pads with zeros on the left: 1234567 becomes 01234567, and
  // 123456789 becomes 23456789. A leading zero is part of the PIN, so it is handled as text from
  // here on.
  std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(pin % 100000000));
  XString text = EwNewStringAnsi(digits);
  // The list and the row get the same string, so the PIN typed into the access point is the one
  // the list holds for the join.
  List.OnSetPIN(text);
  PinRow.OnSetValueString(text);
}

void EasySetupPIN_ApList::DoConnectAP(XObject* sender) {
  // Without a PIN the list started no join: nothing to wait for.
  if (EwGetStringLength(List.OnGetPIN()) == 0) return;
  DoSelectAP(sender);
}

// EasySetup_PINApInfo

EasySetup_PINApInfo::EasySetup_PINApInfo(XObject* link, XHandle argument) : EasySetup_ApInfo(link, argument) {
  OnSetCaption(WirelessText(NetworkMenus::TextEasySetupPIN));
}

}  // namespace Network
