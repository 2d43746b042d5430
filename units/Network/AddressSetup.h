// The network-setup pop-up: automatic addressing or five addresses typed
// octet by octet in a small editor, each checked and applied as it is saved.
// The error box is shared with the address menu pages.
#pragma once

#include "units/Button/Button.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Network {

// An octet field: digits build a number of at most 255 within 3 s of each
// other, Down blanks it, and a blank field gets its stored octet back. A
// number typed over 255 shows 255 and marks the field TypedOver until its
// next number.
class WyrNumberSpinner : public ::Button::NumberSpinner {
  EW_CLASS()
 public:
  WyrNumberSpinner(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void processDigit(int32_t digit) override;
  void Refresh() override;

  XSlot OnGetOnValueBack() const { return OnValueBack; }
  void OnSetOnValueBack(XSlot value) { OnValueBack = value; }

  bool StartAnew = false;
  bool TypedOver = false;
  XSlot OnValueBack;
};

// One address row of the set-up page; its label is the address's text.
class IPAddressButton : public SkinBin::Button {
  EW_CLASS()
 public:
  IPAddressButton(XObject* link, XHandle argument);

  uint32_t OnGetAddress();
  void OnSetAddress(uint32_t value);

  uint32_t Address = 0xFFFFFFFF;
  uint8_t Octets[4] = {255, 255, 255, 255};
};

// The octet editor of one address; it tells its owner through OnValueSaved
// and is closed by it.
class IPConfigDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  IPConfigDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void DoActivate(XObject* sender);
  void DoBack(XObject* sender);

  uint32_t OnGetAddress() const { return JoinOctets(); }
  void OnSetAddress(uint32_t value);
  XSlot OnGetOnValueSaved() const { return OnValueSaved; }
  void OnSetOnValueSaved(XSlot value) { OnValueSaved = value; }

  WyrNumberSpinner Fields[4]{{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text Dots[3]{{this, 0}, {this, 0}, {this, 0}};
  uint8_t Octets[4] = {255, 255, 255, 255};
  uint32_t Address = 0xFFFFFFFF;
  XSlot OnValueSaved;
  int32_t AddressIndex = 0;
  // The address saved last had an octet typed over 255.
  bool TypedOver = false;

 private:
  uint32_t JoinOctets() const;
  int32_t FocusedField() const;
};

// The message box of a refused address, shown inside the page that refused
// it; any key or 2 s close it.
class AddressErrorInfo : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  AddressErrorInfo(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void DoTimeout(XObject* sender);

  XString OnGetCaption() const { return Caption; }
  void OnSetCaption(XString value);
  XSlot OnGetOnClose() const { return OnClose; }
  void OnSetOnClose(XSlot value) { OnClose = value; }
  // Hides the texts and controls of the owner that the box lies over, so
  // that none shows through or beside it; Uncover shows them again.
  void CoverOwner();
  void Uncover();

  Views::Rectangle Background{this, 0};
  Views::Border Frame{this, 0};
  Views::Text MessageText{this, 0};
  Ew::String Caption;
  XSlot OnClose;
  Ew::RefList<Core::View> Covered;
};

// Shows a refusal box inside `owner` at the place both address screens use;
// CloseAddressError removes it again.
AddressErrorInfo* ShowAddressError(Core::Group* owner, XString message, XSlot onClose);
void CloseAddressError(Core::Group* owner, AddressErrorInfo* box);

class NetworkSetupDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  NetworkSetupDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void SetDHCP(XObject* sender);
  void RefreshGrayout();
  void DoActivate(XObject* sender);
  void SaveAddress(XObject* sender);
  void DoCloseErrorInfo(XObject* sender);

  SkinBin::CheckBoxWithCaption DHCPBox{this, 0};
  IPAddressButton AddressButtons[5]{{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text Labels[4]{{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  SkinBin::Button OkButton{this, 0};

 private:
  // The box and the five buttons as the device interface holds them.
  void ShowInterface();
  Ew::Ref<AddressErrorInfo> ErrorInfo;
  // The address the box is about (-1: none): an entry it refused, or one
  // emptied because a new address or mask left it without a place. The
  // viewer goes on from its button.
  int32_t FlaggedIndex = -1;
};

}  // namespace Network
