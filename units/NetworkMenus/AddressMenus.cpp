/*
 * Builds the address pages of the network menus: rows of four octet fields for the IP, mask,
 * gateway and DNS addresses, and a page that shows the MAC addresses. Digits go to the focused
 * NumberSpinner, whose saved and back signals reach its row; the row joins the octets and signals
 * the page. The page's Apply passes the address to KeepAddress and opens an error box if it is
 * refused or cannot be applied. A row's Octets hold the last value set or saved while its fields
 * hold what is being typed, so an undo copies an octet back. RegisterNetworkMenus hands the page
 * classes to the menu system.
 */
#include "units/NetworkMenus/AddressMenus.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/Network/AddressRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/AdvancedWireless.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/NetworkMenus/ConnectionTest.h"
#include "units/NetworkMenus/DeviceIdentifier.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::NumberSpinner, Button::NumberSpinner)
EW_DEFINE_CLASS(Network::SubMenuItemNetworkAddress, MenuSystem::SubMenuItem)
EW_DEFINE_CLASS(Network::SubMenuItemValue, MenuSystem::SubMenuItemValue)
EW_DEFINE_CLASS(Network::AdvancedNetworkSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(Network::AddressMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(Network::IPAddressSetupMenu, Network::AddressMenu)
EW_DEFINE_CLASS(Network::DNSSetupMenu, Network::AddressMenu)
EW_DEFINE_CLASS(Network::MACAddressMenu, MenuSystem::ThirdMenu)

namespace Network {

using Core::MakeRect;

namespace {

constexpr XColor kEditHighlight{0x1B, 0x1B, 0x18, 0xFF};
constexpr XColor kFocusedOctet{0x71, 0x4B, 0x18, 0xFF};
constexpr int32_t kRestingHelpMask = 0x40004;
constexpr int32_t kEditingHelpMask = 0x40286;

// Gives null for a key release as well as for any other event, so callers pass those on to their
// base class.
Core::KeyEvent* KeyPressed(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

bool Blank(XString text) { return EwGetStringLength(text) == 0; }

}  // namespace

// NumberSpinner

NumberSpinner::NumberSpinner(XObject* link, XHandle argument) : ::Button::NumberSpinner(link, argument) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetBounds(MakeRect(0, 0, 50, 25));
  OnSetMaximum(255);
  OnSetHasLeadingZeros(false);
  // No key steps the number up or down; HandleEvent gives Down another use and swallows Up.
  OnSetIncreaseKey(0);
  OnSetDecreaseKey(0);
  for (auto set : {&ButtonClass::OnSetNonfocused_TextFont, &ButtonClass::OnSetDefault_TextFont,
                   &ButtonClass::OnSetDisabled_TextFont, &ButtonClass::OnSetFocused_TextFont})
    (this->*set)(medium);
  OnSetNonfocused_TextColor(SkinBin::Art::StandardTextColor);
  OnSetDefault_TextColor(SkinBin::Art::StandardTextColor);
  OnSetFocused_TextColor(SkinBin::Art::StandardTextColor);
  OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
  OnSetFocused_BackgroundColor(kFocusedOctet);
  OnSetCurrent(255);
}

XObject* NumberSpinner::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyPressed(event);
  if (!key) return ::Button::NumberSpinner::HandleEvent(event);
  uint16_t code = key->KeyCode;
  // The digit keys have consecutive codes, so Key0 + 7 becomes the digit 7.
  if (code >= Core::Key0 && code <= Core::Key0 + 9) {
    processDigit(code - Core::Key0);
  } else if (code == Core::Ok) {
    // OK on an emptied field first sends OnValueBack, which makes the row put the stored octet
    // back. The save that follows then reads a number and not a blank.
    if (Blank(Text)) EwSignal(OnValueBack, this);
    EwSignal(OnValueSaved, this);
  } else if (code == Core::Down) {
    OnSetText(EwNewStringAnsi(""));
    // Tells the next digit to begin a new number instead of extending the one just cleared.
    StartAnew = true;
  } else if (code == Core::Return) {
    EwSignal(OnValueBack, this);
  } else if (code != Core::Up) {
    // Up does not come here: it falls through to the return below and does nothing, so the base
    // class never sees it.
    return ::Button::NumberSpinner::HandleEvent(event);
  }
  return this;
}

void NumberSpinner::HandleFocus(bool focused) {
  ::Button::NumberSpinner::HandleFocus(focused);
  if (!focused) LeaveOctetField(*this, StartAnew, OnValueBack);
}

void NumberSpinner::processDigit(int32_t digit) { EnterOctetDigit(*this, StartAnew, TypedOver, digit); }

void NumberSpinner::Refresh() {
  ::Button::NumberSpinner::Refresh();
  LowerOctetText(*this);
}

// SubMenuItemNetworkAddress

SubMenuItemNetworkAddress::SubMenuItemNetworkAddress(XObject* link, XHandle argument)
    : MenuSystem::SubMenuItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 490, 25));
  OnSetActivateKey(0);
  Resources::Bitmap* normal = SkinBin::Art::Bitmap(Bitmaps::OptionButtonNonFocused);
  OnSetDisabled_Bitmap(normal);
  OnSetDefault_Bitmap(normal);
  OnSetNonfocused_Bitmap(normal);
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::OptionButtonFocused));
  HelpString = HelpTexts({&TextHelpEdit, &TextHelpBack});
  HelpMask = kRestingHelpMask;
  // The highlight covers the right half, 245 to 490, where the fields stand; the last of them ends
  // at 481. It is added before the fields and dots so that it lies beneath them.
  EditHighlight.OnSetBounds(MakeRect(245, 0, 490, 25));
  EditHighlight.OnSetColor(kEditHighlight);
  EditHighlight.OnSetVisible(false);
  Add(&EditHighlight, 0);
  const int32_t lefts[4] = {255, 313, 373, 431};
  for (int32_t i = 0; i < 4; ++i) {
    NumberSpinner& field = Fields[i];
    field.OnSetBounds(MakeRect(lefts[i], 0, lefts[i] + 50, 25));
    // The tag is the octet's index, by which DoBack finds the stored value for the field that
    // signalled.
    field.OnSetTag(i);
    field.OnSetOnValueChange(Ew::MakeSlot<&SubMenuItemNetworkAddress::DoValueChanged>(this));
    field.OnSetOnValueSaved(Ew::MakeSlot<&SubMenuItemNetworkAddress::DoValueSaved>(this));
    field.OnSetOnValueBack(Ew::MakeSlot<&SubMenuItemNetworkAddress::DoBack>(this));
    Add(&field, 0);
  }
  // One dot in each gap between the fields.
  const int32_t dots[3] = {306, 365, 425};
  for (int32_t i = 0; i < 3; ++i) {
    Views::Text& dot = Dots[i];
    // The first dot spans 306 to 312, between the field that ends at 305 and the one that begins
    // at 313.
    dot.OnSetBounds(MakeRect(dots[i], 3, dots[i] + 6, 25));
    dot.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
    dot.OnSetAlignH(1);
    dot.OnSetAlignV(1);
    dot.OnSetColor(SkinBin::Art::StandardTextColor);
    dot.OnSetString(EwNewStringAnsi("."));
    Add(&dot, 0);
  }
}

