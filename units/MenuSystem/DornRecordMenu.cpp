/*
 * Builds the record page and a two-row schedule page from tables and decides at opening time which
 * record rows appear. Initialize drops rows by source, pause and recording state, lets the base
 * class set the page up, then redirects the USB rows by disk and PIN state. Activation goes to the
 * base class except for Manual Schedule, which both pages send to one helper, because its target
 * depends on whether a timer is free at that moment.
 */
#include "units/MenuSystem/DornRecordMenu.h"

#include "units/Channels/GuideDialog.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/HistoryDialog.h"
#include "units/Record/ListScreen.h"
#include "units/Record/TimeshiftStatusDialog.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/UpcomingDialog.h"

EW_DEFINE_CLASS(MenuSystem::DornRecordMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornScheduleRecordMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// Values index kRecordRows, so both must keep the same order.
enum RecordRow {
  kRecordGuide,
  kRecordManual,
  kRecordUpcoming,
  kRecordHistory,
  kRecordUSBStatus,
  kRecordUSBSpeed,
  kRecordUSBFormat,
  kRecordAllTuner1,
  kRecordAllTuner2,
  kRecordTimeshiftDuration,
  kRecordTimeshiftStatus
};

// The value the timer dialog opens with for a new timer.
constexpr int32_t kNewTimer = 1;

// Manual Schedule has no class here: OpenManualSchedule picks it on each press.
const RowSpec kRecordRows[DornRecordMenu::RowCount] = {
    {&RecordProgramGuide, RowKind::Dialog, &Channels::FullEPGDialog::EwClass, 0},
    {&RecordManualSchedule, RowKind::Dialog, nullptr, kNewTimer},
    {&RecordUpcoming, RowKind::Dialog, &Record::ScheduledRecordDialog::EwClass, 0},
    {&RecordHistory, RowKind::Dialog, &Record::RecordedShowsDialog::EwClass, 0},
    {&RecordUSBStatus, RowKind::Dialog, &Record::USBDiskStatusDialog::EwClass, 0},
    {&RecordUSBSpeed, RowKind::Dialog, &Record::USBSpeedCheckDialog::EwClass, 0},
    {&RecordUSBFormat, RowKind::Dialog, &Record::USBDiskFormatDialog::EwClass, 0},
    {&RecordAllTuner1, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_TUNER1_RECORD_ALL},
    {&RecordAllTuner2, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_TUNER2_RECORD_ALL},
    {&RecordTimeshiftDuration, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_TIMESHIFT_DURATION},
    {&RecordTimeshiftStatus, RowKind::Dialog, &Record::TimeshiftStatusDialog::EwClass, 0},
};

// Indexes kScheduleRows; the record page has its own index for the same row, though both are 1
// now.
constexpr int32_t kScheduleManual = 1;

const RowSpec kScheduleRows[DornScheduleRecordMenu::RowCount] = {
    {&RecordProgramGuide, RowKind::Dialog, &Channels::FullEPGDialog::EwClass, 0},
    {&RecordManualSchedule, RowKind::Dialog, nullptr, kNewTimer},
};

// "Manual Schedule" of either page: the timer dialog for a new timer when a
// timer is free, else the message that every timer is taken; the menus hide
// behind either and come back when it closes.
void OpenManualSchedule(DornSubMenu& page, DornSubMenuItem* row) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // A negative id means that no timer is free.
  bool full = device->GetFirstAvailableTimerId() < 0;
  row->OnSetNextState(full ? &NonMenuSystem::DirectMessageBar::EwClass : &Record::RecordTimerDialog::EwClass);
  auto* menus = Ew::Cast<MenuSystem>(page.MenuSystem.get());
  // Leaves before anything is hidden; without the menu system nothing could open in place of the
  // hidden menus.
  if (!menus) return;
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceHide, &DornMainMenu::EwClass);
  page.OnSetVisible(false);
  if (!full) {
    Record::OpenNewManualTimer(menus, Constants::MSG_FROM_MENUSYSTEM, EwClassOf(&page), true);
    return;
  }
  auto* state = Ew::New<SubSystem::State>();
  state->Class = row->NextState;
  // The class of the calling page, so the state records the right page whichever of the two
  // called.
  state->PrevState = EwClassOf(&page);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  open->Value = NonMenuSystem::DirectMsgTypeInvalidTimerId;
  state->Parameter = open;
  Primitives::KeyRoutingForm* form = menus->ChangeState(state);
  if (auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(form)) bar->OnSetIsShortcut(true);
}

}  // namespace

