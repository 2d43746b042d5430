/*
 * Lets the user view or edit a wireless network's settings and turns them into a join request. The
 * form loads a record into its rows, keeps authentication and encryption in step with a table of
 * security methods, and checks typed names and keys before keeping them. Option rows read and
 * write the form's values through references, while activating the name or key row asks the
 * surrounding page for a keyboard. The result pages and the no-encryption question remember who
 * opened them, so that leaving them leads back to the waiting page or dialog.
 */
#include "units/NetworkMenus/AccessPointDetails.h"

#include <vector>

#include "runtime/ewresource.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/KeyRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/AdvancedWireless.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/NetworkMenus/WirelessTexts.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductWrapper/Records.h"

EW_DEFINE_CLASS(Network::ApInfoItem, MenuSystem::SubMenuItemValue)
EW_DEFINE_CLASS(Network::ApInfo, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Network::AssistedSetupSecureError, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::AssistedSetupInvalidName, Network::AssistedSetupSecureError)
EW_DEFINE_CLASS(Network::AssistedSetupInvalidWEPKey, Network::AssistedSetupSecureError)
EW_DEFINE_CLASS(Network::AssistedSetupInvalidWPAKey, Network::AssistedSetupSecureError)
EW_DEFINE_CLASS(Network::AssistedSetupNoApFound, Network::AssistedSetupSecureError)
EW_DEFINE_CLASS(Network::CheckNoEncryption, Network::NetworkWidgetClass)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kRowHelpMask = 0x40200;
// In milliseconds: the result pages and the no-encryption question give up after one minute.
constexpr int32_t kResultTimeOut = 60000;
// The layer for pages that must lie above their opener, which stays alive and hidden beneath them.
constexpr int32_t kQuestionLayer = 128;
constexpr int32_t kNameKeyboardLength = 128;
constexpr int32_t kKeyKeyboardLength = 64;

// Gives the key event only for a press; a release or another kind of event gives null, so callers
// pass it on to their base class.
Core::KeyEvent* DetailsKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

// The details page the form belongs to, if it is one.
AssistedSetup_ApInfo* OwningDetailsPage(ApInfo* form) {
  for (Core::Group* group = form->ParentGroup; group; group = group->ParentGroup)
    if (auto* page = Ew::Cast<AssistedSetup_ApInfo>(group)) return page;
  // No enclosing group is a details page, so the form's Parent is tried last; the result is null
  // if that is none either.
  return Ew::Cast<AssistedSetup_ApInfo>(form->Parent.get());
}

}  // namespace

// Copies the text character by character and turns each backslash followed by n into one line
// break. The four characters a, backslash, n, b become three: a, the break, b.
XString WirelessText(const XVariant<XStringConst>& text) {
  XString loaded = EwGetVariantOfString(&text);
  int32_t length = EwGetStringLength(loaded);
  std::vector<XChar> out;
  out.reserve(static_cast<size_t>(length) + 1);
  for (int32_t i = 0; i < length; ++i) {
    // The bound on i + 1 keeps a backslash at the very end as an ordinary character and stops the
    // look-ahead from running past the text.
    if (loaded[i] == u'\\' && i + 1 < length && loaded[i + 1] == u'n') {
      out.push_back(u'\n');
      ++i;
    } else {
      out.push_back(loaded[i]);
    }
  }
  // EwNewString reads up to a terminating zero, which the loop does not copy; the reserve above
  // has room for it.
  out.push_back(0);
  return EwNewString(out.data());
}

// ApInfoItem

ApInfoItem::ApInfoItem(XObject* link, XHandle argument) : MenuSystem::SubMenuItemValue(link, argument) {
  OnSetBounds(MakeRect(0, 0, 415, 25));
}

void ApInfoItem::SetRowEnabled(bool enabled) {
  OnSetEnabled(enabled);
  OnSetIsDisabled(!enabled);
  Refresh();
}

