/*
 * Shows short messages in a bar over the picture, with text, time-out, look, place and key
 * handling looked up by message type in one constant table. Initialize takes the type number from
 * its routing parameter and OnSetMessageType turns that type's row into the state of the views,
 * with OnSetMessageInfo measuring the text and growing the bar where needed. HandleEvent looks up
 * the row again from MessageType, so the keys match what is shown, and Close runs the follow-up
 * that some types need. OpenWarning goes round the table and supplies its own text and time-out.
 * The type has to be set before the bar opens, because growing the bar also moves the origin it
 * opens at.
 */
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/ThreeDScreens.h"
#include "units/SubSystem/Menu.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::DirectMessageBar, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr XPoint kSize{420, 60};
constexpr XPoint kOrigin{270, 450};
// A marker, not a position: OnSetMessageInfo tests for this exact pair and then leaves
// WidgetOrigin as it is, so both values must stay -1.
constexpr XPoint kCentred{-1, -1};
constexpr XPoint kLockSize{360, 40};
constexpr XPoint kLockOrigin{550, 370};
constexpr XPoint kPinSize{330, 46};
constexpr XPoint kShortPinSize{320, 46};
// The lower limit for a bar that has grown; OnSetMessageInfo pushes such a bar up until its bottom
// edge is at 535.
constexpr int32_t kScreenBottom = 536;
// Not passed on as a time: OnSetMessageType answers it by emptying the OnTimeOut slot.
constexpr int32_t kStays = 0;

// What the keys do while a type is shown.
enum class Keys {
  Base,            // the pop-up's common keys
  SignalWarning,   // EXIT, 45 and BACK swallowed
  AnyCloses,       // any key closes the bar
  Swallowed,       // every key consumed without effect
  StopShutdown,    // EXIT and 45 first stop the shutdown count-down
  AudioWarning,    // OK, EXIT, BACK and 45 close the bar
  UpdateError,     // EXIT and 45 to the base, every other key consumed
  AnswerClearsAll, // OK, EXIT and 45 close all pop-ups, others consumed
};

enum class Look {
  Plain,       // icon without a bitmap
  Alert,       // the alert icon
  NoIcon,      // icon hidden
  TimerStyle,  // the timer dialogs' frame, icon hidden, centred
};

// One table entry. A row with null text needs a case in StateText as well; without one the text
// comes out null and the bar posts its own exit. A new type otherwise needs no code unless it has
// special closing or layout steps.
struct Row {
  int32_t type;
  const XVariant<XStringConst>* text;  // null: made from the set's state
  int32_t timeOut;                     // kStays: until a key or the program
  Look look;
  Keys keys;
  // Tested by X alone, so a size with X of 0 counts as the default whatever its Y.
  XPoint size;    // {0, 0}: the default size
  // Used as soon as either coordinate is non-zero, which is why kCentred can stand here as well as
  // a real position.
  XPoint origin;  // {0, 0}: the default origin
};