uint32_t SubMenuItemNetworkAddress::OnGetAddress() {
  // Joined from the stored octets and not from the fields, so digits typed but not yet saved do
  // not count.
  Address = JoinAddress(Octets);
  return Address;
}

void SubMenuItemNetworkAddress::OnSetAddress(uint32_t value) {
  Address = value;
  // Stored octets and fields are set together, which replaces anything half typed. TypedOver is
  // cleared because a value set this way was not entered by the viewer.
  SplitAddress(value, Octets);
  for (int32_t i = 3; i >= 0; --i) {
    Fields[i].OnSetCurrent(Octets[i]);
    Fields[i].TypedOver = false;
  }
}

void SubMenuItemNetworkAddress::OnSetAddrIndex(int32_t value) {
  // An index from 0 to 3 is the octet being edited, and -1 means the row is at rest. A disabled
  // row never begins editing.
  if (value == AddrIndex || IsDisabled) return;
  AddrIndex = value;
  int32_t before = HelpMask;
  bool editing = value >= 0 && value <= 3;
  if (editing) {
    OnSetFocus(&Fields[value]);
    HelpString = HelpTexts({&TextHelpInput, &TextHelpSelect, &TextHelpClear, &TextHelpSave, &TextHelpBack});
    HelpMask = kEditingHelpMask;
  } else {
    OnSetFocus(nullptr);
    HelpString = HelpTexts({&TextHelpEdit, &TextHelpBack});
    HelpMask = kRestingHelpMask;
  }
  EditHighlight.OnSetVisible(editing);
  // The mask differs only between resting and editing. Going from octet 1 to octet 2 therefore
  // sends nothing, while starting or ending the editing signals OnFocus with the new help already
  // in place.
  if (HelpMask != before) EwSignal(OnFocus, this);
}