XObject* ApInfoItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = DetailsKey(event);
  if (!key) return MenuSystem::SubMenuItemValue::HandleEvent(event);
  uint16_t code = key->KeyCode;
  // OK on a disabled row is not taken here; it falls through to the base class at the end of the
  // chain.
  if (code == Core::Ok && !IsDisabled) {
    // For the name and key rows this slot is ApInfo::DoActivate, which opens the keyboard.
    EwSignal(OnActivate, this);
  } else if (ToggleDecreaseKey != 0 && code == static_cast<uint16_t>(ToggleDecreaseKey)) {
    // A toggle key code of 0 means the row has no such key. The key counts as handled and restarts
    // the timeout even when ToggleOption changes nothing.
    ToggleOption(false);
  } else if (ToggleIncreaseKey != 0 && code == static_cast<uint16_t>(ToggleIncreaseKey)) {
    ToggleOption(true);
  } else {
    return MenuSystem::SubMenuItemValue::HandleEvent(event);
  }
  EwSignal(OnResetTimeout, this);
  return this;
}

void ApInfoItem::ToggleOption(bool forward) {
  if (IsDisabled || !Enabled || OptionType == 0 || ChoiceCount < 1) return;
  OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(OptionType);
  if (!option) return;
  // With three choices, forward goes 0, 1, 2, 0 and back goes 0, 2, 1, 0. An index outside the
  // range is caught as well: forward then starts at 0, back at the last choice.
  int32_t last = ChoiceCount - 1;
  if (forward)
    ChoiceIndex = ChoiceIndex >= 0 && ChoiceIndex < last ? ChoiceIndex + 1 : 0;
  else
    ChoiceIndex = ChoiceIndex > 0 && ChoiceIndex <= last ? ChoiceIndex - 1 : last;
  option->Id = ChoiceIndex;
  // The row counts in choice indexes, the form in option values. Id2Value translates one way here;
  // LoadOptionItem uses Val2Id for the other.
  option->Id2Value(this);
  Value = option->Value;
  // The value belongs to the form, not to the set's stored option.
  if (RefValue.Object && RefValue.OnSet) EwOnSetInt32(RefValue, Value);
  OnSetValueString(MenuSystem::RowChoiceText(option));
  EwSignal(OnValueChanged, this);
}

void ApInfoItem::OnSetValueString(XString value) {
  MenuSystem::SubMenuItemValue::OnSetValueString(value);
  // The refresh is posted, not called, so several changes to a row in one go need not redraw it in
  // between; RefreshRow only gives Refresh the signature a slot needs.
  EwPostSignal(Ew::MakeSlot<&ApInfoItem::RefreshRow>(this));
}

void ApInfoItem::Refresh() {
  MenuSystem::SubMenuItemValue::Refresh();
  // The arrows promise that the left and right keys do something, so they show only on a focused,
  // enabled row that has an option.
  bool arrows = !IsDisabled && Enabled && OptionType != 0 && OnFocusPath;
  LeftArrow.OnSetVisible(arrows);
  RightArrow.OnSetVisible(arrows);
}

// ApInfo

