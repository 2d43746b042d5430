// The renderer installation's first dialogs: the renderer on or off, and the
// name controllers see the set by.
#pragma once

#include "units/RendererSetup/DialogTemplates.h"

namespace MediaPlayer {

// Whether controllers may see the set by this name: at most 64 characters,
// none of # $ @ [ \ ] ^ ` { } ~, no blank at its end; empty is allowed.
bool DeviceNameAccepted(XString name);

class MediaRendererOnOffDialog : public MediaPlayerConfirmDialog {
  EW_CLASS()
 public:
  MediaRendererOnOffDialog(XObject* link, XHandle argument);
  void EwReInit() override;

  // DLNA with the renderer, kept as the set's renderer setting.
  void EnableMediaRenderer(XObject* sender);
  // DLNA without the renderer, kept likewise.
  void DisableMediaRenderer(XObject* sender);
};

// Whether only approved controllers may push: On asks about registering
// them, Off goes on to the maximum volume.
class AccessControlSelectDialog : public MediaPlayerConfirmDialog {
  EW_CLASS()
 public:
  AccessControlSelectDialog(XObject* link, XHandle argument);
  void EwReInit() override;
  void DoYesMethod() override;
  void DoNoMethod() override;
};

class DeviceNameSetupDialog : public MediaPlayerConfirmDialogTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t InvalidNameShownMs = 2000;

  DeviceNameSetupDialog(XObject* link, XHandle argument);
  void EwReInit() override;

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  void Refresh() override;
  void Close() override;
  void DoFocus(XObject* view) override;

  // Hides the dialog and opens the on-screen keyboard with `name`.
  void OpenKeyboard(XString name);
  // The invalid-name message ran out: the keyboard again, with the old name.
  void InvalidNameTimedOut(XObject* sender);

  Views::Text Label{this, 0};
  SkinBin::Button NameButton{this, 0};
  SkinBin::Button DoneButton{this, 0};
  SkinBin::Button ResetButton{this, 0};
  Ew::Ref<NonMenuSystem::DirectMessageBar> MessageBar;

 private:
  void ShowAgain();
  void SetTexts();
};

}  // namespace MediaPlayer
