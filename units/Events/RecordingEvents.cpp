/*
 * Defines the class records of the recording and playback events, which carry data and no
 * behaviour.
 */
#include "units/Events/RecordingEvents.h"

EW_DEFINE_CLASS(Events::PVRPerfStatusEvent, Core::Event)
EW_DEFINE_CLASS(Events::PVRRecordStatusEvent, Core::Event)
EW_DEFINE_CLASS(Events::PVRUSBFormatEvent, Core::Event)
EW_DEFINE_CLASS(Events::TimerRecordWarningEvent, Core::Event)
EW_DEFINE_CLASS(Events::RecordPlaybackStatusEvent, Core::Event)
