/*
 * Shows the recordings in a full-screen list with the focused show's details below it, and deletes
 * one on request. The list reports a change of programme through a slot, which copies the show's
 * fields into the pane and then makes them visible. Deletion takes two steps: Red asks the pop-up
 * subsystem for a confirmation, and a later delete message removes the focused row and reloads the
 * list. The code also builds the editor for an existing schedule and registers the screen classes,
 * so that they can be created by class.
 */
#include "units/Record/HistoryDialog.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/RecordListScreens.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/UpcomingDialog.h"
#include "units/RecordLists/ListTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::RecordedShowsDialog, Record::RecordListScreen)

namespace Record {

using Core::MakeRect;

RecordedShowsDialog::RecordedShowsDialog(XObject* link, XHandle argument) : RecordListScreen(link, argument) {
  WinID = WinIDs::WIN_ID_RecordedShowsDialog;
  // Read once at construction: the field stays null unless SetRecordListsMenu has run before.
  PrevState = GetRecordListsMenu();
  SetUpScreenFrame(ListFrame, MakeRect(10, 50, 950, 330), Bitmaps::MiniGuideBackground);
  Add(&ListFrame, 0);
  const struct {
    const XVariant<XStringConst>* text;
    int32_t x1, x2;
  } headings[6] = {{&RecordLists::HeadingChannelName, 123, 235}, {&RecordLists::HeadingDate, 360, 395},
                   {&RecordLists::HeadingTime, 431, 469},        {&RecordLists::HeadingDuration, 487, 553},
                   {&RecordLists::HeadingStatus, 568, 617},      {&RecordLists::HeadingFileName, 721, 799}};
  for (int32_t i = 0; i < 6; ++i) {
    SetUpScreenText(Headings[i], MakeRect(headings[i].x1, 54, headings[i].x2, 78), Strings::Text(*headings[i].text),
                    TitleColor);
    Add(&Headings[i], 0);
  }
  SetUpScreenLine(Rule, XPoint{13, 78}, XPoint{947, 78});
  List.OnSetBounds(MakeRect(35, 88, 925, 324));
  // Moving through the list restarts the screen's timeout, so browsing does not count as idle
  // time.
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  List.OnSetOnProgramChanged(Ew::MakeSlot<&RecordedShowsDialog::UpdateEPGInfo>(this));
  // The same 940 by 196 that EPGInfoForm lays itself out for: 950 - 10 and 530 - 334.
  InfoForm.OnSetBounds(MakeRect(10, 334, 950, 530));
  Add(&Rule, 0);
  Add(&List, 0);
  Add(&InfoForm, 0);
  OnSetFocus(&List);
}

void RecordedShowsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  RecordListScreen::Initialize(parameter);
  List.Initialize(nullptr);
  List.DoFocus(this);
  // Called directly as well as through the slot, so the pane is filled or hidden on opening even
  // if the list has signalled nothing.
  UpdateEPGInfo(this);
}

void RecordedShowsDialog::UpdateEPGInfo(XObject*) {
  if (!List.InfoValid) {
    InfoForm.HideAllInfo();
    return;
  }
  InfoForm.OnSetTitle(List.Title);
  InfoForm.OnSetDescriptionText(List.Description);
  // Must precede OnSetStartTime, which works out the end of the time range from it.
  InfoForm.Duration = List.EntryValue;
  InfoForm.OnSetStartTime(List.SecondTime);
  InfoForm.CaptionFlag = List.CaptionFlag;
  InfoForm.RatingWord = List.Rating;
  // Comes last because it reads the caption flag and rating word set above.
  InfoForm.UpdateBanner();
}

void RecordedShowsDialog::HandleMessage(Structures::Message* message) {
  // Other messages reach this screen too; both the id and the kind of item must match before
  // anything is deleted.
  if (!message || message->Id != Constants::MSG_DELETE_ITEM ||
      message->Parameter != NonMenuSystem::DeleteItemRecordedShow)
    return;
  ListForm::RecordedShowsListItem* row = List.FocusedShow();
  if (!row) return;
  MainApp::DeviceInterface()->DB_DeleteRecordedShow(row->EntryKey);
  // The deleted row is still in the loaded list, so it is read again and focused as in Initialize.
  List.Initialize(nullptr);
  List.DoFocus(this);
}

XObject* RecordedShowsDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return RecordListScreen::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Ok:
      break;
    case Core::Red:
      // Nothing is deleted here; HandleMessage does it when MSG_DELETE_ITEM arrives.
      if (List.FocusedShow() && OwnerSubSystem)
        OwnerSubSystem->ShowConfirmDialog(NonMenuSystem::ConfirmTypeDeleteRecordedShow,
                                          Constants::MSG_FROM_NONMENUSYSTEM);
      break;
    case Core::Rewind:
    case Core::FastForward:
      // The list holds the focus, so the paging keys are passed to the description by hand.
      InfoForm.DescriptionView.HandleEvent(event);
      break;
    default:
      // A key that is not for the volume leaves here with the base class's answer and skips the
      // timeout restart below.
      if (!HandleVolumeKey(key->KeyCode)) return RecordListScreen::HandleEvent(event);
      break;
  }
  ResetTimeout(this);
  return this;
}

namespace {

// Source type 1 opens RecordTimerDialog, 2 opens EPGRecordTimerDialog.
constexpr int32_t kMethodTimer = 1, kMethodGuide = 2;

// OK on a schedule: its timer dialog, marked as an update of the schedule,
// with the schedule's start and length; Back and its end close it.
void OpenScheduleEditor(const ScheduleEditRequest& request) {
  auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(request.Popups);
  if (!popups) return;
  auto* state = Ew::New<SubSystem::State>();
  if (request.SourceType == kMethodTimer) state->Class = &RecordTimerDialog::EwClass;
  if (request.SourceType == kMethodGuide) state->Class = &EPGRecordTimerDialog::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = request.SourceType;
  parameter->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  state->Parameter = parameter;
  Primitives::KeyRoutingForm* form = popups->ChangeState(state);
  // The form exists only after ChangeState, so the schedule's values are written into it
  // afterwards; the cast tells which of the two dialogs was made.
  if (auto* timer = Ew::Cast<RecordTimerDialog>(form)) {
    timer->OnSetIsUpdate(true);
    timer->NextState = nullptr;
    timer->PrevState = nullptr;
    timer->IsShortcut = false;
    timer->StartTime = request.StartTime;
    timer->Duration = request.Duration;
    timer->ApplySourceType();
  } else if (auto* guide = Ew::Cast<EPGRecordTimerDialog>(form)) {
    guide->OnSetIsUpdate(true);
    guide->OnSetcanDelete(false);
    guide->NextState = nullptr;
    guide->PrevState = nullptr;
    guide->IsShortcut = false;
    guide->StartTime = request.StartTime;
    guide->Duration = request.Duration;
    guide->OnSetCaption(request.Title);
    guide->ApplySourceType();
  }
}

}  // namespace

void RegisterRecordListScreens() {
  // The editor goes in as a function pointer and the screens as class pointers; no dialog is built
  // here.
  SetScheduleEditor(&OpenScheduleEditor);
  NonMenuSystem::RecordListScreenClasses classes;
  classes.Upcoming = &ScheduledRecordDialog::EwClass;
  classes.History = &RecordedShowsDialog::EwClass;
  NonMenuSystem::SetRecordListScreenClasses(classes);
}

}  // namespace Record
