/*
 * Builds the wireless set-up menu, its details pages and the pages shown after a join. A details
 * page hands its request to the device's NetworkSetup table and waits under a timeout. It picks
 * the page to open by writing NextState before it calls EnterNextState. JoinPending ties a connect
 * report to the join this page started, so starting, quitting and timing out must keep it in step.
 * The manual page is the assisted page with a blank record in place of the scanned one, and the
 * table carries the scan results, the selection and the manual record between pages.
 */
#include "units/NetworkMenus/WirelessSetup.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/EasySetup.h"
#include "units/NetworkMenus/WirelessTexts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::WirelessSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(Network::AssistedSetup_ApInfo, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::ManualSetup_ApInfo, Network::AssistedSetup_ApInfo)
EW_DEFINE_CLASS(Network::EasySetup_ApInfo, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::AssistedSetup_ApConnected, Network::EasySetup_ApInfo)
EW_DEFINE_CLASS(Network::ManualSetup_ApConnected, Network::EasySetup_ApInfo)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kJoinedStatus = 2;  // Constants::XPM_NETWORK_CONNECT_STATUS_COMPLETE
// HandleEvent treats a status that is neither this nor kJoinedStatus as a security error.
constexpr int32_t kJoinFailedStatus = 0;
constexpr int32_t kDetailsHelpMask = 0x40200;
// Selects between the two rejected-key pages in HandleMessage.
constexpr int32_t kWepMethod = 1;
// ConnectAp asks for confirmation before it joins a network with this method.
constexpr int32_t kOpenMethod = 0;

// Null while there is no device interface, so callers test the result. It points into the device's
// own record and is not theirs to free.
SkinBin::NetworkSetup* JoinTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

// Indexed by WirelessSetupMenu::Row. The table holds the variants rather than loaded strings, so
// EwReInit can load them again.
const XVariant<XStringConst>* const kWirelessRowTexts[WirelessSetupMenu::RowCount] = {
    &NetworkMenus::TextEasySetup, &NetworkMenus::TextAssistedSetup, &NetworkMenus::TextManualSetup};

}  // namespace

XClass WirelessSetupMenuClass() { return &WirelessSetupMenu::EwClass; }

// WirelessSetupMenu

WirelessSetupMenu::WirelessSetupMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 5;
  PrevState = &MenuSystem::NetworkSetupMenu::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextWirelessSetup));
  // Must stay in the order of the Row enum, like kWirelessRowTexts, or a row would open another
  // row's page.
  const XClass pages[RowCount] = {&EasySetupMenu::EwClass, &AssistedSetup_ApList::EwClass, &ManualSetup_ApInfo::EwClass};
  for (int32_t row = 0; row < RowCount; ++row)
    Rows[row] = AddRow<MenuSystem::SubMenuItem>(WirelessText(*kWirelessRowTexts[row]), 0, pages[row]);
  ItemsNum = RowCount;
}

// Loads the texts again into the rows that already exist, so the rows and the pages they open stay
// as the constructor built them.
void WirelessSetupMenu::EwReInit() {
  MenuSystem::ThirdMenu::EwReInit();
  OnSetCaption(WirelessText(NetworkMenus::TextWirelessSetup));
  for (int32_t row = 0; row < RowCount; ++row)
    if (Rows[row]) Rows[row]->OnSetText(WirelessText(*kWirelessRowTexts[row]));
}

// AssistedSetup_ApInfo

