/*
 * Defines the class descriptors of the key and factory-command events.
 */
#include "units/Events/KeyEvents.h"

EW_DEFINE_CLASS(Events::XPM_EVENT_KEY, Core::KeyEvent)
EW_DEFINE_CLASS(Events::XPM_EVENT_FACTORY_COMMAND, Core::Event)