ApInfo::ApInfo(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetBounds(MakeRect(0, 0, 415, 130));
  OnSetTimeOutValue(0);
  struct RowSpec {
    ApInfoItem* row;
    const XVariant<XStringConst>* caption;
    int32_t top;
    int32_t option;
  };
  // Rows are 25 high at a pitch of 26. Option 0 marks the name and key as typed rows: ToggleOption
  // ignores them and LoadOptionItem looks up no choices for them.
  const RowSpec rows[] = {{&NameRow, &NetworkMenus::TextNetworkName, 0, 0},
                          {&AuthenticationRow, &NetworkMenus::TextAuthentication, 26, OptionDatabase::OPTION_TYPE_AUTHENTICATION},
                          {&EncryptionRow, &NetworkMenus::TextEncryption, 52, OptionDatabase::OPTION_TYPE_ENCRYPTION},
                          {&KeyRow, &NetworkMenus::TextSecurityKey, 78, 0}};
  for (const RowSpec& spec : rows) {
    ApInfoItem* row = spec.row;
    row->OnSetBounds(MakeRect(0, spec.top, 415, spec.top + 25));
    row->OnSetText(EwGetVariantOfString(spec.caption));
    row->OnSetOptionType(spec.option);
    row->OnSetValueString(EwNewStringAnsi(""));
    row->OnSetOnFocus(Ew::MakeSlot<&ApInfo::DoFocus>(this));
    Add(row, 0);
  }
  for (ApInfoItem* row : {&NameRow, &KeyRow}) {
    row->OnSetHelpMask(kRowHelpMask);
    row->OnSetHelpString(HelpTexts({&TextHelpEnter, &TextHelpBack}));
    row->OnSetOnActivate(Ew::MakeSlot<&ApInfo::DoActivate>(this));
  }
  for (ApInfoItem* row : {&AuthenticationRow, &EncryptionRow}) {
    row->OnSetHelpMask(0x40004);
    row->OnSetHelpString(HelpTexts({&TextHelpSelect, &TextHelpBack}));
  }
  // The references tie the option rows to the form: a toggle calls the setter, so a new
  // authentication also updates the encryption row, and LoadOptionItem reads the getter.
  AuthenticationRow.OnSetRefValue(Ew::MakeRef<&ApInfo::OnGetAuthentication, &ApInfo::OnSetAuthentication>(this));
  EncryptionRow.OnSetRefValue(Ew::MakeRef<&ApInfo::OnGetEncryption, &ApInfo::OnSetEncryption>(this));
  OnSetFocus(&KeyRow);
}

int8_t ApInfo::OnGetSecurityMethod() {
  int8_t method = kUnsupportedMethod;
  // Stops before row 6, which is the answer when nothing matches. Authentication 2 with encryption
  // 3 gives method 4; authentication 0 with encryption 3 is in no row and gives 6.
  for (int32_t row = 0; row < kUnsupportedMethod; ++row) {
    if (kAuthenticationOfMethod[row] == Authentication && kEncryptionOfMethod[row] == Encryption) {
      method = static_cast<int8_t>(row);
      break;
    }
  }
  // The getter also stores its result, so SecurityMethod is only as fresh as the last call; the
  // option rows change the two choices without updating it.
  SecurityMethod = method;
  return method;
}

void ApInfo::OnSetSecurityMethod(int8_t method) {
  // The method indexes both tables, so anything outside 0 to 6 becomes 6 first. A 9 from a record
  // thus shows authentication 3 and encryption 4.
  if (method < 0 || method >= kSecurityMethodCount) method = kUnsupportedMethod;
  SecurityMethod = method;
  // Written directly, because OnSetAuthentication would choose a default encryption and reload its
  // row before the table's value is in place.
  Authentication = kAuthenticationOfMethod[method];
  OnSetEncryption(kEncryptionOfMethod[method]);
}

void ApInfo::OnSetEncryption(int32_t value) {
  Encryption = value;
  // Encryption 0 is an open network, which has no key to type; a form that only shows a network
  // keeps the row disabled whatever the value.
  KeyRow.SetRowEnabled(value != 0 && Enabled);
}

void ApInfo::OnSetAuthentication(int32_t value) {
  // Only a real change picks a new encryption, so choosing the same authentication again keeps the
  // user's choice. Values outside 0 to 2 are stored without touching encryption.
  if (value != Authentication && value >= 0 && value <= 2) {
    // Keeps the pair on a method that can be joined: authentication 0 gets encryption 1 (method
    // 1), 1 gets 3 (method 2) and 2 gets 3 (method 4).
    OnSetEncryption(value == 0 ? 1 : 3);
    LoadOptionItem(&EncryptionRow);
  }
  Authentication = value;
}

XObject* ApInfo::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = DetailsKey(event);
  if (key && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    bool moved = key->KeyCode == Core::Up ? SelectPrev() : SelectNext();
    // At the first or last row the key is reported as unhandled, so the surrounding page can move
    // the focus out of the form.
    if (!moved) return nullptr;
    EwSignal(OnResetTimeout, this);
    return this;
  }
  return Primitives::KeyRoutingForm::HandleEvent(event);
}

void ApInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingForm::Initialize(parameter);
  if (!parameter) return;
  if (auto* record = Ew::Cast<Structures::WLAN_Info>(parameter->Data.get())) {
    LoadWlanInfo(record);
    return;
  }
  auto* fresh = Ew::New<Structures::WLAN_Info>();
  fresh->NetworkName = EwNewStringAnsi("");
  // Method 4 stands for authentication 2 and encryption 3 in the table.
  fresh->SecurityMethod = 4;
  LoadWlanInfo(fresh);
}

void ApInfo::LoadWlanInfo(Structures::WLAN_Info* record) {
  if (!record) return;
  Record = record;
  // A key typed for the previous record must not go out with this one.
  Key = nullptr;
  NameRow.OnSetValueString(record->NetworkName);
  // Must come before the option rows are loaded, as they fetch authentication and encryption from
  // the form through their references.
  OnSetSecurityMethod(record->SecurityMethod);
  LoadOptionItem(&AuthenticationRow);
  LoadOptionItem(&EncryptionRow);
  LoadOptionItem(&NameRow);
  LoadOptionItem(&KeyRow);
  // A key is never shown: nothing while editing, a fixed row of stars on a
  // page that only shows the network.
  KeyRow.OnSetValueString(Enabled ? EwNewStringAnsi("") : WirelessText(NetworkMenus::TextKeyHidden));
  // The key row is left out: OnSetSecurityMethod has already enabled or disabled it through
  // OnSetEncryption, and enabling it here would open it for networks without encryption.
  for (ApInfoItem* row : {&NameRow, &AuthenticationRow, &EncryptionRow})
    row->SetRowEnabled(Enabled);
}

void ApInfo::LoadOptionItem(ApInfoItem* row) {
  if (!row) return;
  if (row->OptionType != 0) {
    if (OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(row->OptionType)) {
      option->Initialize(this);
      // The form's value replaces whatever Initialize put into the option, so the row shows the
      // network being edited.
      if (row->RefValue.Object && row->RefValue.OnGet) option->Value = EwOnGetInt32(row->RefValue);
      option->Val2Id(this);
      row->OnSetChoiceCount(option->Num);
      row->OnSetChoiceIndex(option->Id);
      row->Value = option->Value;
      row->OnSetValueString(MenuSystem::RowChoiceText(option));
    }
  }
  // The slot is handed on only here, so an OnResetTimeout set on the form after loading does not
  // reach the rows until the next load.
  row->OnSetOnResetTimeout(OnResetTimeout);
}

Structures::WLAN_Connection* ApInfo::GetConnection() {
  auto* request = Ew::New<Structures::WLAN_Connection>();
  request->NetworkName = NameRow.ValueString;
  request->Key = Key;
  request->KeyLength = static_cast<uint8_t>(EwGetStringLength(Key));
  // Worked out afresh from the two choices rather than taken from SecurityMethod, which may be out
  // of date after a toggle.
  request->SecurityMethod = OnGetSecurityMethod();
  request->NormalMode = Record ? 0 : 1;
  return request;
}

// The full qualification is needed: a plain IsKeyHex would find this member and call itself
// without end.
bool ApInfo::IsKeyHex(XString key) { return ::Network::IsKeyHex(key); }

bool ApInfo::CheckKey(XString key) { return KeyFitsSecurity(key, OnGetSecurityMethod()); }

int32_t ApInfo::UpdateLabel(XString text) {
  if (Focus.get() == &NameRow) {
    // A name of 32 characters is kept, one of 33 answers 2; the row then still holds its old name.
    if (EwGetStringLength(text) > kLongestNetworkName) return kLabelNameTooLong;
    NameRow.OnSetValueString(text);
    return kLabelAccepted;
  }
  if (Focus.get() == &KeyRow) {
    // Judged against the method the rows give at this moment. A refused key leaves both Key and
    // the stars as they were.
    if (!CheckKey(text)) return kLabelKeyRejected;
    Key = text;
    KeyRow.OnSetValueString(KeyStars(text));
  }
  return kLabelAccepted;
}

void ApInfo::DoFocus(XObject*) { EwSignal(OnFocus, this); }

