/*
 * Builds the network set-up page, its octet editor and its error box, and carries an address from
 * key press to device. Activating an address button opens the editor through the owning subsystem;
 * activating one of its fields gathers the four octets and signals SaveAddress on the page. The
 * page closes the editor, lets KeepAddress judge and write the address, and shows the result or an
 * error box. When the box closes, the page reads the device again and chooses where the focus
 * goes.
 */
#include "units/Network/AddressSetup.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/Forms/Form.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/AddressRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::WyrNumberSpinner, Button::NumberSpinner)
EW_DEFINE_CLASS(Network::IPAddressButton, SkinBin::Button)
EW_DEFINE_CLASS(Network::IPConfigDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(Network::AddressErrorInfo, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Network::NetworkSetupDialog, NonMenuSystem::WyrWidgetClass)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kLayerAbovePages = 64;
constexpr int32_t kErrorTimeOut = 2000;
constexpr XPoint kErrorOrigin{115, 61};
constexpr XColor kErrorBackground{0x8C, 0x56, 0x17, 0xFF};

// Null for a key release as well as for other events, so callers pass both on to their base class.
Core::KeyEvent* Pressed(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

bool IsDigit(uint16_t code) { return code >= Core::Key0 && code <= Core::Key0 + 9; }

bool TextIsEmpty(XString text) { return EwGetStringLength(text) == 0; }

}  // namespace

// WyrNumberSpinner

WyrNumberSpinner::WyrNumberSpinner(XObject* link, XHandle argument) : ::Button::NumberSpinner(link, argument) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetBounds(MakeRect(0, 0, 50, 30));
  OnSetMaximum(255);
  OnSetHasLeadingZeros(false);
  // Up and Down have their own meaning in HandleEvent, so the spinner's stepping keys are set to
  // 0.
  OnSetIncreaseKey(0);
  OnSetDecreaseKey(0);
  OnSetNonfocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::IPAddressNonfocus));
  OnSetDefault_Bitmap(SkinBin::Art::Bitmap(Bitmaps::IPAddressNonfocus));
  OnSetDisabled_Bitmap(SkinBin::Art::Bitmap(Bitmaps::IPAddressNonfocus));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::IPAddressFocus));
  OnSetNonfocused_TextFont(medium);
  OnSetDefault_TextFont(medium);
  OnSetDisabled_TextFont(medium);
  OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::EPGListFont));
  // The list holds pointers to the four setters, so each state gets the same text colour.
  for (auto set : {&ButtonClass::OnSetNonfocused_TextColor, &ButtonClass::OnSetDefault_TextColor,
                   &ButtonClass::OnSetDisabled_TextColor, &ButtonClass::OnSetFocused_TextColor})
    (this->*set)(SkinBin::Art::StandardTextColor);
  OnSetCurrent(255);
}

XObject* WyrNumberSpinner::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = Pressed(event);
  if (!key) return ::Button::NumberSpinner::HandleEvent(event);
  if (IsDigit(key->KeyCode)) {
    processDigit(key->KeyCode - Core::Key0);
    return this;
  }
  // Reported as handled without any effect, so the base spinner does not see it.
  if (key->KeyCode == Core::Up) return this;
  if (key->KeyCode == Core::Down) {
    // Blank for a new number; the value stays until one is typed.
    OnSetText(EwNewStringAnsi(""));
    // The verify timer may still be running from the last digit. With 19 just typed and then
    // blanked, a 2 gives 2 and not 192.
    StartAnew = true;
    EwSignal(OnValueChange, this);
    return this;
  }
  return ::Button::NumberSpinner::HandleEvent(event);
}

void WyrNumberSpinner::processDigit(int32_t digit) { EnterOctetDigit(*this, StartAnew, TypedOver, digit); }

void WyrNumberSpinner::HandleFocus(bool focused) {
  ::Button::NumberSpinner::HandleFocus(focused);
  // A typed number stays in Current when the focus moves on, and the dialog's Octets learn of it
  // only in DoActivate. Only a blank field is sent back to its stored octet.
  if (!focused) LeaveOctetField(*this, StartAnew, OnValueBack);
}

