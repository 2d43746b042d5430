/*
 * Runs the pop-ups that let a viewer pick one value of a setting. The captioned pop-up and the
 * sleep timer show a column of buttons and share a wrapping focus step, but the first writes its
 * value as soon as a button gains the focus, while the sleep timer waits until a button is
 * activated. The borderless pop-up leaves the choosing to its embedded list and signals its
 * opener. Option values pass through an option object with one current Id, Value and Data, so the
 * Id must be set before data or a value is requested.
 */
#include "units/NonMenuSystem/OptionPopups.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::OptionButton, SkinBin::Button)
EW_DEFINE_CLASS(NonMenuSystem::OptionDialogWithCaption, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::OptionDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::SleepTimerDialog, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;
using OptionDatabase::OptionDataClass;

namespace {

// Shared by the button look and the centring in SleepTimerDialog::Refresh, so both follow a change
// here.
constexpr int32_t kButtonWidth = 180;
// Width the sleep pop-up grows to when its caption also names the minutes left.
constexpr int32_t kSleepWideWidth = 450;

Resources::Bitmap* FocusBitmap() {
  return SkinBin::Art::Bitmap(Bitmaps::TimeZoneListButtonFocus);
}

// Null both without a parameter and when its Data is of another type; the caller then keeps the
// option type it already has.
SkinBin::UserRefInt* OpenValue(Primitives::KeyRoutingParameter* parameter) {
  return parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
}

// The option each key steps when its own pop-up is open.
int32_t OptionOfKey(uint16_t code) {
  switch (code) {
    case Core::Audio: return SkinBin::OPTION_TYPE_MTS_KEY;
    case Core::ClosedCaption: return SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE;
    case Core::PictureSize: return SkinBin::OPTION_TYPE_PICTURE_SIZE;
    default: return 0;
  }
}

// Only the focused state gets a bitmap, so the focus bar is what sets the current choice apart
// from its neighbours.
void PlainButtonLook(SkinBin::Button& button) {
  button.OnSetNonfocused_Bitmap(nullptr);
  button.OnSetDefault_Bitmap(nullptr);
  button.OnSetFocused_Bitmap(FocusBitmap());
  button.OnSetBounds(MakeRect(0, 0, kButtonWidth, 27));
}

// Focus one control on, wrapping at both ends; false without controls.
bool StepFocusIn(Forms::Form* form, int32_t count, int32_t delta) {
  if (count <= 0) return false;
  auto* focused = Ew::Cast<Forms::Ctrl>(form->Focus.get());
  // Stays -1 when nothing has the focus or the focused object is not a control; the step then
  // lands on the first control whatever the direction.
  int32_t at = focused ? form->GetIndexOf(focused) : -1;
  // Adding count keeps the left side of the remainder from going negative. With 7 controls, up
  // from 0 gives (0 - 1 + 7) % 7 = 6, and down from 6 gives (6 + 1 + 7) % 7 = 0.
  int32_t next = at < 0 ? 0 : (at + delta + count) % count;
  form->OnSetFocus(form->GetCtrlAt(next));
  return true;
}

}  // namespace

OptionButton::OptionButton(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  PlainButtonLook(*this);
}

// OptionDialogWithCaption

OptionDialogWithCaption::OptionDialogWithCaption(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 276, 210));
  OnSetFrameWidth(0);
  WidgetOrigin = XPoint{60, 60};
  WinID = WinIDs::WIN_ID_OptionDialogWithCaption;
  OnSetCaption(Strings::Text(Strings::PictureMenuViewMode));
}

// Builds the buttons from the option's choices, focuses the one that matches the stored value,
// then fits the height to the number of choices. With an unknown option no buttons are added and
// ChoiceCount keeps its value.
void OptionDialogWithCaption::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (SkinBin::UserRefInt* open = OpenValue(parameter)) OptionType = open->Value;
  // Only the picture-size pop-up is the picture-size dialog to its peers.
  WinID = OptionType == SkinBin::OPTION_TYPE_PICTURE_SIZE ? WinIDs::WIN_ID_PictureSizeDialog
                                                          : WinIDs::WIN_ID_OptionDialogWithCaption;
  if (OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Initialize(this);
    OnSetCaption(option->Name);
    ChoiceCount = option->Num;
    for (int32_t i = 0; i < ChoiceCount; ++i) {
      auto* button = Ew::New<OptionButton>();
      // GetData works on the current Id, so the Id is set first and the text is taken from Data
      // before the next round replaces it.
      option->Id = i;
      option->GetData(this);
      if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get())) button->OnSetText(courier->Text);
      Add(button, 0);
    }
    // Connected once all are in: the form focusing its first button on the
    // way writes nothing.
    for (int32_t i = 0; Forms::Ctrl* ctrl = GetCtrlAt(i); ++i)
      if (auto* button = Ew::Cast<OptionButton>(ctrl)) button->OnSetOnFocus(Ew::MakeSlot<&OptionDialogWithCaption::DoFocus>(this));
    // The loop above left Id on the last choice. The stored value is loaded and turned back into
    // an Id here, and that Id serves as the control index because buttons were added in Id order.
    if (option->RefValue.Object) {
      option->Value = EwOnGetInt32(option->RefValue);
      option->Val2Id(this);
      if (Forms::Ctrl* current = GetCtrlAt(option->Id)) OnSetFocus(current);
    }
  }
  XRect b = Bounds;
  // Only the height changes. With 3 choices and a frame width of 0 it is 3 * 27 + 64 = 145.
  int32_t height = ChoiceCount * ButtonHeight + 2 * FrameWidth + 64;
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point1.Y + height));
  Refresh();
}