void ApInfo::DoActivate(XObject* sender) {
  AssistedSetup_ApInfo* page = OwningDetailsPage(this);
  if (!page) return;
  if (sender == &NameRow)
    page->ShowKeyboard(kNameKeyboardLength, NameRow.ValueString, false);
  else if (sender == &KeyRow)
    page->ShowKeyboard(kKeyKeyboardLength, EwNewStringAnsi(""), true);
}

// AssistedSetupSecureError and the other result pages

AssistedSetupSecureError::AssistedSetupSecureError(XObject* link, XHandle argument)
    : NetworkWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 470, 130));
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  OnSetTimeOutValue(kResultTimeOut);
  // Both ways lead to the assisted details page by default; Initialize redirects them when another
  // page opened this one.
  NextState = &AssistedSetup_ApInfo::EwClass;
  PrevState = &AssistedSetup_ApInfo::EwClass;
  OnSetCaption(WirelessText(NetworkMenus::TextAssistedSetup));
  HelpString = Load(TextHelpEnter);
  HelpMask = 0x200;
  InfoText.OnSetAlignV(1);
  OnSetInfo(WirelessText(NetworkMenus::TextSecureError));
  OnSetShowWaiting(WaitingIdle);
}

void AssistedSetupSecureError::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  if (!open) return;
  // The opener's caption becomes the page's heading, and below it also tells the two set-ups
  // apart.
  OnSetCaption(open->Text);
  if (auto* dialog = Ew::Cast<WirelessAdvancedDialog>(open->Trigger.get())) {
    // Above the dialog, which it must not close: the dialog keeps what was
    // entered for the way back.
    Layer = kQuestionLayer;
    Opener = dialog;
    return;
  }
  // A result of 0 means equal. The opener's caption must therefore be exactly the manual set-up
  // text, line breaks converted, or the page returns to the assisted set-up.
  if (EwCompString(Caption, WirelessText(NetworkMenus::TextManualSetup)) == 0) {
    NextState = &ManualSetup_ApInfo::EwClass;
    PrevState = &ManualSetup_ApInfo::EwClass;
  }
}

// Answers false when no advanced dialog is waiting, and the callers then make the ordinary state
// change. Otherwise the page closes before the dialog is shown again, and no new state is entered.
bool AssistedSetupSecureError::ReturnToOpener() {
  auto* dialog = Ew::Cast<WirelessAdvancedDialog>(Opener.get());
  if (!dialog) return false;
  Opener = nullptr;
  Close();
  dialog->ShowAgain();
  return true;
}

void AssistedSetupSecureError::EnterNextState(XObject* sender) {
  if (!ReturnToOpener()) NetworkWidgetClass::EnterNextState(sender);
}

void AssistedSetupSecureError::EnterPrevState(XObject* sender) {
  if (!ReturnToOpener()) NetworkWidgetClass::EnterPrevState(sender);
}

AssistedSetupInvalidName::AssistedSetupInvalidName(XObject* link, XHandle argument)
    : AssistedSetupSecureError(link, argument) {
  // Runs after the base constructor and replaces its general error text; navigation and timeout
  // are inherited unchanged, as in the sibling pages below.
  OnSetInfo(WirelessText(NetworkMenus::TextInvalidName));
}

AssistedSetupInvalidWEPKey::AssistedSetupInvalidWEPKey(XObject* link, XHandle argument)
    : AssistedSetupSecureError(link, argument) {
  OnSetInfo(WirelessText(NetworkMenus::TextInvalidWEPKey));
}

AssistedSetupInvalidWPAKey::AssistedSetupInvalidWPAKey(XObject* link, XHandle argument)
    : AssistedSetupSecureError(link, argument) {
  OnSetInfo(WirelessText(NetworkMenus::TextInvalidWPAKey));
}

AssistedSetupNoApFound::AssistedSetupNoApFound(XObject* link, XHandle argument)
    : AssistedSetupSecureError(link, argument) {
  OnSetInfo(WirelessText(NetworkMenus::TextNoAPsCheck));
}

// CheckNoEncryption

