// Screen switching: a request names the screen to show; the subsystem that
// owns that screen opens it, and a request made elsewhere is forwarded there
// as a message.
#pragma once

#include "units/Primitives/KeyRouting.h"

namespace SubSystem {

class State : public XObject {
  EW_CLASS()
 public:
  State(XObject* link, XHandle argument) : XObject(link, argument) {}

  XClass Class = nullptr;
  Ew::Ref<XObject> Parameter;
  // An existing form to show instead of a new instance of Class.
  Ew::Ref<Primitives::KeyRoutingForm> Form;
  XClass NextState = nullptr;
  XClass PrevState = nullptr;
};

class SubSystemClass : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  SubSystemClass(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {}

  // Prefers a neighbouring form that asks for the focus, the nearer one above first.
  Core::View* FindFocusable(Core::View* view) override;
  // Forms added or removed here enter or leave the widget manager.
  void Add(Core::View* view, int32_t order) override;
  void Remove(Core::View* view) override;
  // Returns the form of the request: one of this subsystem's, or one
  // forwarded to the subsystem that owns it; null for an invalid request.
  virtual Primitives::KeyRoutingForm* ChangeState(State* state);

  void OnSetManageWidget(bool value) { ManageWidget = value; }

  bool ManageWidget = true;
};

class MenuSystemClass : public SubSystemClass {
  EW_CLASS()
 public:
  MenuSystemClass(XObject* link, XHandle argument) : SubSystemClass(link, argument) {}

  // Which item is current at a menu level; the menu subsystem remembers it.
  virtual void SetMenuIndex(int32_t, int32_t) {}
  virtual int32_t GetMenuIndex(int32_t) { return 1; }
  void MenuTimeout() {}
};

}  // namespace SubSystem