// Turns the button's position in the form into an option Id and that Id into a value. This holds
// only while the buttons are the form's controls and stand in Id order; another control added
// before them would shift the choices.
void OptionDialogWithCaption::DoFocus(XObject* sender) {
  auto* button = Ew::Cast<OptionButton>(sender);
  OptionDataClass* option = SkinBin::OptionOf(OptionType);
  if (!button || !option) return;
  option->Id = GetIndexOf(button);
  option->Id2Value(this);
  // The comparison keeps a focus that lands on the value already in force, as when the pop-up
  // opens, from writing it again.
  if (option->RefValue.Object && EwOnGetInt32(option->RefValue) != option->Value)
    EwOnSetInt32(option->RefValue, option->Value);
}

void OptionDialogWithCaption::StepFocus(int32_t delta) {
  StepFocusIn(this, ChoiceCount, delta);
  // The time-out starts afresh even when there was no button to step to.
  ResetTimeout(this);
}

XObject* OptionDialogWithCaption::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    // OK has nothing left to store, since the focused choice was written when it gained the focus.
    case Core::Ok:
      Close();
      return this;
    case Core::Up:
      StepFocus(-1);
      return this;
    case Core::Down:
      StepFocus(1);
      return this;
    case Core::Audio: case Core::ClosedCaption: case Core::PictureSize:
      // Another key's option: the controller opens that key's pop-up instead.
      if (OptionOfKey(key->KeyCode) != OptionType) return nullptr;
      // Pressing the key that belongs to this option again walks through the choices, wrapping
      // after the last.
      StepFocus(1);
      return this;
    default:
      return WyrWidgetClass::HandleEvent(event);
  }
}

void OptionDialogWithCaption::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t x = FrameWidth + 14, y = Divider.Bounds.Point2.Y + 10;
  for (int32_t i = 0; Forms::Ctrl* ctrl = GetCtrlAt(i); ++i) {
    // A button keeps its size and only moves. The offset is index times its own height, so the
    // column closes up without gaps only while the heights are equal: 0, 27, 54.
    XPoint size = Core::RectSize(ctrl->Bounds);
    ctrl->OnSetBounds(MakeRect(x, y + i * size.Y, x + size.X, y + (i + 1) * size.Y));
  }
}

// OptionDialog

OptionDialog::OptionDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 290, 270));
  OnSetFrameWidth(0);
  OnSetHasCaption(false);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  Layer = 0x100;
  List.OnSetBounds(MakeRect(50, 50, 270, 222));
  // Moving within the list counts as activity and puts off the time-out, which would otherwise run
  // Exit.
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  List.OnSetOnValueChanged(Ew::MakeSlot<&OptionDialog::DoValueChange>(this));
  Add(&List, 0);
  OnSetFocus(&List);
}

void OptionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (parameter) {
    // The parameter is the caller's own object and is changed here: the list has to find this
    // dialog as its parent, so this precedes List.Initialize.
    parameter->Parent = this;
    List.Initialize(parameter);
  }
  // The list reads the option type out of the parameter, so it is copied back only after the list
  // has been initialised.
  OptionType = List.OptionType;
  XPoint list = Core::RectSize(List.Bounds);
  XPoint at = Bounds.Point1;
  // The extra 28 is a margin of 14 above and below the list, matching the offset in Refresh. A
  // list of 220 by 172 with no frame gives a dialog of 220 by 200.
  OnSetBounds(MakeRect(at.X, at.Y, at.X + list.X + 2 * FrameWidth, at.Y + list.Y + 2 * FrameWidth + 28));
  Refresh();
}

