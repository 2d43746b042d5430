// The renderer set-up page of the menus: the installation, the renderer on
// or off, the device name, the controllers and the maximum volume.
#pragma once

#include "units/MenuSystem/ThirdMenu.h"

namespace MediaPlayer {

// The screens of the renderer's set-up that later pieces add; null until then.
struct RendererScreenClasses {
  XClass AccessControl = nullptr;
  XClass RegistrationQuestion = nullptr;
  XClass ControllerSetup = nullptr;
  XClass MaximumVolume = nullptr;
};
RendererScreenClasses& RendererScreens();

// DLNA with (on) or without the renderer, kept as the set's settings.
void ApplyRenderer(bool on);

class MediaRenderSetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Installation, MediaRenderer, DeviceName, ControllerSetup, MaximumVolume, RowCount };

  MediaRenderSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // Returning to the page ends an installation.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void DoActivate(XObject* sender) override;

  // The renderer row's value changed: the renderer on or off.
  void RenderEnable(XObject* sender);
  // The maximum-volume row entered or left typing: its help shows.
  void DoNumberEditChange(XObject* sender);

  Ew::Ref<MenuSystem::SubMenuItem> Rows[RowCount];

 private:
  void SetTexts();
};

// Whether only approved controllers may push, and which they are.
class MediaControllerSetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  enum Row { AccessControl, SelectController, RowCount };

  MediaControllerSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // The controller list is only for access control on.
  void RefreshGrayout(XObject* sender);

  Ew::Ref<MenuSystem::SubMenuItem> Rows[RowCount];
};

// Makes the menus' "Media Renderer Setup" entries open the page.
void RegisterRendererSetup();

}  // namespace MediaPlayer