// The rows of every type but 30.
const Row kRows[] = {
    {DirectMsgTypeChannelSourceWarning, nullptr, kStays, Look::Plain, Keys::SignalWarning, {}, {}},
    {DirectMsgTypePINError, &Strings::SID_MSG_PIN_ERROR, 6000, Look::Alert, Keys::AnyCloses, kPinSize, {}},
    {DirectMsgTypeInvalidPIN, nullptr, 6000, Look::Plain, Keys::AnyCloses, kShortPinSize, {}},
    {DirectMsgTypeNotAvailable, &Strings::SID_NOT_AVAILABLE, 2000, Look::Alert, Keys::Base, {}, {}},
    {DirectMsgTypePallix, nullptr, 6000, Look::NoIcon, Keys::Base, {}, {}},
    {DirectMsgTypeSleepTimer, nullptr, kStays, Look::NoIcon, Keys::Base, {}, {}},
    {DirectMsgTypeNoMediaDevice, &Strings::SID_MSG_NO_MEDIA_DEVICE, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgType3DDetected, &Strings::SID_MSG_3D_DETECTED, 2000, Look::NoIcon, Keys::Swallowed, {}, {}},
    {DirectMsgType3DUnsupport, &Strings::SID_MSG_3D_UNSUPPORTED, kStays, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeNoSignalTimer, &Strings::SID_MSG_NO_SIGNAL_TIMER, kStays, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeAutoPowerTimer, &Strings::SID_MSG_AUTO_POWER_TIMER, kStays, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeOnTimerShutdown, &Strings::SID_MSG_ON_TIMER_SHUTDOWN, kStays, Look::Plain, Keys::StopShutdown, {}, {}},
    {DirectMsgTypePanelLock, &Strings::SID_MSG_PANEL_LOCK, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeAudioNotSelected, &Strings::SID_MSG_AUDIO_NOT_SELECTED, kStays, Look::Plain, Keys::AudioWarning, {}, {}},
    {DirectMsgTypeUpdateUnavailable, &Strings::SID_MSG_UPDATE_UNAVAILABLE, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeUpdateDownloadError, &Strings::SID_SWU_MSG_WARNING, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeUpdateError, &Strings::SID_MSG_UPDATE_ERROR, kStays, Look::Alert, Keys::UpdateError, {}, {}},
    {DirectMsgTypeUpdateDone, &Strings::SID_MSG_UPDATE_DONE, 8000, Look::NoIcon, Keys::Swallowed, {}, {}},
    {DirectMsgTypeUSBUpdateDone, &Strings::SID_MSG_USB_UPDATE_DONE, 8000, Look::NoIcon, Keys::Swallowed, {}, {}},
    {DirectMsgTypePinNotSet, &Strings::SID_MSG_PIN_NOT_SET, 6000, Look::Plain, Keys::AnyCloses, kShortPinSize, {}},
    {DirectMsgTypeDeviceRemoved, &Strings::SID_MSG_DEVICE_REMOVED, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeChannelLock, &Strings::SID_MSG_LOCKED, 2000, Look::NoIcon, Keys::Base, kLockSize, kLockOrigin},
    {DirectMsgTypeInputLock, &Strings::SID_INPUT_LOCK, 2000, Look::NoIcon, Keys::Base, kLockSize, kLockOrigin},
    {DirectMsgTypeRatingLock, &Strings::SID_MSG_RATING_LOCK, 2000, Look::NoIcon, Keys::Base, kLockSize, kLockOrigin},
    {DirectMsgTypeLowSignal, &Strings::SID_MSG_LOW_SIGNAL, 6000, Look::NoIcon, Keys::Base, {}, {}},
    {DirectMsgTypeCBLowSignal, &Strings::SID_MSG_LOW_SIGNAL, 2000, Look::NoIcon, Keys::Base, kLockSize, kLockOrigin},
    {DirectMsgTypePleaseWait, &Strings::SID_MSG_PLEASE_WAIT, kStays, Look::NoIcon, Keys::Swallowed, {}, {}},
    {DirectMsgTypeFanError, &Strings::SID_MSG_FAN_ERROR, kStays, Look::Plain, Keys::Swallowed, {}, {}},
    {DirectMsgTypeUpdateNetworkError, &Strings::SID_MSG_UPDATE_NETWORK_ERROR, kStays, Look::Plain,
     Keys::AnswerClearsAll, {}, {}},
    {DirectMsgTypeOverCurrent, &Strings::SID_MSG_OVER_CURRENT, 2000, Look::NoIcon, Keys::AnswerClearsAll, {}, kCentred},
    {DirectMsgTypeNAInTVMode, &Strings::SID_MSG_NA_IN_TV_MODE, 2000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeYahooWarning, &Strings::SID_MSG_YAHOO_WARNING, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordNotDigital, &Strings::SID_MSG_RECORD_NOT_DIGITAL, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordNoSignal, &Strings::SID_MSG_RECORD_NO_SIGNAL, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordUSBNotConnect, &Strings::SID_MSG_RECORD_USB_NOT_CONNECT, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordUSBNoEnoughSpace, &Strings::SID_MSG_RECORD_USB_NO_SPACE, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordTunerInUse, &Strings::SID_MSG_RECORD_TUNER_IN_USE, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordFailed, &Strings::SID_MSG_RECORD_FAILED, 6000, Look::Plain, Keys::Base, {}, {}},
    {DirectMsgTypeRecordStop, &Strings::SID_MSG_RECORD_STOP, 6000, Look::NoIcon, Keys::Base, {}, {}},
    {DirectMsgTypeRecordForbidInputChange, &Strings::SID_MSG_RECORD_FORBID_INPUT_CHANGE, 5000, Look::Alert, Keys::Base,
     {}, {}},
    {DirectMsgTypeTimeshiftStop, &Strings::SID_MSG_TIMESHIFT_STOP, 6000, Look::NoIcon, Keys::Base, {}, {}},
    {DirectMsgTypeGuideAtAnalogCh, &Strings::SID_MSG_GUIDE_AT_ANALOG_CH, 2000, Look::Alert, Keys::Base, {}, {}},
    {DirectMsgTypeInvalidTimerId, &Strings::SID_MSG_INVALID_TIMER_ID, 4000, Look::TimerStyle, Keys::AnyCloses, {}, {}},
    {DirectMsgTypeInvalidTimerDuration, &Strings::SID_MSG_INVALID_TIMER_DURATION, 4000, Look::TimerStyle,
     Keys::AnyCloses, {}, {}},
    {DirectMsgTypeTimerOverlap, &Strings::SID_MSG_TIMER_OVERLAP, 4000, Look::TimerStyle, Keys::AnyCloses, {}, {}},
    {DirectMsgTypeDisableTimerSetting, &Strings::SID_MSG_DISABLE_TIMER_SETTING, 2000, Look::Alert, Keys::Base, {}, {}},
    {DirectMsgTypeInvalidTimerStarttime, &Strings::SID_MSG_INVALID_TIMER_START_TIME, 5000, Look::TimerStyle,
     Keys::Base, {}, {}},
    {DirectMsgTypeInvalidTimerChannel, &Strings::SID_MSG_INVALID_TIMER_CHANNEL, 4000, Look::TimerStyle, Keys::Base,
     {}, {}},
    {DirectMsgTypeDeleteInRecording, &Strings::SID_MSG_DELETE_IN_RECORDING, 4000, Look::TimerStyle, Keys::Base, {},
     {}},
    {DirectMsgTypeActiveTimerId, &Strings::SID_MSG_ACTIVE_TIMER_ID, 4000, Look::TimerStyle, Keys::Base, {}, {}},
};

