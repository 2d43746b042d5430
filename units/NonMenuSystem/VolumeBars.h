// The bars of the volume and mute keys: the television's own, and the ones
// that only show the keys while an HDMI-CEC amplifier takes the sound.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace OptionDatabase {
class OptionDataClass;
}

namespace NonMenuSystem {

class VolumeMuteBar : public WyrWidgetClass {
  EW_CLASS()
 public:
  VolumeMuteBar(XObject* link, XHandle argument);

  // Loads the option again so the bar opens on its current value.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // EXIT, BACK and key 45 close this bar alone.
  XObject* HandleEvent(Core::Event* event) override;
  virtual void OnSetOptionType(int32_t id) { OptionType = id; }
  int32_t OnGetOptionType() const { return OptionType; }

  int32_t OptionType = 0;

 protected:
  // The option of OptionType, or null.
  OptionDatabase::OptionDataClass* Option() const;
  // A sound key of the other kind: the controller swaps the bar.
  XObject* HandToController(Core::Event* event);
};

class CommonVolumeBar : public VolumeMuteBar {
  EW_CLASS()
 public:
  CommonVolumeBar(XObject* link, XHandle argument);

  void OnSetOptionType(int32_t id) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // The slider moved: the volume follows at once.
  void DoVolumeChanged(XObject* sender);

  SkinBin::ProgressWyr Slider{this, 0};
  Views::Text ValueText{this, 0};
  Views::Image Icon{this, 0};
};

class CommonMuteBar : public VolumeMuteBar {
  EW_CLASS()
 public:
  CommonMuteBar(XObject* link, XHandle argument);

  void OnSetOptionType(int32_t id) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void ToggleMute();
  int32_t OnGetMuteIndex() const { return MuteIndex; }
  void OnSetMuteIndex(int32_t value) { MuteIndex = value; }

  Views::Image Icon{this, 0};
  int32_t MuteIndex = 0;
  // Indexed by MuteIndex: 1 half mute, 2 full mute.
  Ew::Ref<Resources::Bitmap> MuteIcons[3];
  int32_t MuteCount = 0;
};

class AmplifierVolumeBar : public VolumeMuteBar {
  EW_CLASS()
 public:
  AmplifierVolumeBar(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  Views::Image Icon{this, 0};
  Views::Image Direction{this, 0};
};

class AmplifierMuteBar : public VolumeMuteBar {
  EW_CLASS()
 public:
  AmplifierMuteBar(XObject* link, XHandle argument);

  void OnSetOptionType(int32_t id) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // Only shows the step: the amplifier mutes itself.
  void ToggleMute();
  int32_t OnGetMuteIndex() const { return MuteIndex; }
  void OnSetMuteIndex(int32_t value) { MuteIndex = value; }

  Views::Image Icon{this, 0};
  int32_t MuteIndex = 0;
  int32_t MuteCount = 0;
};

}  // namespace NonMenuSystem
