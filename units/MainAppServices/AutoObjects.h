// The shared services that every subsystem reaches by name. Each is created
// on first use with the class the caller names; the root fetches them with
// the classes noted here, so everyone gets the same object.
#pragma once

#include "runtime/ewobject.h"
#include "units/MainAppServices/Wrapper.h"

namespace MainApp {
// A SkinBin::WidgetManager.
extern const XAutoObject WidgetManager;
// A PersistentData::PersistentData.
extern const XAutoObject PersistentData;
// A SkinBin::EventAgent.
extern const XAutoObject EventAgent;
// An Agent::MessageAgent.
extern const XAutoObject MessageAgent;
// A SkinBin::OptionDatabaseClass.
extern const XAutoObject OptionDB;
}  // namespace MainApp
