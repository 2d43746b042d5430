// Source and channel acquisition and the notices the event agent keeps.
#pragma once

#include "units/Events/EventBase.h"
#include "units/Structures/Records.h"

namespace Events {

// Carries acquisition results and user notices as event objects: the sender fills the public
// fields and the receiver reads them, with no logic in between. Most classes add a Handled flag
// that starts out false and is not changed by anything in the class itself.
class XPM_EVENT_SOURCE_ACQUIRED : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_SOURCE_ACQUIRED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  int32_t SourceId = 0;
  int32_t Window = 0;  // 0 main, 1 sub
  int32_t Status = 0;  // Constants::SOURCE_*
  int32_t RetryCount = 0;
};

// Reports a channel by value together with the window and the reason.
class XPM_EVENT_CHANNEL_ACQUIRED : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_CHANNEL_ACQUIRED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  // Part of the event itself and linked to it, so it is present from construction, before any
  // channel data is filled in.
  Structures::VirtualChannel Channel{this, 0};
  int32_t Window = 0;
  int32_t Reason = 0;  // Constants::CHANNEL_*, 48 for an empty channel ring
  int32_t RetryCount = 0;
};

class XPM_EVENT_RATING_REGION_UPDATED : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_RATING_REGION_UPDATED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  int32_t Region = 0;
};

class USER_EVENT_CABLE_ON_OFF : public Core::Event {
  EW_CLASS()
 public:
  USER_EVENT_CABLE_ON_OFF(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  int32_t Medium = 0;
};

// Has no payload but Handled, which is why it is written out instead of using the plain macro.
class USER_EVENT_LAST_CHANNEL : public Core::Event {
  EW_CLASS()
 public:
  USER_EVENT_LAST_CHANNEL(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
};

// A message to deliver once the screen allows it.
class USER_EVENT_CACHED_MESSAGE : public Core::Event {
  EW_CLASS()
 public:
  USER_EVENT_CACHED_MESSAGE(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  // Empty until the sender sets it.
  Ew::Ref<Structures::Message> Message;
};

EVENTS_DECLARE_PLAIN_EVENT(USER_EVENT_OSD_UPDATE)
EVENTS_DECLARE_PLAIN_EVENT(USER_EVENT_OSD_RESTART)

}  // namespace Events
