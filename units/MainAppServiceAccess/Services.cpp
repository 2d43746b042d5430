/*
 * Each accessor fetches a shared auto object by name with the class it expects, so callers reach
 * the service without holding it themselves. DeviceStore instead goes through the device interface
 * to the store linked there. SendMessage builds a message and leaves its delivery to the message
 * agent.
 */
#include "units/MainAppServiceAccess/Services.h"

#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"

namespace MainApp {

SkinBin::Wrapper* DeviceInterface() { return Ew::GetAutoObject<SkinBin::Wrapper>(Wrapper); }
PersistentData::PersistentData* Store() {
  return Ew::GetAutoObject<::PersistentData::PersistentData>(PersistentData);
}
PersistentData::PersistentData* DeviceStore() { return DeviceInterface()->PersistentData.get(); }
SkinBin::EventAgent* EventQueue() { return Ew::GetAutoObject<SkinBin::EventAgent>(EventAgent); }
Agent::MessageAgent* Messages() { return Ew::GetAutoObject<Agent::MessageAgent>(MessageAgent); }
SkinBin::WidgetManager* Widgets() { return Ew::GetAutoObject<SkinBin::WidgetManager>(WidgetManager); }
Media::MediaWrapper* MediaServices() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

XString Text(const char* text) { return EwNewStringAnsi(text); }

void TraceText(const char* text) { EwTrace("%s", Text(text)); }

// The class goes both into the message and to Dispatch, so a receiver reads the same target that
// the dispatch was given.
void SendMessage(int32_t id, int32_t parameter, XClass targetClass) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  message->TargetClass = targetClass;
  Messages()->Dispatch(message, targetClass);
}

}  // namespace MainApp