XObject* OptionDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Leaving with Return closes without raising OnValueChanged, so the opener hears only of real
  // choices.
  if (key && key->IsDown && key->KeyCode == Core::Return) {
    Close();
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

void OptionDialog::Refresh() {
  WyrWidgetClass::Refresh();
  XPoint size = Core::RectSize(List.Bounds);
  int32_t x = FrameWidth, y = FrameWidth + 14;
  List.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

void OptionDialog::DoValueChange(XObject*) {
  // The opener is signalled before the close, with the dialog as sender, so it can still query the
  // dialog while it is open.
  EwSignal(OnValueChanged, this);
  Close();
}

// SleepTimerDialog

SleepTimerDialog::SleepTimerDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  // Runs parallel to kMinutes: the same index must name the same time in both. A larger
  // ChoiceCount without a new entry here would leave a null pointer for the loop to dereference.
  static const XVariant<XStringConst>* const kTexts[ChoiceCount] = {
      &Strings::SID_SLEEP_LEAVE_ON, &Strings::SID_SLEEP_15, &Strings::SID_SLEEP_30, &Strings::SID_SLEEP_45,
      &Strings::SID_SLEEP_60,       &Strings::SID_SLEEP_90, &Strings::SID_SLEEP_120};
  static constexpr int32_t kMinutes[ChoiceCount] = {0, 15, 30, 45, 60, 90, 120};
  OnSetBounds(MakeRect(0, 0, 300, 360));
  OnSetFrameWidth(0);
  WidgetOrigin = XPoint{60, 60};
  WinID = WinIDs::WIN_ID_SleepTimerDialog;
  OnSetCaption(Strings::Text(Strings::Sleep));
  for (int32_t i = 0; i < ChoiceCount; ++i) {
    SkinBin::Button& button = Buttons[i];
    PlainButtonLook(button);
    button.OnSetText(Strings::Text(*kTexts[i]));
    // The tag carries the minutes themselves, not an index, and DoActivate hands it straight to
    // the device.
    button.OnSetTag(kMinutes[i]);
    button.OnSetOnActivate(Ew::MakeSlot<&SleepTimerDialog::DoActivate>(this));
    Add(&button, 0);
  }
  OnSetFocus(&Buttons[0]);
  Refresh();
}

void SleepTimerDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  int32_t remaining = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->OnGetRemainSleepTime();
  // Without a running count-down the plain caption and the narrow width from the constructor stay.
  if (remaining <= 0) return;
  XString caption = EwConcatString(Strings::Text(Strings::Sleep), Strings::Text(Strings::SID_SLEEP_SEPARATOR));
  caption = EwConcatString(caption, Strings::Text(Strings::SID_SLEEP_TURN_OFF_IN));
  caption = EwConcatString(caption, EwNewStringInt(remaining, 0));
  caption = EwConcatString(caption, Strings::Text(Strings::SID_SLEEP_MINUTES));
  OnSetCaption(caption);
  XPoint at = Bounds.Point1;
  // Refresh must follow the new width to centre the buttons again: their left edge moves from (300
  // - 180) / 2 = 60 to (450 - 180) / 2 = 135.
  OnSetBounds(MakeRect(at.X, at.Y, at.X + kSleepWideWidth, Bounds.Point2.Y));
  Refresh();
}

XObject* SleepTimerDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    // Stepping only moves the focus here; the sleep time is untouched until DoActivate runs.
    StepFocusIn(this, ChoiceCount, key->KeyCode == Core::Up ? -1 : 1);
    ResetTimeout(this);
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

void SleepTimerDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds);
  int32_t x = (w - kButtonWidth) / 2, y = Divider.Bounds.Point2.Y + 14;
  for (int32_t i = 0; i < ChoiceCount; ++i) {
    // Rows are 27 high with a gap of 4, a pitch of 31, so the seventh button starts 6 * 31 = 186
    // below the first.
    int32_t top = y + i * (27 + 4);
    Buttons[i].OnSetBounds(MakeRect(x, top, x + kButtonWidth, top + 27));
  }
}

// Closes the pop-up even if the sender is no button, in which case the timer is left as it was.
void SleepTimerDialog::DoActivate(XObject* sender) {
  if (auto* button = Ew::Cast<SkinBin::Button>(sender)) {
    auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    device->SetSleepTimer(button->Tag);
    // A stopped count-down leaves its last minutes behind, which the next
    // pop-up would announce; the field alone, as the setter would power down.
    if (button->Tag == 0) device->RemainSleepTime = 0;
  }
  Close();
}

}  // namespace NonMenuSystem