AssistedSetup_ApInfo::AssistedSetup_ApInfo(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  Details.OnSetBounds(MakeRect(27, 74, 442, 178));
  // The timeout runs on the page, so the details form passes its resets on to it.
  Details.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Details.OnSetOnFocus(Ew::MakeSlot<&AssistedSetup_ApInfo::UpdateHelp>(this));
  Add(&Details, 0);
  NonMenuSystem::SetUpDialogButton(DoneButton, MakeRect(130, 205, 340, 231), Load(TextDone),
                                   Ew::MakeSlot<&AssistedSetup_ApInfo::ConnectAp>(this),
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  DoneButton.OnSetOnFocus(Ew::MakeSlot<&AssistedSetup_ApInfo::UpdateHelp>(this));
  // UpdateHelp reads the help from the button itself when the button is the sender, so the button
  // needs its own copy of the page's help.
  DoneButton.OnSetHelpString(HelpTexts({&TextHelpEnter, &TextHelpBack}));
  DoneButton.OnSetHelpMask(kDetailsHelpMask);
  Add(&DoneButton, 0);
  OnSetFocus(&Details);
  OnSetBounds(MakeRect(0, 0, 470, 260));
  // The page for a successful join. HandleEvent leaves NextState alone on success, while the
  // failing paths overwrite it.
  NextState = &AssistedSetup_ApConnected::EwClass;
  PrevState = &AssistedSetup_ApList::EwClass;
  IsModal = false;
  OnSetCaption(WirelessText(NetworkMenus::TextAssistedSetup));
  HelpString = HelpTexts({&TextHelpEnter, &TextHelpBack});
  HelpMask = kDetailsHelpMask;
  OnSetInfo(WirelessText(NetworkMenus::TextEnterSecurityKey));
  OnSetShowWaiting(WaitingIdle);
}

void AssistedSetup_ApInfo::InitializeDetails(Structures::WLAN_Info* record) {
  Details.Initialize(Primitives::NewRoutingParameter(this, record));
}

void AssistedSetup_ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  // Text typed on the on-screen keyboard comes back as a message, see HandleMessage. Close ends
  // the registration.
  MainApp::Messages()->Register(this);
  ConfigScan(false);
  SkinBin::NetworkSetup* table = JoinTable();
  Structures::WLAN_Info* chosen = nullptr;
  // The index is checked against the count and also against the array's capacity, so a count
  // larger than the array cannot lead past its end. With three access points 0 to 2 pass, while -1
  // or 3 leaves the record null.
  if (table && table->SelectedAccessPoint >= 0 && table->SelectedAccessPoint < table->AccessPointCount &&
      table->SelectedAccessPoint < SkinBin::NetworkSetup::AccessPointCapacity)
    chosen = table->AccessPoints[table->SelectedAccessPoint];
  InitializeDetails(chosen);
}

// Switches the waiting display, the timeout's length and its handler together. Busy means
// JoinTimeOut and ScanTimeout, idle means IdleTimeOut and ClearAll. Changing one without the
// others could let a join run out into ClearAll.
void AssistedSetup_ApInfo::ConfigScan(bool busy) {
  OnSetShowWaiting(busy ? WaitingBusy : WaitingIdle);
  OnSetTimeOutValue(busy ? JoinTimeOut : IdleTimeOut);
  OnTimeOut = busy ? Ew::MakeSlot<&AssistedSetup_ApInfo::ScanTimeout>(this) : Ew::MakeSlot<&WidgetClass::ClearAll>(this);
  SetTimeout(true);
  // Restarts the count, so that the new length runs from this switch.
  ResetTimeout(this);
}

// Does nothing when no join is pending, so cancelling an idle page leaves the link alone. The flag
// falls before the table is called, and a report that still arrives is then ignored by
// HandleEvent.
void AssistedSetup_ApInfo::QuitJoin() {
  if (!JoinPending) return;
  JoinPending = false;
  // Left running, the set could join later while the screen says it failed.
  if (SkinBin::NetworkSetup* table = JoinTable()) table->WLAN_QuitNetwork();
}

// Runs when no connect report came within JoinTimeOut. The user sees the same page as for a join
// that could not be started.
void AssistedSetup_ApInfo::ScanTimeout(XObject*) {
  ConfigScan(false);
  QuitJoin();
  NextState = &AssistedSetupNoApFound::EwClass;
  EnterNextState(this);
}

void AssistedSetup_ApInfo::DoCancel(XObject* sender) {
  QuitJoin();
  NetworkWidgetClass::DoCancel(sender);
}

