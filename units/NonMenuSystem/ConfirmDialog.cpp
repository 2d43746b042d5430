#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Core/Root.h"
#include "units/Events/PowerEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PowerStates.h"
#include "units/Primitives/KeyRouting.h"
#include "units/SkinBin/Records.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(NonMenuSystem::ConfirmMultiOptionDialog, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr int32_t kSleepTimerReason = 5;
constexpr XColor kTextColor{200, 200, 200, 255};

Resources::Bitmap* LoadBitmap(const XVariant<XResourceData>& resource) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&resource, &Resources::Bitmap::EwClass));
}

void SetUpButton(Button::Button& button, XRect bounds, XString text, XSlot action) {
  Resources::Bitmap* normal = LoadBitmap(Bitmaps::DialogButtonNonfocus);
  Resources::Bitmap* focused = LoadBitmap(Bitmaps::DialogButtonFocus);
  auto* font = static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass));
  button.OnSetBounds(bounds);
  button.OnSetUseBgImageFrame(false);
  button.OnSetNonfocused_Bitmap(normal);
  button.OnSetDefault_Bitmap(normal);
  button.OnSetDisabled_Bitmap(normal);
  button.OnSetFocused_Bitmap(focused);
  for (auto setter : {&Button::Button::OnSetNonfocused_TextColor, &Button::Button::OnSetDefault_TextColor,
                      &Button::Button::OnSetDisabled_TextColor, &Button::Button::OnSetFocused_TextColor})
    (button.*setter)(kTextColor);
  for (auto setter : {&Button::Button::OnSetNonfocused_TextFont, &Button::Button::OnSetDefault_TextFont,
                      &Button::Button::OnSetDisabled_TextFont, &Button::Button::OnSetFocused_TextFont})
    (button.*setter)(font);
  button.OnSetText(text);
  button.OnSetOnActivate(action);
}

}  // namespace

ConfirmMultiOptionDialog::ConfirmMultiOptionDialog(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  OnSetTimeOutValue(15000);
  IsShortcut = true;
  Background.OnSetColor(XColor{0, 0, 0, 0});
  Background.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(LoadBitmap(Bitmaps::MiniGuideBackground));
  CaptionText.OnSetBounds(MakeRect(11, 7, 519, 37));
  CaptionText.OnSetFont(static_cast<Resources::Font*>(EwLoadResource(&Fonts::EPGListFont, &Resources::Font::EwClass)));
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetColor(XColor{229, 208, 23, 255});
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  WarningText.OnSetFont(static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass)));
  WarningText.OnSetColor(kTextColor);
  PlaceWarningText();
  WarningText.OnSetAutoSize(true);
  Add(&CaptionText, 0);
  Add(&WarningText, 0);
  XSlot activate = Ew::MakeSlot<&ConfirmMultiOptionDialog::DoActivate>(this);
  SetUpButton(YesButton, MakeRect(140, 130, 250, 157), Strings::Text(Strings::SID_OK), activate);
  SetUpButton(NoButton, MakeRect(270, 130, 380, 157), Strings::Text(Strings::SID_CANCEL), activate);
  YesButtonLabel = YesButton.Text;
  NoButtonLabel = NoButton.Text;
  Add(&YesButton, 0);
  Add(&NoButton, 0);
  OnSetFocus(&NoButton);
  OnNoSlot = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  OnSetCaption(Strings::Text(Strings::SID_RESET));
  OnSetWarningInfo(Strings::Text(Strings::SID_MSG_RESET_CONFIRM));
  OnSetBounds(MakeRect(0, 0, 530, 190));
  Refresh();
}

void ConfirmMultiOptionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr) {
    OnSetConfirmType(open->Value);
    OpenFlag = open->Flag;
  }
}

