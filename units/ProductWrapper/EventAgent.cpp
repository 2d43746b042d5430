/*
 * Decides for each pending event whether it takes effect now, has to wait or is finished, and
 * turns accepted ones into pop-up messages, tuner calls or a stored setting. ProcessEvents runs
 * the base class's pass and then sets the pace of the next one. HandleEvent does the work per
 * event, asking CheckHandle whether the screen is free and KeepEventUnhandled whether a failure
 * gets another pass. Progress is kept in the event objects: Handled stops work from being
 * repeated, RetryCount counts failed passes. Wrapper's IsTuningChannel makes cable and
 * last-channel requests wait.
 */
#include "units/ProductWrapper/EventAgent.h"

#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/UpdateEvents.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(SkinBin::EventAgent, Agent::EventAgent)

namespace SkinBin {

namespace {

bool IsAcquisition(Core::Event* event) {
  return Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event) || Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event);
}

// A parental lock refused the picture: no passing failure, and the viewer
// must be asked for the PIN before anything else is typed.
bool IsLockRefusal(Core::Event* event) {
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event))
    return Constants::IsLockReason(channel->Reason);
  // An event of neither type answers false, so a true answer proves that one of the two casts
  // succeeds. ProcessEvents relies on this.
  auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event);
  return source && Constants::IsLockReason(source->Status);
}

// The message-bar types that a new acquisition report must not cover.
bool IsBlockingMessage(int32_t type) {
  return type == DirectMsgTypeSleepTimer || type == DirectMsgType3DDetected || type == DirectMsgTypeNoSignalTimer ||
         type == DirectMsgTypeAutoPowerTimer;
}

}  // namespace

void EventAgent::ProcessEvents(XObject* sender) {
  // In aging mode the base pass is skipped and the timer keeps its settings; only the
  // post-processing step is signalled.
  if (Wrapper && Wrapper->TVAgingMode != 0) {
    EwSignal(Ew::MakeSlot<&Agent::EventAgent::PostProcessEvents>(static_cast<Agent::EventAgent*>(this)), this);
    return;
  }
  Agent::EventAgent::ProcessEvents(sender);
  // A lock's refusal that a screen in use holds back is looked at again
  // soon, so that the PIN bar comes as that screen closes.
  Core::Event* main = GetMainWindowAcquiredEvent();
  auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(main);
  auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(main);
  // The order of the tests matters: once IsLockRefusal is true, main is a channel or a source
  // event, so source can be dereferenced when channel is null.
  bool lockWaits = Unhandled && IsLockRefusal(main) && !(channel ? channel->Handled : source->Handled);
  // Both the first delay and the period change together. With a lock waiting they are 200 ms;
  // otherwise the base class's usual pace is put back, so the fast polling ends once the refusal
  // has been handled.
  Timer.OnSetBegin(lockWaits ? LockRetryMs : FirstPassMs);
  Timer.OnSetPeriod(lockWaits ? LockRetryMs : RetryMs);
}

bool EventAgent::CheckWidgetInOperation(bool lockRefusal) {
  // The queries are optional hooks: one that is not set counts as "not in use" and holds nothing
  // back.
  const ScreenQueries& q = GetScreenQueries();
  // Any screen beyond these four blocks, even for a lock. The channel entry and the info banner
  // are exempt here because the finer tests below decide about them: they block only while digits
  // are being typed or when a key brought the banner up.
  if (q.HasWidgetExcept &&
      q.HasWidgetExcept(WidgetManager,
                        NewIdList({WIN_ID_MuteBar, WIN_ID_DirectMessageBar, WIN_ID_InfoBanner, WIN_ID_ChannelEntry})))
    return true;
  // The channel entry and the banner of a channel change do not hold back
  // the PIN bar: the digits typed next are the PIN's.
  if (lockRefusal) return false;
  if (q.IsChannelEntryTyping && q.IsChannelEntryTyping(WidgetManager)) return true;
  return q.IsInfoBannerFromKey && q.IsInfoBannerFromKey(WidgetManager);
}