XObject* SubMenuItemNetworkAddress::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyPressed(event);
  if (!key || (key->KeyCode != Core::Left && key->KeyCode != Core::Right))
    return MenuSystem::SubMenuItem::HandleEvent(event);
  // From a resting row either arrow starts at the first octet. While editing, the index stops at
  // the ends: Left on 0 stays 0 and Right on 3 stays 3, but the key is still used up and the
  // time-out still restarts.
  int32_t next = 0;
  if (AddrIndex >= 0) next = key->KeyCode == Core::Left ? std::max(AddrIndex - 1, 0) : std::min(AddrIndex + 1, 3);
  OnSetAddrIndex(next);
  EwSignal(OnResetTimeout, this);
  return this;
}

// Leaving the row ends the editing without saving.
void SubMenuItemNetworkAddress::HandleFocus(bool focused) {
  MenuSystem::SubMenuItem::HandleFocus(focused);
  if (!focused) OnSetAddrIndex(-1);
}

void SubMenuItemNetworkAddress::OnSetIsDisabled(bool value) {
  MenuSystem::SubMenuItem::OnSetIsDisabled(value);
  for (NumberSpinner& field : Fields) field.OnSetIsDisabled(value);
  // The dots are plain texts and not buttons, so their disabled colour is switched by hand.
  for (Views::Text& dot : Dots) dot.OnSetColor(value ? SkinBin::Art::DisableTextColor : SkinBin::Art::StandardTextColor);
}

void SubMenuItemNetworkAddress::Refresh() {
  MenuSystem::SubMenuItem::Refresh();
  XRect caption = CaptionText.Bounds;
  // The caption is cut to the left half, 245 of 490, where the edit highlight begins. This follows
  // the base call so that its layout does not undo it.
  CaptionText.OnSetBounds(MakeRect(caption.Point1.X, caption.Point1.Y, Core::RectWidth(Bounds) / 2, caption.Point2.Y));
}

void SubMenuItemNetworkAddress::DoValueChanged(XObject*) { EwSignal(OnResetTimeout, this); }

void SubMenuItemNetworkAddress::DoValueSaved(XObject*) {
  TypedOver = false;
  for (int32_t i = 0; i < 4; ++i) {
    // OK in one field saves all four. The fields' maximum of 255 keeps the cast from losing
    // anything, and the row counts as typed over if at least one field was.
    Octets[i] = static_cast<uint8_t>(Fields[i].Current);
    TypedOver = TypedOver || Fields[i].TypedOver;
  }
  Address = JoinAddress(Octets);
  // The octets must be stored before this. It takes the focus from the field, and should that make
  // the field signal OnValueBack, DoBack compares with the new octet and does not bring the old
  // one back.
  OnSetAddrIndex(-1);
  // Sent after the editing has ended, because the page's handler may open an error box or disable
  // the row.
  EwSignal(OnValueSaved, this);
}

// The first Back undoes the octet's change, the second leaves the editing.
void SubMenuItemNetworkAddress::DoBack(XObject* sender) {
  auto* field = Ew::Cast<NumberSpinner>(sender);
  if (!field || field->Tag < 0 || field->Tag > 3) return;
  uint8_t stored = Octets[field->Tag];
  field->TypedOver = false;
  // With 168 stored and 17 typed, Back restores 168; pressed again, the values match and the
  // editing ends. An emptied field counts as changed even if its number still equals the stored
  // one.
  if (field->Current != stored || Blank(field->Text)) {
    field->OnSetCurrent(stored);
    return;
  }
  OnSetAddrIndex(-1);
}

// SubMenuItemValue

void SubMenuItemValue::Refresh() {
  MenuSystem::SubMenuItemValue::Refresh();
  // Hidden after each base refresh, which could show them again; the value is there to read, not
  // to switch.
  LeftArrow.OnSetVisible(false);
  RightArrow.OnSetVisible(false);
}

// AdvancedNetworkSetupMenu

AdvancedNetworkSetupMenu::AdvancedNetworkSetupMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 5;
  PrevState = &MenuSystem::NetworkSetupMenu::EwClass;
  OnSetCaption(Load(TextAdvancedNetworkSetup));
  AddRow<MenuSystem::SubMenuItem>(Load(TextIPAddressSetup), 0, &IPAddressSetupMenu::EwClass);
  AddRow<MenuSystem::SubMenuItem>(Load(TextDNSSetup), 0, &DNSSetupMenu::EwClass);
  AddRow<MenuSystem::SubMenuItem>(Load(TextMACAddress), 0, &MACAddressMenu::EwClass);
  // Counted by hand: a row added above needs this number raised with it.
  ItemsNum = 3;
}

