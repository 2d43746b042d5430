// The pop-up subsystem: the group that holds pop-up widgets, bars and dialogs,
// opens them on request and clears all pop-up layers at once.
#pragma once

#include "units/SubSystem/SubSystem.h"

namespace NonMenuSystem {

class NonMenuSystem;

// The base of every pop-up widget: a short auto-close time after which all
// pop-ups are cleared.
class WidgetClass : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  WidgetClass(XObject* link, XHandle argument);

  void ClearAll(XObject* sender);

  // (-1, -1): centre the widget.
  XPoint WidgetOrigin{-1, -1};
  // The pop-up subsystem that opened the widget.
  Ew::Ref<NonMenuSystem> OwnerSubSystem;
};

class NonMenuSystem : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  NonMenuSystem(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {}

  // Also registers the subsystem with the message agent.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;

  // Closes every pop-up layer.
  void ClearAll(XObject* sender);
};

}  // namespace NonMenuSystem
