// Controls: groups that can be enabled, activated and focused.
#pragma once

#include "units/Core/Group.h"
#include "units/Forms/Accessories.h"

namespace Forms {

class Ctrl : public Core::Group {
  EW_CLASS()
 public:
  Ctrl(XObject* link, XHandle argument);

  void UpdateFocus(bool focused) override;
  void HandleFocus(bool focused) override;
  void HandleSelection(bool selected) override;
  XObject* DispatchEvent(Core::Event* event) override;

  // Copies the control's state into a data object (courier) and back.
  virtual XObject* GetData(XObject* data) { return data; }
  virtual XObject* SetData(XObject* data) { return data; }
  // Redraws from the control state; called on every recomputation.
  virtual void UpdateCtrlState(uint16_t, uint16_t) {}

  // Recomputes the control state; posted, so many changes cost one update per cycle.
  void ForceCtrlStateUpdate(XObject* sender = nullptr);
  void PostCtrlStateUpdate();
  void OnSetEnabled(bool value);
  bool OnGetEnabled() const { return Enabled; }
  void Activate(bool value);
  bool Apply();
  void OnSetHandler(Forms::Handler* value);
  Forms::Handler* OnGetHandler() const { return Handler; }
  void OnSetLabel(Forms::Label* value);
  Forms::Label* OnGetLabel() const { return Label; }
  void OnSetHotKey(uint16_t value) { HotKey = value; }
  uint16_t OnGetHotKey() const { return HotKey; }
  void OnSetTag(int32_t value) { Tag = value; }
  int32_t OnGetTag() const { return Tag; }
  bool HasVertSibling();
  bool HasHorzSibling();
  // Both corners are the current size: a control neither grows nor shrinks.
  XRect GetMinMaxSize();
  void PreActivate() {}

  bool Enabled = true;
  bool Active = false;
  bool PendingChange = false;
  uint16_t HotKey = 0;
  uint16_t CtrlState = 1;  // 0 disabled, 1 enabled, 2 selected, 3 focused, 4 focused and active
  Ew::Ref<Forms::Handler> Handler;
  Ew::Ref<Forms::Label> Label;
  int32_t Tag = 0;
};

}  // namespace Forms
