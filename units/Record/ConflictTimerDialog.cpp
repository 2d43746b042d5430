/*
 * Asks what to do when a new or edited timer collides with stored ones: switch the old ones off,
 * drop the new one, or go back. Moving the focus between the buttons previews the outcome in the
 * loaded conflict records, and the choice to modify is what writes. That path stores the new timer
 * and the switched-off conflicts in a fixed order and undoes its steps if a later one fails. When
 * recording is to begin at once, it must start before an old schedule is touched. The edited timer
 * and the conflict list live in the shared device wrapper, so each helper works on the same state.
 */
#include <vector>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerLook.h"
#include "units/Record/TimerRules.h"
#include "units/Record/TimerTexts.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Record::ConflictTimerDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

XString ConflictDialogAnsi(const char* text) { return EwNewStringAnsi(text); }
// The conflicting timers as stored, to put back when the new one is refused.
std::vector<Ew::Ref<Structures::TimerData>> StoredConflicts(SkinBin::Wrapper* device) {
  std::vector<Ew::Ref<Structures::TimerData>> stored;
  SkinBin::ConflictTimerInfo* info = device->ConflictTimerList;
  if (!info) return stored;
  // TimerEditing is off for the reads and on again afterwards, whatever it was before, so call
  // this only while a timer is being edited. Without a conflict list the flag is not touched.
  device->TimerEditing = false;
  // Bounded by both the count and the array's capacity, so a count larger than the array is not
  // followed past its end. Empty entries are skipped, and the result may be shorter than the
  // count.
  for (int32_t i = 0; i < info->NumEvents && i < SkinBin::ConflictTimerInfo::Capacity; ++i)
    if (SkinBin::ConflictTimerData* entry = info->Events[i]; entry && entry->Timer)
      stored.emplace_back(device->GetTimer(entry->TimerId));
  device->TimerEditing = true;
  return stored;
}

void RestoreConflicts(SkinBin::Wrapper* device, const std::vector<Ew::Ref<Structures::TimerData>>& stored) {
  SkinBin::ConflictTimerInfo* info = device->ConflictTimerList;
  device->TimerEditing = false;
  for (const Ew::Ref<Structures::TimerData>& timer : stored) {
    // A lookup that found nothing was stored as null and has nothing to put back.
    if (!timer) continue;
    // Fetched before SetTimer, because the database update takes the record being replaced
    // together with its replacement.
    Structures::TimerData* written = device->GetTimer(timer->TimerId);
    device->SetTimer(timer);
    device->DB_UpdateScheduledData(written, timer);
  }
  device->TimerEditing = true;
  // The list's records follow what is stored again.
  if (info) info->GetEventInfoByCount(device, 0);
}

// Takes the new schedule back: a new timer goes with its row, an edited one
// gets what was stored before the edit.
void TakeBackSchedule(SkinBin::Wrapper* device, bool isUpdate, Structures::TimerData* original) {
  // An edit without a known original cannot be put back, so it is treated like a new timer.
  if (!isUpdate || !original) {
    TakeBackHeldTimer(device);
    return;
  }
  // Works on a copy, so that changing the id below leaves the caller's original untouched.
  auto* restore = Ew::New<Structures::TimerData>();
  SkinBin::Wrapper::CopyTimerData(restore, original);
  // The old contents go back under the id of the timer now being held, which need not be the id in
  // the original.
  if (Structures::TimerData* held = device->EditedTimer) restore->TimerId = held->TimerId;
  device->TimerEditing = false;
  Structures::TimerData* written = device->GetTimer(restore->TimerId);
  device->SetTimer(restore);
  device->DB_UpdateScheduledData(written, restore);
  device->TimerEditing = true;
}

}  // namespace

