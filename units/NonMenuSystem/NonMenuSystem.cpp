/*
 * Turns messages and cached device events into pop-ups on a television screen, and closes them
 * again. Requests enter through HandleMessage; those that open a form go on to ChangeState, which
 * creates, initialises, places and opens it. Cached acquisitions run through OnCachedEvent to
 * HandleSignalEvent, which chooses between banner, message bar, PIN bar and screen saver delay.
 * Open forms are mostly looked up by window id in the shared widget manager, while the waiting
 * circle and the screen saver are held in fields. Initialize registers the subsystem with the
 * message agent and Close takes it off again, so agent messages are handled between the two.
 */
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

#include "platform/xpm_channels.h"
#include "platform/xpm_recording.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/NonMenuSystem/ChannelEntry.h"
#include "units/Events/UpdateEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::NonMenuSystem, SubSystem::SubSystemClass)

namespace NonMenuSystem {

namespace {
// The layers that MSG_CLEAR_ALL closes. EnterScreenSaver gets an open screen saver past them by
// setting its Layer to 0 for the duration.
constexpr int32_t kPopupLayers = 0x1E0;
constexpr XPoint kScreenSize{960, 540};
// Pixels by which a centred pop-up sits above the exact middle of the screen.
constexpr int32_t kCentreLift = 18;
constexpr int32_t kAppearanceFocus = 3;
constexpr int32_t kRecordFlagTime = 5000;
// In milliseconds: one minute to answer before TimerStandby acts.
constexpr int32_t kStandbyAnswerTime = 60000;
// The circle's right edge, from which its left edge is worked out: a circle 60 wide starts at x =
// 880.
constexpr int32_t kCircleRight = 940;
constexpr int32_t kCircleTop = 20;
// The re-tune request of an empty channel ring.
constexpr int32_t kEmptyRingRetune = 48;
// The count-down slot of the screen saver.
constexpr int32_t kScreenSaverSlot = 6;

// Parental-lock state 2: the locks hold (1 lifts them for the programme watched).
constexpr int32_t kLocksActive = 2;
SkinBin::WidgetManager* Manager() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }

void MoveTo(Primitives::KeyRoutingForm* form, XPoint origin) { form->OnSetBounds(Core::RectAt(form->Bounds, origin)); }

// The menus stand in front of the pop-ups, and the main menu's panel reaches
// the foot of the screen: while it shows, the help bar (asked for by a page
// beside it) stands in the panel's group, in front of it; otherwise in the
// pop-ups' own. The bar never takes the focus, so its group routes no key.
void PlaceHelpBar(Core::Group* popups, HelpBar* bar) {
  Core::Group* home = popups;
  Primitives::KeyRoutingForm* panel = Manager()->FindForm(WinIDs::WIN_ID_MainMenu);
  // The panel counts only while it is visible and its ParentGroup and Parent agree; otherwise the
  // bar belongs with the pop-ups.
  if (panel && panel->Visible && panel->ParentGroup && panel->ParentGroup.get() == panel->Parent.get())
    home = panel->ParentGroup;
  // A bar in no group, or in one that its Parent does not name, is left where it is, because the
  // move below has to change both together.
  Core::Group* now = bar->ParentGroup;
  if (!now || now != bar->Parent.get()) return;
  // Already in the right group: only beside the panel must the bar be raised again, as the panel
  // could otherwise cover it.
  if (now == home) {
    if (home != popups) home->RestackTop(bar);
    return;
  }
  // A view belongs to one group at a time, so it leaves the old one before it joins the new one.
  // Parent follows, or the check above would turn the next call away.
  now->Remove(bar);
  home->Add(bar, 0);
  bar->Parent = home;
}

int32_t MessageTypeShown(XObject* manager) {
  auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(manager);
  auto* bar = widgets ? Ew::Cast<DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar)) : nullptr;
  // Message types start at 1, so -1 cannot be taken for one; it also answers for an object that is
  // no widget manager.
  return bar ? bar->MessageType : -1;
}

