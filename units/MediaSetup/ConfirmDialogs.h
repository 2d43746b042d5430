// The media player's confirmation dialogs: the Yes/No question whose two
// actions the renderer and controller set-up replace, the framed message
// dialog of the photo-frame and volume set-up, and the question that offers
// to open the media player when a USB medium is plugged in.
#pragma once

#include "units/MediaBrowser/EntryDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

class MediaPlayerConfirmDialog : public NonMenuSystem::ConfirmOptionDialog {
  EW_CLASS()
 public:
  MediaPlayerConfirmDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void OnSetYesButtonLabel(XString label) override;
  void OnSetNoButtonLabel(XString label) override;

  // Yes signals OnYesSlot and moves on; No signals OnNoSlot and goes back.
  virtual void DoYesMethod();
  virtual void DoNoMethod();
  // The activation action of both buttons.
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

// A framed message with option buttons; only the keys that move, choose or
// leave reach it, the rest (volume, digits) are swallowed.
class MediaPlayerConfirmDialogTemplate : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  MediaPlayerConfirmDialogTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // A focused option button puts its help on the help bar.
  virtual void DoFocus(XObject* view);

  Views::MultilineText MessageText{this, 0};
};

// "Open Media Player?" for the medium just plugged in; it closes when that
// medium is pulled again.
class MediaPlayerOpenConfirmDialog : public MediaPlayerConfirmDialog {
  EW_CLASS()
 public:
  MediaPlayerOpenConfirmDialog(XObject* link, XHandle argument);

  // Reads the medium from a SelectedParam and closes every other pop-up.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  // No on a FAT disk offers to format it, as plugging it in would have.
  void DoNoMethod() override;

  int32_t RemovableCode = -1;

 private:
  void CloseOtherPopups();
};

// The menu that Yes opens lives with the device selection; it is registered
// there at start (null: Yes only closes the question).
void RegisterUSBMediaPlayerMenu(XClass menu);
XClass USBMediaPlayerMenuClass();

}  // namespace MediaPlayer
