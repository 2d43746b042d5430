// The openers of the USB disk status and the time-shift bar for the screens
// that cannot name them: the pop-up subsystem and the quick menu.
#include "units/Constants/Messages.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/DiskScreens.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"

namespace Record {

namespace {

void OpenBarOverLiveTelevision(NonMenuSystem::NonMenuSystem* popups) {
  OpenTimeshiftStatus(popups, Constants::MSG_FROM_NONMENUSYSTEM, nullptr);
}

}  // namespace

NonMenuSystem::WidgetClass* OpenUSBDiskStatus(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous) {
  if (!system) return nullptr;
  bool mounted = MainApp::DeviceInterface()->IsUSBDiskMounted();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = mounted ? &USBDiskStatusDialog::EwClass : &USBDiskErrorDialog::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->OpenMode = openMode;
  state->Parameter = parameter;
  state->PrevState = previous;
  auto* dialog = Ew::Cast<NonMenuSystem::WidgetClass>(system->ChangeState(state));
  if (dialog && previous) {
    // OK and Back return to the opener, not to the menu.
    dialog->PrevState = previous;
    dialog->NextState = previous;
    dialog->IsShortcut = false;
  }
  return dialog;
}

void RegisterDiskScreens() {
  NonMenuSystem::DiskScreenOpeners openers;
  openers.TimeshiftBar = &OpenBarOverLiveTelevision;
  openers.FormatQuestion = &USBDiskFormatDialog::EwClass;
  NonMenuSystem::SetDiskScreenOpeners(openers);
}

}  // namespace Record