// Only builds the state. The dialog opens when a ChangeState receives it, and the parameter
// travels inside it.
XObject* NewConfirmDialogState(XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &ConfirmMultiOptionDialog::EwClass;
  state->Parameter = parameter;
  return state;
}
}  // namespace

void RegisterScreenQueries() {
  // Starts from the answers already registered and replaces five of them; starting from an empty
  // set would wipe out what other units have put there.
  SkinBin::ScreenQueries queries = SkinBin::GetScreenQueries();
  queries.DirectMessageType = &MessageTypeShown;
  queries.PopupSystemClass = &NonMenuSystem::EwClass;
  queries.NewConfirmDialogState = &NewConfirmDialogState;
  queries.IsInfoBannerFromKey = &InfoBanner::IsOpenedByInfoKey;
  queries.IsChannelEntryTyping = &IsChannelEntryTyping;
  SkinBin::SetScreenQueries(queries);
}

// Sets up the three timers but starts none of them. A period of 0 makes the waiting circle and
// standby timers fire once, while the PIN lock timer repeats, so that the remaining time is stored
// again and again.
NonMenuSystem::NonMenuSystem(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {
  WaitingCircleTimer.OnSetBegin(kRecordFlagTime);
  WaitingCircleTimer.OnSetPeriod(0);
  WaitingCircleTimer.OnSetOnTrigger(Ew::MakeSlot<&NonMenuSystem::ClearWaitingCircle>(this));
  StandbyTimer.OnSetBegin(kStandbyAnswerTime);
  StandbyTimer.OnSetPeriod(0);
  StandbyTimer.OnSetOnTrigger(Ew::MakeSlot<&NonMenuSystem::TimerStandby>(this));
  PinLockTimer.OnSetBegin(PinLockKeepPeriod);
  PinLockTimer.OnSetPeriod(PinLockKeepPeriod);
  PinLockTimer.OnSetOnTrigger(Ew::MakeSlot<&NonMenuSystem::KeepPinLock>(this));
}

void NonMenuSystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  // Covers the whole screen, so the origins of the pop-ups inside are screen coordinates.
  OnSetBounds(Core::MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  MainApp::Messages()->Register(this);
  RegisterScreenQueries();
  RestorePinLock();
}

void NonMenuSystem::Close() {
  SubSystem::SubSystemClass::Close();
  MainApp::Messages()->UnRegister(this);
  // A closed subsystem keeps the lock-out no longer: its timer would write
  // an expired lock over the one the next subsystem restores.
  PinLockTimer.OnSetEnabled(false);
}

template <class T>
T* NonMenuSystem::OpenForm(int32_t winId) const {
  // One null result stands for both "not open" and "open, but of another class", so callers need a
  // single test.
  return Ew::Cast<T>(Manager()->FindForm(winId));
}

void NonMenuSystem::TakeFocus() {
  // Without a parent group there is nothing to take the focus from, and the call does nothing.
  if (ParentGroup) ParentGroup->OnSetFocus(this);
}

Primitives::KeyRoutingForm* NonMenuSystem::OpenState(XClass formClass, XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = formClass;
  state->Parameter = parameter;
  return ChangeState(state);
}

// Reached through the message agent, and directly from UpdateHelp and ClearHelpBar. Ids not listed
// here are ignored.
void NonMenuSystem::HandleMessage(Structures::Message* message) {
  if (!message) return;
  switch (message->Id) {
    case Constants::MSG_CLEAR_ALL:
      Manager()->CloseLayers(kPopupLayers);
      // The waiting circle is no form of the widget manager, so closing the layers misses it and
      // it is cleared on its own.
      EwSignal(Ew::MakeSlot<&NonMenuSystem::ClearWaitingCircle>(this), this);
      break;
    case Constants::MSG_EVENT_CACHED:
      OnCachedEvent(Ew::Cast<Core::Event>(message->Object));
      break;
    case Constants::MSG_SHOW_WAITING_CIRCLE:
      ShowWaitingCircle(message->Parameter, 1);
      break;
    case Constants::MSG_ENTER_SCREEN_SAVER:
      EnterScreenSaver();
      break;
    case Constants::MSG_EXIT_SCREEN_SAVER:
      ExitScreenSaver();
      break;
    case Constants::MSG_CHANGE_STATE:
      // The focus comes first: ChangeState focuses the new form only within this group, and keys
      // reach it only if the group itself has the focus.
      TakeFocus();
      ChangeState(Ew::Cast<SubSystem::State>(message->Object));
      break;
    case Constants::MSG_SHOW_MESSAGE:
      ShowMessage(message->Parameter);
      break;
    case Constants::MSG_CLEAR_MESSAGE: {
      auto* bar = OpenForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
      // Only these two warnings are withdrawn on request; a bar of another type, such as a
      // finished update, stays.
      if (bar && (bar->MessageType == DirectMsgTypeChannelSourceWarning ||
                  bar->MessageType == DirectMsgTypeAudioNotSelected))
        bar->Close();
      break;
    }
    case Constants::MSG_RECORD_SLEEP_WARNING:
      // Clearing comes before the question; in the other order it could sweep away the dialog just
      // opened.
      ClearAll(this);
      ShowConfirmDialog(ConfirmTypeRecordSleepWarning, Constants::MSG_FROM_NONMENUSYSTEM);
      break;
    case Constants::MSG_UPDATE_HELP_BAR: {
      auto* bar = OpenForm<HelpBar>(WinIDs::WIN_ID_HelpBar);
      if (!bar) bar = Ew::Cast<HelpBar>(OpenState(&HelpBar::EwClass, nullptr));
      if (!bar) break;
      // Mask and texts must both be set before UpdateHelp builds the buttons from them. A message
      // without a text object keeps the bar's former texts.
      bar->OnSetHelpButtonMask(message->Parameter);
      if (auto* texts = Ew::Cast<Structures::RefString>(message->Object)) bar->OnSetHelpStringList(texts->Value);
      bar->UpdateHelp();
      PlaceHelpBar(this, bar);
      // The origin is used as it stands; the centring that ChangeState does for (-1, -1) does not
      // apply here.
      MoveTo(bar, bar->WidgetOrigin);
      break;
    }
    case Constants::MSG_CLEAR_HELP_BAR:
      if (auto* bar = OpenForm<HelpBar>(WinIDs::WIN_ID_HelpBar)) bar->Close();
      break;
    case Constants::MSG_CHANGE_APPEARANCE:
      if (message->Parameter == kAppearanceFocus) TakeFocus();
      break;
    case Constants::MSG_MM_STATUS_INFO:
      OfferStorageMedium(message->Object);
      break;
    default:
      break;
  }
}

Primitives::KeyRoutingForm* NonMenuSystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::SubSystemClass::ChangeState(state);
  auto* widget = Ew::Cast<WidgetClass>(form);
  // A null form, a form that is no pop-up widget, or one belonging to another subsystem class is
  // returned without the steps below.
  if (!widget || widget->SubSystemClass != EwClassOf(this)) return form;
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  // The owner is set before Initialize so that the widget can already reach this subsystem there.
  widget->OwnerSubSystem = this;
  widget->Initialize(parameter);
  // Measured only after Initialize, which may resize the widget, as a dialog does to fit its
  // message.
  XPoint size = Core::RectSize(widget->Bounds);
  XPoint origin = widget->WidgetOrigin;
  // An origin of (-1, -1) asks for centring: a 400 by 200 widget goes to x = (960 - 400) / 2 = 280
  // and y = (540 - 200) / 2 - 18 = 152.
  if (origin.X == -1 && origin.Y == -1)
    origin = XPoint{(kScreenSize.X - size.X) / 2, (kScreenSize.Y - size.Y) / 2 - kCentreLift};
  MoveTo(widget, origin);
  widget->Open();
  if (widget->FocusOnOpen) OnSetFocus(widget);
  return form;
}

