// The full-screen programme guide: the live picture shrunk into a window at
// the lower left, a banner with the channel, tuner and clock, the channel
// and programme columns and the panel of the focused programme.
#pragma once

#include "units/Channels/GuideForms.h"
#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace Channels {

class FullEPGDialog : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t GuideTimeOut = 60000;
  static constexpr int32_t ClockPeriod = 2000;
  static constexpr int32_t VolumeShownFor = 2000;

  FullEPGDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Also gives the picture the whole screen again.
  void Close() override;
  void HandleMessage(Structures::Message* message) override;

  // The channel watched, its number, name and logo.
  void UpdateBanner();
  void RefreshSlot(XObject* sender);
  void UpdateEPGInfo(XObject* sender);
  void ChannelChangeSlot(XObject* sender);
  void UpdateVolume(int32_t key);
  void ToggleMute();
  void ClearVolume(XObject* sender);
  // The theme view and the channel view change places (Green).
  void ToggleTheme();
  XString GetFocusedProgramTitle() const { return InfoForm.Title; }
  XString GetFocusedProgramSubtitle() const { return InfoForm.DescriptionText; }

  Views::Frame ChannelFrame{this, 0};
  Views::Frame DateFrame{this, 0};
  Views::Frame VideoFrame{this, 0};
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
  Views::Text DateText{this, 0};
  EPGInfoForm InfoForm{this, 0};
  Views::Frame TunerFrame{this, 0};
  Views::Text TunerText{this, 0};
  Ew::String DayNames[7];
  Ew::String MonthNames[12];
  Views::Text VolumeText{this, 0};
  Core::Timer VolumeTimer{this, 0};
  Core::Timer ClockTimer{this, 0};
  Views::Image RecordFlagImage{this, 0};
  EPGChannelForm ChannelForm{this, 0};
  Views::Image ChannelLogo{this, 0};
  EPGThemeForm ThemeForm{this, 0};

 private:
  // The theme view is shown (and could be: without the IsTheme test).
  bool ThemeCondition();
  bool ThemeViewCondition();
  void ShowThemeView(bool theme);
  void ShowDate();
  void ChannelAcquired(Core::Event* event);
};

// Enters the guides with the pop-up subsystem and the guide lists; the
// application does it once when it starts.
void RegisterGuideScreens();

}  // namespace Channels
