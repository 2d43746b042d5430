// The openers the pop-up subsystem and the guide call for the recording
// screens, which they cannot name themselves.
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/ListForm/GuideLists.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/RecordScreens.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerRules.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace Record {

namespace {

// Packs the form to open and its two numbers into a state for ChangeState. The receiving form
// reads them in Initialize: RecordTimerDialog, for one, takes the value as its schedule kind and
// compares the mode with MSG_FROM_MENUSYSTEM to set its time-out.
SubSystem::State* OpenRequest(XClass form, int32_t value, int32_t mode) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = form;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = value;
  parameter->OpenMode = mode;
  state->Parameter = parameter;
  return state;
}

void OpenManualTimer(NonMenuSystem::NonMenuSystem* popups) {
  OpenNewManualTimer(popups, Constants::MSG_FROM_MENUSYSTEM, nullptr, false);
}

void OpenRecordOptions(NonMenuSystem::NonMenuSystem* popups, int32_t liveState) {
  popups->ChangeState(OpenRequest(&RecordOptionsDialog::EwClass, liveState, Constants::MSG_FROM_NONMENUSYSTEM));
}

// Opens the timer form for a guide programme and fills it from the request. The fields are set
// after ChangeState has created the form, and ApplySourceType comes after them because it works
// from what they hold. Returns null if either argument does not fit or another form comes back.
XObject* OpenGuideTimer(XObject* popupSystem, ListForm::GuideRecordRequest* request) {
  auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(popupSystem);
  if (!popups || !request) return nullptr;
  auto* dialog = Ew::Cast<EPGRecordTimerDialog>(
      popups->ChangeState(OpenRequest(&EPGRecordTimerDialog::EwClass, request->ScheduleKind, request->OpenMode)));
  if (!dialog) return nullptr;
  dialog->OnSetIsUpdate(request->IsUpdate);
  dialog->OnSetcanDelete(request->CanDelete);
  dialog->PrevState = nullptr;
  dialog->NextState = nullptr;
  dialog->IsShortcut = false;
  // A request without a start time leaves the form with the one it already has.
  if (request->StartTime) dialog->StartTime = request->StartTime;
  dialog->Duration = request->Duration;
  if (request->Caption) dialog->OnSetCaption(request->Caption);
  dialog->ApplySourceType();
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets) dialog->Cover(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog));
  return dialog;
}

}  // namespace

// Returns null when there is no subsystem, no free timer id, or the opened form is not a
// RecordTimerDialog, so callers must check the result. ApplySourceType runs last and gives the new
// timer the current minute, one hour and the active state.
RecordTimerDialog* OpenNewManualTimer(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous,
                                      bool shortcut) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  if (!system || device->GetFirstAvailableTimerId() < 0) return nullptr;
  SubSystem::State* state = OpenRequest(&RecordTimerDialog::EwClass, KindManual, openMode);
  state->PrevState = previous;
  auto* dialog = Ew::Cast<RecordTimerDialog>(system->ChangeState(state));
  if (!dialog) return nullptr;
  // A shortcut form leaves through the base class's EnterPrevState; any other form reopens
  // PrevState itself, or just closes if that is null.
  dialog->IsShortcut = shortcut;
  if (previous) dialog->PrevState = previous;
  dialog->ApplySourceType();
  return dialog;
}

// The three openers are local to this unit, so other units reach them just through the pointers
// handed out here. This has to run before the pop-ups or the guide ask for a recording screen.
void RegisterRecordScreens() {
  NonMenuSystem::RecordScreenOpeners openers;
  openers.ManualTimer = &OpenManualTimer;
  openers.RecordOptions = &OpenRecordOptions;
  NonMenuSystem::SetRecordScreenOpeners(openers);
  ListForm::SetGuideRecordOpener(&OpenGuideTimer);
  MediaPlayer::RegisterDeviceSelectClass(&MediaPlayer::MediaDeviceSelectDialog::EwClass);
}

}  // namespace Record
