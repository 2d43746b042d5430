// What each confirm type of the Yes/No dialog asks and does: caption,
// message, buttons, focus, time-out and the actions of Yes, No and the time-out.
#include "units/Bitmaps/Bitmaps.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/DiskScreens.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

namespace NonMenuSystem {

namespace {

using Dialog = ConfirmMultiOptionDialog;
using Action = void (Dialog::*)(XObject*);

// Rows that name this layer override the dialog's own one. A layer of 0 in a row means the
// assignment is skipped, so 0 itself can't be requested from the table.
constexpr int32_t kTopLayer = 128;

XString Text(const XVariant<XStringConst>& id) { return Strings::Text(id); }

XString Decimal(int32_t value) { return EwNewStringInt(value, 0); }

// Appends the parts in the order given, starting from a null string. TimerRecordWarning relies on
// a null part adding nothing, since its channel is null when no timer is active.
XString ConfirmTypesConcat(std::initializer_list<XString> parts) {
  XString out = nullptr;
  for (XString part : parts) out = EwConcatString(out, part);
  return out;
}

// Resets that keep every default and come back to the screen they were
// opened from after Yes.
struct ResetRow {
  int32_t type;
  XSlot (*action)(Dialog*);
};

// Turns a member function into a plain function pointer that takes the dialog. The tables below
// are shared by all dialogs, so they can't hold finished slots; OnSetConfirmType calls the pointer
// with its own dialog to get a slot bound to that instance.
template <Action Method>
XSlot Slot(Dialog* dialog) {
  return Ew::MakeSlot<Method>(dialog);
}

// A row gives the type and the Yes action and nothing else. A reset that needs its own caption,
// time-out or focus doesn't fit here and belongs in the switch of OnSetConfirmType.
constexpr ResetRow kResets[] = {
    {ConfirmTypeResetAllPicture, &Slot<&Dialog::ResetAllPictureSettingsSlot>},
    {ConfirmTypeResetAdvancedPicture, &Slot<&Dialog::ResetAdvancedPictureSettingsSlot>},
    {ConfirmTypeResetExpertPicture, &Slot<&Dialog::ResetExpertPictureSettingsSlot>},
    {ConfirmTypeResetColorTemperature, &Slot<&Dialog::ResetColorTemperatureSlot>},
    {ConfirmTypeResetBaseColor, &Slot<&Dialog::ResetBaseColorSettingsSlot>},
    {ConfirmTypeResetRating, &Slot<&Dialog::ResetRatingSlot>},
    {ConfirmTypeResetAutoInput, &Slot<&Dialog::ResetAutoInputSlot>},
    {ConfirmTypeResetRRT, &Slot<&Dialog::ResetRRTSlot>},
    {ConfirmTypeResetChBrowser, &Slot<&Dialog::ResetChBrowserSlot>},
    {ConfirmTypeResetDigitalCC, &Slot<&Dialog::ResetDigitalCC>},
    {ConfirmTypeResetPicturePosition, &Slot<&Dialog::ResetPicturePosition>},
    {ConfirmTypeResetPCSettings, &Slot<&Dialog::ResetPCSettings>},
    {ConfirmTypeResetAudio, &Slot<&Dialog::ResetAudioSlot>},
    {ConfirmTypeResetCC, &Slot<&Dialog::ResetCCSettings>},
    {ConfirmTypeResetLocks, &Slot<&Dialog::ResetLocksSlot>},
    {ConfirmTypeResetScreenSaver, &Slot<&Dialog::ResetScreenSaver>},
    {ConfirmTypeResetScaleWindow, &Slot<&Dialog::ResetScaleWindow>},
};

// The recording, deletion and power questions: one language, Yes and No,
// nothing to return to.
enum class Focus { Yes, No };

// The null slots don't all work alike when OnSetConfirmType applies a row. A null Yes empties
// OnYesSlot, while a null No or time-out action leaves the slot the dialog already has.
struct RecordRow {
  int32_t type;
  const XVariant<XStringConst>* caption;
  const XVariant<XStringConst>* message;  // null: built from the set's state
  XSlot (*yes)(Dialog*);                  // null: no action of its own
  XSlot (*no)(Dialog*);                   // null: closes
  int32_t timeOut;
  XSlot (*timeOutAction)(Dialog*);        // null: all pop-ups close
  Focus focus;
  int32_t layer;                          // 0: the default
};

// The deletions and the disk format start with the focus on No, so that an OK pressed without
// reading changes nothing; the other questions start on Yes. Timer standby has the same action for
// Yes and for the time-out, so an unanswered question still ends in standby. Each type may appear
// once only, because the search stops at the first match.
const RecordRow kRecordRows[] = {
    {ConfirmTypeStartRecord, &Strings::SID_CONFIRM_START_RECORD_CAPTION, &Strings::SID_CONFIRM_START_RECORD,
     &Slot<&Dialog::StartRecord>, nullptr, 15000, nullptr, Focus::Yes, kTopLayer},
    {ConfirmTypeStopRecord, &Strings::SID_CONFIRM_STOP_RECORD_CAPTION, &Strings::SID_CONFIRM_STOP_RECORD,
     &Slot<&Dialog::StopRecord>, nullptr, 15000, nullptr, Focus::Yes, 0},
    {ConfirmTypeStartTimeshift, &Strings::SID_CONFIRM_START_TIMESHIFT_CAPTION, &Strings::SID_CONFIRM_START_TIMESHIFT,
     &Slot<&Dialog::StartTimeshift>, nullptr, 15000, nullptr, Focus::Yes, 0},
    {ConfirmTypeStopTimeshift, &Strings::SID_CONFIRM_STOP_TIMESHIFT_CAPTION, &Strings::SID_CONFIRM_STOP_TIMESHIFT,
     &Slot<&Dialog::StopTimeshift>, nullptr, 15000, nullptr, Focus::Yes, 0},
    {ConfirmTypeDeleteFile, &Strings::SID_CONFIRM_DELETE_FILE_CAPTION, &Strings::SID_CONFIRM_DELETE_FILE,
     &Slot<&Dialog::DeleteMovieFile>, nullptr, 15000, nullptr, Focus::No, 0},
    {ConfirmTypeDeleteRecordedShow, &Strings::SID_CONFIRM_DELETE_SHOW_CAPTION, &Strings::SID_CONFIRM_DELETE_SHOW,
     &Slot<&Dialog::DeleteRecordedShow>, nullptr, 15000, nullptr, Focus::No, kTopLayer},
    {ConfirmTypeDeleteScheduledRecord, &Strings::SID_CONFIRM_DELETE_SCHEDULED_CAPTION,
     &Strings::SID_CONFIRM_DELETE_RECORD, &Slot<&Dialog::DeleteScheduledRecord>, nullptr, 15000, nullptr, Focus::No,
     kTopLayer},
    {ConfirmTypeTimerStandby, &Strings::SID_CONFIRM_TIMER_POWER_DOWN_CAPTION, &Strings::SID_CONFIRM_TIMER_POWER_DOWN,
     &Slot<&Dialog::StandbyByTimerExpired>, nullptr, 60000, &Slot<&Dialog::StandbyByTimerExpired>, Focus::Yes, 0},
    {ConfirmTypeTimerRecordWarning, &Strings::SID_CONFIRM_TIMER_RECORD_CAPTION, nullptr,
     &Slot<&Dialog::StartTimerRecord>, &Slot<&Dialog::CancelTimerRecordAndClose>, 15000,
     &Slot<&Dialog::StartTimerRecordAndClose>, Focus::Yes, 0},
    {ConfirmTypeRecordSleepWarning, &Strings::SID_CONFIRM_RECORD_SLEEP_CAPTION,
     &Strings::SID_CONFIRM_RECORD_SLEEP_WARNING, &Slot<&Dialog::StopAllRecordAndSleep>,
     &Slot<&Dialog::CancelPowerOff>, 30000, &Slot<&Dialog::Standby>, Focus::Yes, 0},
    {ConfirmTypeDeleteEPGRecord, &Strings::SID_CONFIRM_DELETE_EPG_RECORD_CAPTION, &Strings::SID_CONFIRM_DELETE_RECORD,
     &Slot<&Dialog::DeleteEPGRecord>, nullptr, 15000, nullptr, Focus::No, kTopLayer},
    {ConfirmTypeDeleteChannelLogo, &Strings::SID_CONFIRM_DELETE_LOGO_CAPTION, &Strings::SID_CONFIRM_DELETE_LOGO,
     &Slot<&Dialog::DeleteChannelLogo>, nullptr, 15000, nullptr, Focus::No, kTopLayer},
    {ConfirmTypeUSBDiskFAT32, &Strings::SID_CONFIRM_FAT32_CAPTION, &Strings::SID_CONFIRM_FAT32, nullptr, nullptr,
     120000, nullptr, Focus::No, 0},
};

// "The channel 7-1 of the tuner 1 will start ...": the active timer's channel
// and tuner; without an active timer the channel part stays empty.
XString TimerRecordWarning() {
  // Runs when the confirm type is set, so the text describes the timer active at that moment and
  // doesn't follow later changes.
  SkinBin::Wrapper* device = Device();
  Structures::TimerData* timer = device->EditedTimer;
  XString channel = nullptr;
  int32_t tuner = 1;
  if (timer) {
    // Major 7 and Minor 1 give "7-1".
    channel = ConfirmTypesConcat({Decimal(timer->Major), EwNewStringAnsi("-"), Decimal(timer->Minor)});
    // Source counts from 0 while the text counts from 1: source 0 is shown as tuner 1, and every
    // other value as tuner 2.
    tuner = timer->Source == 0 ? 1 : 2;
  }
  return ConfirmTypesConcat({Text(Strings::SID_CONFIRM_TIMER_RECORD_1), channel, Text(Strings::SID_CONFIRM_TIMER_RECORD_2),
                 Decimal(tuner), Text(Strings::SID_CONFIRM_TIMER_RECORD_3)});
}

// The 3D question with the minutes watched in place of "%".
XString ThreeDTimeQuestion() {
  XString text = Text(Strings::SID_CONFIRM_3D_TIME_ELAPSED);
  // A translation without the placeholder is shown as it stands, without the minutes. Only the
  // first "%" is replaced.
  int32_t at = EwStringFindChar(text, u'%', 0);
  if (at < 0) return text;
  // The last length leaves out the text before the placeholder and the placeholder itself. In a
  // text of 20 characters with "%" at index 6, the left part has 6 characters and the rest starts
  // at 7 with 20 - 6 - 1 = 13.
  return ConfirmTypesConcat({EwStringLeft(text, at), Decimal(Device()->ThreeDLockMinutes),
                 EwStringMiddle(text, at + 1, EwGetStringLength(text) - at - 1)});
}

}  // namespace

// Sets up the dialog for one question. The type is looked up in kResets, then in kRecordRows, and
// a match in either returns at once, so the switch below sees only types that are in neither
// table. A case for a type that also has a table row would never run.
void ConfirmMultiOptionDialog::OnSetConfirmType(int32_t type) {
  // The base comes first so that the assignments below have the last word over whatever it sets.
  ConfirmOptionDialog::OnSetConfirmType(type);
  for (const ResetRow& row : kResets) {
    if (row.type != type) continue;
    OnYesSlot = row.action(this);
    // PrevState is copied here and now, so it must already name the screen to return to; setting
    // it afterwards doesn't change where Yes leads.
    NextState = PrevState;
    return;
  }
  for (const RecordRow& row : kRecordRows) {
    if (row.type != type) continue;
    OnSetCaption(Text(*row.caption));
    // Only the timer recording warning has no fixed message, since it names a channel and a tuner.
    OnSetWarningInfo(row.message ? Text(*row.message) : TimerRecordWarning());
    OnSetYesButtonLabel(Text(type == ConfirmTypeUSBDiskFAT32 ? Strings::SID_FORMAT : Strings::SID_YES));
    // The FAT32 warning offers Format instead of Yes and leaves the label of the other button as
    // it was.
    if (type != ConfirmTypeUSBDiskFAT32) OnSetNoButtonLabel(Text(Strings::SID_NO));
    IsShortcut = false;
    // Cleared before the FAT32 line below sets its own next screen; the other way round, Format
    // would lead nowhere.
    NextState = nullptr;
    PrevState = nullptr;
    // Format leads on to the disk's format question.
    if (type == ConfirmTypeUSBDiskFAT32) NextState = GetDiskScreenOpeners().FormatQuestion;
    // An empty slot is assigned on purpose when the row has no action. For the FAT32 warning, Yes
    // then works through NextState alone.
    OnYesSlot = row.yes ? row.yes(this) : XSlot{};
    // Assigned only when the row has an action, since an empty slot here would wipe out the
    // default handling of No. The time-out action below follows the same rule.
    if (row.no) OnNoSlot = row.no(this);
    OnSetTimeOutValue(row.timeOut);
    if (row.timeOutAction) OnTimeOut = row.timeOutAction(this);
    OnSetFocus(row.focus == Focus::Yes ? static_cast<Core::View*>(&YesButton) : &NoButton);
    if (row.layer) Layer = row.layer;
    if (type == ConfirmTypeStartRecord) {
      // Over the full guide the dialog takes the guide's own background.
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      if (widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog))
        BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MediaQuickMenuBg));
    }
    return;
  }

  // Types that need the set's state or their own mix of settings. The cases change only what
  // differs for them; the labels, the focus and whatever else they don't mention stay as they were
  // before the switch.
  SkinBin::Wrapper* device = Device();
  switch (type) {
    case ConfirmTypeQuickSetup:
      OnSetCaption(Text(Strings::SID_CONFIRM_QUICK_SETUP_CAPTION));
      OnSetWarningInfo(Text(Strings::SID_CONFIRM_QUICK_SETUP));
      // With a PIN on the set, Yes has no action and leads to the PIN entry instead. Without one,
      // Yes starts the quick setup directly and no further form is named.
      if (device->IsPinExisting()) {
        OnYesSlot = XSlot{};
        NextState = &EnterPinDialog::EwClass;
      } else {
        OnYesSlot = Ew::MakeSlot<&Dialog::StartQuickSetup>(this);
        NextState = nullptr;
      }
      break;
    case ConfirmTypeNetflixDeactivation:
    case ConfirmTypeVuduDeactivation: {
      bool netflix = type == ConfirmTypeNetflixDeactivation;
      OnSetCaption(Text(netflix ? Strings::SID_CONFIRM_DEACTIVATION_CAPTION : Strings::SID_CONFIRM_VUDU_CAPTION));
      OnSetWarningInfo(Text(netflix ? Strings::SID_CONFIRM_NETFLIX_DEACTIVATE : Strings::SID_CONFIRM_VUDU_DEACTIVATE));
      // Both services share this action, and the Yahoo reset below uses it too, so a change to it
      // reaches three questions.
      OnYesSlot = Ew::MakeSlot<&Dialog::DeactivateNetAppSlot>(this);
      NextState = PrevState;
      break;
    }
    case ConfirmType3DTimeElapsed:
      OnSetCaption(nullptr);
      OnSetWarningInfo(ThreeDTimeQuestion());
      OnYesSlot = Ew::MakeSlot<&Dialog::Continue3DSlot>(this);
      // No has an action of its own here, because declining ends 3D rather than just closing the
      // question.
      OnNoSlot = Ew::MakeSlot<&Dialog::Abort3DSlot>(this);
      OnSetTimeOutValue(60000);
      // The set asks, not a menu: Yes must reach the 3D PIN while the timer
      // lock is on, not fall back into a menu.
      IsShortcut = false;
      break;
    case ConfirmTypeUSBUpgrade:
    case ConfirmTypeLongUpgrade: {
      bool usb = type == ConfirmTypeUSBUpgrade;
      OnSetCaption(nullptr);
      OnSetWarningInfo(Text(usb ? Strings::SID_CONFIRM_USB_UPGRADE : Strings::SID_CONFIRM_UPGRADE_LONG));
      // The long-upgrade question has no Yes action: its Yes only moves on through NextState,
      // while the USB question starts the update as well as opening the updating dialog.
      OnYesSlot = usb ? Ew::MakeSlot<&Dialog::CorfirmUpdate>(this) : XSlot{};
      OnNoSlot = Ew::MakeSlot<&Dialog::USBUpdateAbort>(this);
      // Nobody answering leaves the question open.
      OnTimeOut = XSlot{};
      // The set asks, not a menu: the long question leads on to the USB one.
      IsShortcut = false;
      NextState = usb ? &Update::UpdatingDialog::EwClass : &ConfirmMultiOptionDialog::EwClass;
      break;
    }
    case ConfirmTypeCopyToAllInputs: {
      OnSetCaption(Text(Strings::SID_CONFIRM_COPY_CAPTION));
      int32_t preset = device->OnGetVideoPreset();
      // The range check protects the array access. A preset outside 0 to PresetCount - 1 gives a
      // null name, and the question is then shown without one.
      XString name = preset >= 0 && preset < PresetCount ? static_cast<XString>(PresetNames[preset]) : nullptr;
      OnSetWarningInfo(EwConcatString(Text(Strings::SID_CONFIRM_COPY), name));
      OnYesSlot = Ew::MakeSlot<&Dialog::CopyToAllInputsSlot>(this);
      NextState = PrevState;
      break;
    }
    case ConfirmTypeResetTV:
      OnSetCaption(Text(Strings::SID_CONFIRM_RESET_TV_CAPTION));
      OnSetWarningInfo(Text(Strings::SID_CONFIRM_RESET_TV));
      OnYesSlot = Ew::MakeSlot<&Dialog::ResetAllSlot>(this);
      break;
    case ConfirmTypeDeletePin:
    case ConfirmTypeDelete3DPin: {
      // The parental and the 3D PIN share the message, so the caption is what tells the user which
      // PIN is about to go.
      bool parental = type == ConfirmTypeDeletePin;
      OnSetCaption(Text(parental ? Strings::SID_CONFIRM_DELETE_PIN_CAPTION : Strings::SID_3D_PIN));
      OnSetWarningInfo(Text(Strings::SID_CONFIRM_DELETE_PIN));
      OnYesSlot = parental ? Ew::MakeSlot<&Dialog::DeletePinSlot>(this) : Ew::MakeSlot<&Dialog::Delete3DPinSlot>(this);
      break;
    }
    case ConfirmTypeYahooReset:
      OnSetCaption(Text(Strings::SID_CONFIRM_YAHOO_CAPTION));
      OnSetWarningInfo(Text(Strings::SID_CONFIRM_YAHOO_RESET));
      OnYesSlot = Ew::MakeSlot<&Dialog::DeactivateNetAppSlot>(this);
      break;
    case ConfirmTypeUpgradeReminder:
      OnSetCaption(nullptr);
      OnSetWarningInfo(Text(Strings::SID_CONFIRM_UPGRADE_AVAILABLE));
      // Yes does nothing itself; the check for an update begins with the form named in NextState.
      // The empty time-out slot keeps the reminder from acting when nobody answers.
      OnYesSlot = XSlot{};
      OnTimeOut = XSlot{};
      IsShortcut = false;
      NextState = &Update::CheckingMessage::EwClass;
      break;
    // A type that is in neither table nor the switch keeps what the base class has set up for it.
    default:
      break;
  }
}

}  // namespace NonMenuSystem