// AddressMenu

void AddressMenu::AddAddressRow(const XVariant<XStringConst>& caption, int32_t address) {
  auto* row = AddRow<SubMenuItemNetworkAddress>(Load(caption));
  row->OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  row->OnSetOnValueSaved(Ew::MakeSlot<&AddressMenu::SaveAddress>(this));
  // The two arrays run in parallel: row i shows the device address that RowAddress[i] names.
  // RowCount covers the address rows alone, while ItemsNum also counts the automatic set-up row.
  AddressRows[RowCount] = row;
  RowAddress[RowCount] = address;
  ++RowCount;
  ++ItemsNum;
}

void AddressMenu::AddAutoSetupRow() {
  AutoSetupRow = AddRow<MenuSystem::SubMenuItemValueSelect>(Load(TextAutoSetup), OptionDatabase::OPTION_TYPE_AUTO_SETUP);
  // Left and Right switch it; OK opens nothing.
  AutoSetupRow->OnSetOnActivate(XSlot{});
  // The slot passes the row itself as sender, by which RefreshGrayout tells the viewer's switch
  // from a call made by the page.
  AutoSetupRow->OnSetOnValueChanged(Ew::MakeSlot<&AddressMenu::RefreshGrayout>(this));
  ++ItemsNum;
}

void AddressMenu::ShowAddresses() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  for (int32_t i = 0; i < RowCount; ++i) AddressRows[i]->OnSetAddress(ReadAddress(device, RowAddress[i]));
}

// Each load reads the interface anew: the other address screens and the
// network itself may have changed it.
void AddressMenu::LoadSettings() {
  // This comes first, since the option row and the addresses loaded after it are to show the fresh
  // configuration.
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->LoadIfConfiguration();
  MenuSystem::ThirdMenu::LoadSettings();
  ShowAddresses();
  RefreshGrayout(this);
}

void AddressMenu::RefreshGrayout(XObject* sender) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Without a device the set-up counts as manual and the rows stay enabled.
  bool automatic = device && device->OnGetAutoSetup() == 1;
  for (int32_t i = 0; i < RowCount; ++i) AddressRows[i]->OnSetIsDisabled(automatic);
  // Switched by the viewer: the rows show the addresses the device now uses.
  if (sender == AutoSetupRow.get()) ShowAddresses();
  // A failed switch shows what the interface kept.
  if (device && device->IfApplyFailed && !ErrorInfo) {
    // The base class's method is called by name. This class's own LoadSettings would call
    // RefreshGrayout again while ErrorInfo is still null, and so come back here without end.
    MenuSystem::ThirdMenu::LoadSettings();
    ErrorInfo = ShowAddressError(this, Load(TextApplyFailed), Ew::MakeSlot<&AddressMenu::DoCloseErrorInfo>(this));
  }
}

bool AddressMenu::Apply(SubMenuItemNetworkAddress* row) {
  int32_t index = -1;
  for (int32_t i = 0; i < RowCount; ++i)
    if (AddressRows[i].get() == row) index = RowAddress[i];
  // A row that is not on this page has no address to store, so nothing is changed.
  if (index < 0) return false;
  uint32_t address = row->OnGetAddress();
  XSlot close = Ew::MakeSlot<&AddressMenu::DoCloseErrorInfo>(this);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  KeptAddress kept = KeepAddress(device, index, address, row->TypedOver);
  if (kept.refusal) {
    // FlaggedRow remembers where the focus returns once the box is closed. The refused entry stays
    // in its row until then, when DoCloseErrorInfo reads the stored addresses back.
    FlaggedRow = row;
    ErrorInfo = ShowAddressError(this, Load(*kept.refusal), close);
    return false;
  }
  if (device && device->IfApplyFailed) {
    FlaggedRow = row;
    // The device did not take the address, so the rows go back at once to what it reports.
    ShowAddresses();
    ErrorInfo = ShowAddressError(this, Load(TextApplyFailed), close);
    return false;
  }
  RefreshGrayout(this);
  if (kept.emptied >= 0) {
    // An address the new one leaves without a place is gone: the rows show
    // it empty, and the viewer goes on from its row where this page has it.
    ShowAddresses();
    // The edited row is the fallback: the emptied address may belong to another page, as a DNS
    // address does when the IP page is open.
    FlaggedRow = row;
    for (int32_t i = 0; i < RowCount; ++i)
      if (RowAddress[i] == kept.emptied) FlaggedRow = AddressRows[i];
    ErrorInfo = ShowAddressError(this, Load(TextInvalidAddress), close);
  }
  // True also when an emptied address was reported, since the new address itself was kept.
  return true;
}

