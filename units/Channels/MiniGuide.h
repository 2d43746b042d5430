// The mini guide: the banner of a digital channel with its next programmes,
// and on a second Info key a description of the programme in focus.
#pragma once

#include "units/Core/Timer.h"
#include "units/ListForm/GuideLists.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Channels {

// The base of the mini guide's panels: a framed form placed at its origin.
class MiniGuideForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  MiniGuideForm(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void Refresh() override;
  virtual void LoadSettings() {}

  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  XPoint WidgetOrigin{0, 0};
  Views::Frame BackgroundFrame{this, 0};

 protected:
  void RefreshSlot(XObject*) { Refresh(); }
};

class ProgramForm : public MiniGuideForm {
  EW_CLASS()
 public:
  ProgramForm(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void LoadSettings() override;
  void UpdateBanner();
  void HideAllInfo();
  void FocusMove(XObject* sender);
  void UpdateEPGInfo(XObject* sender);
  // The signal indicator's image for a strength of 0-100: 0 to 5.
  static int32_t SignalImage(int32_t strength);

  void OnSetOnEPGChanged(XSlot value) { OnEPGChanged = value; }
  void OnSetOnFocusMove(XSlot value) { OnFocusMove = value; }

  XSlot OnEPGChanged;
  XSlot OnFocusMove;
  int32_t FocusedIndex = 0;
  ListForm::MiniGuideList ProgramList{this, 0};
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
  Views::Text DateText{this, 0};
  Views::Line VerticalLine{this, 0};
  Views::Line HorizontalLine{this, 0};
  Ew::String DayNames[7];
  Ew::String MonthNames[12];
  Views::ImageList SignalIndicator{this, 0};
  Views::Image DolbyIcon{this, 0};
  Views::Image VideoIcon{this, 0};
  Views::Text RatingText{this, 0};
  Views::Image AudioIcon{this, 0};
  Views::Text ResolutionText{this, 0};
  Views::Image ResolutionIcon{this, 0};
  Views::MultilineText RegionRatingText{this, 0};
  Views::Image CaptionIcon{this, 0};
  Views::Image LiveStateIcon{this, 0};
  Views::Image InputIcon{this, 0};
  Views::Image ChannelLogo{this, 0};
};

class DescriptionForm : public MiniGuideForm {
  EW_CLASS()
 public:
  DescriptionForm(XObject* link, XHandle argument);

  void OnSetDescriptionText(XString value);
  XString OnGetDescriptionText() const { return DescriptionText; }

  Ew::String DescriptionText;
  SkinBin::TextForm DescriptionView{this, 0};
};

class MiniGuideDialog : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t MiniGuideTimeOut = 15000;
  static constexpr int32_t RefreshPeriod = 2000;

  MiniGuideDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;

  // Shows the current step: the banner, then the banner and the description.
  void LoadSettings();
  // A new open panel of the class at its origin; null for another class.
  MiniGuideForm* CreateBannerForm(XClass formClass);
  void ProcessInfoKey();
  void UpdateDescription(XObject* sender);
  void RefreshSlot(XObject*) { LoadSettings(); }

  Ew::Ref<ProgramForm> Banner;
  Ew::Ref<DescriptionForm> Description;
  int32_t InfoStep = 1;
  Core::Timer RefreshTimer{this, 0};
};

}  // namespace Channels