// Searches from the top, so the first row of a type wins and a second one for the same type would
// have no effect. Null means the type has no row: OnSetMessageType then keeps the defaults and
// HandleEvent leaves the events to the base class.
const Row* RowOf(int32_t type) {
  for (const Row& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}

// Why the main window shows no picture, as the event agent last heard it.
XString SignalWarning() {
  SkinBin::Wrapper* device = Device();
  // Without an event agent there is no reason to report; the null text makes OnSetMessageType post
  // the bar's exit.
  if (!device->EventAgent) return nullptr;
  return SkinBin::Wrapper::GetFailReasonString(device->EventAgent->GetMainWindowAcquiredStatus());
}

// The game-time warning for the minutes left; null for any other value.
XString PallixText() {
  switch (Device()->OnGetRemainGameTime()) {
    case 0: return Strings::Text(Strings::SID_MSG_PALLIX_DONE);
    case 1: return Strings::Text(Strings::SID_MSG_PALLIX_1);
    case 3: return Strings::Text(Strings::SID_MSG_PALLIX_3);
    case 10: return Strings::Text(Strings::SID_MSG_PALLIX_10);
    // With 2 minutes left, for example, the result is null and the bar goes away again without a
    // note.
    default: return nullptr;
  }
}

// Joins the parts in the order given; an empty list gives null.
XString Concat(std::initializer_list<XString> parts) {
  XString out = nullptr;
  for (XString part : parts) out = EwConcatString(out, part);
  return out;
}

// Texts that the set's state makes; null when there is nothing to say.
XString StateText(int32_t type) {
  switch (type) {
    case DirectMsgTypeChannelSourceWarning:
      return SignalWarning();
    case DirectMsgTypeInvalidPIN:
      // Puts the PIN in quotation marks and ends the sentence: a ReservedPin of 0000 gives the
      // message, a space and then "0000". with the full stop last.
      return Concat({Strings::Text(Strings::SID_MSG_INVALID_PIN), EwNewStringAnsi(" \""), ReservedPin(),
                     EwNewStringAnsi("\".")});
    case DirectMsgTypePallix:
      return PallixText();
    case DirectMsgTypeSleepTimer:
      return Concat({Strings::Text(Strings::SID_MSG_TIMER_START_SOON), EwNewStringAnsi(" "),
                     Strings::Text(Strings::SID_SLEEP_TIMER)});
    default:
      return nullptr;
  }
}

bool IsKey(uint16_t code, std::initializer_list<uint16_t> keys) {
  for (uint16_t key : keys)
    if (code == key) return true;
  return false;
}

// The open form with this window id gets the focus back in its group.
void FocusForm(int32_t winId) {
  auto* manager = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  // The window may not be open or may not sit in a group; in both cases the focus stays where it
  // is.
  auto* form = Ew::Cast<Core::View>(manager->FindForm(winId));
  if (form && form->ParentGroup) form->ParentGroup->OnSetFocus(form);
}

}  // namespace

