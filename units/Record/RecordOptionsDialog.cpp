/*
 * Offers five ways to record the channel being watched: four fixed lengths that start at once, and
 * one that opens the manual timer form. The constructor tags each button with its row in kChoices,
 * and DoActivate turns the tag back into that row to pick RecordNow or OpenManualTimer. DoActivate
 * first checks that a timer is free and calls HoldActiveTimer, because RecordNow writes its
 * settings through the device into the held timer. RecordNow then stores the timer, saves its
 * schedule and starts the recording, in that order, and takes the timer back if saving or starting
 * fails.
 */
#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/ListScreen.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerRules.h"
#include "units/Record/TimerTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::RecordOptionsDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr int32_t kOptionsSecondTuner = 29;
// Index of the manual row in kChoices. The two must move together: otherwise DoActivate would send
// the manual button to RecordNow with a length of 0.
constexpr int32_t kManualEntry = 4;

struct RecordChoice {
  const char* text;
  int32_t length;  // seconds; 0 for the manual timer
};
constexpr RecordChoice kChoices[RecordOptionsDialog::ButtonCount] = {{"Record now (30 minutes)", 1800},
                                                                     {"Record now (1 hour)", 3600},
                                                                     {"Record now (2 hours)", 7200},
                                                                     {"Record now (4 hours)", 14400},
                                                                     {"Create a manual recording", 0}};

XString OptionsAnsi(const char* text) { return EwNewStringAnsi(text); }

}  // namespace

RecordOptionsDialog::RecordOptionsDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_RecordOptionsDialog;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 370, 296));
  OnSetCaption(OptionsAnsi("Record Options"));
  CaptionText.OnSetEllipsis(true);
  OnSetFrameWidth(0);
  for (int32_t i = 0; i < ButtonCount; ++i) {
    SkinBin::Button& button = Buttons[i];
    // The buttons share one rectangle here, so it settles just their size of 300 by 27. Refresh
    // passes them to StackButtons for their places.
    button.OnSetBounds(MakeRect(0, 0, 300, 27));
    button.OnSetText(OptionsAnsi(kChoices[i].text));
    // The tag is the index into kChoices, and DoActivate relies on it.
    button.OnSetTag(i);
    button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::CECInputDialogButtonFocus));
    button.OnSetNonfocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetOnActivate(Ew::MakeSlot<&RecordOptionsDialog::DoActivate>(this));
    Add(&button, 0);
  }
  OnSetFocus(&Buttons[0]);
  Refresh();
}

// Extends the caption set by the constructor with the channel in brackets, so it has to run after
// the base class has initialized the form. Without a current channel the number is built from 0
// and 0. The closing Refresh lays out the longer caption.
void RecordOptionsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  Structures::VirtualChannel* channel = device->GetCurrentChannel();
  XString caption = EwConcatString(Caption, OptionsAnsi("     ("));
  caption = EwConcatString(caption, EwGetVariantOfString(&TimerChannel));
  caption = EwConcatString(caption, OptionsAnsi(" "));
  caption = EwConcatString(caption, SkinBin::Wrapper::GetChannelNumberStr(true, channel ? channel->Major : 0,
                                                                          channel ? channel->Minor : 0));
  OnSetCaption(EwConcatString(caption, OptionsAnsi(")")));
  Refresh();
}

void RecordOptionsDialog::Refresh() {
  WyrWidgetClass::Refresh();
  // The caption names the channel: it spans the divider so that it shows whole.
  XRect caption = CaptionText.Bounds;
  caption.Point1.X = Divider.Bounds.Point1.X;
  caption.Point2.X = Divider.Bounds.Point2.X;
  CaptionText.OnSetBounds(caption);
  StackButtons(*this, Buttons, ButtonCount);
}

// Up and Down walk the buttons in a ring. Up adds ButtonCount - 1 instead of subtracting 1, so the
// remainder is never taken of a negative number: from button 0 it gives (0 + 4) % 5 = 4, the last
// one. If no button has the focus, the walk starts from button 0.
XObject* RecordOptionsDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    int32_t at = 0;
    for (int32_t i = 0; i < ButtonCount; ++i)
      if (Focus.get() == &Buttons[i]) at = i;
    int32_t step = key->KeyCode == Core::Up ? ButtonCount - 1 : 1;
    OnSetFocus(&Buttons[(at + step) % ButtonCount]);
    ResetTimeout(this);
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

void RecordOptionsDialog::EnterPrevState(XObject*) { Close(); }

void RecordOptionsDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (!button || button->Tag < 0 || button->Tag >= ButtonCount) return;
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // A negative id means that no timer is free. The viewer gets the message and the form closes
  // before any held timer is touched.
  if (device->GetFirstAvailableTimerId() < 0) {
    if (OwnerSubSystem) OwnerSubSystem->ShowMessage(NonMenuSystem::DirectMsgTypeInvalidTimerId);
    Close();
    return;
  }
  HoldActiveTimer(device);
  // OpenManualTimer and RecordNow use OwnerSubSystem without a check of their own, so this test
  // has to come before both.
  if (!OwnerSubSystem) {
    Close();
    return;
  }
  if (button->Tag == kManualEntry)
    OpenManualTimer();
  else
    RecordNow(kChoices[button->Tag].length);
}

void RecordOptionsDialog::OpenManualTimer() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Copied before Close, because the new form is opened through it after this one has closed.
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  Close();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &RecordTimerDialog::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = KindManual;
  parameter->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  state->Parameter = parameter;
  auto* dialog = Ew::Cast<RecordTimerDialog>(popups->ChangeState(state));
  if (!dialog) return;
  dialog->IsShortcut = false;
  // With IsShortcut off and PrevState set, the Return key in the timer form brings this options
  // form back.
  dialog->PrevState = &RecordOptionsDialog::EwClass;
  dialog->NextState = nullptr;
  // A new manual timer starts now for an hour whatever is on air.
  if (Structures::EventInfo* program = device->DB_GetCurrentProgramInfo()) {
    dialog->StartTime = program->StartTime;
    dialog->Duration = program->Duration;
  } else {
    dialog->StartTime = device->GetCurrentTime();
    dialog->Duration = 3600;
  }
  dialog->ApplySourceType();
}

void RecordOptionsDialog::RecordNow(int32_t length) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  Structures::LocalTime* now = device->GetCurrentTime();
  // The timer starts on the full minute: 20:15:42 becomes 20:15:00.
  now->Second = 0;
  device->OnSetTimerSourceType(1);
  device->OnSetTimerTimesType(TimesOnce);
  // The days are a bit mask with one bit for each weekday. Sunday is 0, so a Wednesday, 3, gives 1
  // << 3 = 8.
  device->OnSetTimerDaysOfWeek(1 << WeekDayOf(now));
  device->OnSetTimerStartTime(now);
  device->OnSetTimerDuration(length);
  int32_t tuner = device->GetCurrentTunerId();
  Structures::VirtualChannel* channel = device->GetCurrentChannel();
  // Tuner 0 is stored as source 0, and any other tuner as kOptionsSecondTuner.
  device->OnSetTimerSource(tuner == 0 ? 0 : kOptionsSecondTuner);
  if (channel) device->OnSetTimerChannel(device->UniteChannelNum(channel->Major, channel->Minor));
  device->OnSetTimerMapId(device->OnGetAntCableIn());
  device->OnSetTimerStartEarly(SkinBin::Wrapper::GetDefaultStartEarly());
  device->OnSetTimerEndDelay(SkinBin::Wrapper::GetDefaultEndDelay());
  device->OnSetEnableTimer(1);
  XString title = nullptr, description = nullptr;
  ScheduleTexts(device, KindOnAir, &title, &description);
  // The setters above describe the held timer; the status returned here chooses between saving,
  // the conflict dialog and a refusal.
  int32_t status = device->SetTimer(nullptr);
  if (status == TimerStored) {
    // A recording that cannot start now, or whose row cannot be written,
    // leaves no timer behind, switched off or not: "Record now" means now
    // or not at all.
    if (SaveSchedule(device, false, nullptr, KindOnAir, title, description) != 0) {
      TakeBackHeldTimer(device);
      popups->ShowMessage(NonMenuSystem::DirectMsgTypeRecordFailed);
    } else {
      // Sent as soon as the schedule is saved. If the start then fails, the same message goes out
      // again after the timer is taken back, so that listeners are not left with a timer that is
      // gone.
      SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
      if (StartHeldRecording(device, popups) == 0) {
        SendToAll(Constants::MSG_RECORD_CURRENT_SHOW);
        Close();
        // The viewer sees that it records: the channel's banner with its
        // recording mark, as the Info key shows it.
        popups->HandleInfoKey(Ew::New<Core::KeyEvent>()->Initialize(Core::Info, true));
        return;
      } else {
        TakeBackHeldTimer(device);
        SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
      }
    }
  } else if (status == TimerOverlap) {
    Close();
    // The conflict dialog gets a copy of the held timer together with its start, length and title.
    // This form has closed by then, hence the return past the Close below.
    OpenConflictDialog(popups, this, KindOnAir, false, now, length, title, CopyOfHeldTimer(device));
    return;
  } else if (int32_t message = RefusalMessage(status)) {
    // A status with a message of its own shows that one; any other failure shows the general
    // record message.
    popups->ShowMessage(message);
  } else {
    popups->ShowMessage(NonMenuSystem::DirectMsgTypeRecordFailed);
  }
  Close();
}

}  // namespace Record
