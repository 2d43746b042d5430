/*
 * Shows the settings for recording a programme from the guide: how often it repeats, an earlier
 * start, a later end and whether it is active. The choices live in the device's held timer, while
 * the dialog keeps the time, some flags and a copy for undoing. ApplySourceType fills that timer
 * and needs StartTime, Duration, IsUpdate and HasPresetChannel set before it runs. Done then
 * stores the timer, saves the schedule and, for a programme on air, starts recording; a refusal
 * before that last step keeps the dialog open.
 */
#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerLook.h"
#include "units/Record/TimerRules.h"
#include "units/Record/TimerTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::EPGRecordTimerDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr int32_t kConfirmDeleteGuideRecord = 66;
// The timer source for a current tuner other than id 0; id 0 becomes source 0.
constexpr int32_t kSecondTunerSource = 29;

XString GuideAnsi(const char* text) { return EwNewStringAnsi(text); }
// The help text is only handed to the button here; DoFocus copies it into HelpText when the button
// gets the focus.
void GuideOption(SkinBin::STBOptionButton& button, XRect bounds, int32_t option, const char* help) {
  button.OnSetBounds(bounds);
  button.OnSetOptionType(option);
  button.OnSetHelpString(GuideAnsi(help));
}

XString WithColon(const XVariant<XStringConst>& text) { return EwConcatString(TimerText(text), GuideAnsi(":")); }

}  // namespace

EPGRecordTimerDialog::EPGRecordTimerDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_EPGRecordTimerDialog;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 460, 417));
  BackgroundFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaQuickMenuBg));
  OnSetCaption(GuideAnsi("EPG Record Setting"));
  CaptionText.OnSetEllipsis(true);
  OnSetFrameWidth(0);
  IsShortcut = true;
  // The time-out is bound to Exit and not to DoneSlot, so running out of time does not confirm the
  // settings.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  XSlot focus = Ew::MakeSlot<&EPGRecordTimerDialog::DoFocus>(this);
  SetUpTimerLabel(TypeLabel, MakeRect(50, 102, 91, 126), WithColon(TimerType));
  GuideOption(TypeButton, MakeRect(190, 102, 340, 129), SkinBin::OPTION_TYPE_TIMER_TIMES_TYPE,
              "5 types of recording options to select from Once, Weekly and more.");
  SetUpTimerButton(DoneButton, MakeRect(141, 236, 251, 263), TimerText(TimerDone),
              "Press OK key to confirm and save the settings.");
  DoneButton.OnSetOnActivate(Ew::MakeSlot<&EPGRecordTimerDialog::DoneSlot>(this));
  GuideOption(StartButton, MakeRect(190, 144, 340, 171), SkinBin::OPTION_TYPE_TIMER_START_EARLY,
              "Select recording start time up to 10 minutes earlier.");
  SetUpTimerLabel(StartLabel, MakeRect(50, 144, 134, 168), GuideAnsi("Start Time:"));
  GuideOption(EndButton, MakeRect(190, 186, 340, 213), SkinBin::OPTION_TYPE_TIMER_END_DELAY,
              "Select recording end time up to 60 minutes later.");
  SetUpTimerLabel(EndLabel, MakeRect(50, 186, 121, 210), GuideAnsi("End Time:"));
  ActiveCheckBox.OnSetBounds(MakeRect(250, 60, 277, 87));
  ActiveCheckBox.OnSetText(TimerText(TimerActive));
  ActiveCheckBox.OnSetHelpString(
      GuideAnsi("Select Active to enable this schedule, or Inactive to temporarily disable it."));
  ActiveCheckBox.OnSetOnActivate(Ew::MakeSlot<&EPGRecordTimerDialog::SetTimerActive>(this));
  SetUpTimerLabel(ActiveLabel, MakeRect(50, 60, 102, 84), WithColon(TimerActive));
  InfoIcon.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerInfo));
  InfoIcon.OnSetBounds(MakeRect(310, 296, 353, 339));
  Divider.OnSetBounds(MakeRect(3, 286, 359, 287));
  Divider.OnSetColor(XColor{0x78, 0x78, 0x78, 0xFF});
  HelpText.OnSetBounds(MakeRect(20, 293, 300, 339));
  SetUpHelpText(HelpText);
  TimeText.OnSetBounds(MakeRect(210, 10, 356, 30));
  SetUpTimeRange(TimeText);
  SetUpTimerButton(DeleteButton, MakeRect(255, 237, 365, 264), TimerText(TimerDelete),
              "Press OK key to confirm and delete the settings.");
  DeleteButton.OnSetOnActivate(Ew::MakeSlot<&EPGRecordTimerDialog::DeleteSlot>(this));
  for (Forms::Ctrl* control : std::initializer_list<Forms::Ctrl*>{&TypeButton, &DoneButton, &StartButton, &EndButton,
                                                                  &ActiveCheckBox, &DeleteButton})
    Ew::Cast<Primitives::KeyRoutingCtrl>(control)->OnSetOnFocus(focus);
  StartTime = Ew::New<Structures::LocalTime>();
  for (Core::View* view : std::initializer_list<Core::View*>{
           &TypeLabel, &TypeButton, &DoneButton, &StartButton, &StartLabel, &EndButton, &EndLabel, &ActiveCheckBox,
           &ActiveLabel, &InfoIcon, &Divider, &HelpText, &TimeText, &DeleteButton})
    Add(view, 0);
  // This hides Delete and puts Done at its place for standing alone. It comes after both buttons
  // are set up because it takes the size and row from Done.
  OnSetcanDelete(false);
  OnSetFocus(&TypeButton);
  Refresh();
}

