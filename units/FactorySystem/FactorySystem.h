// The factory subsystem: the group that holds the factory and service screens.
#pragma once

#include "units/SubSystem/SubSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"

namespace FactorySystem {

class FactorySystem;

// The base of every factory and service screen.
class WidgetClass : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  WidgetClass(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void Refresh() override;

  FactorySystem* OnGetFactorySystem() const;
  void OnSetFactorySystem(FactorySystem* value);
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  Views::Rectangle Background{this, 0};
  Views::Frame BackgroundFrame{this, 0};
  Ew::Ref<FactorySystem> OwnerSubSystem;
  XPoint WidgetOrigin{100, 100};
};

class FactorySystem : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  FactorySystem(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {}

  // Also registers with the message agent.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  // Only MSG_CLEAR_ALL: closes the factory screens; the mode indicator and
  // the status check stay.
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;
  // Sends MSG_CLEAR_ALL to every registered receiver.
  void ClearAll(XObject* sender);
};

}  // namespace FactorySystem
