// Recording, disk and recorded-show playback events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

// Every field starts at zero or empty, so a sender fills in what it measured before dispatching;
// the sizes are whole megabytes.
class PVRPerfStatusEvent : public Core::Event {
  EW_CLASS()
 public:
  PVRPerfStatusEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t TestId = 0;
  int32_t Status = 0;
  Ew::String FileSystem;
  int32_t TotalMB = 0;
  int32_t FreeMB = 0;
  int32_t SpeedMBs = 0;
};

// Carries the tuner with the status, so a receiver can tell which recording has changed.
class PVRRecordStatusEvent : public Core::Event {
  EW_CLASS()
 public:
  PVRRecordStatusEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t TunerId = 0;
  int32_t Status = 0;  // Constants::XPM_RECORD_STATUS_*
};

// Status starts at 0, which reads as success, so a sender reporting a failed format must set it.
class PVRUSBFormatEvent : public Core::Event {
  EW_CLASS()
 public:
  PVRUSBFormatEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;  // 0: the format succeeded
};

class TimerRecordWarningEvent : public Core::Event {
  EW_CLASS()
 public:
  TimerRecordWarningEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t TimerId = 0;
};

// A receiver has to read DeviceRemoved as well as PlayStatus, since the two are independent
// fields.
class RecordPlaybackStatusEvent : public Core::Event {
  EW_CLASS()
 public:
  RecordPlaybackStatusEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool DeviceRemoved = false;
  int32_t Value = 0;
  int32_t PlayStatus = 0;  // 5 end reached, 6 (re)started at normal speed
};

}  // namespace Events