void NonMenuSystem::ClearAll(XObject*) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  // The null target addresses every receiver, so this subsystem's own clearing also comes back
  // through HandleMessage.
  MainApp::Messages()->Dispatch(message, nullptr);
}

int32_t RecordRefusalMessage(int32_t status) {
  switch (status) {
    case XPM_ERR_NO_MEDIA: return DirectMsgTypeRecordUSBNotConnect;
    case XPM_ERR_NO_SPACE: return DirectMsgTypeRecordUSBNoEnoughSpace;
    case XPM_ERR_BUSY: return DirectMsgTypeRecordTunerInUse;
    // Every other status lands here, 0 included, so ask only after a start was really refused.
    default: return DirectMsgTypeRecordFailed;
  }
}

void NonMenuSystem::ShowMessage(int32_t type) {
  // The type travels in the parameter, and the bar applies it in its Initialize.
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = type;
  OpenState(&DirectMessageBar::EwClass, parameter);
}

void NonMenuSystem::ShowConfirmDialog(int32_t type, int32_t mode) {
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = type;
  // The open mode says where the dialog was opened from; the value beside it selects its texts and
  // actions.
  parameter->OpenMode = mode;
  OpenState(&ConfirmMultiOptionDialog::EwClass, parameter);
}

void NonMenuSystem::UpdateHelp(int32_t mask, XString texts) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_UPDATE_HELP_BAR;
  message->Parameter = mask;
  auto* list = Ew::New<Structures::RefString>();
  list->Value = texts;
  message->Object = list;
  // Handled directly rather than dispatched, so the bar is up to date on return and no other
  // receiver sees the message.
  HandleMessage(message);
}

