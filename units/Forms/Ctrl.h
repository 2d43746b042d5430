// Controls: groups that can be enabled, activated and focused.
#pragma once

#include "units/Core/Group.h"

namespace Forms {

class Handler;
class Label;

class Ctrl : public Core::Group {
  EW_CLASS()
 public:
  Ctrl(XObject* link, XHandle argument);

  // Copies the control's state into a data object (courier) and back.
  virtual XObject* GetData(XObject* data) { return data; }
  virtual XObject* SetData(XObject* data) { return data; }
  // Redraws from the control state; called on every recomputation.
  virtual void UpdateCtrlState(uint16_t, uint16_t) {}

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
