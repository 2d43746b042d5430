/*
 * Defines the shared service objects without an init function, so each starts as its class
 * constructs it.
 */
#include "units/MainAppServices/AutoObjects.h"

namespace MainApp {
EW_DEFINE_AUTOOBJECT(WidgetManager, nullptr)
EW_DEFINE_AUTOOBJECT(PersistentData, nullptr)
EW_DEFINE_AUTOOBJECT(EventAgent, nullptr)
EW_DEFINE_AUTOOBJECT(MessageAgent, nullptr)
EW_DEFINE_AUTOOBJECT(OptionDB, nullptr)
}  // namespace MainApp
