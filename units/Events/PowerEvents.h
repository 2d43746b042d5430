// Power, timer and system-state events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

// 1 power key, 2 timer, 3 forced on, 4 external device, 5 ageing mode.
class XPM_EVENT_WAKEUP : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_WAKEUP(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Reason = 0;
};

// 1 power key, 2 timer, 3 forced on, 4 display power management, 5 sleep
// timer, 6 no-signal timer expired, 7 forced power-down.
class XPM_EVENT_STANDBY : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_STANDBY(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Reason = 0;
};

class XPM_EVENT_TV101_STATE : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_TV101_STATE(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t State = 0;  // 1 while the TV101 mode is on
};

class XPM_EVENT_DPMS : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_DPMS(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Code = 0;  // 840 announces the power-down, 880 and above request it
};

class XPM_EVENT_SET_AGINGMODE : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_SET_AGINGMODE(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Mode = 0;
};

EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_FACTORY_RESET)

class XPM_EVENT_FAN_ERROR : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_FAN_ERROR(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  uint8_t Shutdown = 0;  // 1: power down at once
  uint8_t Warning = 0;   // 1: show the fan warning
};

EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_USB_OVERCURRENT)

class USER_EVENT_TIMER_WAKEUP : public Core::Event {
  EW_CLASS()
 public:
  USER_EVENT_TIMER_WAKEUP(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool AppRunning = false;  // the application object existed at the wake-up
  bool Handled = false;
};

class TimerStandbyEvent : public Core::Event {
  EW_CLASS()
 public:
  TimerStandbyEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t TimerId = 0;
};

EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_TIMER_NOTIFY)

class XPM_EVENT_EMERGENCY_ALERT : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_EMERGENCY_ALERT(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Active = false;
};

class XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  Ew::String Key;  // the register-table key that changed
};

class VideoResolutionChangedEvent : public Core::Event {
  EW_CLASS()
 public:
  VideoResolutionChangedEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Resolution = 0;
};

class XPM_EVENT_REPORT_3DMODE : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_REPORT_3DMODE(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t TransitionType = 0;  // 1: the 3D state was entered
  int32_t SourceId = 0;
  int32_t PresWindow = 0;
  int32_t Format = 0;
};

}  // namespace Events