void WyrNumberSpinner::Refresh() {
  ::Button::NumberSpinner::Refresh();
  // Has to follow the base refresh, since the shift is added to the bounds found there.
  LowerOctetText(*this);
}

// IPAddressButton

IPAddressButton::IPAddressButton(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  // The text agrees with the initial Address and Octets. The slot is left empty because the page
  // sets its own.
  NonMenuSystem::SetUpDialogButton(*this, MakeRect(0, 0, 180, 27), EwNewStringAnsi("255.255.255.255"), XSlot{},
                                   Bitmaps::TimeZoneListButtonNonfocus, Bitmaps::TimeZoneListButtonFocus);
  OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
}

uint32_t IPAddressButton::OnGetAddress() {
  // Octets is the source: a value put into Address alone is overwritten here.
  Address = JoinAddress(Octets);
  return Address;
}

void IPAddressButton::OnSetAddress(uint32_t value) {
  SplitAddress(value, Octets);
  Address = value;
  OnSetText(AddressText(value));
}

// IPConfigDialog

IPConfigDialog::IPConfigDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  OnSetHasCaption(false);
  OnSetFrameWidth(0);
  OnSetBounds(MakeRect(0, 0, 380, 160));
  Layer = kLayerAbovePages;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  for (int32_t i = 0; i < 4; ++i) {
    WyrNumberSpinner& field = Fields[i];
    // Fields are 50 px wide and start 70 px apart. Field 0 ends at 76 and field 1 starts at 96, so
    // the first dot, from 84 to 89, stands in the gap.
    field.OnSetBounds(MakeRect(26 + 70 * i, 31, 76 + 70 * i, 61));
    // The tag is the index of the field's octet, by which DoBack finds the stored value.
    field.OnSetTag(i);
    field.OnSetOnActivate(Ew::MakeSlot<&IPConfigDialog::DoActivate>(this));
    // A changed number restarts the dialog's timeout too; HandleEvent itself does so only for
    // Left, Right and Return.
    field.OnSetOnValueChange(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
    field.OnSetOnValueBack(Ew::MakeSlot<&IPConfigDialog::DoBack>(this));
    Add(&field, 0);
  }
  for (int32_t i = 0; i < 3; ++i) {
    Views::Text& dot = Dots[i];
    dot.OnSetBounds(MakeRect(84 + 70 * i, 42, 89 + 70 * i, 66));
    dot.OnSetFont(medium);
    dot.OnSetColor(SkinBin::Art::DefaultTextColor);
    dot.OnSetString(EwNewStringAnsi("."));
    Add(&dot, 0);
  }
  OnSetFocus(&Fields[0]);
}

uint32_t IPConfigDialog::JoinOctets() const { return JoinAddress(Octets); }

int32_t IPConfigDialog::FocusedField() const {
  // With the focus on none of the fields the answer is 0, so Right then goes to field 1 and Left
  // to field 3.
  for (int32_t i = 0; i < 4; ++i)
    if (Focus.get() == &Fields[i]) return i;
  return 0;
}

void IPConfigDialog::OnSetAddress(uint32_t value) {
  Address = value;
  SplitAddress(value, Octets);
  // Loading an address also clears the marks of earlier typing, or DoActivate would report the
  // fresh address as typed over.
  for (int32_t i = 3; i >= 0; --i) {
    Fields[i].OnSetCurrent(Octets[i]);
    Fields[i].TypedOver = false;
  }
}

XObject* IPConfigDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = Pressed(event);
  if (!key) return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Right:
      // The remainder wraps the row: Right leads from field 3 to 0. Left adds 3 instead of
      // subtracting 1, which takes 0 to 3 without a negative index.
      OnSetFocus(&Fields[(FocusedField() + 1) % 4]);
      break;
    case Core::Left:
      OnSetFocus(&Fields[(FocusedField() + 3) % 4]);
      break;
    // Closes without calling DoActivate, so the typed numbers are not gathered here; that happens
    // when a field is activated.
    case Core::Return:
      Close();
      break;
    default:
      return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