CheckNoEncryption::CheckNoEncryption(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  // Wider than the cancel question: the two lines of the question fit in
  // every language.
  OnSetBounds(MakeRect(0, 0, 560, 140));
  Layer = kQuestionLayer;
  // No answer within the minute counts as "No", so an unattended set never joins an open network
  // by itself.
  OnTimeOut = Ew::MakeSlot<&CheckNoEncryption::EnterPrevState>(this);
  OnSetTimeOutValue(kResultTimeOut);
  OnSetCaption(WirelessText(NetworkMenus::TextManualSetup));
  HelpString = HelpTexts({&TextHelpEdit, &TextHelpEnter, &TextHelpBack});
  HelpMask = 0x40204;
  OnSetInfo(WirelessText(NetworkMenus::TextConfigureWithoutEncryption));
  ChoiceButton.OnSetBounds(MakeRect(120, 93, 440, 125));
  ChoiceButton.OnSetOptionType(OptionDatabase::OPTION_TYPE_YES_NO);
  ChoiceButton.OnSetOnActivate(Ew::MakeSlot<&CheckNoEncryption::DoActivate>(this));
  ChoiceButton.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Add(&ChoiceButton, 0);
  OnSetFocus(&ChoiceButton);
}

void CheckNoEncryption::Ask(NonMenuSystem::WidgetClass& opener) {
  opener.OnSetVisible(false);
  if (!opener.OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &CheckNoEncryption::EwClass;
  // The opener itself travels as the parameter; Initialize gets it back from Data and keeps it for
  // the answer.
  state->Parameter = &opener;
  opener.OwnerSubSystem->ChangeState(state);
}

void CheckNoEncryption::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  // Each question starts on "No".
  ChoiceButton.CurrentChoice = 0;
  // DoActivate reads choice 0 as "Yes", so one step on from 0 brings the button to "No".
  ChoiceButton.ToggleOption(true);
  auto* opener = parameter ? Ew::Cast<Core::Group>(parameter->Data.get()) : nullptr;
  if (!opener) return;
  // At most the matching cast succeeds for the opener's kind; the manual set-up caption from the
  // constructor stays if none does.
  if (auto* page = Ew::Cast<AssistedSetup_ApInfo>(opener)) OnSetCaption(page->Caption);
  if (auto* dialog = Ew::Cast<WirelessScanDialog>(opener)) OnSetCaption(dialog->Caption);
  if (auto* dialog = Ew::Cast<WirelessAdvancedDialog>(opener)) OnSetCaption(dialog->Caption);
  Opener = opener;
}

void CheckNoEncryption::DoActivate(XObject* sender) {
  if (!OwnerSubSystem || sender != &ChoiceButton) return;
  if (ChoiceButton.CurrentChoice == 0)
    EnterNextState(sender);
  else
    EnterPrevState(sender);
}

void CheckNoEncryption::EnterNextState(XObject*) {
  Close();
  // The opener is held in a local while the member is cleared, so the closed question keeps no
  // reference to it.
  Core::Group* opener = Opener;
  Opener = nullptr;
  if (auto* dialog = Ew::Cast<WirelessScanDialog>(opener)) return dialog->JoinOpenNetwork();
  if (auto* dialog = Ew::Cast<WirelessAdvancedDialog>(opener)) {
    // The advanced dialog was hidden by Ask and has to be back before it starts the join.
    dialog->ShowAgain();
    return dialog->ConnectAp(this);
  }
  auto* page = Ew::Cast<AssistedSetup_ApInfo>(opener);
  if (!page) return;
  // The details page is restored first and then carries on with the join that the question
  // interrupted.
  page->UndoCancel();
  page->ConnectAp(this);
}

// Reached by "No", by Back and by the timeout: the opener comes back as it was and nothing is
// joined.
void CheckNoEncryption::EnterPrevState(XObject*) {
  Close();
  Core::Group* opener = Opener;
  Opener = nullptr;
  if (auto* page = Ew::Cast<AssistedSetup_ApInfo>(opener)) page->UndoCancel();
  if (auto* dialog = Ew::Cast<WirelessScanDialog>(opener)) dialog->ShowAgain();
  if (auto* dialog = Ew::Cast<WirelessAdvancedDialog>(opener)) dialog->ShowAgain();
}

}  // namespace Network
