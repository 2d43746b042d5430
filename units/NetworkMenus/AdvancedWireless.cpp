/*
 * Lets the viewer enter the settings for a wireless join and sends them to the device. The mode,
 * authentication and encryption are kept by the device interface and shown through the option
 * database, while the name and password are kept in the dialog. A button opens a choice list or a
 * keyboard; a list reports back through a slot, a keyboard through a label-change message, which
 * is applied to the button that has the focus. OK works out the security method from the device's
 * settings and either starts the join or hides the dialog behind a page that leads back.
 * Registering for messages on opening must stay paired with unregistering on closing.
 */
#include "units/NetworkMenus/AdvancedWireless.h"

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/Font.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/Network/KeyRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/WirelessTexts.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::WirelessAdvancedDialog, Network::NetworkConfirmDialog)

namespace Network {

using Core::MakeRect;

namespace {

// The method values -1, 0, 1 and 4 go into SecurityMethod. -1 lies outside the method table and is
// sent in "Normal" mode.
constexpr int32_t kAnySecurity = -1;
constexpr int32_t kNoSecurityMethod = 0;
constexpr int32_t kWepKeyMethod = 1;
// An encryption setting, not a method: it is compared with OnGetEncryption(), though it has the
// same value as kNoSecurityMethod.
constexpr int32_t kNoEncryption = 0;
constexpr int32_t kNewNetworkMethod = 4;
constexpr int32_t kButtonWidth = 180;

// Null while there is no device interface, so callers test the result before using the table.
SkinBin::NetworkSetup* NetworkTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

XString WithColon(const XVariant<XStringConst>& text) {
  return EwConcatString(EwGetVariantOfString(&text), EwGetVariantOfString(&NetworkMenus::TextLabelColon));
}

void SetUpLabel(Core::Group& dialog, Views::Text& label, XRect bounds, XString text) {
  label.OnSetBounds(bounds);
  label.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  label.OnSetAutoSize(true);
  label.OnSetAlignV(1);
  label.OnSetColor(SkinBin::Art::StandardTextColor);
  label.OnSetString(text);
  dialog.Add(&label, 0);
}

// An entry shows centred while it fits and from its start when shortened.
void ShowEntry(OptionButton& button, XString text) {
  // The button keeps the whole text and only its drawing is shortened, so GetConnection can read
  // the name back from it. With 4 px kept free, a 180 px button centres a text of up to 176 px;
  // without a font the text counts as fitting.
  button.OnSetText(text);
  Resources::Font* font = button.CaptionText.Font;
  bool fits = !font || font->GetTextWidth(text, 0, -1) <= Core::RectWidth(button.Bounds) - 4;
  button.OnSetTextAlignH(fits ? 1 : 0);
  button.Refresh();
}

// Both flags change together; DoActivate and Navigate look only at Enabled.
void SetButtonEnabled(OptionButton& button, bool enabled) {
  button.OnSetIsDisabled(!enabled);
  button.OnSetEnabled(enabled);
}

}  // namespace

WirelessAdvancedDialog::WirelessAdvancedDialog(XObject* link, XHandle argument) : NetworkConfirmDialog(link, argument) {
  OnSetFrameWidth(0);
  OnYesSlot = Ew::MakeSlot<&WirelessAdvancedDialog::ConnectAp>(this);
  // No question: the rows say what to set.
  WarningInfo = EwNewStringAnsi("");
  WarningText.OnSetVisible(false);
  SetUpLabel(*this, ModeLabel, MakeRect(26, 64, 148, 86), EwGetVariantOfString(&NetworkMenus::TextConnectingModeLabel));
  SetUpLabel(*this, AuthenticationLabel, MakeRect(26, 103, 132, 125), WithColon(NetworkMenus::TextAuthentication));
  SetUpLabel(*this, EncryptionLabel, MakeRect(26, 142, 102, 164), WithColon(NetworkMenus::TextEncryption));
  SetUpLabel(*this, NameLabel, MakeRect(26, 181, 133, 203), WithColon(NetworkMenus::TextNetworkName));
  SetUpLabel(*this, PasswordLabel, MakeRect(26, 220, 94, 242), EwGetVariantOfString(&NetworkMenus::TextPasswordLabel));
  struct ButtonSpec {
    OptionButton* button;
    int32_t top;
    int32_t option;
    XClass opens;
  };
  // Option 0 marks an entry typed on the keyboard; DoActivate tests it to decide what to pass to
  // the form it opens.
  const ButtonSpec buttons[] = {
      {&ModeButton, 61, OptionDatabase::OPTION_TYPE_WIFI_CONNECT_MODE, &NonMenuSystem::OptionDialog::EwClass},
      {&AuthenticationButton, 100, OptionDatabase::OPTION_TYPE_AUTHENTICATION, &NonMenuSystem::OptionDialog::EwClass},
      {&EncryptionButton, 139, OptionDatabase::OPTION_TYPE_ENCRYPTION, &NonMenuSystem::OptionDialog::EwClass},
      {&NameButton, 178, 0, &NonMenuSystem::KeyPad::EwClass},
      {&PasswordButton, 217, 0, &NonMenuSystem::KeyPad::EwClass},
  };
  for (const ButtonSpec& spec : buttons) {
    // Wider than the product's 150 px: "Abierta/Compartida" needs more in
    // our font.
    spec.button->OnSetBounds(MakeRect(186, spec.top, 186 + kButtonWidth, spec.top + 27));
    spec.button->OnSetOptionType(spec.option);
    spec.button->OnSetNextState(spec.opens);
    spec.button->OnSetText(EwNewStringAnsi(""));
    spec.button->OnSetOnActivate(Ew::MakeSlot<&WirelessAdvancedDialog::DoActivate>(this));
    Add(spec.button, 0);
  }
  // A long name, or the stars of a long password, end in an ellipsis.
  for (OptionButton* entry : {&NameButton, &PasswordButton}) {
    entry->CaptionText.OnSetEllipsis(true);
    entry->OnSetTextGap(6);
  }
  OnSetBounds(MakeRect(0, 0, 440, 390));
  OnSetFocus(&ModeButton);
}

void WirelessAdvancedDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkConfirmDialog::Initialize(parameter);
  MainApp::Messages()->Register(this);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // ConnectAp records each attempt in this entry, so one must exist before OK. An entry that is
  // already there is kept.
  if (SkinBin::NetworkSetup* table = NetworkTable(); table && !table->ManualAccessPoint) {
    auto* network = Ew::New<Structures::WLAN_Info>();
    network->NetworkName = EwNewStringAnsi("");
    network->SecurityMethod = kNewNetworkMethod;
    table->ManualAccessPoint = network;
  }
  // "Discovery" cannot join: a set that holds it (a fresh one does) starts
  // in "Normal".
  if (device && device->OnGetConnectMode() != ManualMode) device->OnSetConnectMode(NormalMode);
  // Follows the mode correction above, because the greying depends on the mode.
  for (OptionButton* button : {&ModeButton, &AuthenticationButton, &EncryptionButton}) LoadOptionItem(*button);
  RefreshGrayout();
  OnSetFocus(&ModeButton);
}

