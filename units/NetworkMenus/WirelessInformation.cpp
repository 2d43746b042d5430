/*
 * Fills a page of rows, meant for reading, with the state of the wireless link and the set's
 * addresses. The constructor builds the rows from a table, then Initialize reads the device
 * through ShowLink and ShowAddresses, and small helpers turn numbers into texts. Authentication
 * and encryption take a longer way: the security method sets two fields of the menu, and the
 * option database turns those into texts. Later, a network test result replaces the speed, Up and
 * Down scroll, and Red opens the next page.
 */
#include "units/NetworkMenus/WirelessInformation.h"

#include <algorithm>
#include <string>

#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/Network/AddressRules.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkStatus/Texts.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::WirelessInformationMenu, MenuSystem::ThirdMenu)

namespace Network {

namespace {

using Texts = const XVariant<XStringConst>;

XString AnsiText(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

constexpr int32_t kConnected = 1;
constexpr int32_t kHelpRedAndReturn = 0x41000;
constexpr int32_t kKilobitsPerMegabit = 1024;
// Whatever the key, the same row of asterisks: its length tells nothing.
constexpr const char* kHiddenKey = "*********";

struct RowText {
  Texts* caption;
  int32_t optionType;
};

// Indexed by the menu's row numbers, so the order here must match them; an entry out of place
// would put a caption beside another row's value. An option type of 0 marks a row whose text is
// set directly, without the option database.
const RowText kRows[WirelessInformationMenu::RowCount] = {
    {&NetworkStatus::TextStatus, 0},
    {&NetworkStatus::TextSignal, 0},
    {&NetworkStatus::TextSpeed, 0},
    {&NetworkStatus::TextMode, 0},
    {&NetworkStatus::TextChannel, 0},
    {&NetworkStatus::TextNetworkName, 0},
    {&NetworkStatus::TextAuthentication, OptionDatabase::OPTION_TYPE_AUTHENTICATION},
    {&NetworkStatus::TextEncryption, OptionDatabase::OPTION_TYPE_ENCRYPTION},
    {&NetworkStatus::TextSecurityKey, 0},
    {&NetworkStatus::TextAPMACAddress, 0},
    {&NetworkStatus::TextMACAddressRow, 0},
    {&NetworkStatus::TextDHCP, 0},
    {&NetworkStatus::TextIPAddressRow, 0},
    {&NetworkStatus::TextSubnetMaskRow, 0},
    {&NetworkStatus::TextDefaultGatewayRow, 0},
    {&NetworkStatus::TextDNS, 0},
};

XString SpeedText(int32_t megabits) {
  return EwConcatString(AnsiText(std::to_string(megabits) + " "), WirelessText(NetworkStatus::TextMbps));
}

XString Octets(const uint8_t octets[4]) { return AddressText(JoinAddress(octets)); }

}  // namespace

// Levels 0 and 1 read weak, 2 and 3 medium, and 4 strong. The clamp keeps the index inside the
// table, so -1 reads weak and 7 reads strong.
XString WirelessSignalText(int32_t signal) {
  static Texts* const kSignals[] = {&NetworkStatus::TextWeak, &NetworkStatus::TextWeak, &NetworkStatus::TextMedium,
                                    &NetworkStatus::TextMedium, &NetworkStatus::TextStrong};
  return WirelessText(*kSignals[std::clamp(signal, 0, 4)]);
}

// The number is a set of bits: 1 for 11a, 2 for 11b, 4 for 11g and 8 for 11n, so 12 gives "11g/n".
// A number outside 0 to 15 is treated as 0 and shows the text for no protocol.
XString WirelessProtocolText(int32_t protocol) {
  static const char* const kModes[16] = {nullptr, "11a",     "11b",   "11a/b",   "11g",   "11a/g",
                                         "11b/g", "11a/b/g", "11n",   "11a/n",   nullptr, nullptr,
                                         "11g/n", "11a/g/n", "11b/g/n", "11a/b/g/n"};
  if (protocol < 0 || protocol > 15) protocol = 0;
  if (protocol == 0) return WirelessText(NetworkStatus::TextProtocolNone);
  // b together with n but without g is no mode of the radio.
  if (!kModes[protocol]) return WirelessText(NetworkStatus::TextUnsupported);
  return EwNewStringAnsi(kModes[protocol]);
}

// The rate counts half megabits: 108 shows as 54. The division drops a remainder, so 11 shows as
// 5.
XString WirelessSpeedText(int32_t rate) { return SpeedText(rate / 2); }

WirelessInformationMenu::WirelessInformationMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  // Its opener, the network menu or the quick menu, is the page it goes back to.
  MenuLevel = 4;
  OnSetCaption(WirelessText(NetworkStatus::TextWirelessInformation));
  OnSetPixelPerLine(XPoint{0, LinePixels});
  for (int32_t i = 0; i < RowCount; ++i) {
    XString caption = WirelessText(*kRows[i].caption);
    // The prefix tells the set's own address from that of the access point in the row above.
    if (i == TVMACAddressRow) caption = EwConcatString(EwNewStringAnsi("TV "), caption);
    Rows[i] = AddRow<SubMenuItemValue>(caption, kRows[i].optionType);
  }
  // These two rows hold references to the menu's own fields instead of values. LoadOptionItem
  // reads through them, so the fields must be set before it runs.
  Rows[AuthenticationRow]->OnSetRefValue(
      Ew::MakeRef<&WirelessInformationMenu::OnGetAuthentication, &WirelessInformationMenu::OnSetAuthentication>(this));
  Rows[EncryptionRow]->OnSetRefValue(
      Ew::MakeRef<&WirelessInformationMenu::OnGetEncryption, &WirelessInformationMenu::OnSetEncryption>(this));
  ItemsNum = RowCount;
}

// One method number picks the same column in two parallel tables, one for authentication and one
// for encryption. Methods above 6 share column 6, so 9 shows what 6 shows, while SecurityMethod
// keeps the number as it came.
void WirelessInformationMenu::OnSetSecurityMethod(uint8_t method) {
  SecurityMethod = method;
  int32_t row = std::min<int32_t>(method, 6);
  Authentication = SecurityMethods[0][row];
  Encryption = SecurityMethods[1][row];
}

// Loads no values, despite its name: it lets the rows restart the menu's time-out. ShowLink and
// ShowAddresses fill in the texts.
void WirelessInformationMenu::LoadSettings() {
  for (const auto& row : Rows) row->OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
}

// Turns a row's number into its text, in steps that build on one another: the option is set up for
// the row, takes the number, converts it to an id and then fetches the data that carries the text.
// A row without an option keeps the text it has.
void WirelessInformationMenu::LoadOptionItem(SubMenuItemValue* row) {
  row->OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  OptionDatabase::OptionDataClass* option = row->OptionType ? MenuSystem::RowOption(row->OptionType) : nullptr;
  if (!option) return;
  option->Initialize(row);
  // The menu's field replaces whatever value the option held after Initialize, so the row
  // describes this link. It has to happen before Val2Id, which works from the value.
  if (row->RefValue.Object && row->RefValue.OnGet) option->Value = EwOnGetInt32(row->RefValue);
  option->Val2Id(row);
  option->GetData(row);
  if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get())) row->OnSetValueString(courier->Text);
}

void WirelessInformationMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  // Opened from the network menu: Back returns there.
  if (MainApp::Widgets()->FindForm(WinIDs::WIN_ID_NetworkMenu)) IsShortcut = true;
  // A page to read: no row takes the focus, Up and Down scroll it.
  OnSetFocus(nullptr);
  if (auto* controller = Ew::Cast<MenuSystem::MenuSystem>(MenuSystem.get()))
    controller->UpdateHelp(kHelpRedAndReturn, EwConcatString(EwConcatString(WirelessText(NetworkStatus::TextAPScan),
                                                                            EwNewStringAnsi(",")),
                                                             WirelessText(NetworkStatus::TextBack)));
  ShowLink();
  ShowAddresses();
}

// Rows that describe a live link are emptied unless the state is connected, so figures from a lost
// link do not linger.
void WirelessInformationMenu::ShowLink() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::WLAN_Info* link = device->Network.WLAN_GetStatus();
  bool connected = link->State == kConnected;
  XString empty = EwNewStringAnsi("");
  Rows[StatusRow]->OnSetValueString(WirelessText(connected ? NetworkStatus::TextConnected : NetworkStatus::TextDisconnected));
  Rows[SignalRow]->OnSetValueString(connected ? WirelessSignalText(link->Signal) : empty);
  Rows[SpeedRow]->OnSetValueString(connected ? WirelessSpeedText(link->Rate) : empty);
  Rows[ModeRow]->OnSetValueString(connected ? WirelessProtocolText(link->Protocol) : empty);
  Rows[ChannelRow]->OnSetValueString(connected ? AnsiText(std::to_string(link->Channel)) : empty);
  Rows[APMACAddressRow]->OnSetValueString(connected ? static_cast<XString>(link->Bssid) : empty);
  // State 0 is not connected, yet its name and security are still shown. In other unconnected
  // states these four rows are emptied.
  if (link->State == 0 || link->State == kConnected) {
    Rows[NetworkNameRow]->OnSetValueString(link->NetworkName);
    // Sets the two fields that the next two calls read; after them, the rows would show the
    // previous method.
    OnSetSecurityMethod(link->SecurityMethod);
    LoadOptionItem(Rows[AuthenticationRow]);
    LoadOptionItem(Rows[EncryptionRow]);
    Rows[SecurityKeyRow]->OnSetValueString(EwNewStringAnsi(kHiddenKey));
  } else {
    for (Row row : {NetworkNameRow, AuthenticationRow, EncryptionRow, SecurityKeyRow}) Rows[row]->OnSetValueString(empty);
  }
  // The set's own address does not depend on the link, so it is shown in any state.
  Rows[TVMACAddressRow]->OnSetValueString(device->Network.LAN_GetMacAddr(SkinBin::NetworkSetup::Wireless));
}