// Builds the fixed parts and the first layout. The caption, time range, owner and original timer
// come later from OpenConflictDialog, so nothing here may depend on them.
ConflictTimerDialog::ConflictTimerDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  Layer = 256;
  OnSetBounds(MakeRect(0, 0, 900, 450));
  OnSetTimeOutValue(60000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  BackgroundFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaQuickMenuBg));
  IsShortcut = true;
  OnSetCaption(ConflictDialogAnsi("Manage Conflict Schedules"));
  CaptionText.OnSetEllipsis(true);
  OnSetFrameWidth(0);
  // One slot serves all three buttons; DoFocus tells them apart by the sender.
  XSlot focus = Ew::MakeSlot<&ConflictTimerDialog::DoFocus>(this);
  SetUpTimerButton(ModifyButton, MakeRect(211, 286, 321, 313), ConflictDialogAnsi("Modify"),
                 "Select this option to save the current schedule and set all previous conflicted schedules to "
                 "Inactive.");
  // Modify and Cancel share DoneSlot, which takes anything but the Cancel button as a request to
  // modify.
  ModifyButton.OnSetOnActivate(Ew::MakeSlot<&ConflictTimerDialog::DoneSlot>(this));
  InfoIcon.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerInfo));
  InfoIcon.OnSetBounds(MakeRect(778, 297, 821, 340));
  BottomDivider.OnSetBounds(MakeRect(3, 286, 359, 287));
  BottomDivider.OnSetColor(XColor{0x78, 0x78, 0x78, 0xFF});
  HelpText.OnSetBounds(MakeRect(20, 295, 768, 341));
  SetUpHelpText(HelpText);
  SetUpHelpText(MessageText);
  // Just the width of 146 matters here: Refresh moves the text to the right edge and takes its
  // height from the caption.
  TimeText.OnSetBounds(MakeRect(210, 10, 356, 30));
  SetUpTimeRange(TimeText);
  AlertIcon.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerAlert));
  AlertIcon.OnSetBounds(MakeRect(30, 60, 73, 103));
  MessageText.OnSetBounds(MakeRect(110, 70, 720, 110));
  MessageText.OnSetString(ConflictDialogAnsi("Current schedule setting conflicts with the previous settings below."));
  UpperListDivider.OnSetBounds(MakeRect(20, 150, 812, 151));
  LowerListDivider.OnSetBounds(MakeRect(20, 270, 812, 271));
  for (Views::Rectangle* line : {&UpperListDivider, &LowerListDivider}) line->OnSetColor(XColor{0x78, 0x78, 0x78, 0xFF});
  // Pairs each column heading's place with its text, in the order of the Headings members that the
  // loop below sets up.
  struct Heading {
    XRect bounds;
    XString text;
  } headings[7] = {{MakeRect(134, 124, 249, 148), ConflictDialogAnsi("Channel Name")},
                   {MakeRect(353, 124, 391, 148), TimerText(TimerTime)},
                   {MakeRect(412, 124, 478, 148), TimerText(TimerDuration)},
                   // "Duration" runs wider than its place: a few pixels to
                   // the right "Start-Time" and "End-Time" keep clear of it.
                   {MakeRect(495, 124, 577, 148), ConflictDialogAnsi("Start-Time")},
                   {MakeRect(595, 124, 669, 148), ConflictDialogAnsi("End-Time")},
                   {MakeRect(697, 124, 733, 148), TimerText(TimerType)},
                   {MakeRect(748, 124, 795, 148), TimerText(TimerActive)}};
  for (int32_t i = 0; i < 7; ++i) {
    Views::Text& text = Headings[i];
    SetUpTimerLabel(text, headings[i].bounds, headings[i].text);
  }
  ConflictList.OnSetBounds(MakeRect(26, 160, 806, 261));
  SetUpTimerButton(CancelButton, MakeRect(511, 286, 621, 313), TimerText(TimerCancel),
                 "Select this option to cancel your current schedule and still keep all previous schedules Active.");
  CancelButton.OnSetOnActivate(Ew::MakeSlot<&ConflictTimerDialog::DoneSlot>(this));
  SetUpTimerButton(BackButton, MakeRect(361, 286, 471, 313), TimerText(TimerBack),
                 "Select this option to return to the previous screen and re-set a new schedule.");
  BackButton.OnSetOnActivate(Ew::MakeSlot<&ConflictTimerDialog::EnterPrevState>(this));
  for (SkinBin::Button* button : {&ModifyButton, &CancelButton, &BackButton}) button->OnSetOnFocus(focus);
  // Gives the time range a record to work from when the opener passes no start time.
  StartTime = Ew::New<Structures::LocalTime>();
  Add(&ModifyButton, 0);
  for (Core::View* view : std::initializer_list<Core::View*>{&InfoIcon, &BottomDivider, &HelpText, &TimeText,
                                                             &AlertIcon, &MessageText, &UpperListDivider,
                                                             &LowerListDivider})
    Add(view, 0);
  for (Views::Text& text : Headings) Add(&text, 0);
  Add(&ConflictList, 0);
  Add(&CancelButton, 0);
  Add(&BackButton, 0);
  // The list shows, the buttons keep the focus.
  ConflictList.OnSetEnabled(false);
  OnSetFocus(&ModifyButton);
  Refresh();
}

