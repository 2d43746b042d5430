// The time-shift bar over live television: a channel banner above, the
// buffer window below with the buffered amount, where playback stands and
// the trick-play state; its trick keys steer the time-shift.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"
#include "units/SubSystem/SubSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Record {

// The time-shift play states the bar shows.
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_PAUSE = 1;
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_PLAY = 2;
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD = 3;
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_SLOW_FORWARD = 4;
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_FAST_BACKWARD = 5;
inline constexpr int32_t XPM_TIMESHIFT_PLAY_STATE_SLOW_BACKWARD = 6;

class TimeshiftStatusDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  // The buffer bar's width, which the marker's offset is measured in.
  static constexpr int32_t BarLeft = 160, BarRight = 630;

  TimeshiftStatusDialog(XObject* link, XHandle argument);

  // Play, pause, the wind and skip keys, Yellow and Blue go to the set's
  // time-shift; the rest to the pop-up base.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void LoadSettings();
  void UpdateBanner();
  void HideAllInfo();
  void StatusCheckSlot(XObject* sender);
  void OnSetPlayState(int32_t state);
  void OnSetPlayRate(int32_t rate);
  int32_t OnGetPlayState() const { return PlayState; }
  int32_t OnGetPlayRate() const { return PlayRate; }
  // The rate text for the rate step in the play state: "x4" winding fast,
  // "x1/4" slowly, nothing at normal speed.
  void ShowRate();

  // The window's length in seconds for the set's duration setting (its
  // minutes, 5 to 240); 0 for a setting it does not know.
  static int32_t WindowSeconds(int32_t setting);

  Ew::String DayNames[7];
  Ew::String MonthNames[12];
  bool HasProgram = true;
  Core::Timer StatusTimer{this, 0};
  Ew::Ref<Structures::LocalTime> WindowStart;
  Ew::Ref<Structures::LocalTime> CurrentTime;
  int32_t DurationSeconds = 0;
  Ew::Ref<Structures::EventInfo> ProgramInfo;
  int32_t PlayState = XPM_TIMESHIFT_PLAY_STATE_PLAY;
  int32_t PlayRate = 2;

  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
  Views::Text DateText{this, 0};
  Views::Line BannerLine{this, 0};
  Views::Image DolbyIcon{this, 0};
  Views::Image DefinitionIcon{this, 0};
  Views::Text RatingText{this, 0};
  Views::Image AudioModeIcon{this, 0};
  Views::Text ResolutionText{this, 0};
  Views::Image ResolutionIcon{this, 0};
  Views::Image CaptionIcon{this, 0};
  Views::Image RecordingStateIcon{this, 0};
  Views::Image InputIcon{this, 0};
  Views::Frame TimeshiftFrame{this, 0};
  Views::Text WindowStartText{this, 0};
  Views::Text WindowEndText{this, 0};
  SkinBin::ProgressWyr BufferBar{this, 0};
  Views::Image PlayStateIcon{this, 0};
  Views::Text RateText{this, 0};
  Views::Text ProgramTitleText{this, 0};
  SkinBin::ProgressWyr PositionBar{this, 0};
  Views::Line PositionMarker{this, 0};
  Views::Text PositionTimeText{this, 0};
  Views::Text ProgramTimesText{this, 0};
  Views::Image ChannelLogo{this, 0};
};

// Opens the bar through a subsystem (the menu's, the quick menu's or the
// pop-ups') with the open mode; `previous` is where Back returns (the quick
// menu when it opened the bar), null to close or go back to the menu. The
// bar, null when nothing opened.
TimeshiftStatusDialog* OpenTimeshiftStatus(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous);

}  // namespace Record