// Ends the registration made in Initialize, so that a closed dialog gets no more keyboard texts.
void WirelessAdvancedDialog::Close() {
  NetworkConfirmDialog::Close();
  MainApp::Messages()->UnRegister(this);
}

// Takes the value afresh from the property the option is bound to, then lets Val2Id run before the
// choice text is read; in another order the button could show the earlier choice. A button without
// an option keeps its text.
void WirelessAdvancedDialog::LoadOptionItem(OptionButton& button) {
  OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(button.OptionType);
  if (!option) return;
  option->Initialize(this);
  if (option->RefValue.Object && option->RefValue.OnGet) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id(this);
  button.OnSetText(MenuSystem::RowChoiceText(option));
}

// In "Normal" mode the authentication and encryption are greyed and the password stays open, even
// if the encryption setting is 0. In "Manual" mode the first two open, and the password is greyed
// while encryption is 0. The device is used again only when manual is true, which implies that it
// exists.
void WirelessAdvancedDialog::RefreshGrayout() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  bool manual = device && device->OnGetConnectMode() == ManualMode;
  SetButtonEnabled(AuthenticationButton, manual);
  SetButtonEnabled(EncryptionButton, manual);
  SetButtonEnabled(PasswordButton, !(manual && device->OnGetEncryption() == kNoEncryption));
}

// OK and Cancel are no OptionButtons, so they fall through to the base. A greyed button does
// nothing.
void WirelessAdvancedDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<OptionButton>(sender);
  if (!button) return NetworkConfirmDialog::DoActivate(sender);
  if (!OwnerSubSystem || !button->Enabled || !button->NextState) return;
  ResetTimeout(this);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = button->NextState;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  if (button->OptionType != 0) {
    // Value has two meanings: the option to list, or for the keyboard the longest text, 64 for a
    // password and 128 for a name.
    open->Value = button->OptionType;
  } else {
    bool password = button == &PasswordButton;
    open->Flag = true;
    open->Value = password ? PasswordKeyboardLength : NameKeyboardLength;
    // A name can be edited from its present text, whereas a password is typed anew and never
    // handed back to the keyboard.
    open->Text = password ? EwNewStringAnsi("") : NameButton.Text.get();
    open->Secret = password;
    open->Trigger = this;
  }
  state->Parameter = open;
  Primitives::KeyRoutingForm* form = OwnerSubSystem->ChangeState(state);
  // The cast gives null for the keyboard, which needs no slot because it answers by message.
  if (auto* list = Ew::Cast<NonMenuSystem::OptionDialog>(form)) {
    list->OnSetOnValueChanged(Ew::MakeSlot<&WirelessAdvancedDialog::DoValueChange>(this));
    // A bit mask with one bit per choice: 1u << 0 is 1, which blocks only choice 0.
    if (button == &ModeButton) list->List.OnSetUnavailableChoices(1u << DiscoveryMode);
  }
}

