// The actions of the Yes/No dialog: resets, deletions, recordings and the
// power, update and 3D answers, against the device interface, the store and
// the message agent.
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/PowerEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/PowerStates.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"

namespace NonMenuSystem {

namespace {

using Dialog = ConfirmMultiOptionDialog;

// Goes both into the standby event and into the direct EnterStandby call, so the two ways into
// standby report the same reason.
constexpr int32_t kSleepTimerReason = 5;
constexpr int32_t kTimerOnce = 4;
// These two are compared with the result of GetLiveTVState for one tuner.
constexpr int32_t kLiveTimeshift = 2;
constexpr int32_t kLiveRecording = 3;
// The numbers follow the order of PresetNames in the dialog's constructor. Presets 1 and 2 have no
// constant here; ColourFor handles 1 by its number and 2 by its default.
constexpr int32_t kPresetLumivo = 0, kPresetMovie1 = 3, kPresetMovie2 = 4, kPresetStore = 5, kPresetGame = 6,
                  kPresetPC = 7;
constexpr int32_t kAllContent = 0x1111111;
constexpr int32_t kNetAppNetflix = 0, kNetAppVudu = 1, kNetAppYahoo = 3;

XString Key(const char* text) { return EwNewStringAnsi(text); }

// The target is needed twice, in the message and in the dispatch call. A null target addresses
// every form, so a caller that looks a class up must check for null first, or a message meant for
// one form goes to all of them.
void Send(int32_t id, int32_t parameter, XClass target) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  message->TargetClass = target;
  MainApp::Messages()->Dispatch(message, target);
}

// Open menus and pop-ups read their settings again.
void BroadcastOptionChange() { Send(Constants::MSG_OPTION_CHANGE, -1, nullptr); }

// The rating limits back to their defaults, all unlocked.
void ResetRatings(SkinBin::Wrapper* device) {
  // Sends no option-change message itself, which lets ResetLocksSlot combine it with other resets
  // and announce them together.
  device->SetUsAgeRating(5, kAllContent, false, 1);
  device->SetUsChildRating(2, kAllContent, false, 1);
  device->SetNoneRating(false);
  device->SetUsMovieRating(7, false, 1);
}

// Used as the match function for RegisteredFormClass; a null form simply does not match.
bool IsPowerStates(XObject* form) { return dynamic_cast<PowerStates*>(form) != nullptr; }

// Switches the test pattern and the white-balance window off when they are on.
void ClosePictureTools(SkinBin::Wrapper* device) {
  if (device->OnGetTestPattern()) device->OnSetTestPattern(0);
  if (device->OnGetWB_WindowDisplay()) device->OnSetWB_WindowDisplay(0);
}

// The pair of values that ResetAdvancedPictureSettingsSlot applies for a picture preset.
struct ColourRow {
  int32_t temperature;
  int32_t dynamicContrast;
};

// Preset 3, for example, gives temperature 2 and dynamic contrast 3. A number without a case of
// its own gets 7 and 7.
ColourRow ColourFor(int32_t preset) {
  switch (preset) {
    case kPresetLumivo: return {5, 5};
    case 1:
    case kPresetStore: return {10, 10};
    case kPresetMovie1: return {2, 3};
    case kPresetMovie2: return {2, 5};
    case kPresetPC: return {7, 5};
    default: return {7, 7};  // Standard, Game
  }
}

}  // namespace

// Settings resets.

