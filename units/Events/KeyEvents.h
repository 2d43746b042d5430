// Key and factory-command events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

class XPM_EVENT_KEY : public Core::KeyEvent {
  EW_CLASS()
 public:
  XPM_EVENT_KEY(XObject* link, XHandle argument) : Core::KeyEvent(link, argument) {}
  int32_t FrontPanel = 0;  // 1 front panel, 0 remote control
};

class XPM_EVENT_FACTORY_COMMAND : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_FACTORY_COMMAND(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  // 0 open a result menu, 1 show a value, 2 execute a raw remote command,
  // 3 show a message.
  int32_t Mode = 0;
  XClass Class = nullptr;  // the form class to open
  // In mode 3 bits 0-3 carry a key to post; bits 16-19 = 1 restrict the
  // message to factory mode.
  int32_t Value = 0;
  Ew::String Text;
  // Mode 2 only: the command came as a discrete key of the remote, not from
  // the factory-command interpreter.
  bool Discrete = false;
};

}  // namespace Events
