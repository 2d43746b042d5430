/*
 * Two PIN dialogs that lift the parental locks on what is being watched. Both hand their PinField
 * to CheckTypedPin under the same record name, and a match runs LiftLocks and then Close. The bar
 * checks as soon as the entry reports itself complete, while the framed dialog waits for its
 * "Done" button. Without a match the lock state is not touched here.
 */
#include "units/ParentalLocks/LockedChannel.h"

#include "runtime/ewresource.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ParentalLocks/Ratings.h"
#include "units/ParentalLocks/Texts.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(ParentalLocks::ChannelLockEnterPin, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(ParentalLocks::TempUnlock, NonMenuSystem::BorderWidgetClass)

namespace ParentalLocks {

using Core::MakeRect;

namespace {

constexpr XColor kLockText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr int32_t kLiftedForNow = 1;

// The record name CheckTypedPin gets. Both dialogs take it from here, so they accept the same PIN.
XString ParentalPinKey() { return EwNewStringAnsi("Password"); }

// With auto-size off the text keeps the bounds given here, and alignH places the line inside them.
void SetUpLockText(Views::Text& text, XRect bounds, XString string, uint16_t alignH) {
  text.OnSetBounds(bounds);
  text.OnSetFont(static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass)));
  text.OnSetColor(kLockText);
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(false);
  text.OnSetString(string);
}

// The right PIN: the locks are lifted until the channel or input changes.
void LiftLocks() { NonMenuSystem::Device()->SetParentalLocksState(kLiftedForNow); }

}  // namespace

// ChannelLockEnterPin

ChannelLockEnterPin::ChannelLockEnterPin(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  Layer = 0x20;
  WidgetOrigin = XPoint{255, 440};
  // An empty slot gives the idle timeout nothing to call, so the bar is not closed through it.
  OnTimeOut = XSlot{};
  FrameWidth = 0;
  // Both halves are looked up at run time, so the joined line follows the current language.
  XString text = EwConcatString(EwConcatString(EwGetVariantOfString(&TxtChannelLocked), EwNewStringAnsi(" ")),
                                Strings::Text(Strings::SID_ENTER_PIN_CODE));
  // A line of the medium font is 22 pixels high.
  SetUpLockText(Message, MakeRect(0, 8, 450, 32), text, 1);
  PinField.OnSetBounds(MakeRect(125, -4, 335, 106));
  PinField.OnSetOnResetTimeout(Ew::MakeSlot<&ChannelLockEnterPin::ResetTimeout>(this));
  // The bar has no button to confirm with, so the completed entry itself starts the check.
  PinField.OnSetOnCompleteEntry(Ew::MakeSlot<&ChannelLockEnterPin::CheckPassword>(this));
  Add(&Message, 0);
  Add(&PinField, 0);
  OnSetFocus(&PinField);
  OnSetHasCaption(false);
  OnSetBounds(MakeRect(0, 0, 450, 80));
  Refresh();
}

void ChannelLockEnterPin::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The PIN is checked against its stored hash when typed, never kept here.
  NonMenuSystem::WidgetClass::Initialize(parameter);
}

// The digits are read from the sender; a sender that is no PinEntry, or a PIN that does not match,
// ends the method before the locks change.
void ChannelLockEnterPin::CheckPassword(XObject* sender) {
  auto* entry = Ew::Cast<SkinBin::PinEntry>(sender);
  if (!entry || !NonMenuSystem::CheckTypedPin(this, *entry, ParentalPinKey())) return;
  LiftLocks();
  Close();
}

XObject* ChannelLockEnterPin::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Returning this marks the press as handled, so the base class never gets these three keys and
  // cannot close the bar on them. Releases and other keys still go to the base.
  if (key && key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Return || key->KeyCode == Core::Clear))
    return this;
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

// TempUnlock

TempUnlock::TempUnlock(XObject* link, XHandle argument) : NonMenuSystem::BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_PinEntry;
  Layer = 0x20;
  OnTimeOut = XSlot{};
  OnSetCaption(Strings::Text(Strings::SID_MSG_LOCKED));
  SetUpLockText(Prompt, MakeRect(0, 60, 430, 82), EwGetVariantOfString(&TxtTempUnblock), 1);
  PinField.OnSetBounds(MakeRect(110, 70, 320, 180));
  // No slot is set for a completed entry, so the last digit starts no check; ButtonSlot does that
  // on "Done".
  PinField.OnSetOnResetTimeout(Ew::MakeSlot<&TempUnlock::ResetTimeout>(this));
  CancelButton.OnSetText(Strings::Text(Strings::SID_CANCEL));
  CancelButton.OnSetBounds(MakeRect(30, 210, 150, 240));
  CancelButton.OnSetOnActivate(Ew::MakeSlot<&TempUnlock::ButtonSlot>(this));
  DoneButton.OnSetText(Strings::Text(Strings::SID_DONE));
  DoneButton.OnSetBounds(MakeRect(276, 210, 396, 240));
  DoneButton.OnSetOnActivate(Ew::MakeSlot<&TempUnlock::ButtonSlot>(this));
  SetUpLockText(Status, MakeRect(17, 0, 411, 30), EwGetVariantOfString(&TxtActive), 2);
  Add(&Prompt, 0);
  Add(&PinField, 0);
  Add(&CancelButton, 0);
  Add(&DoneButton, 0);
  Add(&Status, 0);
  OnSetFocus(&PinField);
  OnSetBounds(MakeRect(0, 0, 430, 280));
  Refresh();
}

// Both buttons share this slot and are told apart by the sender's address.
void TempUnlock::ButtonSlot(XObject* sender) {
  if (sender == &CancelButton) {
    PinField.Clear();
    Close();
    return;
  }
  if (sender != &DoneButton) return;
  // However many digits were typed: only the stored PIN's own four lift
  // the locks, and with no PIN stored nothing does.
  if (!NonMenuSystem::CheckTypedPin(this, PinField, ParentalPinKey())) {
    // The press came from "Done", so the focus goes back to the digits for the next try.
    OnSetFocus(&PinField);
    return;
  }
  // The digits go as soon as they are checked.
  PinField.Clear();
  LiftLocks();
  Close();
}

XObject* TempUnlock::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !Forms::SelectByArrow(*this, key->KeyCode))
    return NonMenuSystem::WidgetClass::HandleEvent(event);
  // The arrow is consumed here and does not reach the base class, so the timeout is restarted by
  // hand.
  ResetTimeout(this);
  return this;
}

}  // namespace ParentalLocks