void NonMenuSystem::OnCachedEvent(Core::Event* event) {
  if (Ew::Cast<Events::XPM_EVENT_UBN_UPDATE_REMIND>(event) || Ew::Cast<Events::XPM_EVENT_UBN_MEDIA_INSERTED>(event)) {
    // These events lead to a question that needs keys, so the focus moves here first.
    TakeFocus();
    HandleUBNEvent(event);
    return;
  }
  if (!Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event) && !Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event))
    return;
  if (auto* bar = OpenForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) {
    int32_t type = bar->MessageType;
    // The set is about to turn off after an update: nothing else shows.
    if (type == DirectMsgTypeUpdateDone || type == DirectMsgTypeUSBUpdateDone) return;
    // Update failures give way to the new acquisition, whose own result can then be shown.
    if (type == DirectMsgTypeUpdateUnavailable || type == DirectMsgTypeUpdateDownloadError ||
        type == DirectMsgTypeUpdateError || type == DirectMsgTypeUpdateNetworkError)
      bar->Close();
  }
  HandleSignalEvent(event);
}

void NonMenuSystem::HandleSignalEvent(Core::Event* event) {
  SkinBin::Wrapper* device = Device();
  // The source of window 0 decides throughout; the window named in the event is only traced.
  int32_t source = device->GetCurrentSource(0);
  int32_t sourceType = device->GetSourceType(source);
  // Media playback owns the screen; acquisitions show nothing then.
  if (sourceType == Constants::SOURCE_TYPE_EXT || device->OnGetStartDemo() || device->GetActiveNetAppStatus()) {
    if (auto* bar = OpenForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) bar->Close();
    return;
  }
  auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event);
  auto* acquired = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event);
  if (!channel && !acquired) return;
  // Both events carry the same facts under different names. From here on one path serves both,
  // with `channel` null for a source event.
  int32_t reason = channel ? channel->Reason : acquired->Status;
  int32_t window = channel ? channel->Window : acquired->Window;
  int32_t count = channel ? channel->RetryCount : acquired->RetryCount;
  EwTrace("%s%$%s%i%s%i%i", u"NonMenuSystem Handle", EwClassOf(event), u"failReason", reason, u"Window", window,
          count);

  if (reason == Constants::CHANNEL_OK || reason == Constants::SOURCE_OK) {
    // A picture again: no screen saver, none to come.
    device->SetApplicationTimer(kScreenSaverSlot, 0, XRef{});
    ExitScreenSaver();
    if (auto* bar = OpenForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) bar->Close();
    // Forced, so the banner appears even if it was last shown for this same source and channel.
    ShowInfoBar(true, source);
    if (!device->IsAudioSelectedSource(source)) {
      auto* message = Ew::New<Structures::Message>();
      message->Id = Constants::MSG_SHOW_MESSAGE;
      message->Parameter = DirectMsgTypeAudioNotSelected;
      message->TargetClass = &NonMenuSystem::EwClass;
      // Queued: the warning waits until the user is free to read it.
      if (SkinBin::EventAgent* events = device->EventAgent) {
        auto* cached = Ew::New<Events::USER_EVENT_CACHED_MESSAGE>();
        cached->Message = message;
        events->InsertEvent(cached);
        events->ProcessEvents(this);
      }
    }
    if (reason == Constants::CHANNEL_OK && channel) {
      Structures::VirtualChannel* current = device->GetCurrentChannel();
      // The low signal note is for digital channels only, and only after a channel event.
      if (current && device->IsDigitalChannel(current->Major, current->Minor) && device->IsCHLowSignal())
        ShowMessage(DirectMsgTypeLowSignal);
    }
    return;
  }
  // A lock refuses for good, and at once: the PIN bar comes before any
  // digit the viewer types for it.
  if (IsLockReason(reason)) {
    // A refusal overtaken by the right PIN (typed before it came) asks nothing.
    if (device->OnGetTVAgingMode() == 0 && device->GetParentalLocksState() == kLocksActive) OpenLockPin();
    // Returns whether or not a PIN was asked for, so a lock never leads to the signal warning or
    // the screen saver delay below.
    return;
  }
  // Any other failure counts from its second pass: the first may be a
  // passing one, and shows only the banner.
  if (reason != kEmptyRingRetune && count < 2) {
    // Count 0 shows nothing, count 1 the banner if it is new, and count 2 goes on to the warning.
    // The re-tune of an empty ring goes on at any count.
    if (count == 1) ShowInfoBar(false, source);
    return;
  }
  if (device->OnGetTVAgingMode() != 0) return;
  // Nothing to watch: the screen saver comes after its delay.
  device->EnterScreenSaver();
  bool tuner = Constants::IsTunerSourceType(sourceType);
  // An analogue channel without tuner lock gets no warning, though the screen saver delay is
  // already running. A digital channel, or none at all, does get it.
  if (tuner && reason == Constants::CHANNEL_NO_TUNER_LOCK) {
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    if (current && !device->IsDigitalChannel(current->Major, current->Minor)) return;
  }
  ShowMessage(DirectMsgTypeChannelSourceWarning);
  if (!channel) return;
  // A channel numbered -1/-1 that is not in the stream means there are no channels at all. The
  // reason is changed in the event itself, so whoever reads that event later sees an empty map.
  if (channel->Channel.Major < 0 && channel->Channel.Minor < 0 && channel->Reason == Constants::CHANNEL_NOT_IN_STREAM)
    channel->Reason = Constants::CHANNEL_MAP_IS_EMPTY;
  if (channel->Reason == Constants::CHANNEL_NOT_IN_STREAM || channel->Reason == Constants::CHANNEL_MAP_IS_EMPTY)
    device->DisplayNoChannel();
}

