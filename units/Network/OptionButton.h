// The option row button of the network pages, which other screens borrow as
// a text button that opens a keyboard or an option list.
#pragma once

#include "units/SkinControls/SkinControls.h"

namespace Network {

class OptionButton : public SkinBin::Button {
  EW_CLASS()
 public:
  OptionButton(XObject* link, XHandle argument);

  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  // The screen the button opens; its user reads it.
  void OnSetNextState(XClass value) { NextState = value; }
  XClass OnGetNextState() const { return NextState; }

  int32_t OptionType = 0;
  XClass NextState = nullptr;
};

}  // namespace Network
