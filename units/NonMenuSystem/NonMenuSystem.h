// The pop-up subsystem: the group that holds pop-up widgets, bars and dialogs,
// opens them on request and clears all pop-up layers at once.
#pragma once

#include "units/Button/Button.h"
#include "units/Constants/EventCodes.h"
#include "units/Effects/Effects.h"
#include "units/SubSystem/SubSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Events {
class XPM_EVENT_REPORT_3DMODE;
}

namespace NonMenuSystem {

class NonMenuSystem;

// Help-bar mask bits: one per key icon; HelpSmallMode selects the short bar.
inline constexpr int32_t HelpCursor = 0x1;
inline constexpr int32_t HelpNum = 0x2;
inline constexpr int32_t HelpLR = 0x4;
inline constexpr int32_t HelpRight = 0x10;
inline constexpr int32_t HelpUD = 0x20;
inline constexpr int32_t HelpUp = 0x40;
inline constexpr int32_t HelpDown = 0x80;
inline constexpr int32_t HelpNavi = 0x100;
inline constexpr int32_t HelpOk = 0x200;
inline constexpr int32_t HelpQuick = 0x400;
inline constexpr int32_t HelpPageUD = 0x800;
inline constexpr int32_t HelpRed = 0x1000;
inline constexpr int32_t HelpGreen = 0x2000;
inline constexpr int32_t HelpYellow = 0x4000;
inline constexpr int32_t HelpBlue = 0x8000;
inline constexpr int32_t HelpReturn = 0x40000;
inline constexpr int32_t HelpExit = 0x80000;
// A text without a key icon, after the keys.
inline constexpr int32_t HelpTextOnly = 0x100000;
inline constexpr int32_t HelpSmallMode = 0x10000000;

// Message-bar types (no type 30).
inline constexpr int32_t DirectMsgTypeChannelSourceWarning = 1;
inline constexpr int32_t DirectMsgTypePINError = 2;
inline constexpr int32_t DirectMsgTypeInvalidPIN = 3;
inline constexpr int32_t DirectMsgTypeNotAvailable = 4;
inline constexpr int32_t DirectMsgTypePallix = 5;
inline constexpr int32_t DirectMsgTypeSleepTimer = 6;
inline constexpr int32_t DirectMsgTypeNoMediaDevice = 7;
inline constexpr int32_t DirectMsgType3DDetected = 8;
inline constexpr int32_t DirectMsgType3DUnsupport = 9;
inline constexpr int32_t DirectMsgTypeNoSignalTimer = 10;
inline constexpr int32_t DirectMsgTypeAutoPowerTimer = 11;
inline constexpr int32_t DirectMsgTypeOnTimerShutdown = 12;
inline constexpr int32_t DirectMsgTypePanelLock = 13;
inline constexpr int32_t DirectMsgTypeAudioNotSelected = 14;
inline constexpr int32_t DirectMsgTypeUpdateUnavailable = 15;
inline constexpr int32_t DirectMsgTypeUpdateDownloadError = 16;
inline constexpr int32_t DirectMsgTypeUpdateError = 17;
inline constexpr int32_t DirectMsgTypeUpdateDone = 18;
inline constexpr int32_t DirectMsgTypeUSBUpdateDone = 19;
inline constexpr int32_t DirectMsgTypePinNotSet = 20;
inline constexpr int32_t DirectMsgTypeDeviceRemoved = 21;
inline constexpr int32_t DirectMsgTypeChannelLock = 22;
inline constexpr int32_t DirectMsgTypeInputLock = 23;
inline constexpr int32_t DirectMsgTypeRatingLock = 24;
inline constexpr int32_t DirectMsgTypeLowSignal = 25;
inline constexpr int32_t DirectMsgTypeCBLowSignal = 26;
inline constexpr int32_t DirectMsgTypePleaseWait = 27;
inline constexpr int32_t DirectMsgTypeFanError = 28;
inline constexpr int32_t DirectMsgTypeUpdateNetworkError = 29;
inline constexpr int32_t DirectMsgTypeOverCurrent = 31;
inline constexpr int32_t DirectMsgTypeNAInTVMode = 32;
inline constexpr int32_t DirectMsgTypeYahooWarning = 33;
inline constexpr int32_t DirectMsgTypeRecordNotDigital = 34;
inline constexpr int32_t DirectMsgTypeRecordNoSignal = 35;
inline constexpr int32_t DirectMsgTypeRecordUSBNotConnect = 36;
inline constexpr int32_t DirectMsgTypeRecordUSBNoEnoughSpace = 37;
inline constexpr int32_t DirectMsgTypeRecordTunerInUse = 38;
inline constexpr int32_t DirectMsgTypeRecordFailed = 39;
inline constexpr int32_t DirectMsgTypeRecordStop = 40;
inline constexpr int32_t DirectMsgTypeRecordForbidInputChange = 41;
inline constexpr int32_t DirectMsgTypeTimeshiftStop = 42;
inline constexpr int32_t DirectMsgTypeGuideAtAnalogCh = 43;
inline constexpr int32_t DirectMsgTypeInvalidTimerId = 44;
inline constexpr int32_t DirectMsgTypeInvalidTimerDuration = 45;
inline constexpr int32_t DirectMsgTypeTimerOverlap = 46;
inline constexpr int32_t DirectMsgTypeDisableTimerSetting = 47;
inline constexpr int32_t DirectMsgTypeInvalidTimerStarttime = 48;
inline constexpr int32_t DirectMsgTypeInvalidTimerChannel = 49;
inline constexpr int32_t DirectMsgTypeDeleteInRecording = 50;
inline constexpr int32_t DirectMsgTypeActiveTimerId = 51;

// The message telling why the recorder refused to start (no disk, no space,
// tuner busy, failed); the recorder's status is not 0.
int32_t RecordRefusalMessage(int32_t status);

// Modes of the waiting circle.
inline constexpr int32_t WaitingCircleClear = 0;
inline constexpr int32_t WaitingCircleShow = 1;
inline constexpr int32_t WaitingCircleHide = 2;

// Confirmation types.
inline constexpr int32_t ConfirmTypeRecordSleepWarning = 65;

using Constants::IsLockReason;

// The base of every pop-up widget: a short auto-close time after which all
// pop-ups are cleared.
class WidgetClass : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  WidgetClass(XObject* link, XHandle argument);