// Besides the button text, the flag decides how a failed save is undone: an edit gets its old
// contents back, a new timer is removed.
void ConflictTimerDialog::OnSetIsUpdate(bool value) {
  IsUpdate = value;
  ModifyButton.OnSetText(value ? TimerText(TimerUpdate) : ConflictDialogAnsi("Modify"));
}

void ConflictTimerDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  // The kind travels in the parameter because it is read here, while the dialog is being opened.
  // The opener sets the other values on the finished dialog.
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    ScheduleKind = open->Value;
  ConflictList.Initialize(Primitives::NewRoutingParameter(this));
  // Modify starts with the focus, so the conflicts first show as switched off.
  PreviewConflicts(false);
}

// Changes the active flag in the loaded records and redraws the list. The stored timers change
// only when DoneSlot calls UpdateAllTimers.
void ConflictTimerDialog::PreviewConflicts(bool active) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  if (SkinBin::ConflictTimerInfo* info = device->ConflictTimerList) info->SetTimerActiveState(active);
  ConflictList.Reload();
}

void ConflictTimerDialog::ApplySourceType() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  TimeText.OnSetString(TimeRangeText(device, StartTime, Duration));
  // A caption from the opener is kept unless it is empty or the "---" placeholder. Otherwise one
  // is built from the tuner and the channel, beginning with "Tuner 1 - " for source 0.
  if (EwGetStringLength(Caption) > 0 && EwCompString(Caption, ConflictDialogAnsi("---")) != 0) {
    Refresh();
    return;
  }
  XString caption = ConflictDialogAnsi(device->OnGetTimerSource() == 0 ? "Tuner 1" : "Tuner 2");
  caption = EwConcatString(caption, ConflictDialogAnsi(" - "));
  Structures::TimerData* held = device->EditedTimer;
  // Without a held timer the channel number is formatted from 0 and 0.
  caption = EwConcatString(caption, SkinBin::Wrapper::GetChannelNumberStr(true, held ? held->Major : 0,
                                                                          held ? held->Minor : 0));
  OnSetCaption(caption);
  Refresh();
}

void ConflictTimerDialog::DoFocus(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (!button) return;
  HelpText.OnSetString(button->HelpString);
  // Back decides nothing, so the preview of the button focused before it stays on show.
  if (button == &BackButton) return;
  bool modify = button == &ModifyButton;
  // The new timer and the conflicts are shown as opposites: Modify has the new one on and the old
  // ones off, Cancel the reverse.
  NonMenuSystem::Device()->OnSetEnableTimer(modify ? 1 : 0);
  PreviewConflicts(!modify);
}

ConflictOwner* ConflictTimerDialog::LiveOwner() const {
  // An owner that has closed (the record options) is told nothing.
  if (!Owner || !Owner->ParentGroup) return nullptr;
  // Gives null as well when the opener does not implement ConflictOwner, so callers must test the
  // result.
  return dynamic_cast<ConflictOwner*>(Owner.get());
}