// Gate for HandleEvent: false means "not now", and the event is left unchanged for a later pass.
// Only acquisitions and cached messages depend on what is on screen; other events pass as soon as
// there is a widget manager.
bool EventAgent::CheckHandle(Core::Event* event) {
  if (!WidgetManager) return false;
  bool acquisition = IsAcquisition(event);
  if (!acquisition && !Ew::Cast<Events::USER_EVENT_CACHED_MESSAGE>(event)) return true;
  // A cached message passes false here, so it also waits for channel typing and for a banner
  // opened by a key, which a lock refusal does not.
  if (CheckWidgetInOperation(acquisition && IsLockRefusal(event))) return false;
  const ScreenQueries& q = GetScreenQueries();
  int32_t shown = q.DirectMessageType ? q.DirectMessageType(WidgetManager) : -1;
  if (IsBlockingMessage(shown)) return false;
  // One more bar type holds back acquisitions but lets cached messages through.
  if (acquisition) return shown != DirectMsgTypeYahooWarning;
  return true;
}

// Answers true while a failure should get another pass, and counts that pass in the event. Calling
// it has a side effect, so HandleEvent calls it once per pass and only after CheckHandle has
// agreed.
bool EventAgent::KeepEventUnhandled(Core::Event* event) {
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    if (channel->Reason == Constants::CHANNEL_OK || channel->Reason == 48) return false;
    // A lock is no passing failure: reported at once, never retried.
    if (IsLockRefusal(event) || channel->RetryCount >= MaxRetries) return false;
    ++channel->RetryCount;
    // First failure: the count goes from 0 to 1, the answer is true and the event stays open.
    // Second failure: the count becomes 2 and the event is finished.
    return channel->RetryCount < 2;
  }
  if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event)) {
    if (source->Status == Constants::SOURCE_OK || IsLockRefusal(event)) return false;
    // The count stops at MaxRetries because HandleEvent can keep a failed HDMI source open far
    // beyond the second pass.
    if (source->RetryCount < MaxRetries) ++source->RetryCount;
    return source->RetryCount < 2;
  }
  return false;
}

void EventAgent::SendToPopups(int32_t id, XObject* object, int32_t parameter) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Object = object;
  message->Parameter = parameter;
  XClass popups = GetScreenQueries().PopupSystemClass;
  message->TargetClass = popups;
  // Without a pop-up subsystem there is nobody to show it to.
  if (popups) MessageAgent->Dispatch(message, popups);
}

// Names no target class, so unlike SendToPopups it does not depend on a pop-up subsystem being
// present.
void EventAgent::SendToAll(int32_t id) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  MessageAgent->Dispatch(message, nullptr);
}