  // Takes the open mode of a SkinBin::UserRefInt parameter.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // EXIT and key 45 clear all pop-ups, BACK goes back or closes, arrows are
  // swallowed; each restarts the time-out.
  XObject* HandleEvent(Core::Event* event) override;
  // A persistent pop-up counts down only while it has the focus.
  void HandleFocus(bool focused) override;
  void OnSetBounds(XRect value) override;
  void Refresh() override;

  virtual void ClearAll(XObject* sender);
  virtual void OnSetMenuTriggered(bool value);
  virtual void EnterNextState(XObject* sender);
  virtual void EnterPrevState(XObject* sender);
  // A second initialisation step for the subclasses that need one.
  virtual void FakeInit() {}
  // Closes this pop-up alone; a time-out action of pop-ups that close only themselves.
  void Exit(XObject* sender);
  // The menus that were hidden for a short-cut show again and take the focus.
  void ReturnToMenus();
  // Hides `lower` while this pop-up stands over it: the lower one's texts
  // would show through this one's translucent frame and run into its own.
  // The lower one shows again when this one closes, however it closes.
  void Cover(Core::View* lower);
  void Close() override;

  NonMenuSystem* OnGetNonMenuSystem() const;
  void OnSetNonMenuSystem(NonMenuSystem* value);
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }
  bool OnGetMenuTriggered() const { return MenuTriggered; }
  bool OnGetIsPersistent() const { return IsPersistent; }
  void OnSetIsPersistent(bool value) { IsPersistent = value; }
  bool OnGetIsShortcut() const { return IsShortcut; }
  void OnSetIsShortcut(bool value) { IsShortcut = value; }

  bool IsShortcut = false;
  bool IsPersistent = true;
  bool FromQuickMenu = false;
  bool MenuTriggered = false;
  Views::Rectangle Background{this, 0};
  Views::Frame BackgroundFrame{this, 0};
  // The pop-up subsystem that opened the widget.
  Ew::Ref<NonMenuSystem> OwnerSubSystem;
  // The pop-up hidden beneath this one (Cover).
  Ew::Ref<Core::View> Covered;
  // (-1, -1): centre the widget.
  XPoint WidgetOrigin{-1, -1};

 protected:
  // The open mode the next screen gets from this one.
  int32_t NextOpenMode() const;
  // Posted after changes, so that several give one layout pass.
  void RefreshSlot(XObject*) { Refresh(); }
};