void NonMenuSystem::OpenLockPin() {
  // The PIN bar's class comes from a registry, so nothing opens until one has been entered there.
  XClass pin = GetLockScreenClasses().ChannelLockPin;
  if (!pin) return;
  // One PIN bar at a time: a second lock report leaves the open one.
  Primitives::KeyRoutingForm* open = Manager()->FindForm(WinIDs::WIN_ID_PinEntry);
  // The window id alone does not settle it: a form with that id but of another class does not
  // count as the lock's PIN bar.
  if (open && EwCastObject(open, pin)) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = pin;
  auto* message = Ew::New<Structures::Message>();
  // Sent as a state change to this class, so that HandleMessage takes the focus before the bar
  // opens.
  message->Id = Constants::MSG_CHANGE_STATE;
  message->Object = state;
  MainApp::Messages()->Dispatch(message, &NonMenuSystem::EwClass);
}

bool NonMenuSystem::MainWindowLocked() {
  SkinBin::Wrapper* device = Device();
  if (device->GetParentalLocksState() != kLocksActive || device->OnGetTVAgingMode() != 0) return false;
  int32_t source = device->GetCurrentSource(0);
  bool tuner = Constants::IsTunerSourceType(device->GetSourceType(source));
  Structures::VirtualChannel* current = tuner ? device->GetCurrentChannel() : nullptr;
  // The refusal already came: a channel lock, or a rating or input lock.
  Core::Event* stored = device->EventAgent ? device->EventAgent->GetMainWindowAcquiredEvent() : nullptr;
  // A stored refusal counts only if it names the channel watched now. One left over from 5.1 says
  // nothing about 7.1, which is then judged by its own lock below.
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(stored)) {
    if (current && IsLockReason(channel->Reason) && channel->Channel.Major == current->Major &&
        channel->Channel.Minor == current->Minor)
      return true;
  } else if (auto* acquired = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(stored)) {
    // The same test for inputs: the refusal must name the current source, and a tuner is not
    // judged by a source event.
    if (!tuner && IsLockReason(acquired->Status) && acquired->SourceId == source) return true;
  }
  // The refusal is still on its way: the locks themselves say what it will be.
  if (tuner) return current && current->Major >= 0 && device->GetChannelLock(current);
  return device->GetSourceLock(source);
}

