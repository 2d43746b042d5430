// The "View Mode" pop-up: the picture-size choices as a framed list that
// applies the focused choice at once.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace NonMenuSystem {

// One choice of the list; the focus bitmap forms the focus bar, and a
// disabled choice keeps its grey text while focused.
class PictureSizeItem : public ::Button::IconButton {
  EW_CLASS()
 public:
  PictureSizeItem(XObject* link, XHandle argument);

  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;
};

class PictureSizeDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  PictureSizeDialog(XObject* link, XHandle argument);

  // One item per choice of the option; the current size gets the focus.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // OK closes; Up and Down (and the picture-size key) move round the list.
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // The focus reached an item: its choice is applied unless it is disabled.
  void SetViewMode(XObject* sender);

  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetOptionType(int32_t value) { OptionType = value; }

  bool KeepAspectFlags = false;
  int32_t ChoiceCount = 0;
  int32_t OptionType;

 private:
  void MoveFocus(bool down);
};

}  // namespace NonMenuSystem
