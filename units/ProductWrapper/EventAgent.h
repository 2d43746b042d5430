// The product's event agent: holds acquisition events back while the user is
// busy with a pop-up, lets a failed acquisition wait one retry before it is
// reported, forwards what the pop-ups must show, and carries out the cable
// switch and the last-channel request.
#pragma once

#include "units/Agent/EventAgent.h"
#include "units/Agent/MessageAgent.h"
#include "units/PersistentData/PersistentData.h"

namespace SkinBin {

class Wrapper;

class EventAgent : public Agent::EventAgent {
  EW_CLASS()
 public:
  static constexpr int32_t MaxRetries = 100;
  // How soon a held-back lock refusal is looked at again.
  static constexpr int32_t LockRetryMs = 200;

  EventAgent(XObject* link, XHandle argument) : Agent::EventAgent(link, argument) {}

  Ew::Ref<::SkinBin::Wrapper> Wrapper;
  Ew::Ref<XObject> WidgetManager;
  Ew::Ref<Agent::MessageAgent> MessageAgent;
  Ew::Ref<::PersistentData::PersistentData> PersistentData;

  void ProcessEvents(XObject* sender = nullptr) override;
  bool HandleEvent(Core::Event* event) override;
  bool CheckHandle(Core::Event* event);
  // Whether a pop-up in use holds acquisition reports back; a lock's
  // refusal waits for fewer of them.
  bool CheckWidgetInOperation(bool lockRefusal = false);
  static bool KeepEventUnhandled(Core::Event* event);

 private:
  void SendToPopups(int32_t id, XObject* object, int32_t parameter);
  void SendToAll(int32_t id);
  void HandleLastChannel();
};

}  // namespace SkinBin