// Carries out the choice. Cancel closes at once. Modify starts a recording if one is due now,
// switches the conflicts off, stores the new timer and saves its schedule, in that order. A
// refusal before the conflicts change needs no restoring; later failures put them back and keep
// the dialog open.
void ConflictTimerDialog::DoneSlot(XObject* sender) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  ResetTimeout(this);
  if (sender == &CancelButton) {
    // Nothing was written: the preview lives in the loaded records only.
    ConflictOwner* owner = LiveOwner();
    // The owner is looked up while the dialog still stands and told only once it has closed, so it
    // can open something else in its place.
    Close();
    if (owner) owner->ConflictSettled();
    return;
  }
  const bool recordNow = ScheduleKind == KindOnAir;
  if (recordNow) {
    // Recording now means now or not at all. The new timer is stored
    // switched off and records before any schedule changes: a recording the
    // set refuses leaves every schedule as it was (a conflicting schedule
    // already under way could not be switched on again).
    device->OnSetEnableTimer(0);
    // A null argument stores the timer the device is holding. The enable flag returns to 1
    // straight after, before the status is examined, so a refusal does not leave it off.
    int32_t status = device->SetTimer(nullptr);
    device->OnSetEnableTimer(1);
    if (status != TimerStored) return Refused(status);
    if (StartRecord() != 0) {
      // The timer was already stored to make recording possible, so it has to go again. The
      // conflicts were not written and only need their preview reset.
      TakeBackSchedule(device, IsUpdate, OriginalTimer);
      PreviewConflicts(true);
      ConflictOwner* owner = LiveOwner();
      Close();
      if (owner) owner->ConflictSettled();
      return;
    }
  }
  // Must come before UpdateAllTimers, which overwrites the state that a later failure has to
  // restore.
  std::vector<Ew::Ref<Structures::TimerData>> stored = StoredConflicts(device);
  if (SkinBin::ConflictTimerInfo* info = device->ConflictTimerList) {
    // Set again here instead of relying on the preview, since these flags are about to be written.
    info->SetTimerActiveState(false);
    info->UpdateAllTimers(device);
  }
  // For a recording under way this second store switches on the timer that was first stored
  // switched off.
  device->OnSetEnableTimer(1);
  int32_t status = device->SetTimer(nullptr);
  if (status != TimerStored) {
    // The old schedules stay as they were while the new one is refused.
    if (recordNow) AbandonRecording();
    RestoreConflicts(device, stored);
    // Restoring reloaded the records from storage, so the preview for the Modify choice has to be
    // applied again.
    PreviewConflicts(false);
    return Refused(status);
  }
  // Storing the timer is not the end: saving the schedule can fail by itself, and needs the same
  // undoing. Its error appears in the help line, as the dialog stays open.
  if (int32_t saved = SaveSchedule(device, IsUpdate, OriginalTimer, ScheduleKind); saved != 0) {
    if (recordNow) AbandonRecording();
    RestoreConflicts(device, stored);
    PreviewConflicts(false);
    HelpText.OnSetString(StoreErrorText(saved));
    return;
  }
  // Sent after the last write that can fail, so listeners do not reload a schedule that is then
  // taken back.
  SendToAll(Constants::MSG_UPDATE_ALL_SCHEDULES);
  if (recordNow) SendToAll(Constants::MSG_RECORD_CURRENT_SHOW);
  ConflictOwner* owner = LiveOwner();
  Close();
  if (owner) owner->ConflictSettled();
}

void ConflictTimerDialog::Refused(int32_t status) {
  // An overlap has a message of its own and other refusals are looked up. A result of 0 means
  // there is no message box for the status, and the help line explains it instead.
  int32_t message = status == TimerOverlap ? NonMenuSystem::DirectMsgTypeTimerOverlap : RefusalMessage(status);
  if (message) {
    if (OwnerSubSystem) OwnerSubSystem->ShowMessage(message);
  } else {
    HelpText.OnSetString(StoreErrorText(status));
  }
}

void ConflictTimerDialog::AbandonRecording() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Any source other than 0 counts as tuner 1. The recording is stopped before its timer is taken
  // back. The conflicting timers are left alone; the caller restores them.
  device->StopRecord(device->OnGetTimerSource() != 0 ? 1 : 0);
  TakeBackSchedule(device, IsUpdate, OriginalTimer);
}

