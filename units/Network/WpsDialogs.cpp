/*
 * Asks the questions that start a WPS or keyed join: by push button, with a PIN generated here, or
 * with a PIN or key typed on the key pad. Each dialog sets ConnectAp as its Yes slot, so the
 * request goes out before the inherited code opens the status dialog; YesRefused set there keeps
 * the question open. Typed text comes in as a message and is checked before it is kept, so
 * ConnectAp sees either an accepted entry or none. Changing the question can resize the dialog,
 * and the buttons follow when it refreshes.
 */
#include "units/Network/WpsDialogs.h"

#include <algorithm>
#include <cstdio>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/KeyRules.h"
#include "units/Network/NetworkTexts.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(Network::WPSPBCDialog, Network::NetworkConfirmDialog)
EW_DEFINE_CLASS(Network::WPSGeneratePinDialog, Network::NetworkConfirmDialog)
EW_DEFINE_CLASS(Network::PinEnterDialog, Network::NetworkConfirmDialog)

namespace Network {

using Core::MakeRect;

namespace {

// Room under the question for the buttons (and a PIN row, where there is one).
constexpr int32_t kPushButtonAllowance = 100;
constexpr int32_t kPinRowAllowance = 140;
constexpr XColor kPinFrameColor{0, 0, 0, 0xFF};
// Stands for an unknown security method. KeyFitsSecurity has no rule for it and takes any key.
constexpr int32_t kAnySecurity = -1;

SkinBin::NetworkSetup* JoinTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Points into the device wrapper, which keeps ownership. It is null when there is no device, so
  // callers test it before use.
  return device ? &device->Network : nullptr;
}

// The PIN row both PIN dialogs have: a label, a framed value and a button.
void SetUpPinRow(NonMenuSystem::ConfirmOptionDialog& dialog, Views::Text& label, Views::Border& frame,
                 Views::Text& value, SkinBin::Button& button, int32_t top, XString buttonLabel, XSlot action) {
  Resources::Font* font = SkinBin::Art::Font(Fonts::EPGListFont);
  NonMenuSystem::SetUpDialogButton(button, MakeRect(266, top + 6, 376, top + 33), buttonLabel, action,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  // The frame is 38 high with a border of 4, so the value 4 below its top and 30 high sits just
  // inside it. PinEnterDialog::Refresh repeats these offsets and must change with them.
  frame.OnSetBounds(MakeRect(82, top, 245, top + 38));
  frame.OnSetWidth(4);
  frame.OnSetColor(kPinFrameColor);
  value.OnSetBounds(MakeRect(92, top + 4, 241, top + 34));
  value.OnSetFont(font);
  value.OnSetColor(SkinBin::Art::WhiteColor);
  value.OnSetAlignV(1);
  label.OnSetBounds(MakeRect(34, top + 6, 66, top + 30));
  label.OnSetFont(font);
  label.OnSetAutoSize(true);
  label.OnSetColor(SkinBin::Art::StandardTextColor);
  label.OnSetAlignV(1);
  label.OnSetString(Load(TextPINLabel));
  dialog.Add(&frame, 0);
  dialog.Add(&value, 0);
  dialog.Add(&label, 0);
  dialog.Add(&button, 0);
  // Takes the focus from Cancel, where the base constructor put it, so the PIN row is reached
  // first.
  dialog.OnSetFocus(&button);
}

// Down from the PIN row's button to OK, Up from OK or Cancel back to it.
XObject* MoveAroundPinRow(NetworkConfirmDialog& dialog, SkinBin::Button& rowButton, Core::Event* event) {
  // Null means the event was not used here, and the caller passes it to NetworkConfirmDialog.
  // Left, Right and OK take that way, as do Up on the row button and Down on OK or Cancel.
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  Core::View* focus = dialog.Focus;
  if (key->KeyCode == Core::Down && focus == &rowButton) {
    dialog.OnSetFocus(&dialog.FirstButton);
  } else if (key->KeyCode == Core::Up && (focus == &dialog.FirstButton || focus == &dialog.SecondButton)) {
    dialog.OnSetFocus(&rowButton);
  } else {
    return nullptr;
  }
  dialog.ResetTimeout(&dialog);
  return &dialog;
}

XString OpenText(Primitives::KeyRoutingParameter* parameter, int32_t* value = nullptr) {
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  // A missing record leaves the caller's value untouched. Null can also mean a record without
  // text, in which case the value has been written.
  if (!open) return nullptr;
  if (value) *value = open->Value;
  return open->Text;
}

void FitToQuestion(NonMenuSystem::ConfirmOptionDialog& dialog, XString text, int32_t allowance) {
  dialog.WarningInfo = text;
  int32_t before = Core::RectHeight(dialog.WarningText.Bounds);
  dialog.WarningText.OnSetString(text);
  int32_t after = Core::RectHeight(dialog.WarningText.Bounds);
  if (before == after) return;
  // Counts the taller of the old and new text, so a shorter message does not pull the box in at
  // once. From 40 to 80 high, with no frame, a caption and an allowance of 140, the dialog becomes
  // 250 high. An unchanged text height leaves the size alone, and the top left corner stays in
  // place.
  int32_t height = std::max(before, after) + 2 * dialog.FrameWidth + allowance + (dialog.HasCaption ? 30 : 0);
  XPoint at = dialog.Bounds.Point1;
  dialog.OnSetBounds(MakeRect(at.X, at.Y, at.X + Core::RectWidth(dialog.Bounds), at.Y + height));
}

}  // namespace

WPSPBCDialog::WPSPBCDialog(XObject* link, XHandle argument) : NetworkConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 430, 330));
  OnSetCaption(Load(TextWPSPushButtonConfig));
  OnSetFrameWidth(0);
  // Must come before the question is set: FitToQuestion measures these bounds as the old text
  // height.
  WarningText.OnSetBounds(MakeRect(53, 81, 380, 240));
  OnSetWarningInfo(Load(TextWPSPushButtonQuestion));
  OnYesSlot = Ew::MakeSlot<&WPSPBCDialog::ConnectAp>(this);
}

