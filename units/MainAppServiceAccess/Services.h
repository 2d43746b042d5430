// The shared services as the power states and the application group reach
// them: the same auto objects the root holds.
#pragma once

#include "runtime/ewrt.h"

namespace Agent {
class MessageAgent;
}
namespace PersistentData {
class PersistentData;
}
namespace SkinBin {
class EventAgent;
class WidgetManager;
class Wrapper;
}  // namespace SkinBin
namespace Media {
class MediaWrapper;
}
namespace Structures {
class Message;
}

namespace MainApp {

SkinBin::Wrapper* DeviceInterface();
PersistentData::PersistentData* Store();
// The store the device interface holds; null until the root has linked it.
PersistentData::PersistentData* DeviceStore();
SkinBin::EventAgent* EventQueue();
Agent::MessageAgent* Messages();
SkinBin::WidgetManager* Widgets();
Media::MediaWrapper* MediaServices();

XString Text(const char* text);
void TraceText(const char* text);
// A new message to the registered forms of a class (null: all of them).
void SendMessage(int32_t id, int32_t parameter, XClass targetClass);

}  // namespace MainApp
