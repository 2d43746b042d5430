// Channel and guide scans.
#pragma once

#include "units/Events/EventBase.h"
#include "units/Structures/Records.h"

namespace Events {

class XPM_EVENT_CHANNEL_SCAN_PROGRESS : public Core::Event {
  EW_CLASS()
 public:
  // Sizes the array inside the event. Count stays at 99 or below, so indexing FoundChannels with
  // it never leaves the array.
  static constexpr int32_t Capacity = 100;
  XPM_EVENT_CHANNEL_SCAN_PROGRESS(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t PhysicalChannel = 0;
  int32_t Value = 0;
  int32_t Percent = 0;  // 0-100
  int32_t Count = 0;    // channels found in this step, 0-99
  // Holds references, null until filled; a reader goes from 0 to Count - 1, so a Count of 3 means
  // entries 0, 1 and 2.
  Ew::Ref<Structures::VirtualChannel> FoundChannels[Capacity];
  int32_t ScanType = 0;
};

// The way a scan ended is told by the event's class alone, so receivers tell these apart by cast.
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_FULL_SCAN_COMPLETE)
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_FULL_SCAN_ABORTED)
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_SINGLE_SCAN_ABORTED)
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_CHANNEL_MAP_FULL)

class XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Scanned = 0;
  // Starts at 0, so a percentage made from Scanned and Total needs a check before dividing.
  int32_t Total = 0;
  Ew::Ref<Structures::VirtualChannel> Channel;  // the channel being scanned
};

EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_EPG_FULL_SCAN_COMPLETE)
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_EPG_FULL_SCAN_ABORTED)
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_EPG_INFO_UPDATED)

class TMSCheckEvent : public Core::Event {
  EW_CLASS()
 public:
  TMSCheckEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;  // the guide-service account status
};

}  // namespace Events