void WPSPBCDialog::OnSetWarningInfo(XString text) { FitToQuestion(*this, text, kPushButtonAllowance); }

void WPSPBCDialog::ConnectAp(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return;
  auto* request = Ew::New<Structures::WPS_Connection>();
  // A push-button request carries neither a PIN nor a network name.
  request->PushButton = 1;
  device->Network.WPS_Join(request);
}

// WPSGeneratePinDialog

WPSGeneratePinDialog::WPSGeneratePinDialog(XObject* link, XHandle argument) : NetworkConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 510, 380));
  OnSetCaption(Load(TextWPSPinEnroll));
  OnSetFrameWidth(0);
  WarningText.OnSetBounds(MakeRect(53, 81, 460, 240));
  OnSetWarningInfo(Load(TextWPSPinEnrollQuestion));
  OnYesSlot = Ew::MakeSlot<&WPSGeneratePinDialog::ConnectAp>(this);
  // Adds the row and puts the focus on Generate. The PIN itself is not made until Initialize.
  SetUpPinRow(*this, PinLabel, PinFrame, PinText, GenerateButton, 215, Load(TextGenerate),
              Ew::MakeSlot<&WPSGeneratePinDialog::GeneratePin>(this));
}

void WPSGeneratePinDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkConfirmDialog::Initialize(parameter);
  // A parameter without a name leaves the earlier one in place.
  if (XString name = OpenText(parameter)) NetworkName = name;
  // A PIN printed in every manual would let anyone near the router in.
  GeneratePin(this);
}

XObject* WPSGeneratePinDialog::HandleEvent(Core::Event* event) {
  if (XObject* handled = MoveAroundPinRow(*this, GenerateButton, event)) return handled;
  return NetworkConfirmDialog::HandleEvent(event);
}

void WPSGeneratePinDialog::OnSetWarningInfo(XString text) { FitToQuestion(*this, text, kPinRowAllowance); }

