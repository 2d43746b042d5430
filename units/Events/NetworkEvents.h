// Network and network-application events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

// Carries the outcome of network operations and changes of state as event objects. The class tells
// the receiver what happened and the public fields, filled by the sender, give the details.
class WlanScanCompleteEvent : public Core::Event {
  EW_CLASS()
 public:
  WlanScanCompleteEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;
};

class WlanConnectCompleteEvent : public Core::Event {
  EW_CLASS()
 public:
  WlanConnectCompleteEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;  // Constants::XPM_NETWORK_CONNECT_STATUS_*, else a security error
};

// Carries one speed and two separate results, so a receiver has to look at both before it treats
// the test as passed.
class NetworkTestResultsEvent : public Core::Event {
  EW_CLASS()
 public:
  NetworkTestResultsEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t SpeedKbps = 0;
  int32_t FirstResult = 0;   // Constants::XPM_NETWORK_TEST_RESULT_*
  int32_t SecondResult = 0;
};

// Up and down are separate classes with the same field: the direction is in the class, and
// Secondary only qualifies the interface.
class NetworkInterfaceUpEvent : public Core::Event {
  EW_CLASS()
 public:
  NetworkInterfaceUpEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Secondary = 0;
};

class NetworkInterfaceDownEvent : public Core::Event {
  EW_CLASS()
 public:
  NetworkInterfaceDownEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Secondary = 0;
};

class YahooNotifyEvent : public Core::Event {
  EW_CLASS()
 public:
  YahooNotifyEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t State = 0;
};

// Has no fields, so a receiver must fetch the current status elsewhere.
EVENTS_DECLARE_PLAIN_EVENT(XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS)

}  // namespace Events