// Done stands at x = 55 beside Delete and at 141 alone. With its width of 110 the pair covers 55
// to 165 and 227 to 337. Delete takes over Done's row and size, and without permission to delete
// it is disabled as well as hidden.
void EPGRecordTimerDialog::OnSetcanDelete(bool value) {
  canDelete = value;
  DeleteButton.OnSetVisible(value);
  DeleteButton.OnSetEnabled(value);
  XPoint size = Core::RectSize(DoneButton.Bounds);
  int32_t y = DoneButton.Bounds.Point1.Y;
  int32_t doneX = value ? 55 : 141;
  DoneButton.OnSetBounds(MakeRect(doneX, y, doneX + size.X, y + size.Y));
  if (value) DeleteButton.OnSetBounds(MakeRect(227, y, 227 + size.X, y + size.Y));
}

// Besides the label, the flag decides in ApplySourceType whether defaults are written, and
// DoneSlot hands it on to the saving.
void EPGRecordTimerDialog::OnSetIsUpdate(bool value) {
  IsUpdate = value;
  DoneButton.OnSetText(TimerText(value ? TimerUpdate : TimerDone));
}

void EPGRecordTimerDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    ScheduleKind = open->Value;
}

void EPGRecordTimerDialog::ApplySourceType() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // The calls below write to the held timer, so it has to be in place first.
  HoldActiveTimer(device);
  device->OnSetTimerSourceType(2);
  if (!IsUpdate) {
    ActiveCheckBox.OnSetIsChecked(true);
    // Called directly so that the tick just set also reaches the device, as it does when the
    // viewer activates the box.
    SetTimerActive(this);
    device->OnSetTimerStartTime(StartTime);
    device->OnSetTimerDuration(Duration);
    // With a preset channel the source, channel and map id already in the held timer are left
    // alone.
    if (!HasPresetChannel) {
      device->OnSetTimerSource(device->GetCurrentTunerId() == 0 ? 0 : kSecondTunerSource);
      if (Structures::VirtualChannel* channel = device->GetCurrentChannel())
        device->OnSetTimerChannel(device->UniteChannelNum(channel->Major, channel->Minor));
      device->OnSetTimerMapId(device->OnGetAntCableIn());
    }
    device->OnSetTimerStartEarly(SkinBin::Wrapper::GetDefaultStartEarly());
    device->OnSetTimerEndDelay(SkinBin::Wrapper::GetDefaultEndDelay());
  } else {
    if (Structures::LocalTime* stored = device->OnGetTimerStartTime()) StartTime = stored;
    ActiveCheckBox.OnSetIsChecked(device->OnGetEnableTimer() != 0);
  }
  TimeText.OnSetString(TimeRangeText(device, StartTime, Duration));
  // The days depend on the repeat type and the start time, so this waits until StartTime is
  // settled.
  device->OnSetTimerDaysOfWeek(DaysOfWeekFor(device->OnGetTimerTimesType(), StartTime, device->OnGetTimerDaysOfWeek()));
  // The option rows show the held timer's choices.
  for (SkinBin::STBOptionButton* button : {&TypeButton, &StartButton, &EndButton})
    button->OnSetOptionType(button->OptionType);
  // The copy is taken last so that it holds the defaults and days written above. DoneSlot passes
  // it to the conflict dialog, the saving and the taking back.
  OriginalTimer = CopyOfHeldTimer(device);
  Refresh();
}

void EPGRecordTimerDialog::DoFocus(XObject* sender) {
  if (auto* button = Ew::Cast<SkinBin::Button>(sender))
    HelpText.OnSetString(button->HelpString);
  else if (auto* box = Ew::Cast<SkinBin::CheckBoxButton>(sender))
    HelpText.OnSetString(box->HelpString);
  else if (auto* option = Ew::Cast<SkinBin::OptionButtonClass>(sender))
    HelpText.OnSetString(option->HelpString);
}

void EPGRecordTimerDialog::SetTimerActive(XObject*) {
  NonMenuSystem::Device()->OnSetEnableTimer(ActiveCheckBox.IsChecked ? 1 : 0);
  ResetTimeout(this);
}

