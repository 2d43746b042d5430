// Approving media controllers: the installation's question whether to
// register controllers now, and the dialog with the controller list whose
// Done applies what the user ticked.
#pragma once

#include "units/RendererSetup/ControllerList.h"
#include "units/RendererSetup/DialogTemplates.h"

namespace MediaPlayer {

// Yes opens the controller list, No goes on to the maximum volume.
class SelectMediaControllerConfirmDialog : public MediaPlayerConfirmDialog {
  EW_CLASS()
 public:
  SelectMediaControllerConfirmDialog(XObject* link, XHandle argument);
  void EwReInit() override;
  void DoNoMethod() override;
};

class SelectMediaControllerDialog : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t DoneHelpMask = 0x41A00;
  static constexpr int32_t ListHelpMask = 0x49A00;

  SelectMediaControllerDialog(XObject* link, XHandle argument);
  void EwReInit() override;

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Left and Right move between the list and Done; red reads the list
  // anew, blue removes the focused controller from it and reads it anew.
  XObject* HandleEvent(Core::Event* event) override;

  // The help bar of the focused control.
  void UpdateHelp(XObject* control);
  // Approves the ticked controllers, withdraws the others, then goes on.
  void DoDone(XObject* sender);

  Views::Text AddressHeading{this, 0};
  SkinBin::Button DoneButton{this, 0};
  ListForm::MediaControllerList ControllerList{this, 0};
  Views::Text NameHeading{this, 0};

 private:
  void SetTexts();
  void ReadList();
};

// Makes the controller screens the renderer set-up's.
void RegisterControllerDialogs();

}  // namespace MediaPlayer
