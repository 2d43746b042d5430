// The option pages of the sound: SOUND, its advanced page and the hidden
// equaliser page that a front-panel key combination opens from there. Every
// value changes in place; a change heard while muted ends the mute.
#pragma once

#include "units/MenuSystem/ThirdMenu.h"

namespace MenuSystem {

class SoundMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { kMTS, kBalance, kBass, kTreble, kAdvanced, kDynamicVolume, kDynamicRangeControl, kRowCount };

  SoundMenu(XObject* link, XHandle argument);
  // Dynamic range control is offered only where it can act.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Keeps dynamic volume and dynamic range control from both being on, and
  // unmutes so that the change is heard.
  void UpdateSoundSettings(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[kRowCount];
};

class AdvancedSoundSettingsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  // The hidden combination: this key from the front panel while the other is held.
  static constexpr uint16_t kComboPressedKey = Core::Right;
  static constexpr uint16_t kComboHeldKey = Core::Menu;

  AdvancedSoundSettingsMenu(XObject* link, XHandle argument);
  XObject* DispatchEvent(Core::Event* event) override;
  void ExitMuteState(XObject* sender);
  void ShowAudEQMenu();
};

class AudysseyEQMenu : public ThirdMenu {
  EW_CLASS()
 public:
  AudysseyEQMenu(XObject* link, XHandle argument);
  void ExitMuteState(XObject* sender);
};

}  // namespace MenuSystem
