// The running television application: the menu, pop-up and factory
// subsystems, the order in which they are offered the events no screen
// consumed, and the system events that belong to no screen.
#pragma once

#include "units/Primitives/KeyRouting.h"

namespace MenuSystem {
class MenuSystem;
}
namespace NonMenuSystem {
class NonMenuSystem;
}
namespace FactorySystem {
class FactorySystem;
}
namespace SkinBin {
class Wrapper;
}

namespace MainApp {

class ActiveApp : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  ActiveApp(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {}

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  // The factory status check, while open, is offered each key before the
  // focus path; everything else takes the focus path.
  XObject* DispatchEvent(Core::Event* event) override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;

  // Creates the subsystem object of that class once.
  void InitSubSystem(XClass subsystemClass);
  // Offers the event to the subsystems its routing string names, in order.
  XObject* MapEventHandler(Core::Event* event);
  // The routing string of an event: letters "m", "n", "f"; "" for none.
  static const char* RoutingOf(Core::Event* event);

  Ew::Ref<::MenuSystem::MenuSystem> MenuSystem;
  Ew::Ref<::NonMenuSystem::NonMenuSystem> NonMenuSystem;
  Ew::Ref<::FactorySystem::FactorySystem> FactorySystem;
  // Bit 5 of the network application's status at the previous notice.
  bool NetAppNoticeShown = false;

 private:
  SkinBin::Wrapper* Device() const;
  void AddCurrentSourceHistory();
  XObject* HandleAcquisition(Core::Event* event);
  XObject* HandleSystemEvent(Core::Event* event);
  void SendToPopups(int32_t id, int32_t parameter);
  void SendToAll(int32_t id);
};

}  // namespace MainApp
