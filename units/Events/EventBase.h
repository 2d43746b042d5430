// Shared declarations of the event classes.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"
#include "units/Core/Event.h"

// An event class without data of its own: the class itself is the message.
#define EVENTS_DECLARE_PLAIN_EVENT(Name)                                   \
  class Name : public Core::Event {                                        \
    EW_CLASS()                                                             \
   public:                                                                 \
    Name(XObject* link, XHandle argument) : Core::Event(link, argument) {} \
  };