void ConfirmMultiOptionDialog::OnSetConfirmType(int32_t type) {
  ConfirmType = type;
  if (type != ConfirmTypeRecordSleepWarning) return;
  OnSetCaption(Strings::Text(Strings::SID_CONFIRM_RECORD_SLEEP_CAPTION));
  OnSetWarningInfo(Strings::Text(Strings::SID_CONFIRM_RECORD_SLEEP_WARNING));
  OnYesSlot = Ew::MakeSlot<&ConfirmMultiOptionDialog::StopAllRecordAndSleep>(this);
  OnNoSlot = Ew::MakeSlot<&ConfirmMultiOptionDialog::CancelPowerOff>(this);
  OnSetTimeOutValue(30000);
  OnTimeOut = Ew::MakeSlot<&ConfirmMultiOptionDialog::Standby>(this);
  OnSetFocus(&YesButton);
}

void ConfirmMultiOptionDialog::OnSetCaption(XString text) {
  Caption = text;
  CaptionText.OnSetString(text);
}

void ConfirmMultiOptionDialog::OnSetWarningInfo(XString text) {
  WarningInfo = text;
  int32_t before = Core::RectHeight(WarningText.Bounds);
  WarningText.OnSetString(text);
  int32_t after = Core::RectHeight(WarningText.Bounds);
  if (before == after) return;
  // The dialog grows (or shrinks) with its message, its top-left corner kept.
  int32_t height = std::max(before, after) + 80 + (CaptionText.Visible ? 30 : 0);
  XPoint at = Bounds.Point1;
  OnSetBounds(MakeRect(at.X, at.Y, at.X + Core::RectWidth(Bounds), at.Y + height));
}

void ConfirmMultiOptionDialog::PlaceWarningText() {
  // From 8 pixels inside the caption's edges, 8 pixels below the caption's
  // divider (or the caption box's top when no caption shows).
  XRect caption = CaptionText.Bounds;
  int32_t top = CaptionText.Visible ? caption.Point2.Y + 2 + 8 : caption.Point1.Y + 8;
  int32_t height = Core::RectHeight(WarningText.Bounds);
  WarningText.OnSetBounds(MakeRect(caption.Point1.X + 8, top, caption.Point2.X - 8, top + height));
}

void ConfirmMultiOptionDialog::OnSetYesButtonLabel(XString label) {
  YesButtonLabel = label;
  YesButton.OnSetText(label);
}

void ConfirmMultiOptionDialog::OnSetNoButtonLabel(XString label) {
  NoButtonLabel = label;
  NoButton.OnSetText(label);
}

void ConfirmMultiOptionDialog::Refresh() {
  WidgetClass::Refresh();
  PlaceWarningText();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  int32_t x = (w - 2 * ItemWidth - 20) / 2, y = h - ItemHeight - 25;
  YesButton.OnSetBounds(MakeRect(x, y, x + ItemWidth, y + ItemHeight));
  x += ItemWidth + 20;
  NoButton.OnSetBounds(MakeRect(x, y, x + ItemWidth, y + ItemHeight));
}

XObject* ConfirmMultiOptionDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Left || key->KeyCode == Core::Right)) {
    // Two buttons: either arrow moves to the other one.
    OnSetFocus(Focus.get() == &YesButton ? static_cast<Core::View*>(&NoButton) : &YesButton);
  }
  return WidgetClass::HandleEvent(event);
}

void ConfirmMultiOptionDialog::DoActivate(XObject* sender) {
  if (sender == &NoButton) {
    EwSignal(OnNoSlot, this);
    return;
  }
  EwSignal(OnYesSlot, this);
  EwSignal(Ew::MakeSlot<&WidgetClass::EnterNextState>(this), this);
}

void ConfirmMultiOptionDialog::StopAllRecordAndSleep(XObject*) {
  Core::Root* root = GetRoot();
  if (!root) return;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = kSleepTimerReason;
  root->DispatchEvent(standby);
}

void ConfirmMultiOptionDialog::CancelPowerOff(XObject*) { Close(); }

// Nobody answered: the power states put the set into standby with the
// sleep-timer reason, recordings or not.
void ConfirmMultiOptionDialog::Standby(XObject*) {
  NonMenuSystem* popups = OwnerSubSystem.get();
  auto* app = popups ? Ew::Cast<Primitives::KeyRoutingGroup>(popups->Parent.get()) : nullptr;
  auto* power = app ? dynamic_cast<PowerStates*>(app->Parent.get()) : nullptr;
  if (power) power->EnterStandby(kSleepTimerReason);
}

}  // namespace NonMenuSystem