// The framed pop-up look: background bitmap, caption and divider, with an
// adjustable frame width.
class WyrWidgetClass : public WidgetClass {
  EW_CLASS()
 public:
  WyrWidgetClass(XObject* link, XHandle argument);

  void Refresh() override;

  void OnSetCaption(XString value);
  XString OnGetCaption() const { return Caption; }
  void OnSetHasCaption(bool value);
  bool OnGetHasCaption() const { return HasCaption; }
  // Keeps the content area: the size changes by twice the difference.
  void OnSetFrameWidth(int32_t value);
  int32_t OnGetFrameWidth() const { return FrameWidth; }

  bool HasCaption = true;
  Ew::String Caption;
  Views::Text CaptionText{this, 0};
  Views::Frame Divider{this, 0};
  int32_t FrameWidth = 34;
};

// A black dialog with a caption line and a one-pixel grey border.
class BorderWidgetClass : public WidgetClass {
  EW_CLASS()
 public:
  BorderWidgetClass(XObject* link, XHandle argument);

  void Refresh() override;

  void OnSetCaption(XString value);
  XString OnGetCaption() const { return Caption; }

  Ew::String Caption;
  Views::Text CaptionText{this, 0};
  Views::Border Border{this, 0};
};

// The animated indicator at the top right: wait, or a recording started. It
// is not a pop-up form, so the pop-up layers never close it.
class WaitingCircle : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  WaitingCircle(XObject* link, XHandle argument);

  void OnSetWaitingImage(Resources::Bitmap* value);
  Resources::Bitmap* OnGetWaitingImage() const { return WaitingImage; }
  void Exit();

  Views::Image Image{this, 0};
  Ew::Ref<Resources::Bitmap> WaitingImage;
};

// The full-screen screen saver: the logo fades out, jumps, fades in, until a key.
class ScreenSaverWindow : public WidgetClass {
  EW_CLASS()
 public:
  ScreenSaverWindow(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Counts a running animation and applies the stored background colour.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Also tells the controller, however the screen saver closes.
  void Close() override;
  // Switches between the fades when one finishes.
  void MoveSlot0(XObject* sender);

  int32_t OnGetLogoOpacity() { return Logo.Opacity; }
  void OnSetLogoOpacity(int32_t value) { Logo.OnSetOpacity(value); }

  bool ReturnToPrevious = true;
  bool FadingOut = true;
  Views::Image Logo{this, 0};
  Effects::Int32Effect FadeIn{this, 0};
  Effects::Int32Effect FadeOut{this, 0};

 private:
  bool Animating = false;
};

// One key icon followed by its caption.
class HelpButton : public Button::IconButton {
  EW_CLASS()
 public:
  HelpButton(XObject* link, XHandle argument);

  void Refresh() override;
  void OnSetText(XString value) override;
  void OnSetIcon(Resources::Bitmap* value) override;

 private:
  void FitWidth();
};

// The strip at the foot of the screen naming the keys that act on the screen shown.
class HelpBar : public WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t IconCount = 20;
  static constexpr int32_t MaxItems = 16;

  HelpBar(XObject* link, XHandle argument);

  void Refresh() override;
  // Rebuilds one button per set mask bit with the captions in list order.
  void UpdateHelp();
  void ParseHelpMask();
  void RemoveAllButtons();
  // After a language change: the default caption again.
  void ReInit();
  // The runtime's language change reaches the virtual re-initialiser only.
  void EwReInit() override { ReInit(); }

  void OnSetHelpButtonMask(int32_t value) { HelpButtonMask = value; }
  int32_t OnGetHelpButtonMask() const { return HelpButtonMask; }
  void OnSetHelpStringList(XString value) { HelpStringList = value; }
  XString OnGetHelpStringList() const { return HelpStringList; }

  Ew::Ref<Resources::Bitmap> IconBitmaps[IconCount];
  Ew::String HelpStringList;
  int32_t HelpButtonMask = 0;
  int32_t HelpItems[MaxItems] = {};
  int32_t HelpItemCount = 0;
  int32_t ButtonGap = 14;
};

