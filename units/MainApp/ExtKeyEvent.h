// A key event made by the media-services library, with three words of its
// own. Nothing inside the application creates one.
#pragma once

#include "units/Core/Event.h"

namespace MainApp {

class ExtKeyEvent : public Core::KeyEvent {
  EW_CLASS()
 public:
  ExtKeyEvent(XObject* link, XHandle argument) : Core::KeyEvent(link, argument) {}

  ExtKeyEvent* Initialize3(uint16_t keyCode, bool down, int32_t c, int32_t d, int32_t e);

  int32_t Param1 = 0;
  int32_t Param2 = 0;
  int32_t Param3 = 0;
};

}  // namespace MainApp

// What the media-services library uses of this class.
extern "C" {
extern const Ew::ClassDescriptor __vmt_MainAppExtKeyEvent;
// Returns the event; null when the object is not an ExtKeyEvent.
XObject* MainAppExtKeyEvent__Initialize3(XObject* self, uint16_t keyCode, XBool down, int32_t c, int32_t d,
                                         int32_t e);
}