// Opens a bar with a text of the caller's own. The order matters: Initialize gets no parameter and
// so sets no type, the bounds must be there before the text because the text is wrapped to their
// width, and Open comes last, once size and origin are final.
DirectMessageBar* DirectMessageBar::OpenWarning(Core::Group* parent, XString text, int32_t timeOut, XSlot onTimeOut) {
  auto* bar = Ew::New<DirectMessageBar>();
  bar->OnSetParent(parent);
  bar->Initialize(nullptr);
  // 560 wide and 62 high, so a text up to 32 high fits without the bar growing.
  bar->OnSetBounds(Core::MakeRect(230, 390, 790, 452));
  bar->OnSetMessageInfo(text);
  // A slot without an object keeps the Exit handler from the constructor, so the bar still leaves
  // when its time is up.
  if (onTimeOut.Object) bar->OnSetOnTimeOut(onTimeOut);
  bar->OnSetTimeOutValue(timeOut);
  bar->Open();
  return bar;
}

DirectMessageBar::DirectMessageBar(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_DirectMessageBar;
  Layer = 0x100;
  WidgetOrigin = kOrigin;
  // The default for bars that get no type, such as those from OpenWarning; OnSetMessageType sets
  // it anew for the others.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  IsPersistent = false;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  MessageText.OnSetFont(
      SkinBin::Art::Font(Fonts::BannerBasicInfo));
  MessageText.OnSetColor(SkinBin::Art::StandardTextColor);
  MessageText.OnSetAlignH(1);
  MessageText.OnSetAlignV(1);
  // A placeholder until OnSetMessageInfo puts in the real text.
  MessageText.OnSetString(EwNewStringAnsi("This is a message"));
  Icon.OnSetBounds(MakeRect(20, 10, 60, 50));
  Icon.OnSetAutoSize(true);
  Add(&MessageText, 0);
  Add(&Icon, 0);
  OnSetBounds(MakeRect(0, 0, kSize.X, kSize.Y));
  Refresh();
}

void DirectMessageBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  // Without a parameter, or with data that is not an integer object, no type is set and the bar
  // keeps the state from the constructor.
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetMessageType(open->Value);
}

