// What the upcoming-recordings and recording-history screens share: the
// top bar with the source, the channel, the clock and the volume, the
// volume and mute keys, and the message registration.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Record {

class RecordListScreen : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ScreenTimeOut = 60000;
  static constexpr int32_t VolumeShownFor = 2000;

  RecordListScreen(XObject* link, XHandle argument);

  // Registers for messages and fills the top bar.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;

  void UpdateSourceImage(int32_t sourceType);
  // The channel part of the top bar.
  void UpdateBanner();
  void UpdateVolume(int32_t key);
  void ToggleMute();
  void ClearVolume(XObject* sender);
  // The volume, mute and volume-timer keys; false for any other key.
  bool HandleVolumeKey(int32_t key);

  Ew::String ShortDayNames[7];
  Ew::String ShortMonthNames[12];
  Core::Timer VolumeTimer{this, 0};
  Views::Frame SourceFrame{this, 0};
  Views::Image SourceIcon{this, 0};
  Views::Text SourceText{this, 0};
  Views::Frame ChannelFrame{this, 0};
  Views::Image ChannelLogo{this, 0};
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
  Views::Frame ClockFrame{this, 0};
  Views::Text ClockText{this, 0};
  Views::Text VolumeText{this, 0};

 protected:
  void CentreVolume();
};

// A text of the recording screens in the list font, left-aligned, centred
// vertically and fitted to its string.
void SetUpScreenText(Views::Text& text, XRect bounds, XString string, XColor color);
void SetUpScreenLine(Views::Line& line, XPoint from, XPoint to);
void SetUpScreenFrame(Views::Frame& frame, XRect bounds, const XVariant<XResourceData>& bitmap);
// The width its font gives the text's string.
int32_t ScreenTextWidth(const Views::Text& text);
// Moves a text to `left` keeping its top and bottom, as wide as its string.
void FitScreenText(Views::Text& text, int32_t left);

// The buttons of a framed pop-up, each centred, the first 14 pixels below
// the caption's divider and each further one 4 pixels below the one above;
// returns the bottom of the last.
int32_t StackButtons(NonMenuSystem::WyrWidgetClass& dialog, SkinBin::Button* buttons, int32_t count);

// The record menu the list screens go back to: the menu enters its class
// when the application starts; without one, Back closes the screens.
void SetRecordListsMenu(XClass menu);
XClass GetRecordListsMenu();

inline constexpr XColor TitleColor{0x17, 0xD0, 0xE5, 0xFF};
inline constexpr XColor BannerColor{0x28, 0xBC, 0xF9, 0xFF};
inline constexpr XColor RuleColor{0x78, 0x78, 0x78, 0xFF};

// The help bar of the list screens: icon and text pairs on one line.
struct HelpEntry {
  const XVariant<XResourceData>* Icon;
  int32_t IconX;
  XString Text;
  int32_t TextX;
};

}  // namespace Record