void WirelessAdvancedDialog::DoValueChange(XObject* sender) {
  auto* list = Ew::Cast<NonMenuSystem::OptionDialog>(sender);
  if (!list) return;
  if (list->OptionType == ModeButton.OptionType)
    LoadOptionItem(ModeButton);
  else if (list->OptionType == AuthenticationButton.OptionType)
    LoadOptionItem(AuthenticationButton);
  else if (list->OptionType == EncryptionButton.OptionType)
    LoadOptionItem(EncryptionButton);
  // A new mode or encryption can open or grey other buttons, so the greying is worked out after
  // each change.
  RefreshGrayout();
}

// The method is the index of the first row whose authentication and encryption both match the
// device's settings; a match in row 1, for instance, gives kWepKeyMethod. Without a device the
// mode counts as "Discovery", so the function returns before the loop uses the device.
int8_t WirelessAdvancedDialog::GetSecurityMethod() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t mode = device ? device->OnGetConnectMode() : DiscoveryMode;
  if (mode == NormalMode) return kAnySecurity;
  if (mode != ManualMode) return kUnsupportedMethod;
  for (int32_t row = 0; row < kUnsupportedMethod; ++row)
    if (kAuthenticationOfMethod[row] == device->OnGetAuthentication() &&
        kEncryptionOfMethod[row] == device->OnGetEncryption())
      return static_cast<int8_t>(row);
  return kUnsupportedMethod;
}

// Builds a new request on each call from the entries as they stand, so it can also be called just
// to learn the method.
Structures::WLAN_Connection* WirelessAdvancedDialog::GetConnection() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  auto* request = Ew::New<Structures::WLAN_Connection>();
  request->NetworkName = NameButton.Text;
  request->Key = Password;
  // The keyboard is opened for at most 64 characters, which fits the 8-bit length.
  request->KeyLength = static_cast<uint8_t>(EwGetStringLength(Password));
  request->SecurityMethod = GetSecurityMethod();
  request->NormalMode = device && device->OnGetConnectMode() == NormalMode ? 1 : 0;
  return request;
}

// The key is judged by the mode, authentication and encryption in force at this moment.
bool WirelessAdvancedDialog::CheckKey(XString key) { return KeyFitsSecurity(key, GetSecurityMethod()); }

bool WirelessAdvancedDialog::IsKeyHex(XString key) { return ::Network::IsKeyHex(key); }

// The text carries no sign of its target, so the focus must still be on the button that opened the
// keyboard. A refused text leaves the earlier entry as it was; with the focus elsewhere the text
// is dropped and reported as accepted.
int32_t WirelessAdvancedDialog::UpdateLabel(XString text) {
  if (Focus.get() == &NameButton) {
    if (EwGetStringLength(text) > kLongestNetworkName) return kLabelNameTooLong;
    NetworkName = text;
    ShowEntry(NameButton, text);
    return kLabelAccepted;
  }
  if (Focus.get() == &PasswordButton) {
    if (!CheckKey(text)) return kLabelKeyRejected;
    Password = text;
    // Only stars reach the button; the password itself goes to Password.
    ShowEntry(PasswordButton, KeyStars(text));
  }
  return kLabelAccepted;
}

void WirelessAdvancedDialog::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  // The dialog takes the focus back for any label change, even one without a string.
  if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
  auto* text = Ew::Cast<Structures::RefString>(message->Object.get());
  if (!text) return;
  int32_t result = UpdateLabel(text->Value);
  if (result == kLabelNameTooLong) {
    ShowResult(&AssistedSetupInvalidName::EwClass);
  } else if (result == kLabelKeyRejected) {
    // Only method 1 leads to the WEP page; a key refused under any other method gets the WPA page.
    bool wep = GetConnection()->SecurityMethod == kWepKeyMethod;
    ShowResult(wep ? &AssistedSetupInvalidWEPKey::EwClass : &AssistedSetupInvalidWPAKey::EwClass);
  }
}