// Applies a type in two stages: first everything an earlier type may have changed goes back to its
// default, then the row's differences are laid over it. A new property that rows can change needs
// a reset in the first stage too, or it would carry over when the same bar is given another type.
void DirectMessageBar::OnSetMessageType(int32_t type) {
  MessageType = type;
  XPoint at = Bounds.Point1;
  // Back to 420 by 60 at the present corner, since an earlier text may have grown the bar or an
  // earlier row resized it.
  OnSetBounds(MakeRect(at.X, at.Y, at.X + kSize.X, at.Y + kSize.Y));
  WidgetOrigin = kOrigin;
  OnSetTimeOutValue(6000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  Icon.OnSetVisible(true);
  Icon.OnSetBitmap(nullptr);
  Icon.OnSetBounds(MakeRect(20, 10, 60, 50));
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  const Row* row = RowOf(type);
  if (!row) {
    // An unknown type keeps the default look and whatever text was there. The refresh is posted,
    // not called, so the layout runs after the present changes are complete.
    EwPostSignal(Ew::MakeSlot<&DirectMessageBar::RefreshSlot>(this));
    return;
  }
  if (row->look == Look::TimerStyle) {
    BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MediaQuickMenuBg));
    WidgetOrigin = kCentred;
  }
  // Comes after the timer style so that an origin in the row would win over the centring, and
  // before OnSetMessageInfo, which shifts the origin when the bar grows.
  if (row->origin.X || row->origin.Y) WidgetOrigin = row->origin;
  if (row->look == Look::NoIcon || row->look == Look::TimerStyle) Icon.OnSetVisible(false);
  // A Plain icon stays visible but has no bitmap, and Refresh then reserves no room for it.
  if (row->look == Look::Alert) Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Alert_Large));

  XString text = row->text ? Strings::Text(*row->text) : StateText(type);
  // Two types lead their text with six spaces, clear of the alert icon.
  if (type == DirectMsgTypePINError || type == DirectMsgTypeNotAvailable)
    text = EwConcatString(EwNewStringAnsi("      "), text);
  // Needs the default size and the final origin in place, as it wraps the text to the one and
  // moves the other.
  OnSetMessageInfo(text);
  // No empty warning and no game-time note for other minutes: the bar goes
  // before the screen is next drawn.
  if (!row->text && EwGetStringLength(text) == 0) EwPostSignal(Ew::MakeSlot<&WidgetClass::Exit>(this));

  // A row's own size is applied after the text and replaces whatever height the text asked for;
  // the top left corner stays.
  if (row->size.X) {
    XPoint origin = Bounds.Point1;
    OnSetBounds(MakeRect(origin.X, origin.Y, origin.X + row->size.X, origin.Y + row->size.Y));
  }
  if (type == DirectMsgTypePINError) {
    // Centres the icon in the lower bar, 5 pixels from its left edge. An icon 40 high in the bar
    // of 46 gets y = (46 - 40) / 2 = 3, and Refresh then starts the text 10 pixels to the right of
    // it.
    XPoint icon = Core::RectSize(Icon.Bounds);
    int32_t y = (row->size.Y - icon.Y) / 2;
    Icon.OnSetBounds(MakeRect(5, y, 5 + icon.X, y + icon.Y));
  }
  // The 6000 set above remains, but with an empty slot its end has nothing to call.
  if (row->timeOut == kStays) OnTimeOut = XSlot{};
  else OnSetTimeOutValue(row->timeOut);
  // The 3D notice leads on to the 3D start sequence when it times out.
  if (type == DirectMsgType3DDetected) {
    NextState = GetThreeDScreenClasses().Wizard;
    OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterNextState>(this);
  }
  EwPostSignal(Ew::MakeSlot<&DirectMessageBar::RefreshSlot>(this));
}

