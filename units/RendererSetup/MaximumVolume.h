// The highest volume a controller's push may set. The renderer page's row
// steps it with Left and Right or takes up to three typed digits, Down taking
// the middle volume at once; OK on the row opens the dialog, whose value
// button steps it over the whole range and whose OK hands it to the renderer.
#pragma once

#include "units/MediaSetup/ConfirmDialogs.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/SetItems.h"

namespace MediaPlayer {

class MaxVolSeptupItem : public MenuSystem::VolumeSetItem {
  EW_CLASS()
 public:
  static constexpr int32_t MiddleVolume = 50;

  MaxVolSeptupItem(XObject* link, XHandle argument);

  // OK, unless digits are being typed, opens the row's dialog.
  XObject* HandleEvent(Core::Event* event) override;
};

// A value between two arrows that always show; Left and Right step the
// option and write it at once, OK is the button's activation.
class AdjustArrowButton : public MenuSystem::AdjustItemArrow {
  EW_CLASS()
 public:
  AdjustArrowButton(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void RefreshArrow() override {}

  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }

  XSlot OnValueChanged;
};

class MaximumVolumeSetupDialog : public MediaPlayerConfirmDialogTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t HelpMask = 0x40204;

  MaximumVolumeSetupDialog(XObject* link, XHandle argument);
  void EwReInit() override;

  // Takes the option's range and value; during the renderer installation
  // Back returns to the access-control question.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // OK on the value: handed to the renderer, then the next screen.
  void DoActivate(XObject* view);
  void DoFocus(XObject* view) override;

  AdjustArrowButton VolumeButton{this, 0};

 private:
  void SetTexts();
};

}  // namespace MediaPlayer