// The dialog is hidden, not closed, so its entries and focus are still there when ShowAgain
// reveals it.
void WirelessAdvancedDialog::ShowResult(XClass page) {
  OnSetVisible(false);
  if (!OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = page;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  // The page is captioned like this dialog, not with a network name as if
  // one had been chosen from a list, and it leads back here.
  open->Text = Caption;
  open->Trigger = this;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

void WirelessAdvancedDialog::ShowAgain() {
  OnSetVisible(true);
  if (ParentGroup) ParentGroup->OnSetFocus(this);
}

void WirelessAdvancedDialog::CheckNoEncryption() { ::Network::CheckNoEncryption::Ask(*this); }

// An unencrypted join comes through here twice. OK finds method 0 and opens the question; the
// question then calls again as the sender, which skips that check and lets the join start. The
// unsupported combination is tested first, so it never reaches WLAN_JoinNetwork.
void WirelessAdvancedDialog::ConnectAp(XObject* sender) {
  Structures::WLAN_Connection* request = GetConnection();
  bool confirmed = Ew::Cast<::Network::CheckNoEncryption>(sender) != nullptr;
  SkinBin::NetworkSetup* table = NetworkTable();
  // Whatever stops the join here keeps the dialog, hidden behind the page
  // that says why, instead of moving on to a status that waits for nothing.
  if (request->SecurityMethod == kUnsupportedMethod) {
    YesRefused = true;
    ShowResult(&AssistedSetupSecureError::EwClass);
  } else if (request->SecurityMethod == kNoSecurityMethod && !confirmed) {
    YesRefused = true;
    CheckNoEncryption();
  } else if (!table || !table->WLAN_JoinNetwork(request)) {
    YesRefused = true;
    ShowResult(&AssistedSetupNoApFound::EwClass);
  } else if (confirmed) {
    // The question stood between OK and the status dialog.
    EnterNextState(this);
  }
  // Runs after every outcome, so the entry also records an attempt that was refused.
  if (table && table->ManualAccessPoint) {
    table->ManualAccessPoint->NetworkName = request->NetworkName;
    table->ManualAccessPoint->SecurityMethod = request->SecurityMethod;
  }
}

// Moves by direction, -1 or 1, past greyed buttons and stops at either end without wrapping. In
// "Normal" mode, Down from the mode at index 0 skips 1 and 2 and lands on the name at 3. A focus
// not in the list counts as the last place.
void WirelessAdvancedDialog::Navigate(int32_t direction) {
  Forms::Ctrl* order[] = {&ModeButton, &AuthenticationButton, &EncryptionButton, &NameButton, &PasswordButton,
                          &FirstButton};
  constexpr int32_t count = sizeof order / sizeof order[0];
  Core::View* focus = Focus;
  int32_t at = count - 1;
  for (int32_t i = 0; i < count; ++i)
    if (order[i] == focus) at = i;
  for (int32_t i = at + direction; i >= 0 && i < count; i += direction) {
    if (!order[i]->Enabled) continue;
    OnSetFocus(order[i]);
    return;
  }
}

// Takes only presses of Up and Down. Down on OK or Cancel moves nothing, but is still consumed and
// restarts the time-out.
XObject* WirelessAdvancedDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || (key->KeyCode != Core::Up && key->KeyCode != Core::Down))
    return NetworkConfirmDialog::HandleEvent(event);
  Core::View* focus = Focus;
  bool onButtons = focus == &FirstButton || focus == &SecondButton;
  if (key->KeyCode == Core::Up && onButtons)
    SelectUpper();
  else if (key->KeyCode == Core::Up)
    Navigate(-1);
  else if (!onButtons)
    Navigate(1);
  ResetTimeout(this);
  return this;
}

Forms::Ctrl* WirelessAdvancedDialog::SelectUpper() {
  Core::View* focus = Focus;
  if (focus != &FirstButton && focus != &SecondButton) return NetworkConfirmDialog::SelectUpper();
  Forms::Ctrl* target = PasswordButton.Enabled ? &PasswordButton : &NameButton;
  OnSetFocus(target);
  return target;
}

void WirelessAdvancedDialog::DoCleanup(XObject*) {
  if (SkinBin::NetworkSetup* table = NetworkTable()) table->KeepScanResults = true;
}

// The flag is set before the page changes, so it is in place when the next page opens. The
// qualified call goes straight to WidgetClass, past NetworkConfirmDialog.
void WirelessAdvancedDialog::EnterPrevState(XObject* sender) {
  DoCleanup(sender);
  NonMenuSystem::WidgetClass::EnterPrevState(sender);
}

}  // namespace Network
