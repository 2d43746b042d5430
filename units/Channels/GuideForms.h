// The full guide's grid and information panel: the channel view with its
// channel and programme columns under their headings, and the panel that
// shows the focused programme, the live channel's icons and the help line.
#pragma once

#include <functional>
#include <vector>

#include "units/Core/Timer.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/GuideThemeLists.h"
#include "units/Primitives/KeyRouting.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Channels {

// What the channel view and the theme view share: two panels with a line
// under their headings, a list in each, and focus moves between the lists.
class EPGColumnsForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  EPGColumnsForm(XObject* link, XHandle argument);

  // OK and the arrows the columns leave: focus between the columns.
  XObject* HandleEvent(Core::Event* event) override;

  void FocusMoved(XObject* sender);
  void FocusChangeSlot(XObject* sender);
  void ProgramChangeSlot(XObject* sender);

  void OnSetOnFocusChanged(XSlot value) { OnFocusChanged = value; }
  XSlot OnGetOnFocusChanged() const { return OnFocusChanged; }
  void OnSetOnFocusMove(XSlot value) { OnFocusMove = value; }
  XSlot OnGetOnFocusMove() const { return OnFocusMove; }
  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }

  Views::Frame LeftPanel{this, 0};
  Views::Frame RightPanel{this, 0};
  Views::Line LeftLine{this, 0};
  Views::Line RightLine{this, 0};
  Views::Text ChannelHeading{this, 0};
  Views::Text TitleHeading{this, 0};
  Views::Text DateHeading{this, 0};
  Views::Text TimeHeading{this, 0};
  XSlot OnFocusChanged;
  XSlot OnFocusMove;
  XSlot OnProgramChanged;

 protected:
  // The left panel ends at `split` and the right one starts 4 pixels on,
  // each with the line under its headings; both lists tell of focus moves.
  void SetUpColumns(int32_t split, ListForm::ListClass& left, ListForm::ListClass& right);
};

class EPGChannelForm : public EPGColumnsForm {
  EW_CLASS()
 public:
  EPGChannelForm(XObject* link, XHandle argument);

  ListForm::EPGChannelList ChannelList{this, 0};
  ListForm::EPGProgramList ProgramList{this, 0};
};

// The theme view: the theme names beside the programmes of the theme.
class EPGThemeForm : public EPGColumnsForm {
  EW_CLASS()
 public:
  EPGThemeForm(XObject* link, XHandle argument);

  ListForm::EPGThemeNameList ThemeNameList{this, 0};
  ListForm::EPGThemeProgramList ThemeProgramList{this, 0};
  Views::Text ThemesHeading{this, 0};
  // The theme name list was initialised (by the guide).
  bool ThemeListReady = false;
};

class EPGInfoForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr int32_t RefreshPeriod = 2000;
  static constexpr int32_t HelpEntries = 5;

  EPGInfoForm(XObject* link, XHandle argument);

  void OnSetThemeLayout(bool value);
  bool OnGetThemeLayout() const { return ThemeLayout; }
  void OnSetIsTheme(bool value);
  bool OnGetIsTheme() const { return IsTheme; }
  void OnSetEnableBannerRefresh(bool value);
  bool OnGetEnableBannerRefresh() const { return EnableBannerRefresh; }
  void OnSetTitle(XString value);
  XString OnGetTitle() const { return Title; }
  void OnSetDescriptionText(XString value);
  XString OnGetDescriptionText() const { return DescriptionText; }
  // Rewrites the time range from the start and Duration.
  void OnSetStartTime(Structures::LocalTime* value);
  Structures::LocalTime* OnGetStartTime() const { return StartTime; }
  void OnSetDuration(int32_t value) { Duration = value; }
  int32_t OnGetDuration() const { return Duration; }
  // The rating's place: after the icons, clear of the time range.
  void PlaceRating();
  // Keeps the help row inside the panel.
  void FitHelpRow();
  // The live channel's audio, video, caption, rating and recording icons.
  void UpdateBanner();
  void RefreshSlot(XObject* sender);
  void HideAllInfo();

  bool ThemeLayout = false;
  bool IsTheme = false;
  bool EnableBannerRefresh = true;
  Ew::String DescriptionText;
  Ew::String Title;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 0;  // minutes
  Views::Frame Background{this, 0};
  Views::Text TimeRangeText{this, 0};
  Views::Text TitleText{this, 0};
  SkinBin::TextForm DescriptionView{this, 0};
  Views::Line UpperLine{this, 0};
  Views::Line LowerLine{this, 0};
  Views::Image DolbyIcon{this, 0};
  Views::Image VideoIcon{this, 0};
  Views::Text RatingText{this, 0};
  Views::Image AudioIcon{this, 0};
  Views::Text ResolutionText{this, 0};
  Views::Image ResolutionIcon{this, 0};
  Views::Image CaptionIcon{this, 0};
  Views::Image LiveStateIcon{this, 0};
  Views::Image HelpIcons[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text HelpTexts[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Core::Timer RefreshTimer{this, 0};

 private:
  void SetHelp(int32_t entry, const XVariant<XResourceData>& icon, int32_t iconX, XString text, int32_t textX);
};

// What some views are to show, set on each view once when applied, so that
// a view whose look did not change is not drawn again.
class ViewLook {
 public:
  void Hide(Core::View* view);
  void Reveal(Core::View* view);
  void Show(Views::Image* image, const XVariant<XResourceData>& bitmap);
  void Show(Views::Text* text, XString string);
  void Apply();

 private:
  struct Entry {
    Core::View* view = nullptr;
    bool visible = false;
    Views::Image* image = nullptr;
    Resources::Bitmap* bitmap = nullptr;
    Views::Text* text = nullptr;
    XString string = nullptr;
  };
  Entry& Of(Core::View* view);
  std::vector<Entry> entries_;
};

// The rating line of the live channel and the audio, video and caption icons
// that the information panel and the mini guide's banner both show.
struct LiveIcons {
  Views::Image* Dolby;
  Views::Image* Audio;
  Views::Image* Video;
  Views::Image* Resolution;
  Views::Image* Caption;
  Views::Text* Rating;
};
void ShowLiveIcons(const LiveIcons& icons, ViewLook& look);
// The live-TV state's icon of the tuner in use: recorded or paused.
void ShowLiveState(Views::Image& icon, ViewLook& look);
// The number and name of the channel watched into two texts (a number
// "---" shows as nothing); the channel, null when there is none.
Structures::VirtualChannel* ShowChannelTexts(Views::Text& number, Views::Text& name);
// The frame of the big channel logos the top bars show.
inline constexpr int32_t ChannelLogoFrame = 2;
// The logo of the channel in the top bar, at the left of the channel's frame
// from `frameLeft`; hidden for a channel without one. Returns where the
// channel number starts, after the logo.
int32_t ShowChannelLogo(Views::Image& logo, Structures::VirtualChannel* channel, int32_t frameLeft);
// MUTE on a screen that shows the volume itself: unmuting hides the readout;
// muting shows the mute text in it, placed by `place`, until `timer` ends it.
void ToggleMuteReadout(Views::Text& readout, Core::Timer& timer, const std::function<void()>& place);
// A programme description's lines keep clear of its scroll form's edges.
void InsetDescription(SkinBin::TextForm& view);
// The day names and month abbreviations the guides' clocks show.
void LoadClockNames(Ew::String (&days)[7], Ew::String (&months)[12]);
// "Sun, Jan 1, 08:00AM" for the set's local time; null when the clock
// cannot be read.
XString GuideClockText(const Ew::String (&days)[7], const Ew::String (&months)[12]);

}  // namespace Channels
