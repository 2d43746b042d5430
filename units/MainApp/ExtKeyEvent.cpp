/*
 * Builds a key event from plain C arguments: the exported function checks the object's class, then
 * Initialize3 stores the three extra words and sets up the key itself.
 */
#include "units/MainApp/ExtKeyEvent.h"

#include "runtime/ewdebug.h"
#include "runtime/ewstring.h"

EW_DEFINE_CLASS(MainApp::ExtKeyEvent, Core::KeyEvent)

extern "C" {
extern const Ew::ClassDescriptor __vmt_MainAppExtKeyEvent __attribute__((alias("_ZN7MainApp11ExtKeyEvent7EwClassE")));

XObject* MainAppExtKeyEvent__Initialize3(XObject* self, uint16_t keyCode, XBool down, int32_t c, int32_t d,
                                         int32_t e) {
  auto* event = self ? Ew::Cast<MainApp::ExtKeyEvent>(self) : nullptr;
  return event ? event->Initialize3(keyCode, down != 0, c, d, e) : nullptr;
}
}

namespace MainApp {

ExtKeyEvent* ExtKeyEvent::Initialize3(uint16_t keyCode, bool down, int32_t c, int32_t d, int32_t e) {
  EwTrace("%s", EwNewStringAnsi(">>>>>ExtKeyEvent.Initialize()<<<<"));
  // The words land in reverse order: c, d, e of 1, 2, 3 give Param3 = 1, Param2 = 2, Param1 = 3.
  Param1 = e;
  Param2 = d;
  Param3 = c;
  Initialize(keyCode, down);
  return this;
}

}  // namespace MainApp
