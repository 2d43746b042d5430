// The PIN dialogs of a channel or input a parental lock refuses: the bar
// the pop-ups open on a lock, and the dialog Mute opens from the lock
// warning. The right PIN lifts the locks until the channel or the input
// changes.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/DigitEntry.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Text.h"

namespace ParentalLocks {

class ChannelLockEnterPin : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  ChannelLockEnterPin(XObject* link, XHandle argument);

  // EXIT, BACK and key 45 do not take the bar away.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // The fourth digit: the right PIN lifts the locks and closes the bar.
  void CheckPassword(XObject* sender);

  Views::Text Message{this, 0};
  SkinBin::PinEntry PinField{this, 0};
};

class TempUnlock : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  TempUnlock(XObject* link, XHandle argument);

  // Arrows that reach the dialog move between the PIN and the buttons.
  XObject* HandleEvent(Core::Event* event) override;

  // "Done" checks the PIN typed so far; "Cancel" closes.
  void ButtonSlot(XObject* sender);

  Views::Text Prompt{this, 0};
  SkinBin::PinEntry PinField{this, 0};
  SkinBin::Button CancelButton{this, 0};
  SkinBin::Button DoneButton{this, 0};
  Views::Text Status{this, 0};
};

}  // namespace ParentalLocks
