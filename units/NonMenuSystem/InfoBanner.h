// The channel and input banner of live television: a transparent full-screen
// pop-up that hosts small banner forms (basic, guide, HDMI signal, misc),
// reloaded on a period so that it follows signal, audio and rating changes.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace Structures {
class VideoContentInfo;
}

namespace NonMenuSystem {

// Info-type mask: which forms the banner shows.
inline constexpr int32_t BannerInfoBasic = 1;
inline constexpr int32_t BannerInfoEPG = 2;
inline constexpr int32_t BannerInfoMisc = 4;
inline constexpr int32_t BannerInfoHDMI = 8;

// The base of the banner's forms: a framed panel placed at its own origin.
class BannerForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  BannerForm(XObject* link, XHandle argument);

  virtual void LoadSettings() {}
  void Refresh() override;
  void OnSetBounds(XRect value) override;
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  XPoint WidgetOrigin{0, 0};
  Views::Image BackgroundImage{this, 0};
  Views::Frame BackgroundFrame{this, 0};

 protected:
  void RefreshSlot(XObject*) { Refresh(); }
};

// Input, channel, signal, audio, picture, caption and rating of what is shown.
class BannerBasicInfo : public BannerForm {
  EW_CLASS()
 public:
  BannerBasicInfo(XObject* link, XHandle argument);

  void LoadSettings() override;
  void HideAllInfo();
  void ShowRatingInfo();
  void OnSetHasEPG(bool value) { HasEPG = value; }
  bool OnGetHasEPG() const { return HasEPG; }

  bool HasEPG = false;
  Views::Image InputIcon{this, 0};
  Views::Text SourceText{this, 0};
  Views::ImageList SignalIndicator{this, 0};
  Views::Image ChannelLogo{this, 0};
  Views::Text ChannelNumber{this, 0};
  Views::Text ChannelName{this, 0};
  Views::Image SDHDIcon{this, 0};
  Views::Image NTSCIcon{this, 0};
  Views::Image ResolutionImage{this, 0};
  Views::Text PCTimingText{this, 0};
  Views::Image DolbyIcon{this, 0};
  Views::Image SecondAudioIcon{this, 0};
  Views::Image AudioIcon{this, 0};
  Views::Image CaptionIcon{this, 0};
  Views::Text RatingText{this, 0};

 private:
  void ShowAudio(int32_t format, int32_t mode, bool dolbyPlus);
  void ShowLines(int32_t lines);
  // A PC timing: its bitmap, or the timing text when there is none.
  void ShowPCTiming(Structures::VideoContentInfo* video);
  void FitSourceText();
  void FitChannelName();
};

// The programme now on (index 0) or next (index 1) of a digital channel.
class BannerEPGInfo : public BannerForm {
  EW_CLASS()
 public:
  BannerEPGInfo(XObject* link, XHandle argument);

  void LoadSettings() override;
  void Refresh() override;
  void OnSetEPGIndex(int32_t index) { EPGIndex = index; }
  int32_t OnGetEPGIndex() const { return EPGIndex; }

  int32_t EPGIndex = 0;
  Views::Text TimeText{this, 0};
  Views::Text TitleText{this, 0};
  Views::MultilineText DescriptionText{this, 0};
};

// The signal details of an HDMI or DVI input.
class BannerHDMIInfo : public BannerForm {
  EW_CLASS()
 public:
  static constexpr int32_t Lines = 9;

  BannerHDMIInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void LoadSettings() override;
  void Refresh() override;
  // The rate of a video record's frame-rate code: its number and "Hz", or
  // "Other" for a code the rate table does not hold.
  static XString GetFrameRateString(int32_t code);
  static XString GetColorDepthString(int32_t code);

  Views::Text Labels[Lines] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                               {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text Values[Lines] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                               {this, 0}, {this, 0}, {this, 0}, {this, 0}};

 private:
  void SetValue(int32_t line, XString value);
};

// 3D mode and format, the game-time limit and the memorized channel.
class BannerMiscInfo : public BannerForm {
  EW_CLASS()
 public:
  BannerMiscInfo(XObject* link, XHandle argument);

  void LoadSettings() override;

  Views::Text ThreeDModeText{this, 0};
  Views::Text ThreeDFormatText{this, 0};
  Views::Image GameTimeIcon{this, 0};
  Views::Text GameTimeText{this, 0};
  Views::Text MemorizedText{this, 0};
};

class InfoBanner : public WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t RefreshBegin = 2000;
  static constexpr int32_t RefreshPeriod = 4000;
  static constexpr int32_t GuideTimeOut = 60000;

  InfoBanner(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void FakeInit() override {}
  void ProcessInfoKey();
  int32_t GetInfoType();
  // Creates, reloads or closes the forms for the current info type.
  void LoadSettings();
  // A new open form of the class, placed at its origin; null for a class
  // that is not a banner form.
  BannerForm* CreateBannerForm(XClass formClass);

  void OnSetInfoKeyPressed(bool value);
  bool OnGetInfoKeyPressed() const { return InfoKeyPressed; }
  bool OnGetIsEPGDisplayed();

  bool InfoKeyPressed = false;
  Ew::Ref<BannerBasicInfo> BasicInfo;
  Ew::Ref<BannerEPGInfo> EPGInfo;
  Ew::Ref<BannerMiscInfo> MiscInfo;
  Ew::Ref<BannerHDMIInfo> HDMIInfo;
  int32_t InfoKeyCount = 0;
  Core::Timer RefreshTimer{this, 0};

  // Whether the open banner shows the Info-key view, for the event agent.
  static bool IsOpenedByInfoKey(XObject* widgetManager);

 private:
  void RefreshSlot(XObject*) { LoadSettings(); }
  template <class T>
  void LoadForm(Ew::Ref<T>& form, int32_t mask, int32_t value);
};

}  // namespace NonMenuSystem