bool NonMenuSystem::TakeDigitForLock(Core::KeyEvent* key) {
  // The key range is tested first, so the device is asked about locks only for digits. False
  // leaves the key to the caller.
  if (!key || key->KeyCode < Core::Key0 || key->KeyCode > Core::Key9 || !MainWindowLocked()) return false;
  XClass pin = GetLockScreenClasses().ChannelLockPin;
  if (!pin) return false;
  Primitives::KeyRoutingForm* bar = Manager()->FindForm(WinIDs::WIN_ID_PinEntry);
  if (!bar || !EwCastObject(bar, pin)) {
    // Other pop-ups go before the PIN bar opens; an open PIN bar is kept, with the digits it
    // already has.
    ClearAll(this);
    bar = OpenState(pin, nullptr);
  }
  if (!bar) return false;
  OnSetFocus(bar);
  // The digit that opened the bar is passed on to it, so of 1234 typed on a locked channel the 1
  // is not lost.
  bar->DispatchEvent(key);
  return true;
}

// StartAnimation and StopAnimation must stay paired, so each is called only when the circle really
// appears or disappears. Repeating a mode changes nothing but the stacking order.
void NonMenuSystem::ShowWaitingCircle(int32_t mode, int32_t image) {
  WaitingCircle* circle = Circle;
  switch (mode) {
    case WaitingCircleShow:
      if (!circle) {
        circle = Ew::New<WaitingCircle>();
        circle->Parent = this;
        Add(circle, 0);
        // The image is chosen only when the circle is created. Showing image 2 while a circle with
        // image 1 exists keeps the old picture until WaitingCircleClear.
        if (image == 1) circle->OnSetWaitingImage(SkinBin::Art::Bitmap(Bitmaps::WaitingCircleWyr));
        else if (image == 2) circle->OnSetWaitingImage(SkinBin::Art::Bitmap(Bitmaps::RecordFlag));
        int32_t width = Core::RectWidth(circle->Bounds);
        circle->OnSetBounds(Core::RectAt(circle->Bounds, XPoint{kCircleRight - width, kCircleTop}));
        Circle = circle;
        Device()->StartAnimation();
      } else if (!circle->Visible) {
        circle->OnSetVisible(true);
        Device()->StartAnimation();
      }
      RestackTop(circle);
      break;
    case WaitingCircleHide:
      if (circle && circle->Visible) {
        // Hiding keeps the object and its image, so the next WaitingCircleShow only makes it
        // visible again.
        circle->OnSetVisible(false);
        Device()->StopAnimation();
      }
      break;
    case WaitingCircleClear:
      if (!circle) break;
      // A hidden circle has already stopped its animation; stopping again would upset the pairing.
      if (circle->Visible) Device()->StopAnimation();
      if (circle->ParentGroup.get() == this) Remove(circle);
      Circle = nullptr;
      break;
    default:
      break;
  }
}