void IPConfigDialog::DoBack(XObject* sender) {
  auto* field = Ew::Cast<WyrNumberSpinner>(sender);
  if (!field || field->Tag < 0 || field->Tag > 3) return;
  uint8_t stored = Octets[field->Tag];
  field->TypedOver = false;
  // The text is tested as well as the number: Down blanks the field but leaves Current as it was,
  // so comparing numbers alone would leave it blank.
  if (field->Current != stored || TextIsEmpty(field->Text)) field->OnSetCurrent(stored);
}

void IPConfigDialog::DoActivate(XObject*) {
  // Reset first, so the flag speaks of this saving only. One field typed over is enough to mark
  // the whole address.
  TypedOver = false;
  for (int32_t i = 0; i < 4; ++i) {
    Octets[i] = static_cast<uint8_t>(Fields[i].Current);
    TypedOver = TypedOver || Fields[i].TypedOver;
  }
  Address = JoinOctets();
  // Signalled last, because the handler reads the address and TypedOver from this dialog and
  // closes it.
  EwSignal(OnValueSaved, this);
}

// AddressErrorInfo

AddressErrorInfo::AddressErrorInfo(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  Background.OnSetBounds(MakeRect(0, 0, 270, 60));
  Background.OnSetColor(kErrorBackground);
  Frame.OnSetWidth(1);
  Frame.OnSetColor(SkinBin::Art::StandardTextColor);
  Frame.OnSetBounds(MakeRect(0, 0, 270, 60));
  MessageText.OnSetBounds(MakeRect(1, 0, 271, 60));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetAlignH(1);
  MessageText.OnSetAlignV(1);
  MessageText.OnSetColor(SkinBin::Art::StandardTextColor);
  Add(&Background, 0);
  Add(&Frame, 0);
  Add(&MessageText, 0);
  OnSetCaption(Load(TextInvalidAddress));
  OnSetBounds(MakeRect(0, 0, 270, 60));
  OnSetTimeOutValue(kErrorTimeOut);
  OnTimeOut = Ew::MakeSlot<&AddressErrorInfo::DoTimeout>(this);
}

void AddressErrorInfo::OnSetCaption(XString value) {
  Caption = value;
  MessageText.OnSetString(value);
}

// The first key only closes the box.
XObject* AddressErrorInfo::HandleEvent(Core::Event* event) {
  if (!Ew::Cast<Core::KeyEvent>(event)) return Primitives::KeyRoutingForm::HandleEvent(event);
  // The box does not remove itself. It tells its owner, which calls CloseAddressError; the timeout
  // takes the same way.
  EwSignal(OnClose, this);
  return this;
}

void AddressErrorInfo::HandleFocus(bool focused) {
  Primitives::KeyRoutingForm::HandleFocus(focused);
  // The timeout follows the focus, so it is the focus given by ShowAddressError that sets it
  // going.
  SetTimeout(focused);
}

void AddressErrorInfo::DoTimeout(XObject*) { EwSignal(OnClose, this); }

void AddressErrorInfo::CoverOwner() {
  // The owner is known only once the box has been added to it, so this has to run after Add.
  Core::Group* owner = ParentGroup;
  if (!owner) return;
  for (Core::View* view = owner->FirstView; view; view = view->NextView) {
    // Only texts and controls other than the box count; other shapes stay visible.
    bool content = Ew::Cast<Views::Text>(view) || (Forms::AsCtrl(view) && view != this);
    XRect overlap = EwIntersectRect(view->GetExtent(), Bounds);
    // Views that are already hidden are left out of Covered, so Uncover cannot show something that
    // was hidden for another reason.
    if (!content || !view->Visible || EwIsRectEmpty(overlap)) continue;
    view->OnSetVisible(false);
    Covered.push_back(view);
  }
}

void AddressErrorInfo::Uncover() {
  for (size_t i = 0; i < Covered.size(); ++i) Covered[i]->OnSetVisible(true);
  // Emptying the list makes a second call do nothing.
  Covered.clear();
}

// The bounds are set before CoverOwner, which measures against them. On the set-up page the box
// spans 115 to 385 across and 61 to 121 down: the DHCP box and the first address row are hidden,
// while the second button, starting at 121, only touches the edge and stays.
AddressErrorInfo* ShowAddressError(Core::Group* owner, XString message, XSlot onClose) {
  auto* box = Ew::New<AddressErrorInfo>();
  box->OnSetBounds(MakeRect(kErrorOrigin.X, kErrorOrigin.Y, kErrorOrigin.X + 270, kErrorOrigin.Y + 60));
  box->OnSetCaption(message);
  box->OnSetOnClose(onClose);
  owner->Add(box, 0);
  box->CoverOwner();
  owner->OnSetFocus(box);
  return box;
}

