/*
 * Sets the size and time-out of the base dialog and turns OK into a change to the screen named by
 * NextState, while other keys go on to the pop-up base class.
 */
#include "units/MediaBrowser/DialogTemplate.h"

#include "units/Core/Geometry.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SubSystem/SubSystem.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerDialogTemplate, NonMenuSystem::WyrWidgetClass)

namespace MediaPlayer {

MediaPlayerDialogTemplate::MediaPlayerDialogTemplate(XObject* link, XHandle argument)
    : WyrWidgetClass(link, argument) {
  // A minute without a key closes nothing.
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(60000);
  FrameWidth = 0;
  OnSetBounds(Core::MakeRect(0, 0, 450, 200));
}

XObject* MediaPlayerDialogTemplate::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    if (key->KeyCode == Core::Ok && OwnerSubSystem) {
      auto* state = Ew::New<SubSystem::State>();
      // NextState has to be set before OK is pressed; the next screen gets the class alone,
      // without a parameter.
      state->Class = NextState;
      Close();
      OwnerSubSystem->ChangeState(state);
      return this;
    }
    // No return here: the base class still has to handle the key itself.
    if (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear)
      MainApp::DeviceInterface()->OnSetIsMediaRenderInstallation(false);
  }
  return WyrWidgetClass::HandleEvent(event);
}

}  // namespace MediaPlayer