bool EventAgent::HandleEvent(Core::Event* event) {
  // The helpers below use these members without checking them again, so this test has to come
  // first.
  if (!Wrapper || !WidgetManager || !MessageAgent || !event) return false;

  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    if (channel->Handled) return true;
    if (!CheckHandle(event)) return false;
    channel->Handled = !KeepEventUnhandled(event);
    // Only a report for the channel now tuned reaches the pop-ups; one for a channel already left
    // is still settled but stays silent. The message goes out even when the event remains open for
    // its second pass.
    Structures::VirtualChannel* current = Wrapper->GetCurrentChannel();
    if (current && current->Major == channel->Channel.Major && current->Minor == channel->Channel.Minor)
      SendToPopups(MSG_EVENT_CACHED, event, -1);
    return channel->Handled;
  }

  if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event)) {
    if (source->Handled) return true;
    if (!CheckHandle(event)) return false;
    if (source->Status == Constants::SOURCE_OK) {
      Structures::VideoContentInfo* video = Wrapper->GetVideoContentInfo(0);
      // The new status is written into the event before KeepEventUnhandled runs, so this format is
      // treated as a failure, and later passes see the failure without asking for the video
      // details again.
      if (video && video->Lines == 576 && video->FrameRate == 6) source->Status = Constants::SOURCE_INVALID_FORMAT;
    }
    source->Handled = !KeepEventUnhandled(event);
    int32_t current = Wrapper->GetCurrentSource(0);
    int32_t type = Wrapper->GetSourceType(current);
    // A failed HDMI source is reopened whatever the retry count says, so each later pass reports
    // it again until its status changes. The two lock statuses are excepted and end after one
    // report.
    if ((type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER) && source->Status != Constants::SOURCE_OK &&
        source->Status != Constants::SOURCE_RATING_LOCK && source->Status != Constants::SOURCE_SOURCE_LOCK)
      source->Handled = false;
    EwTrace("%s%i%s%i%s%i", EwNewStringAnsi("EventAgent handle Source Acquired "), source->Handled ? 1 : 0,
            EwNewStringAnsi(" source "), source->SourceId, EwNewStringAnsi(" current "), current);
    if (source->SourceId == current) {
      // While the HDMI input is muted, the messages on screen are cleared instead of the status
      // being shown.
      if (Wrapper->IsHDMIAvMuted()) SendToAll(Constants::MSG_CLEAR_ALL);
      else SendToPopups(MSG_EVENT_CACHED, event, -1);
    }
    return source->Handled;
  }

  if (auto* region = Ew::Cast<Events::XPM_EVENT_RATING_REGION_UPDATED>(event)) {
    if (region->Handled) return true;
    region->Handled = true;
    // Without persistent storage the event still counts as handled; the region is just not saved.
    if (PersistentData) PersistentData->PutInteger(EwNewStringAnsi("RRTRegion"), region->Region);
    return true;
  }

  if (auto* wakeup = Ew::Cast<Events::USER_EVENT_TIMER_WAKEUP>(event)) {
    // Switched on by its On Timer, the set switches itself off again after an
    // hour unless a key is pressed; a recording timer's wake-up leaves it on.
    if (!wakeup->Handled && Wrapper->OnTimerJustDue()) Wrapper->StartOnTimerShutdownTimer();
    wakeup->Handled = true;
    return true;
  }

  if (auto* cable = Ew::Cast<Events::USER_EVENT_CABLE_ON_OFF>(event)) {
    if (cable->Handled) return true;
    // During tuning the request is refused before Handled is set, so it stays open and is carried
    // out afterwards.
    if (Wrapper->IsTuningChannel) return false;
    cable->Handled = true;
    // Retuning happens only when the medium really differs; a repeated request for the current one
    // is simply finished.
    if (cable->Medium != Wrapper->GetMedium()) {
      Wrapper->SetMedium(cable->Medium);
      Wrapper->CableOnOffTuning();
    }
    return true;
  }

  if (auto* last = Ew::Cast<Events::USER_EVENT_LAST_CHANNEL>(event)) {
    if (last->Handled) return true;
    if (Wrapper->IsTuningChannel) return false;
    last->Handled = true;
    SendToAll(Constants::MSG_CLEAR_ALL);
    HandleLastChannel();
    return true;
  }

  if (auto* remind = Ew::Cast<Events::XPM_EVENT_UBN_UPDATE_REMIND>(event)) {
    if (remind->Handled) return true;
    remind->Handled = true;
    SendToPopups(MSG_EVENT_CACHED, event, -1);
    return true;
  }

  if (auto* media = Ew::Cast<Events::XPM_EVENT_UBN_MEDIA_INSERTED>(event)) {
    if (media->Handled) return true;
    media->Handled = true;
    SendToPopups(MSG_EVENT_CACHED, event, -1);
    return true;
  }

  if (auto* cached = Ew::Cast<Events::USER_EVENT_CACHED_MESSAGE>(event)) {
    if (cached->Handled) return true;
    if (!CheckHandle(event)) return false;
    // Marked before dispatching, so the message is not sent a second time if this event is met
    // again meanwhile.
    cached->Handled = true;
    if (Structures::Message* message = cached->Message) MessageAgent->Dispatch(message, message->TargetClass);
    return true;
  }

  return false;
}

void EventAgent::HandleLastChannel() {
  // A stored return point takes precedence over the normal history and is cleared first, so it
  // serves once. A negative Major marks a source whose number is in Minor: (-1, 3) selects source
  // 3, while (7, 1) tunes channel 7-1.
  if (Structures::VirtualChannel* point = Wrapper->ReturnPoint) {
    Wrapper->ReturnPoint = nullptr;
    if (point->Major < 0) Wrapper->SetSource(0, point->Minor);
    else Wrapper->SetChannel(point->Major, point->Minor, true, true);
    return;
  }
  bool failed = true;
  if (Wrapper->IsTunerSource()) {
    // Zero means the tuner accepted the change. IsTuningChannel is then raised here, which makes
    // HandleEvent hold back further cable and last-channel requests.
    if (Wrapper->SetLastChannel() == 0) {
      Wrapper->IsTuningChannel = true;
      failed = false;
    }
  }
  // Reached with failed still true on a non-tuner source or when there was no channel to return
  // to. The previous source is tried next, and the viewer is told only if that fails too.
  if (failed && !Wrapper->SetLastSource()) SendToPopups(MSG_SHOW_MESSAGE, nullptr, DirectMsgTypeNotAvailable);
}

}  // namespace SkinBin
