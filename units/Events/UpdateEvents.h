// Software-update events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

class XPM_EVENT_UBN_UPDATE_REMIND : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_UBN_UPDATE_REMIND(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
};

class XPM_EVENT_UBN_RESULT : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_UBN_RESULT(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Result = 0;  // 0 success, else the failure code
  Ew::String Text;
};

class XPM_EVENT_UBN_MEDIA_INSERTED : public Core::Event {
  EW_CLASS()
 public:
  XPM_EVENT_UBN_MEDIA_INSERTED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  bool Handled = false;
  Ew::String Path;  // the update file found on the medium
};

}  // namespace Events