// Measures the text by letting the text view size itself, then enlarges the bar if the text and 30
// pixels of vertical room do not fit. With the default bar at (270, 450) and a text measuring 380
// by 50, needed is 80, so the bar becomes 400 by 80 at x = 270 + 10 = 280 and y = 450 - 10 = 440.
// A text that fits leaves bounds and origin alone.
void DirectMessageBar::OnSetMessageInfo(XString text) {
  MessageInfo = text;
  int32_t width = Core::RectWidth(Bounds), height = Core::RectHeight(Bounds);
  // These bounds give the wrapping width, 400 for a bar of 420, so they must be set before the
  // automatic sizing is turned on.
  MessageText.OnSetBounds(MakeRect(10, 0, width - 10, height));
  MessageText.OnSetAutoSize(true);
  MessageText.OnSetString(text);
  XPoint extent = Core::RectSize(MessageText.Bounds);
  // Off again once measured, so that the bounds Refresh gives the text view are kept.
  MessageText.OnSetAutoSize(false);
  int32_t needed = extent.Y + 30;
  if (height >= needed) return;
  // Grow about the bar's centre, but keep it above the bottom of the screen.
  // The bar is placed at its origin when it opens, so the origin moves too.
  bool placed = WidgetOrigin.X != -1 || WidgetOrigin.Y != -1;
  // A centred bar has no position in WidgetOrigin to grow from, so its present corner serves
  // instead.
  XPoint at = placed ? WidgetOrigin : Bounds.Point1;
  int32_t x = at.X - (extent.X + 20 - width) / 2;
  int32_t y = at.Y - (needed - height) / 2;
  // With a text 90 high, needed is 120 and y starts as 450 - 30 = 420; the bottom would be at 540,
  // so y becomes 536 - 1 - 120 = 415.
  if (y + needed >= kScreenBottom) y = kScreenBottom - 1 - needed;
  // Writing a position here for a centred bar would overwrite the -1 marker and lose the centring.
  if (placed) WidgetOrigin = XPoint{x, y};
  // The text keeps the 10-pixel margins it was wrapped with.
  OnSetBounds(MakeRect(x, y, x + extent.X + 20, y + needed));
}

void DirectMessageBar::Refresh() {
  WidgetClass::Refresh();
  XPoint size = Core::RectSize(Bounds);
  // The text keeps clear of the bar's edges by the margins it was wrapped
  // with; a text laid across the whole bar would touch them.
  int32_t left = 10;
  // An icon ending at 60 starts the text at 70. Both tests are needed: the icon may be hidden, or
  // visible without a bitmap.
  if (Icon.Bitmap && Icon.Visible) left = Icon.Bounds.Point2.X + 10;
  MessageText.OnSetBounds(MakeRect(left, 0, size.X - 10, size.Y));
}

void DirectMessageBar::Close() {
  // Read before the base class closes the bar, so that it tells the state before the call. A bar
  // that is not in its parent at that moment skips the follow-up below, which keeps a repeated
  // Close from running it for a bar already gone.
  bool open = ParentGroup && ParentGroup.get() == Parent.get();
  WidgetClass::Close();
  if (!open) return;
  // A menu page that hid the menus for this bar gets them back, however the bar closes.
  if (IsShortcut && PrevState && EwCastClass(PrevState, &SubSystem::MenuClass::EwClass)) ReturnToMenus();
  switch (MessageType) {
    case DirectMsgTypeChannelSourceWarning:
      // An empty warning had nothing to show, so it does not resume the signal events.
      if (EwGetStringLength(MessageInfo) > 0) Device()->ResumeSignalEvent();
      break;
    case DirectMsgTypePINError:
    case DirectMsgTypeInvalidPIN:
      // The PIN notice lies over the PIN entry, which needs the focus back before the next digit;
      // HandleEvent counts on this when it passes a digit on.
      FocusForm(WinIDs::WIN_ID_PinEntry);
      break;
    case DirectMsgTypePinNotSet:
      FocusForm(WinIDs::WIN_ID_ChannelOptionDialog);
      break;
    case DirectMsgTypeUpdateDone:
    case DirectMsgTypeUSBUpdateDone:
      // Closing the bar is what leads to the reboot, so code that closes a bar of these two types
      // also sets it off. Their rows swallow the keys, which leaves the time-out of 8000 as the
      // usual way here. The power key is handed back before the reboot is requested.
      Device()->PowerKeyControl(true);
      Device()->UpdateReboot();
      break;
    default:
      break;
  }
}