void WPSGeneratePinDialog::GeneratePin(XObject*) {
  SkinBin::NetworkSetup* table = JoinTable();
  // A missing device gives -1 and so shares the path of a failed generation.
  int32_t pin = table ? table->WPS_GeneratePin() : -1;
  if (pin < 0) {
    // An empty Pin is what makes ConnectAp refuse, so an older PIN cannot be sent after a failure.
    Pin = nullptr;
    PinText.OnSetString(EwNewStringAnsi(""));
    OnSetWarningInfo(Load(TextPinNotGenerated));
    return;
  }
  char digits[16];
  // Keeps the last eight digits and fills up with zeros: 1234567 becomes 01234567 and 123456789
  // becomes 23456789. Leading zeros belong to the PIN, which is why it is kept as text.
  std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(pin % 100000000));
  Pin = EwNewStringAnsi(digits);
  PinText.OnSetString(Pin);
  // Puts the question back in case an earlier failure had replaced it.
  OnSetWarningInfo(Load(TextWPSPinEnrollQuestion));
}

void WPSGeneratePinDialog::ConnectAp(XObject*) {
  SkinBin::NetworkSetup* table = JoinTable();
  if (!table || EwGetStringLength(Pin) == 0) {
    // Nothing was started, so the dialog stays open with the reason instead of moving to a status
    // that waits.
    YesRefused = true;
    OnSetWarningInfo(Load(TextPinNotGenerated));
    return;
  }
  auto* request = Ew::New<Structures::WPS_Connection>();
  request->PushButton = 0;
  // Marks the PIN as this device's own; PinEnterDialog sends 0 for one read from the access point.
  request->OwnPin = 1;
  request->Pin = Pin;
  request->NetworkName = NetworkName;
  table->WPS_Join(request);
}

// PinEnterDialog

PinEnterDialog::PinEnterDialog(XObject* link, XHandle argument) : NetworkConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 490, 310));
  OnSetFrameWidth(0);
  WarningText.OnSetBounds(MakeRect(53, 81, 460, 140));
  OnYesSlot = Ew::MakeSlot<&PinEnterDialog::ConnectAp>(this);
  SetUpPinRow(*this, PinLabel, PinFrame, PinText, KBButton, 249, Load(TextKB),
              Ew::MakeSlot<&PinEnterDialog::ShowKeyboard>(this));
}

void PinEnterDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkConfirmDialog::Initialize(parameter);
  // Typed text arrives as a message, so the dialog must be registered while it is open. Close
  // takes the registration back.
  MainApp::Messages()->Register(this);
  // Starts from the present mode so that it survives when no record is passed. A record without a
  // name still sets the mode, through the second branch.
  int32_t mode = Mode;
  if (XString name = OpenText(parameter, &mode)) {
    NetworkName = name;
    Mode = mode;
  } else if (parameter && Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get())) {
    Mode = mode;
  }
  OnSetCaption(Mode == RegisterMode ? Load(TextWPSPinRegister) : Load(TextWiFiSetup));
  // Comes after the mode and the name are set, since Question reads both.
  OnSetWarningInfo(Question());
}

XObject* PinEnterDialog::HandleEvent(Core::Event* event) {
  if (XObject* handled = MoveAroundPinRow(*this, KBButton, event)) return handled;
  return NetworkConfirmDialog::HandleEvent(event);
}

void PinEnterDialog::Close() {
  NetworkConfirmDialog::Close();
  MainApp::Messages()->UnRegister(this);
}

XString PinEnterDialog::Question() const {
  if (Mode == RegisterMode) return Load(TextWPSPinRegisterQuestion);
  return EwConcatString(EwConcatString(Load(TextKeyQuestion), NetworkName), EwNewStringAnsi("."));
}

void PinEnterDialog::OnSetWarningInfo(XString text) { FitToQuestion(*this, text, kPinRowAllowance); }

void PinEnterDialog::Refresh() {
  // Must run first, as it places the OK button from which the row is measured. At 310 high with 27
  // high buttons and no frame, OK starts at 258, the label and button at 208, the value at 206 and
  // the frame at 202.
  NetworkConfirmDialog::Refresh();
  // The PIN row keeps its place above the buttons as the question grows.
  int32_t okTop = FirstButton.Bounds.Point1.Y;
  auto moveTop = [](auto& view, int32_t top) {
    XRect at = view.Bounds;
    view.OnSetBounds(MakeRect(at.Point1.X, top, at.Point2.X, top + Core::RectHeight(at)));
  };
  moveTop(PinLabel, okTop - 50);
  moveTop(KBButton, okTop - 50);
  moveTop(PinText, okTop - 52);
  moveTop(PinFrame, okTop - 56);
}

