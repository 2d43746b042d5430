// The shared services as the menu pages reach them, and the messages they
// send among themselves.
#pragma once

#include "units/Agent/MessageAgent.h"
#include "units/MainApp/Wrapper.h"
#include "units/SkinBin/Wrapper.h"
#include "units/SubSystem/AutoObjects.h"

namespace MenuSystem {

// The integer parameter of MSG_CHANGE_APPEARANCE among the menu forms.
inline constexpr int32_t AppearanceShow = 1;
inline constexpr int32_t AppearanceHide = 2;
inline constexpr int32_t AppearanceFocus = 3;
inline constexpr int32_t AppearancePinCreated = 11;

inline Agent::MessageAgent* MenuMessages() {
  return Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
}

inline SkinBin::Wrapper* MenuDevice() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

// Dispatches a message to the registered forms of a class (null: all of them).
inline void SendMenuMessage(int32_t id, int32_t parameter, XClass target, XObject* object = nullptr) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  message->Object = object;
  MenuMessages()->Dispatch(message, target);
}

}  // namespace MenuSystem
