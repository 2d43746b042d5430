/*
 * Sets up the object's timers and start-up state, and reports acquired channels to the GUI root as
 * events. The one-shot timer ends in EnableRecordLastChannel, which stops it and turns recording
 * back on; the other ticks into ApplicationTimerOut once a minute. Initialize is separate from the
 * constructor and must run before LastChannel can be relied on to be non-null.
 */
#include "units/Wrapper/Wrapper.h"

#include "units/Events/AcquisitionEvents.h"
#include "units/Wrapper/Trace.h"

EW_DEFINE_CLASS(Wrapper::Wrapper, XObject)

namespace Wrapper {

Wrapper::Wrapper(XObject* link, XHandle argument) : XObject(link, argument) {
  VersionText = EwNewStringAnsi("0.1");
  RecordLastChannelTimer.OnSetBegin(5000);
  RecordLastChannelTimer.OnSetPeriod(0);
  RecordLastChannelTimer.OnSetOnTrigger(Ew::MakeSlot<&Wrapper::OnRecordLastChannelTimer>(this));
  // The first expiry comes one period after the start.
  CountDownTimer.OnSetBegin(0);
  CountDownTimer.OnSetPeriod(60000);
  CountDownTimer.OnSetOnTrigger(Ew::MakeSlot<&Wrapper::ApplicationTimerOut>(this));
}

void Wrapper::Initialize() {
  Window = 0;
  OSDLock = false;
  AnimationCount = 0;
  // A repeated call keeps the channel already stored; only an empty reference gets the -1/-1
  // placeholder.
  if (!LastChannel) LastChannel = NewChannel(-1, -1);
}

bool Wrapper::GetOSDLock() {
  if (!OSDLock) return false;
  TraceLine::Text("OSD is locked. Please disable the OSD lock!!!");
  return true;
}

int32_t Wrapper::StartAnimation() { return ++AnimationCount; }

int32_t Wrapper::StopAnimation() {
  // Stopping at zero keeps a surplus stop from cancelling a later start.
  if (AnimationCount > 0) --AnimationCount;
  return AnimationCount;
}

bool Wrapper::EnableRecordLastChannel() {
  RecordLastChannelTimer.OnSetEnabled(false);
  LastChannelRecording = true;
  return true;
}

void Wrapper::OnRecordLastChannelTimer(XObject*) { EnableRecordLastChannel(); }

void Wrapper::DispatchChannelAcquired(int32_t window, int32_t major, int32_t minor, int32_t reason) {
  // Without a root the notice is dropped, not queued for later.
  if (!Root) return;
  auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  event->Window = window;
  event->Channel.Major = major;
  event->Channel.Minor = minor;
  event->Reason = reason;
  Root->DispatchEvent(event);
}

Structures::VirtualChannel* Wrapper::NewChannel(int32_t major, int32_t minor) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = minor;
  return channel;
}

}  // namespace Wrapper