// The one-line message pop-up; its type chooses the text and behaviour.
class DirectMessageBar : public WidgetClass {
  EW_CLASS()
 public:
  DirectMessageBar(XObject* link, XHandle argument);

  // Applies the type of a SkinBin::UserRefInt parameter.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // A closed signal warning lets the event agent offer the acquisition again.
  void Close() override;
  // Mute on a warning of a lock: the bar gives way to the temporary unlock.
  bool OpenTempUnlock();

  // A warning of the media and recording screens: the text in a bar over the
  // lower middle of the screen, closed after `timeOut` ms (then `onTimeOut`
  // is signalled, when set).
  static DirectMessageBar* OpenWarning(Core::Group* parent, XString text, int32_t timeOut, XSlot onTimeOut = XSlot{});

  void OnSetMessageType(int32_t type);
  int32_t OnGetMessageType() const { return MessageType; }
  // Shows the text, growing the bar when it does not fit.
  void OnSetMessageInfo(XString text);
  XString OnGetMessageInfo() const { return MessageInfo; }

  int32_t MessageType = 0;
  Views::MultilineText MessageText{this, 0};
  Ew::String MessageInfo;
  Views::Image Icon{this, 0};
};

// The framed confirmation dialog: a caption, a message that sizes the dialog,
// two button labels and a confirm type. Screens derive their own from it.
class ConfirmOptionDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  ConfirmOptionDialog(XObject* link, XHandle argument);

  // The open mode first, then the confirm type of a SkinBin::UserRefInt.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  virtual void OnSetWarningInfo(XString text);
  virtual void OnSetConfirmType(int32_t type);
  virtual void OnSetYesButtonLabel(XString label);
  virtual void OnSetNoButtonLabel(XString label);
  void OnSetItemWidth(int32_t value);
  void OnSetItemHeight(int32_t value);

  XString OnGetWarningInfo() const { return WarningInfo; }
  int32_t OnGetConfirmType() const { return ConfirmType; }
  int32_t OnGetItemWidth() const { return ItemWidth; }
  int32_t OnGetItemHeight() const { return ItemHeight; }
  XString OnGetYesButtonLabel() const { return YesButtonLabel; }
  XString OnGetNoButtonLabel() const { return NoButtonLabel; }

  Ew::String WarningInfo;
  Views::MultilineText WarningText{this, 0};
  int32_t ConfirmType = 0;
  int32_t ItemWidth = 0;
  int32_t ItemHeight = 0;
  Ew::String YesButtonLabel;
  Ew::String NoButtonLabel;
};

// The Yes/No dialog; its confirm type chooses texts, focus, time-out and the
// actions of Yes, No and the time-out.
class ConfirmMultiOptionDialog : public ConfirmOptionDialog {
  EW_CLASS()
 public:
  static constexpr int32_t PresetCount = 8;

  ConfirmMultiOptionDialog(XObject* link, XHandle argument);

  // Also keeps the flag of the SkinBin::UserRefInt.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // Stops the controller's one-minute standby timer as well.
  void Close() override;
  void ClearAll(XObject* sender) override;
  void EnterNextState(XObject* sender) override;
  void EnterPrevState(XObject* sender) override;

  void OnSetConfirmType(int32_t type) override;
  void OnSetYesButtonLabel(XString label) override;
  void OnSetNoButtonLabel(XString label) override;
  // No help bar shows for these dialogs.
  void UpdateHelp(XObject*) {}
  void ClearHelp(XObject*) {}
  void StartUpdateCheck(XObject*) {}
  // OK on either button: No signals OnNoSlot, Yes OnYesSlot and then leaves.
  void DoActivate(XObject* sender);
  void DoYesMethod(XObject* sender);
  int32_t GetNextStateType() const;
  int32_t GetPrevStateType() const;
  XSlot OnGetOnYesSlot() const { return OnYesSlot; }
  void OnSetOnYesSlot(XSlot value) { OnYesSlot = value; }
  XSlot OnGetOnNoSlot() const { return OnNoSlot; }
  void OnSetOnNoSlot(XSlot value) { OnNoSlot = value; }