void PinEnterDialog::ShowKeyboard(XObject*) {
  if (!OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::KeyPad::EwClass;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Flag = true;
  open->Value = KeyboardLength;
  // The pad starts empty: an entry made earlier is not handed back to it.
  open->Text = EwNewStringAnsi("");
  open->Secret = true;
  open->Trigger = this;
  state->Parameter = open;
  // The dialog is not closed, so it stays registered for the label change that HandleMessage waits
  // for.
  OwnerSubSystem->ChangeState(state);
}

void PinEnterDialog::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  // Takes the focus back from the pad, even when the message carries no text.
  if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
  if (auto* text = Ew::Cast<Structures::RefString>(message->Object.get())) UpdateLabel(text->Value);
}

int32_t PinEnterDialog::ChosenSecurity() const {
  SkinBin::NetworkSetup* table = JoinTable();
  if (!table) return kAnySecurity;
  int32_t chosen = table->SelectedAccessPoint;
  // The index must lie below both the reported count and the size of the array. A selection
  // outside them, or an empty slot, counts as unknown security.
  if (chosen < 0 || chosen >= table->AccessPointCount || chosen >= SkinBin::NetworkSetup::AccessPointCapacity)
    return kAnySecurity;
  Structures::WLAN_Info* point = table->AccessPoints[chosen];
  return point ? point->SecurityMethod : kAnySecurity;
}

void PinEnterDialog::Refuse(XString why) {
  // Drops the entry accepted before as well, so OK cannot send a text that is no longer shown.
  Entry = nullptr;
  PinText.OnSetString(EwNewStringAnsi(""));
  OnSetWarningInfo(why);
}

void PinEnterDialog::UpdateLabel(XString text) {
  // Shape and checksum are refused with different messages: 1234567 has the wrong length, while
  // 12345678 has eight digits but fails because its check digit would have to be 0. A 4-digit PIN
  // passes on its digits alone. Outside register mode the chosen access point's method sets the
  // rule.
  if (Mode == RegisterMode) {
    if (!IsLabelPin(text)) return Refuse(Load(TextPinDigits));
    // The access point would refuse it at once, and the join reports nothing.
    if (!PinChecksumHolds(text)) return Refuse(Load(TextPinChecksum));
  } else if (int32_t method = ChosenSecurity(); !KeyFitsSecurity(text, method)) {
    return Refuse(Load(method == 1 ? TextWEPKeyRule : TextWPAKeyRule));
  }
  Entry = text;
  // Only stars reach the screen, while Entry keeps the real text for ConnectAp. The question then
  // replaces any refusal shown before.
  PinText.OnSetString(KeyStars(text));
  OnSetWarningInfo(Question());
}

void PinEnterDialog::ConnectAp(XObject*) {
  SkinBin::NetworkSetup* table = JoinTable();
  if (EwGetStringLength(Entry) == 0) {
    YesRefused = true;
    OnSetWarningInfo(Load(TextNothingEntered));
    return;
  }
  // Without a device, register mode also falls through to the last test below, which refuses.
  if (table && Mode == RegisterMode) {
    auto* request = Ew::New<Structures::WPS_Connection>();
    request->PushButton = 0;
    request->OwnPin = 0;
    request->Pin = Entry;
    request->NetworkName = NetworkName;
    table->WPS_Join(request);
    return;
  }
  auto* request = Ew::New<Structures::WLAN_Connection>();
  // The security method is left open in the request; the chosen access point's method served only
  // to check the key in UpdateLabel.
  request->SecurityMethod = kAnySecurity;
  request->NormalMode = 0;
  request->Key = Entry;
  request->KeyLength = static_cast<uint8_t>(EwGetStringLength(Entry));
  request->NetworkName = NetworkName;
  // No device and a join that did not start end alike: the dialog stays open, and Entry is kept so
  // that OK can try again.
  if (!table || !table->WLAN_JoinNetwork(request)) {
    YesRefused = true;
    OnSetWarningInfo(Load(TextJoinNotStarted));
  }
}

}  // namespace Network
