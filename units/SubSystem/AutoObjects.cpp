/*
 * Defines the shared MessageAgent and WidgetManager objects that other units reach.
 */
#include "units/SubSystem/AutoObjects.h"

namespace MainApp {
EW_DEFINE_AUTOOBJECT(MessageAgent, nullptr)
EW_DEFINE_AUTOOBJECT(WidgetManager, nullptr)
}  // namespace MainApp