void ConfirmMultiOptionDialog::ResetAllPictureSettingsSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  // The thread is stopped before the picture values change underneath it, and started again at the
  // end.
  device->StopLumivoThread();
  device->ResetVideo();
  device->WB_Reset();
  device->ResetBacklightAdjustment();
  device->ResetVantrel();
  for (const char* group : {"CommonPicture", "AdvancedPicture", "ExpertPicture"})
    device->SetOptionChange(Key(group), false);
  ClosePictureTools(device);
  // The sensor is read after the resets, so the thread follows the state they leave and not the
  // one from before.
  if (device->OnGetAutoBrightnessSensor()) device->StartLumivoThread();
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetAdvancedPictureSettingsSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  // Read once at the start, because the rest of the method chooses its values by this preset.
  int32_t preset = device->OnGetVideoPreset();
  // While the test pattern is on, the current source is not the input the viewer was watching, so
  // the input remembered from before the pattern decides the source type.
  int32_t shown = device->OnGetTestPattern() == 1 ? device->SourceBeforePattern : device->GetCurrentSource(0);
  int32_t sourceType = device->GetSourceType(shown);
  int32_t series = device->OnGetSeriesType();

  device->StopLumivoThread();
  device->OnSetColorManager(0);
  device->ResetVantrel();
  device->ResetBacklightAdjustment();
  device->OnSetStaticGamma(0);
  // Only the first preset keeps its sensor setting. The check near the end of the method therefore
  // restarts the thread just when that preset is active and its sensor is on.
  if (preset != kPresetLumivo) device->OnSetAutoBrightnessSensor(0);
  device->OnSetBrevix(preset == kPresetMovie1 || preset == kPresetPC ? 0 : 1);
  ColourRow colour = ColourFor(preset);
  device->OnSetColorTemperature(colour.temperature);
  device->OnSetDynamicContrast(colour.dynamicContrast);

  // Noise reduction and motion, by what is shown and the product series.
  bool gameOrPC = preset == kPresetGame || preset == kPresetPC;
  // A VGA input counts as a computer only when the preset is neither Game nor PC, since those two
  // already have values of their own.
  bool pcInput = !gameOrPC && sourceType == Constants::SOURCE_TYPE_VGA;
  // With the Standard preset on a VGA input this is 0, and noise reduction goes off; on another
  // input it is 1, and analog noise reduction below becomes 4.
  int32_t on = gameOrPC || pcInput ? 0 : 1;
  // Game and PC have rows for the known series only.
  if (!gameOrPC || series <= 3) {
    device->OnSetDigitalNR(on);
    device->OnSetAnalogNR(on ? 4 : 0);
  }
  // Game and PC leave super resolution as it is, both the status here and the level further down.
  if (!gameOrPC) device->OnSetSuperResolutionStatus(on);
  // The series decides which motion settings exist. A number outside 0 to 3 gets none of them
  // changed.
  if (series >= 0 && series <= 3) {
    switch (series) {
      case 0:
        // Depends on the preset alone: a VGA input with the Standard preset still gets 1 here,
        // unlike the motion settings of the other series.
        device->OnSetKVN_CinemaMode(gameOrPC ? 0 : 1);
        break;
      case 1:
        device->OnSetMirvane(on);
        device->OnSetFilmStabilization(on);
        break;
      case 2:
        device->OnSetMirvane240(on);
        device->OnSetFilmStabilization(on);
        break;
      default:
        device->OnSetMirvane240(on);
        // Three results: 0 for Game and PC, 1 for a VGA input with another preset, 3 for the rest.
        device->OnSetFilmStabilization240(gameOrPC ? 0 : pcInput ? 1 : 3);
        break;
    }
  }
  if (!gameOrPC) {
    // The level is set even when a VGA input has just switched the status off, so it is already in
    // place if the status is switched on later.
    int32_t level = preset == kPresetLumivo ? 0 : preset == kPresetStore ? 4 : 3;
    device->OnSetSuperResolutionLevel(level);
  }

  device->SetOptionChange(Key("AdvancedPicture"), false);
  if (device->OnGetAutoBrightnessSensor()) device->StartLumivoThread();
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetExpertPictureSettingsSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  device->WB_Reset();
  device->SetRGBFilter(0x111111);
  device->OnSetColor(50);
  device->OnSetTint(0);
  device->SetOptionChange(Key("ExpertPicture"), false);
  ClosePictureTools(device);
}

