/*
 * Defines the device interface's auto object, also without an init function.
 */
#include "units/MainAppServices/Wrapper.h"

namespace MainApp {
EW_DEFINE_AUTOOBJECT(Wrapper, nullptr)
}  // namespace MainApp