  // Settings resets.
  void ResetAllPictureSettingsSlot(XObject* sender);
  void ResetAdvancedPictureSettingsSlot(XObject* sender);
  void ResetExpertPictureSettingsSlot(XObject* sender);
  void ResetColorTemperatureSlot(XObject* sender);
  void CopyToAllInputsSlot(XObject* sender);
  void ResetBaseColorSettingsSlot(XObject* sender);
  void ResetAllSlot(XObject* sender);
  void ResetRatingSlot(XObject* sender);
  void ResetAutoInputSlot(XObject* sender);
  void ResetRRTSlot(XObject* sender);
  void ResetChBrowserSlot(XObject* sender);
  void ResetDigitalCC(XObject* sender);
  void ResetPicturePosition(XObject* sender);
  void ResetPCSettings(XObject* sender);
  void ResetAudioSlot(XObject* sender);
  void ResetCCSettings(XObject* sender);
  void ResetLocksSlot(XObject* sender);
  void ResetScreenSaver(XObject* sender);
  void ResetScaleWindow(XObject* sender);
  // PINs, deletions, set-up and internet services.
  void DeletePinSlot(XObject* sender);
  void Delete3DPinSlot(XObject* sender);
  void DeleteMovieFile(XObject* sender);
  void DeleteRecordedShow(XObject* sender);
  void DeleteScheduledRecord(XObject* sender);
  void DeleteEPGRecord(XObject* sender);
  void DeleteChannelLogo(XObject* sender);
  void StartQuickSetup(XObject* sender);
  void DeactivateNetAppSlot(XObject* sender);
  void ResetYahoo(XObject* sender);
  // Recording, time-shift and the timer-recording warning.
  void StartRecord(XObject* sender);
  void StopRecord(XObject* sender);
  void StartTimeshift(XObject* sender);
  void StopTimeshift(XObject* sender);
  void StartTimerRecord(XObject* sender);
  void CancelTimerRecord(XObject* sender);
  void CancelTimerRecordAndClose(XObject* sender);
  void StartTimerRecordAndClose(XObject* sender);
  // Power-off warnings.
  void StandbyByTimerExpired(XObject* sender);
  void StopAllRecordAndSleep(XObject* sender);
  void CancelPowerOff(XObject* sender);
  void Standby(XObject* sender);
  // Software update and the 3D viewing time.
  void CorfirmUpdate(XObject* sender);
  void USBUpdateAbort(XObject* sender);
  void Continue3DSlot(XObject* sender);
  void Abort3DSlot(XObject* sender);

  XSlot OnYesSlot;
  XSlot OnNoSlot;
  Ew::String PresetNames[PresetCount];
  Button::Button YesButton{this, 0};
  Button::Button NoButton{this, 0};
  bool OpenFlag = false;
  // The timer's question (type 64) has had its answer: Yes, No or the time-out.
  bool TimerAnswered = false;

 private:
  // Closes, then returns to the menu or opens the next or previous screen.
  void Leave(XObject* sender, bool next);
};