void ConfirmMultiOptionDialog::ResetColorTemperatureSlot(XObject*) {}

void ConfirmMultiOptionDialog::CopyToAllInputsSlot(XObject*) { Device()->WB_Copy2AllInputs(); }

void ConfirmMultiOptionDialog::ResetBaseColorSettingsSlot(XObject*) {
  Device()->ResetVantrel();
  Device()->ForceApplyLumivo();
}

void ConfirmMultiOptionDialog::ResetAllSlot(XObject*) {
  // The standby machine under the root runs the factory reset.
  if (Core::Root* root = GetRoot()) root->DispatchEvent(Ew::New<Events::XPM_EVENT_FACTORY_RESET>());
}

void ConfirmMultiOptionDialog::ResetRatingSlot(XObject*) {
  ResetRatings(Device());
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetAutoInputSlot(XObject*) {
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  if (!store) return;
  // The enabling key is removed instead of being given a value, while the per-input keys stay
  // present with -1. Without a store nothing is reset.
  store->RemoveString(Key("EnableAutoInput"));
  for (const char* key : {"AutoInput_TV", "AutoInput_Cable", "AutoInput_BD", "AutoInput_AUX"})
    store->PutInteger(Key(key), -1);
}

void ConfirmMultiOptionDialog::ResetRRTSlot(XObject*) { Device()->RatingRegion.ResetRegion(); }

void ConfirmMultiOptionDialog::ResetChBrowserSlot(XObject*) {
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  if (!store) return;
  store->PutInteger(Key("CBListMask"), 111);
  store->RemoveStrings(Key("CB_"));
}

void ConfirmMultiOptionDialog::ResetDigitalCC(XObject*) { Device()->ResetAdvanceCaptionProperty(); }

void ConfirmMultiOptionDialog::ResetPicturePosition(XObject*) {
  Device()->SetRefValueFromIndex(OptionDatabase::OPTION_TYPE_VERTICAL_POSITION, 0);
}

void ConfirmMultiOptionDialog::ResetPCSettings(XObject*) { Device()->AutoSync(); }

void ConfirmMultiOptionDialog::ResetAudioSlot(XObject*) {
  Device()->ResetAudio();
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetCCSettings(XObject*) {
  Device()->ResetClosedCaption();
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetLocksSlot(XObject*) {
  // One option-change message for the whole reset, after the last change.
  ResetRatings(Device());
  // EwSignal calls the slot at once, so the region reset has finished before the locks are reset
  // and the message goes out. ResetRatings was called directly because ResetRatingSlot would send
  // a message of its own.
  EwSignal(Ew::MakeSlot<&Dialog::ResetRRTSlot>(this), this);
  Device()->ResetLock();
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetScreenSaver(XObject*) {
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) {
    store->PutInteger(Key("ScreenSaverActivationDelay"), 30);
    // Has the layout that ColorPad writes: row 0, column 6, then 017 three times, which is the
    // colour 17, 17, 17 of that very swatch. Changing the swatch table means changing this text
    // too.
    store->PutString(Key("ScreenSaverColor"), Key("06017017017"));
  }
  BroadcastOptionChange();
}

void ConfirmMultiOptionDialog::ResetScaleWindow(XObject*) {
  SkinBin::Wrapper* device = Device();
  device->OnSetWindowHPos(0);
  device->OnSetWindowVPos(0);
  device->OnSetWindowHSize(0);
  device->OnSetWindowVSize(0);
  BroadcastOptionChange();
}

// PINs, deletions, set-up and internet services.

void ConfirmMultiOptionDialog::DeletePinSlot(XObject*) {
  // The locks below are switched off in the same action as the PIN is removed, so the two stay
  // consistent.
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) store->RemoveString(Key("Password"));
  EwSignal(Ew::MakeSlot<&Dialog::ResetRatingSlot>(this), this);
  EwSignal(Ew::MakeSlot<&Dialog::ResetRRTSlot>(this), this);
  SkinBin::Wrapper* device = Device();
  device->ResetChannelLocks();
  device->OnSetEnableRatingBlock(0);
  device->OnSetInputLock(0);
  device->OnSetPanelLock(0);
  device->OnSetPallixIndex(0);
}

void ConfirmMultiOptionDialog::Delete3DPinSlot(XObject*) {
  // The 3D PIN has its own key, so deleting it leaves the general PIN under "Password" alone, and
  // the other way round.
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) store->RemoveString(Key("PIN3D"));
  SkinBin::Wrapper* device = Device();
  device->OnSetThreeDLock(0);
  // The start message is switched on while the lock and timer settings around it go to 0.
  device->OnSetThreeDStartMessage(1);
  device->OnSetThreeDTimerLock(0);
  device->OnSetThreeD_EnableTimer(0);
}

// The media list and the scheduled-recordings screen are not built here;
// their deletion requests go to every form, and only the screen that asked
// acts on its kind of item.
void ConfirmMultiOptionDialog::DeleteMovieFile(XObject*) {
  Send(Constants::MSG_DELETE_ITEM, DeleteItemMovieFile, nullptr);
}

void ConfirmMultiOptionDialog::DeleteRecordedShow(XObject*) {
  Send(Constants::MSG_DELETE_ITEM, DeleteItemRecordedShow, nullptr);
}

void ConfirmMultiOptionDialog::DeleteScheduledRecord(XObject*) {
  Send(Constants::MSG_DELETE_ITEM, DeleteItemScheduledRecord, nullptr);
}

void ConfirmMultiOptionDialog::DeleteEPGRecord(XObject*) { Send(Constants::MSG_DELETE_ITEM, DeleteItemEPGRecord, nullptr); }

void ConfirmMultiOptionDialog::DeleteChannelLogo(XObject*) {
  Send(Constants::MSG_DELETE_ITEM, DeleteItemChannelLogo, nullptr);
}

void ConfirmMultiOptionDialog::StartQuickSetup(XObject*) {
  // The lookup can find no form. The check then drops the request; passing the null on would send
  // the set-up restart to every form.
  if (XClass power = RegisteredFormClass(IsPowerStates)) Send(Constants::MSG_RESTART_INITIAL_SETUP, -1, power);
}

void ConfirmMultiOptionDialog::DeactivateNetAppSlot(XObject*) {
  // One slot serves three questions, and the type the dialog was opened with tells which service
  // is meant. Another type does nothing.
  switch (ConfirmType) {
    case ConfirmTypeNetflixDeactivation:
      Device()->DeactivateNetworkApp(kNetAppNetflix);
      break;
    case ConfirmTypeVuduDeactivation:
      Device()->DeactivateNetworkApp(kNetAppVudu);
      break;
    case ConfirmTypeYahooReset:
      // The open dialogs are cleared before the waiting message is requested; in the opposite
      // order the clearing could take the message away again.
      EwSignal(Ew::MakeSlot<&Dialog::ClearAll>(this), this);
      Send(Constants::MSG_SHOW_MESSAGE, DirectMsgTypePleaseWait, &NonMenuSystem::EwClass);
      // Two cycles later, so that "Please wait..." is on the screen first.
      EwIdleSignal(Ew::MakeSlot<&Dialog::ResetYahoo>(this));
      break;
    default:
      break;
  }
}

// Second half of the Yahoo case in DeactivateNetAppSlot. The final ClearAll removes the waiting
// message once the call has returned.
void ConfirmMultiOptionDialog::ResetYahoo(XObject*) {
  Device()->DeactivateNetworkApp(kNetAppYahoo);
  EwSignal(Ew::MakeSlot<&Dialog::ClearAll>(this), this);
}

// Recording, time-shift and the timer-recording warning.

void ConfirmMultiOptionDialog::StartRecord(XObject*) {
  SkinBin::Wrapper* device = Device();
  device->StartRecord(device->GetCurrentTunerId(), device->GetCurrentChannel());
}

void ConfirmMultiOptionDialog::StopRecord(XObject*) {
  Device()->StopRecord(Device()->GetCurrentTunerId());
  if (OwnerSubSystem) EwSignal(Ew::MakeSlot<&NonMenuSystem::ClearWaitingCircle>(OwnerSubSystem.get()), this);
}

void ConfirmMultiOptionDialog::StartTimeshift(XObject*) { Device()->StartTimeshift(); }

void ConfirmMultiOptionDialog::StopTimeshift(XObject*) { Device()->StopTimeshift(); }

void ConfirmMultiOptionDialog::StartTimerRecord(XObject*) {
  // Set before anything else, because Close starts the recording itself while this is still false.
  TimerAnswered = true;
  SkinBin::Wrapper* device = Device();
  int32_t source = device->OnGetTimerSource();
  // Source 0 belongs to tuner 0; any other source uses tuner 1.
  int32_t tuner = source != 0 ? 1 : 0;
  // What holds the screen or the tuner gives way to the recording.
  if (device->IsVuduDock())
    device->LaunchVuduDock(false, false);
  else if (device->IsFlashlite())
    device->TerminateFlashApp();
  else if (device->GetLiveTVState(tuner) == kLiveTimeshift)
    device->StopTimeshift();
  // A set already showing a tuner source is left where it is; otherwise it is switched to the
  // timer's source before the recording starts.
  if (!device->IsTunerSource()) device->SetSource(0, source);
  int32_t timerId = device->ActiveTimerId;
  device->SetTimerRecordValid(tuner, device->OnGetTimerTimesType() == kTimerOnce, timerId,
                              device->OnGetTimerStartEarly());
  auto* channel = Ew::New<Structures::VirtualChannel>();
  if (Structures::TimerData* timer = device->EditedTimer) {
    channel->Major = timer->Major;
    channel->Minor = timer->Minor;
  }
  // A refused recording leaves the timer and its schedule as they are; the
  // viewer is told why nothing records.
  if (int32_t status = device->StartRecord(tuner, channel); status != 0 && OwnerSubSystem)
    OwnerSubSystem->ShowMessage(RecordRefusalMessage(status));
}

void ConfirmMultiOptionDialog::CancelTimerRecord(XObject*) {
  // Set ahead of the early return, so that declining a repeating timer also counts as an answer
  // and Close does not record after all.
  TimerAnswered = true;
  SkinBin::Wrapper* device = Device();
  // A repeating timer keeps its timer and schedule when one recording is declined. Only a one-time
  // timer is removed.
  if (device->OnGetTimerTimesType() != kTimerOnce) return;
  int32_t timerId = device->ActiveTimerId;
  // The schedule is found by its timer before the timer is reset.
  int32_t schedule = device->GetScheduleIdByTimerId(timerId);
  device->DB_CheckInTimerId(timerId);
  device->ResetTimer(timerId);
  device->DB_DeleteScheduledRecord(schedule);
}

void ConfirmMultiOptionDialog::CancelTimerRecordAndClose(XObject* sender) {
  // The cancellation has to run before Close. With the order reversed, Close would find the
  // question unanswered and start the recording that the viewer declined.
  EwSignal(Ew::MakeSlot<&Dialog::CancelTimerRecord>(this), sender);
  Close();
}

void ConfirmMultiOptionDialog::StartTimerRecordAndClose(XObject* sender) {
  // Runs first so that Close finds the question answered. Closing first would start the recording
  // once from Close and a second time from here.
  EwSignal(Ew::MakeSlot<&Dialog::StartTimerRecord>(this), sender);
  Close();
}

// Power-off warnings.

void ConfirmMultiOptionDialog::StandbyByTimerExpired(XObject*) {
  NonMenuSystem* popups = OwnerSubSystem;
  if (!popups) return;
  // Stopped first so that the timer cannot fire again once standby is under way.
  popups->StandbyTimer.OnSetEnabled(false);
  EwSignal(Ew::MakeSlot<&NonMenuSystem::TimerStandby>(popups), this);
}

void ConfirmMultiOptionDialog::StopAllRecordAndSleep(XObject*) {
  SkinBin::Wrapper* device = Device();
  // Both tuners are checked, since one may hold a time-shift while the other records. StopRecord
  // needs the tuner number; StopTimeshift takes none.
  for (int32_t tuner : {0, 1}) {
    int32_t state = device->GetLiveTVState(tuner);
    if (state == kLiveTimeshift)
      device->StopTimeshift();
    else if (state == kLiveRecording)
      device->StopRecord(tuner);
  }
  // Recordings have been told to stop by now, before the standby event is sent. If the dialog is
  // not under a root, the recordings still stop but no standby follows.
  Core::Root* root = GetRoot();
  if (!root) return;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = kSleepTimerReason;
  root->DispatchEvent(standby);
}

void ConfirmMultiOptionDialog::CancelPowerOff(XObject*) {
  Device()->EnablePowerOffInRecording();
  EwSignal(Ew::MakeSlot<&Dialog::ClearHelp>(this), this);
  Close();
}

// Nobody answered: the power states put the set into standby with the
// sleep-timer reason, recordings or not.
void ConfirmMultiOptionDialog::Standby(XObject*) {
  NonMenuSystem* popups = OwnerSubSystem;
  // Climbs from the pop-up system to its parent group and from there to the power states. A
  // missing or different link on the way makes the whole action do nothing.
  auto* app = popups ? Ew::Cast<Primitives::KeyRoutingGroup>(popups->Parent.get()) : nullptr;
  auto* power = app ? dynamic_cast<PowerStates*>(app->Parent.get()) : nullptr;
  if (power) power->EnterStandby(kSleepTimerReason);
}

// Software update and the 3D viewing time.

void ConfirmMultiOptionDialog::CorfirmUpdate(XObject*) {
  SkinBin::Wrapper* device = Device();
  if (device->IsUSBUpdate()) {
    PersistentData::PersistentData* store = MainApp::DeviceStore();
    // The text kept under "USBUpdate" is handed to the update check; without a store the argument
    // is null.
    device->StartUpdateCheck(0, store ? store->GetString(Key("USBUpdate")) : nullptr);
  } else {
    device->ConfirmUpdate();
  }
}

void ConfirmMultiOptionDialog::USBUpdateAbort(XObject*) {
  SkinBin::Wrapper* device = Device();
  // A USB update is only forgotten by removing its key below, while an update from another origin
  // is cancelled through the device.
  if (!device->IsUSBUpdate()) device->CancelUpdate();
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) store->RemoveString(Key("USBUpdate"));
  EwSignal(Ew::MakeSlot<&Dialog::ClearAll>(this), this);
}

void ConfirmMultiOptionDialog::Continue3DSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  // DoYesMethod runs this slot before EnterNextState, so the NextState chosen here is in place
  // when the dialog leaves. GetNextStateType then turns this PIN dialog into the 3D viewing PIN
  // type.
  if (device->OnGetThreeDTimerLock()) {
    // Watching on needs the 3D PIN.
    NextState = &EnterPinDialog::EwClass;
    return;
  }
  // Clears a PIN dialog that an earlier call may have left as the next state.
  NextState = nullptr;
  if (device->OnGetThreeD_EnableTimer()) EwSignal(Ew::MakeSlot<&SkinBin::Wrapper::Start3DLockTimer>(device), this);
}

void ConfirmMultiOptionDialog::Abort3DSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  // Also reached from the dialog's ClearAll, so dismissing the viewing-time question has the same
  // effect as answering it with No.
  device->ThreeDLockMinutes = 0;
  device->ThreeDState.SwitchTo2DState(this);
  EwSignal(Ew::MakeSlot<&Dialog::EnterPrevState>(this), this);
}

}  // namespace NonMenuSystem