void WirelessInformationMenu::ShowAddresses() {
  SkinBin::NetworkSetup& network = MainApp::DeviceInterface()->Network;
  Structures::IF_Configuration* config = network.LAN_GetIfState(SkinBin::NetworkSetup::Wireless);
  // Any mode other than 0 counts as automatic addressing.
  bool dhcp = config->Mode != 0;
  Rows[DHCPRow]->OnSetValueString(WirelessText(dhcp ? NetworkStatus::TextEnabled : NetworkStatus::TextDisabled));
  // An automatic address means nothing until the link is up.
  bool shown = !dhcp || network.WLAN_GetStatus()->State == kConnected;
  XString empty = EwNewStringAnsi("");
  // Addresses set by hand show even while the link is down; automatic ones leave these four rows
  // empty until it is connected.
  Rows[IPAddressRow]->OnSetValueString(shown ? Octets(config->Address) : empty);
  Rows[SubnetMaskRow]->OnSetValueString(shown ? Octets(config->SubnetMask) : empty);
  Rows[DefaultGatewayRow]->OnSetValueString(shown ? Octets(config->Gateway) : empty);
  Rows[DNSRow]->OnSetValueString(shown ? Octets(config->Dns1) : empty);
}

XObject* WirelessInformationMenu::HandleEvent(Core::Event* event) {
  if (auto* results = Ew::Cast<Events::NetworkTestResultsEvent>(event)) {
    // The measured speed takes the place of the link rate shown by ShowLink. Kilobits are divided
    // by 1024 and rounded down: 20480 shows as 20, and anything under 1024 as 0.
    Rows[SpeedRow]->OnSetValueString(SpeedText(results->SpeedKbps / kKilobitsPerMegabit));
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down || key->KeyCode == Core::Red)) {
    if (key->KeyCode == Core::Red) {
      EnterNextState();
    } else {
      // With no row in focus, the page itself has to move, one line per press; the arrows are
      // refreshed afterwards to match the new position.
      ScrollLines(0, key->KeyCode == Core::Down ? 1 : -1);
      RefreshArrow();
    }
    // The base class does not see these keys, so the time-out is restarted here; otherwise the
    // page could close while someone is scrolling.
    ResetTimeout(this);
    return this;
  }
  return MenuSystem::ThirdMenu::HandleEvent(event);
}

// Opens the next page with this class as its previous state, so that page can lead back here. With
// no next state or no menu system it returns before Close, and the page stays up.
void WirelessInformationMenu::EnterNextState() {
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (!NextState || !menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  // The new state is complete and the menu system is held in a local before the page closes, so
  // the change needs nothing more from this object.
  Close();
  menus->ChangeState(state);
}

}  // namespace Network
