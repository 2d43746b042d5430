#include "units/MenuSystem/DornRecordMenu.h"

#include "units/Channels/GuideDialog.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/MenuSystem/DornLeafRows.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"

EW_DEFINE_CLASS(MenuSystem::DornRecordMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornScheduleRecordMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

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

// The recording unit's screens are not built yet: their rows open nothing.
constexpr XClass kRecordTimerDialog = nullptr;
constexpr XClass kUSBDiskErrorDialog = nullptr;
constexpr XClass kUSBDiskFormatDialog = nullptr;

const LeafRow kRecordRows[DornRecordMenu::RowCount] = {
    {&RecordProgramGuide, LeafKind::Dialog, &Channels::FullEPGDialog::EwClass, 0},
    {&RecordManualSchedule, LeafKind::Dialog, nullptr, kNewTimer},
    {&RecordUpcoming, LeafKind::Dialog, nullptr, 0},
    {&RecordHistory, LeafKind::Dialog, nullptr, 0},
    {&RecordUSBStatus, LeafKind::Dialog, nullptr, 0},
    {&RecordUSBSpeed, LeafKind::Dialog, nullptr, 0},
    {&RecordUSBFormat, LeafKind::Dialog, nullptr, 0},
    {&RecordAllTuner1, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_TUNER1_RECORD_ALL},
    {&RecordAllTuner2, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_TUNER2_RECORD_ALL},
    {&RecordTimeshiftDuration, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_TIMESHIFT_DURATION},
    {&RecordTimeshiftStatus, LeafKind::Dialog, nullptr, 0},
};

const LeafRow kScheduleRows[DornScheduleRecordMenu::RowCount] = {
    {&RecordProgramGuide, LeafKind::Dialog, &Channels::FullEPGDialog::EwClass, 0},
    {&RecordManualSchedule, LeafKind::Dialog, nullptr, kNewTimer},
};

// "Manual Schedule" of either page: the timer dialog for a new timer when a
// timer is free, else the message that every timer is taken; the menus hide
// behind either and come back when it closes.
void OpenManualSchedule(DornSubMenu& page, DornSubMenuItem* row) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  bool full = device->GetFirstAvailableTimerId() < 0;
  row->OnSetNextState(full ? &NonMenuSystem::DirectMessageBar::EwClass : kRecordTimerDialog);
  auto* menus = Ew::Cast<MenuSystem>(page.MenuSystem.get());
  if (!menus || !row->NextState) return;
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceHide, &DornMainMenu::EwClass);
  page.OnSetVisible(false);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = row->NextState;
  state->PrevState = EwClassOf(&page);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  open->Value = full ? NonMenuSystem::DirectMsgTypeInvalidTimerId : row->OptionType;
  state->Parameter = open;
  Primitives::KeyRoutingForm* form = menus->ChangeState(state);
  if (auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(form)) bar->OnSetIsShortcut(true);
}

}  // namespace

// DornRecordMenu

DornRecordMenu::DornRecordMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kRecordRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  OnSetLabelstring(LeafText(EntryRecord));
}

void DornRecordMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(LeafText(EntryRecord));
  RecaptionLeafRows(kRecordRows, RowCount, Rows);
}

void DornRecordMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DropRow(Rows[kRecordAllTuner1]);
  DropRow(Rows[kRecordAllTuner2]);
  CurrentItemIndex = RememberedRow(*this);
  bool paused = false;
  if (Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0))))
    paused = device->GetLiveTVState(device->GetCurrentTunerId()) == Constants::XPM_TV_STATE_PAUSE_LIVE_TV;
  else
    DropRow(Rows[kRecordGuide]);
  bool recording = device->GetLiveTVState(0) == Constants::XPM_TV_STATE_RECORDING_LIVE_TV ||
                   device->GetLiveTVState(1) == Constants::XPM_TV_STATE_RECORDING_LIVE_TV;
  if (paused) {
    DropRow(Rows[kRecordTimeshiftDuration]);
    DropRow(Rows[kRecordUSBSpeed]);
    DropRow(Rows[kRecordUSBFormat]);
  } else {
    DropRow(Rows[kRecordTimeshiftStatus]);
    if (recording) {
      DropRow(Rows[kRecordUSBSpeed]);
      DropRow(Rows[kRecordUSBFormat]);
    }
  }
  if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  DornSubMenu::Initialize(parameter);
  if (!device->IsUSBDiskMounted()) {
    for (RecordRow usb : {kRecordUSBStatus, kRecordUSBSpeed, kRecordUSBFormat})
      Rows[usb]->OnSetNextState(kUSBDiskErrorDialog);
  } else if (device->IsPinExisting() && kUSBDiskFormatDialog) {
    // The PIN leads on to the format only once that screen exists.
    Rows[kRecordUSBFormat]->OnSetNextState(&NonMenuSystem::EnterPinDialog::EwClass);
    Rows[kRecordUSBFormat]->OnSetOptionType(NonMenuSystem::PinTypeUSBDiskFormat);
  } else {
    Rows[kRecordUSBFormat]->OnSetNextState(kUSBDiskFormatDialog);
  }
  EwSignal(Ew::MakeSlot<&DornRecordMenu::ApplyCurrentItemIndex>(this), this);
}

void DornRecordMenu::DoActivate(XObject* sender) {
  if (sender == Rows[kRecordManual].get())
    OpenManualSchedule(*this, Rows[kRecordManual]);
  else
    DornSubMenu::DoActivate(sender);
}

// DornScheduleRecordMenu

DornScheduleRecordMenu::DornScheduleRecordMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kScheduleRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornRecordMenu::EwClass;
  MenuLevel = 3;
  // One text in every language.
  OnSetLabelstring(LeafText(ScheduleRecordTitle));
}

void DornScheduleRecordMenu::DoActivate(XObject* sender) {
  if (sender == Rows[1].get())
    OpenManualSchedule(*this, Rows[1]);
  else
    DornSubMenu::DoActivate(sender);
}

}  // namespace MenuSystem
