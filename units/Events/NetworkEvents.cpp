/*
 * Defines the class descriptors of the network events; an event class added to the header needs
 * its own line here.
 */
#include "units/Events/NetworkEvents.h"

EW_DEFINE_CLASS(Events::WlanScanCompleteEvent, Core::Event)
EW_DEFINE_CLASS(Events::WlanConnectCompleteEvent, Core::Event)
EW_DEFINE_CLASS(Events::NetworkTestResultsEvent, Core::Event)
EW_DEFINE_CLASS(Events::NetworkInterfaceUpEvent, Core::Event)
EW_DEFINE_CLASS(Events::NetworkInterfaceDownEvent, Core::Event)
EW_DEFINE_CLASS(Events::YahooNotifyEvent, Core::Event)
EW_DEFINE_CLASS(Events::XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS, Core::Event)
