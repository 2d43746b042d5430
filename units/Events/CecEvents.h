// HDMI-CEC events.
#pragma once

#include "units/Events/EventBase.h"

namespace Events {

// Carries HDMI-CEC news as event objects whose public fields the sender fills after construction.
// Numbers start at 0, so a field left unset looks the same as a real 0.
class CEC_EVENT_NAME_UPDATED : public Core::Event {
  EW_CLASS()
 public:
  CEC_EVENT_NAME_UPDATED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t SourceId = 0;
  Ew::String Name;
};

class CEC_EVENT_SOURCE_DETECTED : public Core::Event {
  EW_CLASS()
 public:
  CEC_EVENT_SOURCE_DETECTED(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  // HDMI-CEC logical addresses are four bits wide and 0 belongs to the TV, so this is a different
  // numbering from SourceId.
  uint8_t LogicalAddress = 0;
  int32_t SourceId = 0;  // the HDMI input on which a signal appeared
};

class CEC_EVENT_UPDATE_STRING : public Core::Event {
  EW_CLASS()
 public:
  CEC_EVENT_UPDATE_STRING(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Id = 0;
  Ew::String Text;
};

class CEC_EVENT_UPDATE_DECK_STATUS : public Core::Event {
  EW_CLASS()
 public:
  CEC_EVENT_UPDATE_DECK_STATUS(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;
};

// The macro supplies the closing semicolon itself, so none follows.
EVENTS_DECLARE_PLAIN_EVENT(CEC_EVENT_UPDATE_FEATURES_STATUS)

class CEC_EVENT_UPDATE_AUDIO_STATUS : public Core::Event {
  EW_CLASS()
 public:
  CEC_EVENT_UPDATE_AUDIO_STATUS(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Status = 0;
};

}  // namespace Events