void EPGRecordTimerDialog::DoneSlot(XObject*) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  ResetTimeout(this);
  // The repeat type may have changed since ApplySourceType, so the days are worked out again
  // before storing.
  device->OnSetTimerDaysOfWeek(DaysOfWeekFor(device->OnGetTimerTimesType(), StartTime, device->OnGetTimerDaysOfWeek()));
  int32_t status = device->SetTimer(nullptr);
  if (status == TimerOverlap) {
    // This dialog is not closed here; ConflictSettled is the way to close it later.
    OpenConflictDialog(OwnerSubSystem, this, ScheduleKind, IsUpdate, StartTime, Duration, Caption, OriginalTimer);
    return;
  }
  if (status != TimerStored) {
    // A status with a message number is shown as a message by the subsystem. A 0 means there is
    // none, and the error text takes the place of the help until the focus moves.
    if (int32_t message = RefusalMessage(status)) {
      if (OwnerSubSystem) OwnerSubSystem->ShowMessage(message);
    } else {
      HelpText.OnSetString(StoreErrorText(status));
    }
    return;
  }
  if (int32_t stored = SaveSchedule(device, IsUpdate, OriginalTimer, ScheduleKind); stored != 0) {
    HelpText.OnSetString(StoreErrorText(stored));
    return;
  }
  SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
  if (ScheduleKind == KindOnAir) {
    // Kept only with its recording: one the set refuses takes back what
    // Done stored, and the viewer is told why.
    if (StartRecord() == 0) {
      SendToAll(Constants::MSG_RECORD_CURRENT_SHOW);
    } else {
      TakeBackSchedule(device, IsUpdate, OriginalTimer);
      // The first message already announced the new schedule, so the screens are told again once
      // it is taken back.
      SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
    }
  }
  Close();
}

void EPGRecordTimerDialog::DeleteSlot(XObject*) {
  // The owner is copied before Close so that the question can still be opened through it
  // afterwards. Nothing is deleted in this method.
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  Close();
  if (popups) popups->ShowConfirmDialog(kConfirmDeleteGuideRecord, Constants::MSG_FROM_NONMENUSYSTEM);
}

int32_t EPGRecordTimerDialog::StartRecord() { return StartHeldRecording(NonMenuSystem::Device(), OwnerSubSystem); }

void EPGRecordTimerDialog::ConflictSettled() { EnterPrevState(this); }

XObject* EPGRecordTimerDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  Core::View* focus = Focus;
  switch (key->KeyCode) {
    // The leaving keys go to the base and do not restart the time-out here.
    case Core::Exit:
    case Core::Clear:
    case Core::Return:
      return WyrWidgetClass::HandleEvent(event);
    case Core::Up:
      if (focus == &DoneButton || focus == &DeleteButton)
        OnSetFocus(&EndButton);
      else
        SelectUpper();
      break;
    case Core::Down: SelectLower(); break;
    case Core::Left:
      if (focus == &DeleteButton)
        OnSetFocus(&DoneButton);
      else
        SelectLeft();
      break;
    case Core::Right:
      // Without the Delete button the focus stays on Done.
      if (focus == &DoneButton) {
        if (canDelete) OnSetFocus(&DeleteButton);
      } else {
        SelectRight();
      }
      break;
    // Other presses that get this far are swallowed, but still count as activity for the time-out.
    default: break;
  }
  ResetTimeout(this);
  return this;
}

// This closes the dialog without opening an earlier screen.
void EPGRecordTimerDialog::EnterPrevState(XObject*) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  Close();
}

void EPGRecordTimerDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), f = FrameWidth;
  XPoint time = Core::RectSize(TimeText.Bounds);
  // With a width of 460, no frame and a time 146 wide, the time starts at 460 - 146 - 11 = 303 and
  // the caption ends at 293. Both come from the dialog's width, so repeated calls give the same
  // layout.
  int32_t timeX = w - f - time.X - 11;
  XRect caption = CaptionText.Bounds;
  TimeText.OnSetBounds(MakeRect(timeX, caption.Point1.Y, timeX + time.X, caption.Point2.Y));
  CaptionText.OnSetBounds(MakeRect(caption.Point1.X, caption.Point1.Y, timeX - 10, caption.Point2.Y));
  XPoint icon = Core::RectSize(InfoIcon.Bounds);
  // An icon 43 wide starts at 460 - 43 - 11 = 406, which lets the help text run up to 396.
  int32_t iconX = w - f - icon.X - 11;
  InfoIcon.OnSetBounds(MakeRect(iconX, InfoIcon.Bounds.Point1.Y, iconX + icon.X, InfoIcon.Bounds.Point1.Y + icon.Y));
  HelpText.OnSetBounds(MakeRect(HelpText.Bounds.Point1.X, HelpText.Bounds.Point1.Y, iconX - 10, HelpText.Bounds.Point2.Y));
  Divider.OnSetBounds(MakeRect(3, Divider.Bounds.Point1.Y, w - f - 3, Divider.Bounds.Point1.Y + 1));
}

}  // namespace Record
