// The shared services as the menu pages reach them, and the messages they
// send among themselves.
#pragma once

#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Structures/Records.h"

namespace MenuSystem {

// The integer parameter of MSG_CHANGE_APPEARANCE among the menu forms.
inline constexpr int32_t AppearanceShow = 1;
inline constexpr int32_t AppearanceHide = 2;
inline constexpr int32_t AppearanceFocus = 3;
inline constexpr int32_t AppearancePinCreated = 11;

// Dispatches a message to the registered forms of a class (null: all of them).
inline void SendMenuMessage(int32_t id, int32_t parameter, XClass target, XObject* object = nullptr) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  message->Object = object;
  MainApp::Messages()->Dispatch(message, target);
}

}  // namespace MenuSystem
