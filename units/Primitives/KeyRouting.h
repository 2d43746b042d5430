// The bases through which controls, screens and top-level groups take part in
// key routing: activation keys, the screen life cycle and the auto-close timer.
#pragma once

#include "runtime/ewslot.h"
#include "units/Core/Group.h"
#include "units/Core/Timer.h"
#include "units/Forms/Form.h"
#include "units/Structures/Records.h"

namespace Primitives {

// What Initialize of a screen or top-level group receives.
class KeyRoutingParameter : public XObject {
  EW_CLASS()
 public:
  KeyRoutingParameter(XObject* link, XHandle argument) : XObject(link, argument) {}

  Ew::Ref<Core::Group> Parent;
  Ew::Ref<XObject> Data;
};

inline KeyRoutingParameter* NewRoutingParameter(Core::Group* parent, XObject* data = nullptr) {
  auto* parameter = Ew::New<KeyRoutingParameter>();
  parameter->Parent = parent;
  parameter->Data = data;
  return parameter;
}

class KeyRoutingCtrl : public Forms::Ctrl {
  EW_CLASS()
 public:
  KeyRoutingCtrl(XObject* link, XHandle argument) : Forms::Ctrl(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  // Layout and update hook of the subclasses.
  virtual void Refresh() {}

  void OnSetRight(bool value) { Right = value; }
  void OnSetDown(bool value) { Down = value; }
  void OnSetLeft(bool value) { Left = value; }
  void OnSetUp(bool value) { Up = value; }
  void OnSetActivateKey(uint16_t value) { ActivateKey = value; }
  void OnSetOnActivate(XSlot value) { OnActivate = value; }
  void OnSetOnFocus(XSlot value) { OnFocus = value; }
  void OnSetOnUnfocus(XSlot value) { OnUnfocus = value; }
  void OnSetNextState(XClass value) { NextState = value; }

  bool Right = false;
  bool Down = false;
  bool Left = false;
  bool Up = false;
  uint16_t ActivateKey = Core::Ok;
  XSlot OnActivate;
  XSlot OnFocus;
  XSlot OnUnfocus;
  XClass NextState = nullptr;
};

class KeyRoutingForm : public Forms::Form {
  EW_CLASS()
 public:
  KeyRoutingForm(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event*) override { return nullptr; }
  // Takes Parent from a non-null parameter; screens then read its Data.
  virtual void Initialize(KeyRoutingParameter* parameter);
  virtual void Refresh() {}
  // Inserts the form on top of Parent, makes it modal when asked, starts the timer.
  virtual void Open();
  virtual void Close();
  virtual void HandleMessage(Structures::Message*) {}
  virtual void TimeOutSlot(XObject* sender);

  void SetTimeout(bool enabled);
  // Restarts a running count-down; a stopped timer stays stopped.
  void ResetTimeout(XObject* sender);
  void OnSetTimeOutValue(int32_t ms);
  int32_t OnGetTimeOutValue() const { return TimeOutValue; }

  void OnSetPreemptiveFocus(bool value) { PreemptiveFocus = value; }
  void OnSetFocusOnOpen(bool value) { FocusOnOpen = value; }
  void OnSetIsModal(bool value) { IsModal = value; }
  void OnSetOnTimeOut(XSlot value) { OnTimeOut = value; }
  void OnSetWinID(int32_t value) { WinID = value; }
  void OnSetLayer(int32_t value) { Layer = value; }
  void OnSetParent(Core::Group* value) { Parent = value; }
  void OnSetPrevState(XClass value) { PrevState = value; }
  void OnSetNextState(XClass value) { NextState = value; }
  void OnSetSubSystemClass(XClass value) { SubSystemClass = value; }

  bool PreemptiveFocus = false;
  bool FocusOnOpen = true;
  bool IsModal = false;
  Core::Timer TimeOutTimer{this, 0};
  XSlot OnTimeOut;
  int32_t TimeOutValue = 10000;
  int32_t WinID = 0;
  int32_t Layer = 0;
  Ew::Ref<Core::Group> Parent;
  XClass PrevState = nullptr;
  XClass NextState = nullptr;
  XClass SubSystemClass = nullptr;
};

class KeyRoutingGroup : public Core::Group {
  EW_CLASS()
 public:
  KeyRoutingGroup(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event*) override { return nullptr; }
  virtual void Initialize(KeyRoutingParameter* parameter);
  virtual void Close();
  virtual void HandleMessage(Structures::Message*) {}

  void Refresh() {}
  void Open();
  void ResetTimeout(XObject* sender);
  void OnSetTimeOutValue(int32_t ms);
  void OnSetOnTimeOut(XSlot value) { OnTimeOut = value; }
  void OnSetParent(Core::Group* value) { Parent = value; }

  Core::Timer TimeOutTimer{this, 0};
  XSlot OnTimeOut;
  int32_t TimeOutValue = 10000;
  Ew::Ref<Core::Group> Parent;
};

}  // namespace Primitives