void NonMenuSystem::ClearWaitingCircle(XObject*) {
  // The timer is stopped even when something else clears the circle; left running, it would remove
  // a circle shown later.
  WaitingCircleTimer.OnSetEnabled(false);
  ShowWaitingCircle(WaitingCircleClear, 1);
}

void NonMenuSystem::TimerStandby(XObject*) {
  // Sent through the root as an ordinary event; a subsystem not attached to a root does nothing.
  if (Core::Root* root = GetRoot()) root->DispatchEvent(Ew::New<Events::XPM_EVENT_STANDBY>());
}

void NonMenuSystem::EnterScreenSaver() {
  if (ScreenSaverWindow* open = ScreenSaver) {
    // The other pop-ups close; the open screen saver stays off the layers
    // being cleared, or nothing would show the screen saver at all.
    int32_t layer = open->Layer;
    open->Layer = 0;
    ClearAll(this);
    // The layer is put back at once, so a later MSG_CLEAR_ALL closes the screen saver like any
    // other pop-up.
    open->Layer = layer;
    return;
  }
  ClearAll(this);
  auto* saver = Ew::Cast<ScreenSaverWindow>(OpenState(&ScreenSaverWindow::EwClass, nullptr));
  if (!saver) return;
  // ExitScreenSaver and ForgetScreenSaver know the window by this reference; without it a second
  // one would open over the first.
  ScreenSaver = saver;
  // Opened by the set, not the menu: a key only ends it.
  saver->IsShortcut = false;
  saver->ReturnToPrevious = false;
}

void NonMenuSystem::ExitScreenSaver() {
  // The local pointer keeps the window at hand even if closing it clears the field;
  // ForgetScreenSaver then finds no match and returns.
  ScreenSaverWindow* saver = ScreenSaver;
  if (!saver) return;
  saver->Close();
  ForgetScreenSaver(saver);
}

void NonMenuSystem::ForgetScreenSaver(ScreenSaverWindow* window) {
  // Only the window currently held is forgotten, so a late report from an older one cannot drop
  // its successor.
  if (!window || ScreenSaver.get() != window) return;
  ScreenSaver = nullptr;
  // Still nothing to watch: the screen saver comes back after its delay.
  Device()->EnterScreenSaver();
}

int32_t NonMenuSystem::GetQuickMenuIndex(int32_t slot) const {
  // Valid slots are 0 to 15. Slot 16 or -1 reads as 0, the same as a slot never set.
  return slot >= 0 && slot < QuickMenuSlots ? QuickMenuIndexTable[slot] : 0;
}

void NonMenuSystem::SetQuickMenuIndex(int32_t slot, int32_t index) {
  // An index for a slot outside the table is dropped silently.
  if (slot >= 0 && slot < QuickMenuSlots) QuickMenuIndexTable[slot] = index;
}

void NonMenuSystem::ClearHelpBar() {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_HELP_BAR;
  // Goes straight to this subsystem's handler, which does nothing if no help bar is open.
  HandleMessage(message);
}

}  // namespace NonMenuSystem
