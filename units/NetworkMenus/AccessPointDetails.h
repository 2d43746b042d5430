// One wireless access point's settings as four rows: network name,
// authentication, encryption and security key. The two option rows together
// give the one security method the set joins with; a typed name or key is
// checked before it is kept, and a key is never shown in clear.
#pragma once

#include "units/MenuSystem/MenuItems.h"
#include "units/Network/NetworkWidget.h"
#include "units/SkinControls/OptionButton.h"
#include "units/Structures/Records.h"

namespace Network {

// The security-method table: authentication and encryption choice per
// method 0-6 (6 stands for any combination the set cannot join with).
inline constexpr int32_t kSecurityMethodCount = 7;
inline constexpr int32_t kAuthenticationOfMethod[kSecurityMethodCount] = {0, 0, 1, 1, 2, 2, 3};
inline constexpr int32_t kEncryptionOfMethod[kSecurityMethodCount] = {0, 1, 3, 2, 3, 2, 4};
inline constexpr int32_t kUnsupportedMethod = 6;
// What UpdateLabel answers.
inline constexpr int32_t kLabelAccepted = 1, kLabelNameTooLong = 2, kLabelKeyRejected = 3;
inline constexpr int32_t kLongestNetworkName = 32;

class ApInfoItem : public MenuSystem::SubMenuItemValue {
  EW_CLASS()
 public:
  ApInfoItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void OnSetValueString(XString value) override;
  // One choice on or back, wrapping; nothing on a disabled row.
  void ToggleOption(bool forward);
  // Disabled rows cannot take the focus and look greyed.
  void SetRowEnabled(bool enabled);

  int16_t OnGetToggleIncreaseKey() const { return ToggleIncreaseKey; }
  void OnSetToggleIncreaseKey(int16_t value) { ToggleIncreaseKey = value; }
  int16_t OnGetToggleDecreaseKey() const { return ToggleDecreaseKey; }
  void OnSetToggleDecreaseKey(int16_t value) { ToggleDecreaseKey = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XRef OnGetRefValue() const { return RefValue; }
  void OnSetRefValue(XRef value) { RefValue = value; }

  int16_t ToggleIncreaseKey = 7;
  int16_t ToggleDecreaseKey = 6;
  XSlot OnValueChanged;
  XRef RefValue{};

 private:
  void RefreshRow(XObject*) { Refresh(); }
};

class ApInfo : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  ApInfo(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Data: the record to show; none (with a parameter): a new network with
  // no name and WPA2-PSK with AES; no parameter: nothing is loaded.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void LoadWlanInfo(Structures::WLAN_Info* record);
  void LoadOptionItem(ApInfoItem* row);
  // The join request for what the rows hold.
  Structures::WLAN_Connection* GetConnection();
  bool CheckKey(XString key);
  static bool IsKeyHex(XString key);
  // A text from the keyboard for the focused row: 1 kept, 2 a name too
  // long, 3 a key refused.
  int32_t UpdateLabel(XString text);
  void DoActivate(XObject* sender);
  void DoFocus(XObject* sender);

  // The first row of the table that matches both choices, else 6.
  int8_t OnGetSecurityMethod();
  void OnSetSecurityMethod(int8_t method);
  int32_t OnGetAuthentication() { return Authentication; }
  void OnSetAuthentication(int32_t value);
  int32_t OnGetEncryption() { return Encryption; }
  void OnSetEncryption(int32_t value);
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnFocus() const { return OnFocus; }
  void OnSetOnFocus(XSlot value) { OnFocus = value; }
  // The key accepted last; for the join request only.
  XString OnGetKey() const { return Key; }

  int8_t SecurityMethod = 0;
  ApInfoItem NameRow{this, 0};
  ApInfoItem AuthenticationRow{this, 0};
  ApInfoItem EncryptionRow{this, 0};
  ApInfoItem KeyRow{this, 0};
  XSlot OnResetTimeout;
  Ew::Ref<Structures::WLAN_Info> Record;
  Ew::String Key;
  int32_t Authentication = 0;
  int32_t Encryption = 0;
  XSlot OnFocus;
};

// The page that says what went wrong; OK, Back and its minute all lead back
// to a fresh details page of the set-up that opened it, or to the advanced
// dialog that opened it as that dialog was.
class AssistedSetupSecureError : public NetworkWidgetClass {
  EW_CLASS()
 public:
  AssistedSetupSecureError(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EnterNextState(XObject* sender) override;
  void EnterPrevState(XObject* sender) override;

  // The advanced dialog that waits hidden beneath the page.
  Ew::Ref<Core::Group> Opener;

 private:
  bool ReturnToOpener();
};

class AssistedSetupInvalidName : public AssistedSetupSecureError {
  EW_CLASS()
 public:
  AssistedSetupInvalidName(XObject* link, XHandle argument);
};

class AssistedSetupInvalidWEPKey : public AssistedSetupSecureError {
  EW_CLASS()
 public:
  AssistedSetupInvalidWEPKey(XObject* link, XHandle argument);
};

class AssistedSetupInvalidWPAKey : public AssistedSetupSecureError {
  EW_CLASS()
 public:
  AssistedSetupInvalidWPAKey(XObject* link, XHandle argument);
};

class AssistedSetupNoApFound : public AssistedSetupSecureError {
  EW_CLASS()
 public:
  AssistedSetupNoApFound(XObject* link, XHandle argument);
};

// Asks before a network is joined without encryption; "Yes" joins.
class CheckNoEncryption : public NetworkWidgetClass {
  EW_CLASS()
 public:
  CheckNoEncryption(XObject* link, XHandle argument);

  // Hides the page that asks and opens the question above it.
  static void Ask(NonMenuSystem::WidgetClass& opener);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EnterNextState(XObject* sender) override;
  void EnterPrevState(XObject* sender) override;
  void DoActivate(XObject* sender);

  SkinBin::OptionButton ChoiceButton{this, 0};
  // The details page, the scan dialog or the advanced dialog that asked.
  Ew::Ref<Core::Group> Opener;
};

// A text of the wireless pages in the current language, line breaks written
// as "\n" in the texts made real.
XString WirelessText(const XVariant<XStringConst>& text);

}  // namespace Network
