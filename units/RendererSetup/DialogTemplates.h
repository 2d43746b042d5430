// The media player's framed dialog bases: the plain framed dialog, the
// Yes/No question with replaceable actions, and the framed dialog with a
// message and a restricted set of keys.
#pragma once

#include "runtime/ewresource.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

// A framed pop-up that its time-out does not close; OK opens NextState.
class MediaPlayerDialogTemplate : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  MediaPlayerDialogTemplate(XObject* link, XHandle argument);

  // OK opens NextState; Exit and key 45 end a renderer installation, then
  // close every pop-up.
  XObject* HandleEvent(Core::Event* event) override;
};

// A Yes/No question with its own two buttons; Yes moves on, No goes back.
class MediaPlayerConfirmDialog : public NonMenuSystem::ConfirmOptionDialog {
  EW_CLASS()
 public:
  MediaPlayerConfirmDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void OnSetYesButtonLabel(XString label) override;
  void OnSetNoButtonLabel(XString label) override;
  // Signals OnYesSlot, then moves on to NextState.
  virtual void DoYesMethod();
  // Signals OnNoSlot, then goes back to PrevState.
  virtual void DoNoMethod();

  // The activation of both buttons.
  void DoActivate(XObject* sender);
  XSlot OnGetOnYesSlot() const { return OnYesSlot; }
  void OnSetOnYesSlot(XSlot value) { OnYesSlot = value; }
  XSlot OnGetOnNoSlot() const { return OnNoSlot; }
  void OnSetOnNoSlot(XSlot value) { OnNoSlot = value; }

  XSlot OnYesSlot;
  XSlot OnNoSlot;
  SkinBin::Button YesButton{this, 0};
  SkinBin::Button NoButton{this, 0};
};

// A framed dialog with a message; keys other than OK, Exit, Menu, Left,
// Right, red, Back and 45 are swallowed.
class MediaPlayerConfirmDialogTemplate : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  MediaPlayerConfirmDialogTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // The help bar names the keys of the focused button.
  virtual void DoFocus(XObject* view);

  Views::MultilineText MessageText{this, 0};
};

// The device interface's flag of a renderer installation under way.
void EndRendererInstallation();

// A text of the renderer set-up, its "\n" made a line break.
XString RendererText(const XVariant<XStringConst>& text);

}  // namespace MediaPlayer