void CloseAddressError(Core::Group* owner, AddressErrorInfo* box) {
  if (!owner || !box) return;
  // Shown again here, before the caller moves the focus to what may be one of these controls.
  box->Uncover();
  owner->Remove(box);
}

// NetworkSetupDialog

NetworkSetupDialog::NetworkSetupDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  OnSetFrameWidth(0);
  OnSetBounds(MakeRect(0, 0, 520, 390));
  OnSetCaption(Load(TextNetworkSetup));
  IsShortcut = true;
  // Wider than the column of buttons: the caption needs the room in English.
  DHCPBox.OnSetBounds(MakeRect(26, 46, 496, 73));
  DHCPBox.OnSetText(Load(TextObtainAutomatically));
  DHCPBox.OnSetOnActivate(Ew::MakeSlot<&NetworkSetupDialog::SetDHCP>(this));
  Add(&DHCPBox, 0);
  for (int32_t i = 0; i < AddressCount; ++i) {
    IPAddressButton& button = AddressButtons[i];
    button.OnSetBounds(MakeRect(236, 86 + 35 * i, 416, 113 + 35 * i));
    // The tag is also the index for ReadAddress and KeepAddress, so the buttons must keep the
    // order of AddressIndex.
    button.OnSetTag(i);
    button.OnSetNextState(&IPConfigDialog::EwClass);
    button.OnSetOnActivate(Ew::MakeSlot<&NetworkSetupDialog::DoActivate>(this));
    Add(&button, 0);
  }
  // Four labels serve five buttons: the last stands beside the first name server, and the second
  // name server's row has none.
  const XVariant<XStringConst>* labels[4] = {&TextIPAddress, &TextSubnetMask, &TextDefaultGateway, &TextDNSServer};
  const XRect places[4] = {MakeRect(26, 88, 226, 110), MakeRect(26, 124, 226, 146), MakeRect(26, 160, 226, 182),
                           MakeRect(26, 196, 226, 218)};
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  for (int32_t i = 0; i < 4; ++i) {
    Views::Text& label = Labels[i];
    label.OnSetBounds(places[i]);
    label.OnSetFont(medium);
    label.OnSetAlignH(0);
    label.OnSetAlignV(1);
    label.OnSetColor(SkinBin::Art::StandardTextColor);
    label.OnSetString(Load(*labels[i]));
    Add(&label, 0);
  }
  NonMenuSystem::SetUpDialogButton(OkButton, MakeRect(306, 270, 416, 297), Load(TextOK),
                                   Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  Add(&OkButton, 0);
  OnSetFocus(&DHCPBox);
}

void NetworkSetupDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WyrWidgetClass::Initialize(parameter);
  // Loaded before ShowInterface reads the values. Without a device the page shows the box
  // unchecked and the addresses as 0.0.0.0.
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->LoadIfConfiguration();
  ShowInterface();
}

void NetworkSetupDialog::ShowInterface() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DHCPBox.OnSetIsChecked(device && device->OnGetAutoSetup() == 1);
  for (int32_t i = 0; i < AddressCount; ++i) AddressButtons[i].OnSetAddress(ReadAddress(device, i));
  RefreshGrayout();
}

XObject* NetworkSetupDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = Pressed(event);
  if (!key || (key->KeyCode != Core::Up && key->KeyCode != Core::Down))
    return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
  if (key->KeyCode == Core::Down) {
    // When there is nothing further to select in that direction, the selection wraps to the other
    // end.
    if (!SelectNext()) SelectFirst();
  } else if (!SelectPrev()) {
    SelectLast();
  }
  ResetTimeout(this);
  return this;
}