// Replaces the signal warning by the temporary unlock screen if the picture is missing because of
// a lock. True tells HandleEvent that the key is used up; false means nothing was changed and the
// key goes its normal way.
bool DirectMessageBar::OpenTempUnlock() {
  SkinBin::Wrapper* device = Device();
  XClass unlock = GetLockScreenClasses().TempUnlock;
  if (!unlock || !device->EventAgent || !IsLockReason(device->EventAgent->GetMainWindowAcquiredStatus())) return false;
  // Copied before Close so that the change of state below does not depend on what closing does to
  // the member.
  NonMenuSystem* popups = OwnerSubSystem;
  Close();
  // The bar is already closed here, so the key counts as used even though no unlock screen can
  // follow.
  if (!popups) return true;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = unlock;
  popups->ChangeState(state);
  return true;
}

// Returning this consumes the event; a break in the switch hands it to the base class at the end.
XObject* DirectMessageBar::HandleEvent(Core::Event* event) {
  const Row* row = RowOf(MessageType);
  // Stands before the key test because it is not a key event. Taking the medium out ends the
  // notice early, and Close then goes on to the reboot.
  if (row && MessageType == DirectMsgTypeUSBUpdateDone && Ew::Cast<Events::MediaRemovedEvent>(event)) {
    Close();
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases pass to the base class for every type, so even a Swallowed row holds back presses
  // alone.
  if (!row || !key || !key->IsDown) return WidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  switch (row->keys) {
    case Keys::Base:
      break;
    case Keys::SignalWarning:
      if (IsKey(code, {Core::Exit, Core::Clear, Core::Return})) return this;
      // Without a lock reason the call returns false and Mute goes on to the base class.
      if (code == Core::Mute && OpenTempUnlock()) return this;
      break;
    case Keys::AnyCloses:
      // First, so that the PIN entry has its focus back when the digit reaches it. MessageType is
      // still readable, as closing does not clear it.
      Close();
      // A digit typed over the wrong-PIN notice starts the next PIN: none
      // is lost, and every wrong PIN counts towards the lock-out.
      if ((MessageType == DirectMsgTypePINError || MessageType == DirectMsgTypeInvalidPIN) && code >= Core::Key0 &&
          code <= Core::Key9) {
        // The event is passed on by hand because returning this ends its own route. If the PIN
        // entry is not open, the digit does no more than close the notice.
        auto* manager = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
        if (Primitives::KeyRoutingForm* pin = manager->FindForm(WinIDs::WIN_ID_PinEntry)) pin->DispatchEvent(key);
      }
      return this;
    case Keys::Swallowed:
      return this;
    case Keys::StopShutdown:
      // The key is not consumed here: after the count-down is stopped, the base class handles the
      // same press.
      if (IsKey(code, {Core::Exit, Core::Clear})) Device()->StopOnTimerShutdownTimer();
      break;
    case Keys::AudioWarning:
      if (IsKey(code, {Core::Ok, Core::Exit, Core::Return, Core::Clear})) {
        Close();
        return this;
      }
      break;
    case Keys::UpdateError:
      if (!IsKey(code, {Core::Exit, Core::Clear})) return this;
      break;
    case Keys::AnswerClearsAll:
      // The press is consumed whether or not it clears the pop-ups, so other keys do not get past
      // the message.
      if (IsKey(code, {Core::Ok, Core::Exit, Core::Clear})) ClearAll(this);
      return this;
  }
  return WidgetClass::HandleEvent(event);
}

}  // namespace NonMenuSystem