class NonMenuSystem : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  static constexpr int32_t QuickMenuSlots = 16;

  NonMenuSystem(XObject* link, XHandle argument);

  // Also registers the subsystem with the message agent.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;
  // Keys of live television and device events: the controller when consumed.
  XObject* HandleEvent(Core::Event* event) override;
  // The key filter: true lets the key table act on the key.
  bool KeyEventNeedHandled(int32_t key);
  void HandleQuickConditions();

  // Sends MSG_CLEAR_ALL to every registered receiver.
  void ClearAll(XObject* sender);
  void ShowMessage(int32_t type);
  void ShowConfirmDialog(int32_t type, int32_t mode);
  void UpdateHelp(int32_t mask, XString texts);
  void ClearHelpBar();
  // Modes WaitingCircleShow, WaitingCircleHide and WaitingCircleClear; image
  // 1 the circle, 2 the record flag.
  void ShowWaitingCircle(int32_t mode, int32_t image);
  void ClearWaitingCircle(XObject* sender = nullptr);
  // Nobody answered the timer-standby question: the root goes to standby.
  void TimerStandby(XObject* sender = nullptr);
  void ExitScreenSaver();
  // What a cached channel or source acquisition shows: the signal warning,
  // the audio and low-signal notes.
  void HandleSignalEvent(Core::Event* event);
  // An update reminder or an update medium: the confirmation that starts it.
  void HandleUBNEvent(Core::Event* event);
  // A storage medium was plugged in (a media status event): the offer to
  // browse it, or the question to format a disk that cannot record.
  void OfferStorageMedium(XObject* status);
  // The screen saver closed some way: the next enter message opens a new one.
  void ForgetScreenSaver(ScreenSaverWindow* window);
  int32_t GetQuickMenuIndex(int32_t slot) const;
  void SetQuickMenuIndex(int32_t slot, int32_t index);
  // Shows or reloads the channel banner after an acquisition; unless forced,
  // only once per source and tuner channel. A negative source records nothing.
  void ShowInfoBar(bool force, int32_t source);
  // The Info key (79) and the memorize key (86) of the key table.
  XObject* HandleInfoKey(Core::KeyEvent* event);
  // The channel-browser keys (99, 100 and 110): opens the channel browser,
  // or refuses when no list is switched on; null when nothing opened.
  Primitives::KeyRoutingForm* OpenChannelBrowser(int32_t key);
  // The INPUT key: every pop-up closes and the input selection opens.
  Primitives::KeyRoutingForm* OpenInputSelection();
  // A lock refused the picture: the PIN bar of the parental-lock unit
  // opens, unless it already shows.
  void OpenLockPin();
  // Whether a parental lock holds the main window's channel or input now,
  // refused already or about to be (a tune of a locked channel is refused
  // before its picture comes).
  bool MainWindowLocked();
  // A digit typed on a locked channel or input goes to the PIN bar, which
  // opens for it: true when it went there.
  bool TakeDigitForLock(Core::KeyEvent* key);
  // The 3D key (95) and the middleware's 3D-mode report (ThreeDHandling.cpp).
  void Handle3DKey();
  void Handle3DModeReport(Events::XPM_EVENT_REPORT_3DMODE* report);
  // Opens a 3D screen, known or not, with a previous state.
  void Open3DScreen(XClass screen, XClass previous);

  // The field names of the waiting circle and the screen saver would hide
  // their classes' names here.
  Ew::Ref<class WaitingCircle> Circle;
  int32_t QuickMenuIndexTable[QuickMenuSlots] = {};
  // The acquisition the banner was last shown for (channel major << 16 | minor).
  int32_t LastInfoSource = -1;
  int32_t LastInfoChannel = 0;
  // Wrong PINs in a row and the tick of the one that locked the PIN
  // dialogs, whichever dialog asked; kept in the store as well, so that a
  // power cycle neither lifts the lock nor gives more tries.
  int32_t WrongPinCount = 0;
  uint32_t PinLockStart = 0;
  bool PinLockRestored = false;
  // While the lock runs, the time it has left is written down now and then.
  Core::Timer PinLockTimer{this, 0};
  // Takes the lock-out over from the store (once).
  void RestorePinLock();
  // Writes the lock-out as it is now into the store.
  void KeepPinLock(XObject* sender = nullptr);
  Core::Timer WaitingCircleTimer{this, 0};
  Ew::Ref<ScreenSaverWindow> ScreenSaver;
  Core::Timer StandbyTimer{this, 0};

 private:
  // The open form with this window id, when it is of class T.
  template <class T>
  T* OpenForm(int32_t winId) const;
  void TakeFocus();
  void EnterScreenSaver();
  void OnCachedEvent(Core::Event* event);
  // Opens a form of the class with the parameter through ChangeState.
  Primitives::KeyRoutingForm* OpenState(XClass formClass, XObject* parameter);
  // The key table of live television and its handlers (KeyDispatch.cpp).
  struct KeyActions;
  friend struct KeyActions;
  XObject* HandleKeyPress(Core::KeyEvent* key);
  XObject* HandleDeviceEvent(Core::Event* event);
  // Opens a form of the class with a SkinBin::UserRefInt of the value.
  Primitives::KeyRoutingForm* OpenWithValue(XClass formClass, int32_t value, int32_t openMode = 0);
};

// Answers the screen questions that belong to the pop-ups (the message bar's
// type, the class of the pop-up subsystem, the confirmation dialog) for the
// device interface; the other answers stay as they are.
void RegisterScreenQueries();

}  // namespace NonMenuSystem