// The sender matters: a call from the CheckNoEncryption dialog counts as the user's consent to an
// open network, a call from anything else does not.
void AssistedSetup_ApInfo::ConnectAp(XObject* sender) {
  // Pressing Done again during the wait must not start a second join.
  if (ShowWaiting == WaitingBusy) return;
  Structures::WLAN_Connection* request = Details.GetConnection();
  if (request->SecurityMethod == kUnsupportedMethod) {
    NextState = &AssistedSetupSecureError::EwClass;
    EnterNextState(this);
  } else if (request->SecurityMethod == kOpenMethod && !Ew::Cast<::Network::CheckNoEncryption>(sender)) {
    // Only asks. The join starts when ConnectAp is called again with the dialog as sender.
    CheckNoEncryption();
  } else {
    SkinBin::NetworkSetup* table = JoinTable();
    // True means only that the join was started. Its outcome arrives later as a
    // WlanConnectCompleteEvent.
    if (table && table->WLAN_JoinNetwork(request)) {
      // Without the flag HandleEvent would drop the report and the page would wait until the
      // timeout.
      JoinPending = true;
      Details.OnSetEnabled(false);
      ConfigScan(true);
    } else {
      NextState = &AssistedSetupNoApFound::EwClass;
      EnterNextState(this);
    }
  }
  // Reached on each path except the busy return, so the name and method are kept in the manual
  // record even when the join was refused or is still to be confirmed. The key is not copied.
  SkinBin::NetworkSetup* table = JoinTable();
  if (table && table->ManualAccessPoint) {
    table->ManualAccessPoint->NetworkName = request->NetworkName;
    table->ManualAccessPoint->SecurityMethod = request->SecurityMethod;
  }
}

XObject* AssistedSetup_ApInfo::HandleEvent(Core::Event* event) {
  if (auto* connected = Ew::Cast<Events::WlanConnectCompleteEvent>(event)) {
    // A report of a join this page did not start, or gave up, is not its
    // outcome.
    if (!JoinPending) return this;
    // Cleared before moving on, so a second report for the same join is ignored.
    JoinPending = false;
    ConfigScan(false);
    // Status 0 leads to the no-access-point page and 2 keeps NextState as it stands. Another
    // value, such as 1, leads to the security error page.
    if (connected->Status == kJoinFailedStatus)
      NextState = &AssistedSetupNoApFound::EwClass;
    else if (connected->Status != kJoinedStatus)
      NextState = &AssistedSetupSecureError::EwClass;
    EnterNextState(this);
    return this;
  }
  return NetworkWidgetClass::HandleEvent(event);
}

void AssistedSetup_ApInfo::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  // Comes before the check of the text, so it also runs for a label message that carries no
  // string.
  UndoCancel();
  auto* text = Ew::Cast<Structures::RefString>(message->Object.get());
  if (!text) return;
  // Only the two results tested below leave the page. After any other result the user stays on the
  // details.
  int32_t result = Details.UpdateLabel(text->Value);
  if (result == kLabelNameTooLong) {
    NextState = &AssistedSetupInvalidName::EwClass;
    EnterNextState(this);
  } else if (result == kLabelKeyRejected) {
    // Method 1 gives the WEP page, any other method, such as 4, the WPA page.
    bool wep = Details.OnGetSecurityMethod() == kWepMethod;
    NextState = wep ? &AssistedSetupInvalidWEPKey::EwClass : &AssistedSetupInvalidWPAKey::EwClass;
    EnterNextState(this);
  }
}