void NetworkSetupDialog::SetDHCP(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return;
  device->OnSetAutoSetup(DHCPBox.IsChecked ? 1 : 0);
  // The check box already shows the new choice at this point, so after a failure it is set back to
  // what the device reports.
  if (device->IfApplyFailed) {
    ShowInterface();
    ErrorInfo = ShowAddressError(this, Load(TextApplyFailed), Ew::MakeSlot<&NetworkSetupDialog::DoCloseErrorInfo>(this));
    return;
  }
  // The addresses the device now uses: the network's again with DHCP.
  ShowInterface();
}

void NetworkSetupDialog::RefreshGrayout() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Only a value of 1 counts as automatic; without a device the buttons stay enabled.
  bool automatic = device && device->OnGetAutoSetup() == 1;
  for (IPAddressButton& button : AddressButtons) {
    button.OnSetEnabled(!automatic);
    button.OnSetIsDisabled(automatic);
  }
}

void NetworkSetupDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<IPAddressButton>(sender);
  if (!button || !button->NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &IPConfigDialog::EwClass;
  state->PrevState = EwClassOf(this);
  auto* editor = Ew::Cast<IPConfigDialog>(OwnerSubSystem->ChangeState(state));
  if (!editor) return;
  // The editor starts with 255 in its fields, so the button's address is loaded once ChangeState
  // has returned it. The index travels with the editor and comes back in SaveAddress.
  editor->OnSetAddress(button->OnGetAddress());
  editor->AddressIndex = button->Tag;
  editor->OnSetOnValueSaved(Ew::MakeSlot<&NetworkSetupDialog::SaveAddress>(this));
}

void NetworkSetupDialog::SaveAddress(XObject* sender) {
  auto* editor = Ew::Cast<IPConfigDialog>(sender);
  if (!editor) return;
  int32_t index = editor->AddressIndex;
  uint32_t address = editor->OnGetAddress();
  // Closed before the address is judged, so that an error box appears on this page with no editor
  // above it.
  editor->Close();
  if (index < 0 || index >= AddressCount) return;
  XSlot close = Ew::MakeSlot<&NetworkSetupDialog::DoCloseErrorInfo>(this);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  KeptAddress kept = KeepAddress(device, index, address, editor->TypedOver);
  if (kept.refusal) {
    // Nothing was written, and the button still shows the old address. The index leads the viewer
    // back to it when the box closes.
    FlaggedIndex = index;
    ErrorInfo = ShowAddressError(this, Load(*kept.refusal), close);
    return;
  }
  // Looked at only once a refusal is ruled out: a refused address is never written, so the flag
  // would speak of an earlier write.
  if (device && device->IfApplyFailed) {
    // What the interface holds, not what was typed.
    ShowInterface();
    ErrorInfo = ShowAddressError(this, Load(TextApplyFailed), close);
    return;
  }
  AddressButtons[index].OnSetAddress(address);
  RefreshGrayout();
  // The value is an index with -1 for none, so it is compared with 0 and not tested for being
  // nonzero.
  if (kept.emptied >= 0) {
    // An address the new one leaves without a place is gone: the page shows
    // it empty and the viewer goes on from it.
    ShowInterface();
    FlaggedIndex = kept.emptied;
    ErrorInfo = ShowAddressError(this, Load(TextInvalidAddress), close);
  }
}

void NetworkSetupDialog::DoCloseErrorInfo(XObject* sender) {
  // Only the box now shown counts. A late signal from one already closed finds ErrorInfo null or
  // different and changes nothing.
  if (!sender || sender != ErrorInfo.get()) return;
  CloseAddressError(this, ErrorInfo);
  ErrorInfo = nullptr;
  // Comes before the choice of focus, which depends on the check box and on the Enabled state that
  // this call renews.
  ShowInterface();
  // Where automatic addressing governs the buttons again, the viewer goes on
  // from its box; else from the address the box was about, to enter it again.
  int32_t flagged = FlaggedIndex;
  // Cleared at once, so that a later box about no single address, such as a failed DHCP change,
  // does not inherit the index.
  FlaggedIndex = -1;
  if (!DHCPBox.IsChecked && flagged >= 0 && flagged < AddressCount && AddressButtons[flagged].Enabled)
    OnSetFocus(&AddressButtons[flagged]);
  else if (DHCPBox.IsChecked || !Forms::AsEnabledCtrl(Focus))
    OnSetFocus(&DHCPBox);
}

}  // namespace Network
