/*
 * Keeps pending events in the inherited list and offers them again from a timer. InsertEvent
 * traverses with selector 1, so that Visit1 can remove superseded entries, and then adds the new
 * event. ProcessEvents traverses with selector 2, where Visit2 calls HandleEvent and notes
 * refusals in Unhandled, which decides whether the timer keeps running. Lookups go through a probe
 * object that MatchCriteria compares with the stored events.
 */
#include "units/Agent/EventAgent.h"

#include "units/Constants/EventCodes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(Agent::EventAgent, Structures::DuLinkList)

namespace Agent {

namespace {

// The window of a source or channel acquisition event; false for any other.
bool AcquisitionWindow(XObject* event, int32_t* window) {
  if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(event)) {
    *window = source->Window;
    return true;
  }
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    *window = channel->Window;
    return true;
  }
  return false;
}

}  // namespace

EventAgent::EventAgent(XObject* link, XHandle argument) : DuLinkList(link, argument) {
  // The timer is only configured here; a pass needs PostProcessEvents, since InsertEvent does not
  // start it either.
  Timer.OnSetBegin(FirstPassMs);
  Timer.OnSetPeriod(RetryMs);
  Timer.OnSetOnTrigger(Ew::MakeSlot<&EventAgent::ProcessEvents>(this));
}

void EventAgent::InsertEvent(Core::Event* event) {
  if (!event) return;
  // Must precede the insertion: Visit1 would otherwise meet the new event itself, find it equal
  // and delete it.
  Traverse(event, 1);
  Insert(0, event);
}

void EventAgent::DeleteEvent(Core::Event* event) {
  if (event) DeleteData(event);
}

void EventAgent::ProcessEvents(XObject*) {
  // Visit2 only ever sets the flag, so it is cleared before each pass; an empty list thus stops
  // the timer.
  Unhandled = false;
  if (!Empty()) Traverse(nullptr, 2);
  Timer.OnSetEnabled(Unhandled);
}

void EventAgent::PostProcessEvents(XObject*) { Timer.Activate(); }

bool EventAgent::HandleEvent(Core::Event*) { return false; }

Core::Event* EventAgent::FindEvent(XClass eventClass, int32_t window) {
  auto* probe = Ew::New<Structures::RefClass>();
  probe->Value = window;
  probe->Class = eventClass;
  Structures::DuLinkNode* node = FindNode(probe);
  return node ? Ew::Cast<Core::Event>(node->data) : nullptr;
}

Core::Event* EventAgent::GetWindowAcquiredEvent(int32_t window) {
  if (Core::Event* channel = FindEvent(&Events::XPM_EVENT_CHANNEL_ACQUIRED::EwClass, window)) return channel;
  return FindEvent(&Events::XPM_EVENT_SOURCE_ACQUIRED::EwClass, window);
}

Core::Event* EventAgent::GetMainWindowAcquiredEvent() { return GetWindowAcquiredEvent(0); }

Core::Event* EventAgent::GetSubWindowAcquiredEvent() { return GetWindowAcquiredEvent(1); }

int32_t EventAgent::GetMainWindowAcquiredStatus() {
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(
          FindEvent(&Events::XPM_EVENT_CHANNEL_ACQUIRED::EwClass, 0)))
    return channel->Reason;
  // Reached only without a channel event for window 0. The result is then a source status rather
  // than a channel reason, and 0 if neither is stored.
  if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(
          FindEvent(&Events::XPM_EVENT_SOURCE_ACQUIRED::EwClass, 0)))
    return source->Status;
  return 0;
}

bool EventAgent::IsMainWindowSignalAcquired() {
  if (auto* channel = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(
          FindEvent(&Events::XPM_EVENT_CHANNEL_ACQUIRED::EwClass, 0)))
    return channel->Reason == Constants::CHANNEL_OK;
  if (auto* source = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(
          FindEvent(&Events::XPM_EVENT_SOURCE_ACQUIRED::EwClass, 0)))
    return source->Status == Constants::SOURCE_OK;
  return false;
}

void EventAgent::SetTimer(int32_t period) {
  // Zero or negative periods leave the current one in place; the delay before the first pass stays
  // FirstPassMs.
  if (period > 0) Timer.OnSetPeriod(period);
}

// Drops the stored event that the new one (the parameter) supersedes: the
// acquisition event of the same window, or an event of the same class.
void EventAgent::Visit1(XObject* parameter, Structures::DuLinkNode* node) {
  XObject* stored = node->data;
  if (!parameter || !stored) return;
  int32_t newWindow = 0;
  int32_t storedWindow = 0;
  bool newAcquisition = AcquisitionWindow(parameter, &newWindow);
  bool storedAcquisition = AcquisitionWindow(stored, &storedWindow);
  // Source and channel events compete for one place per window: a channel event for window 0
  // replaces a source event for window 0 but leaves one for window 1.
  bool superseded = (newAcquisition && storedAcquisition) ? newWindow == storedWindow
                                                           : EwClassOf(parameter) == EwClassOf(stored);
  if (superseded) DeleteNode(node);
}

void EventAgent::Visit2(XObject*, Structures::DuLinkNode* node) {
  auto* event = Ew::Cast<Core::Event>(node->data);
  // One refusal is enough to keep retrying, and later successes do not reset it.
  if (event && !HandleEvent(event)) Unhandled = true;
}

bool EventAgent::MatchCriteria(XObject* datum, XObject* probe) {
  auto* criteria = Ew::Cast<Structures::RefClass>(probe);
  if (!criteria || !datum || EwClassOf(datum) != criteria->Class) return false;
  int32_t window = 0;
  // The window counts only for acquisition events; for other classes the exact class match above
  // suffices.
  return !AcquisitionWindow(datum, &window) || window == criteria->Value;
}

}  // namespace Agent