void AssistedSetup_ApInfo::ShowKeyboard(int32_t maximumLength, XString startText, bool secret) {
  // Tested before the page is hidden, because without an owner no keyboard could open in its
  // place.
  if (!OwnerSubSystem) return;
  OnSetVisible(false);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::KeyPad::EwClass;
  // The general open parameter is reused here: Value carries the greatest text length and Trigger
  // names the page that asked.
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Flag = true;
  open->Value = maximumLength;
  open->Text = startText;
  open->Secret = secret;
  open->Trigger = this;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

// The member has the same name as the dialog class, so the class must be written with its full
// qualification.
void AssistedSetup_ApInfo::CheckNoEncryption() { ::Network::CheckNoEncryption::Ask(*this); }

void AssistedSetup_ApInfo::UpdateHelp(XObject* sender) {
  if (!OwnerSubSystem) return;
  if (auto* button = Ew::Cast<SkinBin::Button>(sender)) {
    OwnerSubSystem->UpdateHelp(button->HelpMask, button->HelpString);
    return;
  }
  // While the Done button has the focus, a call from the details must not replace the button's
  // help.
  if (Focus.get() != &Details) return;
  if (auto* row = Ew::Cast<ApInfoItem>(Details.Focus.get())) OwnerSubSystem->UpdateHelp(row->HelpMask, row->HelpString);
}

void AssistedSetup_ApInfo::DoCleanup(XObject*) {
  if (SkinBin::NetworkSetup* table = JoinTable()) table->KeepScanResults = true;
}

// DoCleanup is virtual, so the manual page goes back through here without marking scan results to
// be kept.
void AssistedSetup_ApInfo::EnterPrevState(XObject* sender) {
  DoCleanup(sender);
  NonMenuSystem::WidgetClass::EnterPrevState(sender);
}

// Undoes the registration made in Initialize, so that the agent does not go on addressing a closed
// page.
void AssistedSetup_ApInfo::Close() {
  NetworkWidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

// ManualSetup_ApInfo

ManualSetup_ApInfo::ManualSetup_ApInfo(XObject* link, XHandle argument) : AssistedSetup_ApInfo(link, argument) {
  // The assisted constructor has already run, so only what differs is replaced here.
  PrevState = WirelessSetupMenuClass();
  NextState = &ManualSetup_ApConnected::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextManualSetup));
  OnSetInfo(WirelessText(NetworkMenus::TextConfigureSettings));
}

// The base first fills the details from the list's selection. The second InitializeDetails call
// replaces that with the blank record, so it must come after the base call.
void ManualSetup_ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  AssistedSetup_ApInfo::Initialize(parameter);
  auto* network = Ew::New<Structures::WLAN_Info>();
  network->NetworkName = EwNewStringAnsi("");
  network->SecurityMethod = 4;
  // The table keeps the record, which lets ConnectAp store the entered name and method in it.
  if (SkinBin::NetworkSetup* table = JoinTable()) table->ManualAccessPoint = network;
  InitializeDetails(network);
  Details.OnSetFocus(&Details.NameRow);
}

// This page is entered from the menu and not from the list, so it has no scan results to keep.
void ManualSetup_ApInfo::DoCleanup(XObject*) {}

// EasySetup_ApInfo and the completion pages

EasySetup_ApInfo::EasySetup_ApInfo(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  Details.OnSetBounds(MakeRect(27, 90, 442, 194));
  Details.OnSetEnabled(false);
  Add(&Details, 0);
  OnSetBounds(MakeRect(0, 0, 470, 220));
  OnSetTimeOutValue(60000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::ClearAll>(this);
  NextState = WirelessSetupMenuClass();
  // Back returns to the page the join was started from, not to no page.
  PrevState = &EasySetupMenu::EwClass;
  IsModal = false;
  OnSetCaption(Load(TextEasySetupPBC));
  HelpString = HelpTexts({&TextHelpEnter, &TextHelpBack});
  HelpMask = kDetailsHelpMask;
  OnSetInfo(WirelessText(NetworkMenus::TextWirelessComplete));
  OnSetShowWaiting(WaitingIdle);
}

// The status is read once, when the page opens. Without a device the details receive a null
// record.
void EasySetup_ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  SkinBin::NetworkSetup* table = JoinTable();
  Details.Initialize(Primitives::NewRoutingParameter(this, table ? table->WLAN_GetStatus() : nullptr));
}

AssistedSetup_ApConnected::AssistedSetup_ApConnected(XObject* link, XHandle argument)
    : EasySetup_ApInfo(link, argument) {
  // The details box is 130 pixels high here instead of 104, and the page grows from 220 to 240 to
  // hold it.
  OnSetBounds(MakeRect(0, 0, 470, 240));
  Details.OnSetBounds(MakeRect(27, 90, 442, 220));
  PrevState = &AssistedSetup_ApInfo::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextAssistedSetup));
}

ManualSetup_ApConnected::ManualSetup_ApConnected(XObject* link, XHandle argument)
    : EasySetup_ApInfo(link, argument) {
  // The same sizes as on the assisted page. Only the caption and the Back page differ.
  OnSetBounds(MakeRect(0, 0, 470, 240));
  Details.OnSetBounds(MakeRect(27, 90, 442, 220));
  PrevState = &ManualSetup_ApInfo::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextManualSetup));
}

}  // namespace Network
