/*
 * Defines the class records of the software-update events, each derived from Core::Event.
 */
#include "units/Events/UpdateEvents.h"

EW_DEFINE_CLASS(Events::XPM_EVENT_UBN_UPDATE_REMIND, Core::Event)
EW_DEFINE_CLASS(Events::XPM_EVENT_UBN_RESULT, Core::Event)
EW_DEFINE_CLASS(Events::XPM_EVENT_UBN_MEDIA_INSERTED, Core::Event)