void AddressMenu::SaveAddress(XObject* sender) {
  if (auto* row = Ew::Cast<SubMenuItemNetworkAddress>(sender)) Apply(row);
}

void AddressMenu::DoCloseErrorInfo(XObject* sender) {
  // Only the box now open may close itself; a null sender or an earlier box is ignored.
  if (!sender || sender != ErrorInfo.get()) return;
  CloseAddressError(this, ErrorInfo);
  // Cleared so that RefreshGrayout can report a later failure; it opens no box while one is
  // recorded.
  ErrorInfo = nullptr;
  // No flagged row means the failure came from the automatic set-up switch, so the focus goes
  // there.
  Core::View* back = FlaggedRow ? static_cast<Core::View*>(FlaggedRow.get()) : AutoSetupRow.get();
  FlaggedRow = nullptr;
  if (back) OnSetFocus(back);
  ShowAddresses();
}

// IPAddressSetupMenu

IPAddressSetupMenu::IPAddressSetupMenu(XObject* link, XHandle argument) : AddressMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 6;
  PrevState = &AdvancedNetworkSetupMenu::EwClass;
  OnSetCaption(Load(TextIPAddressSetup));
  AddAutoSetupRow();
  AddAddressRow(TextIPAddress, AddressIP);
  AddAddressRow(TextSubnetMask, AddressMask);
  AddAddressRow(TextDefaultGateway, AddressGateway);
}

// DNSSetupMenu

DNSSetupMenu::DNSSetupMenu(XObject* link, XHandle argument) : AddressMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 6;
  PrevState = &AdvancedNetworkSetupMenu::EwClass;
  OnSetCaption(Load(TextDNSSetup));
  AddAutoSetupRow();
  AddAddressRow(TextPrimaryDNS, AddressDNS1);
  AddAddressRow(TextSecondaryDNS, AddressDNS2);
}

void DNSSetupMenu::LoadSettings() {
  AddressMenu::LoadSettings();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // On this page the switch itself is greyed while automatic set-up is off or there is no device.
  // That is settled only on loading: a viewer who turns it off here can still turn it on again
  // until the next load.
  AutoSetupRow->OnSetIsDisabled(!device || device->OnGetAutoSetup() == 0);
}

// MACAddressMenu

MACAddressMenu::MACAddressMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 6;
  PrevState = &AdvancedNetworkSetupMenu::EwClass;
  OnSetCaption(Load(TextMACAddress));
  Resources::Bitmap* normal = SkinBin::Art::Bitmap(Bitmaps::OptionButtonNonFocused);
  WiredRow = AddRow<SubMenuItemValue>(Load(TextWired));
  WirelessRow = AddRow<SubMenuItemValue>(Load(TextWireless));
  ItemsNum = 2;
  for (SubMenuItemValue* row : {WiredRow.get(), WirelessRow.get()}) {
    row->OnSetHelpString(Load(TextHelpBack));
    row->OnSetHelpMask(0x40000);
    // The focused picture is the normal one, so a row does not look selectable when the focus
    // reaches it.
    row->OnSetFocused_Bitmap(normal);
  }
}

// The addresses are read each time the page opens.
void MACAddressMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Without a device the rows keep the values they were built with.
  if (!device) return;
  WiredRow->OnSetValueString(device->Network.LAN_GetMacAddr(SkinBin::NetworkSetup::Wired));
  WirelessRow->OnSetValueString(device->Network.LAN_GetMacAddr(SkinBin::NetworkSetup::Wireless));
}

// The menu system gets the classes as pointers, so it can open these pages without including their
// headers.
void RegisterNetworkMenus() {
  MenuSystem::NetworkPageClasses pages;
  pages.AdvancedNetworkSetup = &AdvancedNetworkSetupMenu::EwClass;
  pages.WirelessSetup = WirelessSetupMenuClass();
  pages.WirelessInformation = &WirelessInformationMenu::EwClass;
  pages.ConnectionTestPage = &NetworkConnectionTest::EwClass;
  pages.ConnectionTestDialog = &ConnectionTestDialog::EwClass;
  pages.DeviceIdentifier = &ESNDialog::EwClass;
  pages.WirelessScanDialog = &WirelessScanDialog::EwClass;
  pages.WirelessAdvancedDialog = &WirelessAdvancedDialog::EwClass;
  MenuSystem::SetNetworkPageClasses(pages);
}

}  // namespace Network