// DornRecordMenu

DornRecordMenu::DornRecordMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kRecordRows, RowCount);
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  SetTitle(&EntryRecord);
}

void DornRecordMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DropTableRow(kRecordAllTuner1);
  DropTableRow(kRecordAllTuner2);
  // The remembered index is 1-based and may come from an opening with more rows, so it is checked
  // once the drops are done.
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  // Stays false on an input that is not a tuner, which also loses the guide row.
  bool paused = false;
  if (Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0))))
    paused = device->GetLiveTVState(device->GetCurrentTunerId()) == Constants::XPM_TV_STATE_PAUSE_LIVE_TV;
  else
    DropTableRow(kRecordGuide);
  // Either tuner counts, whereas the pause test looks at the current tuner only.
  bool recording = device->GetLiveTVState(0) == Constants::XPM_TV_STATE_RECORDING_LIVE_TV ||
                   device->GetLiveTVState(1) == Constants::XPM_TV_STATE_RECORDING_LIVE_TV;
  // Pause outranks recording. Nine rows are left after the two tuner rows; on a tuner source a
  // pause leaves six, a recording six and neither eight.
  if (paused) {
    DropTableRow(kRecordTimeshiftDuration);
    DropTableRow(kRecordUSBSpeed);
    DropTableRow(kRecordUSBFormat);
  } else {
    DropTableRow(kRecordTimeshiftStatus);
    if (recording) {
      DropTableRow(kRecordUSBSpeed);
      DropTableRow(kRecordUSBFormat);
    }
  }
  // An index of 8 against six rows, for instance, starts at the first row instead.
  if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  DornSubMenu::Initialize(parameter);
  // These rows may have been dropped above; TableRow addresses them by table index all the same.
  if (!device->IsUSBDiskMounted()) {
    for (RecordRow usb : {kRecordUSBStatus, kRecordUSBSpeed, kRecordUSBFormat})
      TableRow(usb)->OnSetNextState(&Record::USBDiskErrorDialog::EwClass);
  } else if (device->IsPinExisting()) {
    // With a PIN set, the format row opens the PIN dialog, and its option type says what the PIN
    // is asked for.
    TableRow(kRecordUSBFormat)->OnSetNextState(&NonMenuSystem::EnterPinDialog::EwClass);
    TableRow(kRecordUSBFormat)->OnSetOptionType(NonMenuSystem::PinTypeUSBDiskFormat);
  } else {
    TableRow(kRecordUSBFormat)->OnSetNextState(&Record::USBDiskFormatDialog::EwClass);
  }
  // Comes last, when the set of rows and the index are settled.
  EwSignal(Ew::MakeSlot<&DornRecordMenu::ApplyCurrentItemIndex>(this), this);
}

void DornRecordMenu::DoActivate(XObject* sender) {
  if (sender == TableRow(kRecordManual))
    OpenManualSchedule(*this, TableRow(kRecordManual));
  else
    DornSubMenu::DoActivate(sender);
}

// DornScheduleRecordMenu

DornScheduleRecordMenu::DornScheduleRecordMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kScheduleRows, RowCount);
  PrevState = &DornRecordMenu::EwClass;
  MenuLevel = 3;
  // One text in every language.
  SetTitle(&ScheduleRecordTitle);
}

void DornScheduleRecordMenu::DoActivate(XObject* sender) {
  if (sender == TableRow(kScheduleManual))
    OpenManualSchedule(*this, TableRow(kScheduleManual));
  else
    DornSubMenu::DoActivate(sender);
}

}  // namespace MenuSystem