// Returns 0 when the recording has started; DoneSlot treats other values as a failure.
int32_t ConflictTimerDialog::StartRecord() { return StartHeldRecording(NonMenuSystem::Device(), OwnerSubSystem); }

XObject* ConflictTimerDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Releases go to the base class. Of the presses, only Exit and Clear do; the rest end here, so
  // unknown keys do not reach what lies behind the dialog.
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Exit:
    case Core::Clear:
      return WyrWidgetClass::HandleEvent(event);
    case Core::Return:
      // This branch returns early, so it restarts the timeout itself instead of at the end.
      ResetTimeout(this);
      EwSignal(Ew::MakeSlot<&ConflictTimerDialog::EnterPrevState>(this), this);
      return this;
    case Core::Up:
    case Core::Down:
    case Core::SkipBack:
    case Core::SkipForward:
      ConflictList.HandleEvent(event);
      break;
    case Core::Left: SelectLeft(); break;
    case Core::Right: SelectRight(); break;
    default: break;
  }
  ResetTimeout(this);
  return this;
}

// Serves the Back button and the Return key. The owner does not get ConflictSettled, because the
// conflict is still open and its screen is where the user goes on editing.
void ConflictTimerDialog::EnterPrevState(XObject*) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  // Back leaves the stored timers as they are; the preview goes.
  PreviewConflicts(true);
  Close();
}

// Places the parts that depend on the dialog's size. Sizes are read from the current bounds and
// only positions are computed, so repeated calls give the same result.
void ConflictTimerDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), f = FrameWidth;
  XPoint time = Core::RectSize(TimeText.Bounds);
  // Right-aligned with a margin of 11: at width 900 with no frame, a 146 wide text starts at 743
  // and the caption is cut off at 739.
  int32_t timeX = w - f - time.X - 11;
  XRect caption = CaptionText.Bounds;
  TimeText.OnSetBounds(MakeRect(timeX, caption.Point1.Y, timeX + time.X, caption.Point2.Y));
  CaptionText.OnSetBounds(MakeRect(caption.Point1.X, caption.Point1.Y, timeX - 4, caption.Point2.Y));
  // The help area takes the lowest 54 pixels: at height 450 the divider lies at 396 and the icon
  // and help text begin at 401.
  int32_t bottom = h - f - 54;
  BottomDivider.OnSetBounds(MakeRect(3, bottom, w - f - 3, bottom + 1));
  XPoint icon = Core::RectSize(InfoIcon.Bounds);
  int32_t iconX = w - f - icon.X - 11;
  InfoIcon.OnSetBounds(MakeRect(iconX, bottom + 5, iconX + icon.X, bottom + 5 + icon.Y));
  HelpText.OnSetBounds(MakeRect(20, bottom + 5, iconX - 10, bottom + 5 + kHelpHeight));
}

// Opens the dialog through the popup system and fills in what the constructor could not know.
// Returns null when there is no popup system or the state change did not yield this dialog, so
// callers must check.
ConflictTimerDialog* OpenConflictDialog(NonMenuSystem::NonMenuSystem* popups, NonMenuSystem::WidgetClass* opener,
                                        int32_t kind, bool isUpdate, Structures::LocalTime* start, int32_t duration,
                                        XString caption, Structures::TimerData* original) {
  if (!popups) return nullptr;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &ConflictTimerDialog::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = kind;
  parameter->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  state->Parameter = parameter;
  auto* dialog = Ew::Cast<ConflictTimerDialog>(popups->ChangeState(state));
  if (!dialog) return nullptr;
  dialog->OnSetIsUpdate(isUpdate);
  dialog->NextState = nullptr;
  dialog->IsShortcut = false;
  if (start) dialog->StartTime = start;
  dialog->Duration = duration;
  dialog->Owner = opener;
  dialog->Cover(opener);
  dialog->OnSetCaption(caption ? caption : EwNewStringAnsi(""));
  dialog->OriginalTimer = original;
  // Has to come last: it formats the start time and duration and decides on the caption set above.
  dialog->ApplySourceType();
  return dialog;
}

}  // namespace Record
