// The programme information of the recording screens: the pane under the
// recording history's list, the pop-up panel of a schedule, and the quick
// list of the last three recordings.
#pragma once

#include "units/Primitives/KeyRouting.h"
#include "units/Record/RecordedLists.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Record {

// What the three share: title, time range, description, caption mark and
// rating text.
class ProgrammeInfoForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  ProgrammeInfoForm(XObject* link, XHandle argument);

  void OnSetTitle(XString value);
  XString OnGetTitle() const { return Title; }
  void OnSetDescriptionText(XString value);
  XString OnGetDescriptionText() const { return DescriptionText; }
  // Rewrites the time range from the start and Duration, which is set first.
  void OnSetStartTime(Structures::LocalTime* value);
  Structures::LocalTime* OnGetStartTime() const { return StartTime; }
  void HideAllInfo();
  // Shows the texts, the caption mark and the rating text.
  virtual void UpdateBanner();

  bool CaptionFlag = false;
  Ew::String DescriptionText;
  Ew::String Title;
  Ew::Ref<Structures::LocalTime> StartTime;
  int32_t Duration = 0;     // minutes
  int32_t RatingWord = 0;   // US rating word; 0 shows none
  Views::Frame Background{this, 0};
  Views::Text TimeText{this, 0};
  Views::Text TitleText{this, 0};
  SkinBin::TextForm DescriptionView{this, 0};
  Views::Line UpperLine{this, 0};
  Views::Line LowerLine{this, 0};
  Views::Image DolbyIcon{this, 0};
  Views::Text RatingText{this, 0};
  Views::Image CaptionIcon{this, 0};
};

// The pane of the recording history, with its help bar.
class EPGInfoForm : public ProgrammeInfoForm {
  EW_CLASS()
 public:
  static constexpr int32_t HelpEntries = 6;
  EPGInfoForm(XObject* link, XHandle argument);

  Views::Image HelpIcons[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text HelpTexts[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
};

// The pop-up panel of one schedule of the upcoming recordings: 6 s, then
// it closes itself.
class ScheduledRecordInfo : public ProgrammeInfoForm {
  EW_CLASS()
 public:
  static constexpr int32_t PanelTimeOut = 6000;
  ScheduledRecordInfo(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void Refresh() override;
  // Reads the schedule at RecordIndex, then shows it.
  void UpdateBanner() override;
  // Closes the panel and clears the opener's field.
  void Exit(XObject* sender);
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  int32_t RecordIndex = 0;
  XPoint WidgetOrigin{80, 150};
  // Opaque under the translucent frame: the schedule's texts beneath the
  // panel must not show through it.
  Views::Rectangle Backing{this, 0};
  Views::Text SourceText{this, 0};
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};

 private:
  void RefreshSlot(XObject*) { Refresh(); }
};

// The quick list of the last three recordings over the upcoming recordings.
class Last3RecordShowsDialog : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr int32_t PanelTimeOut = 6000;
  Last3RecordShowsDialog(XObject* link, XHandle argument);

  // Opens on the parent and reloads the three recordings.
  void Open() override;
  void Exit(XObject* sender);
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  XPoint WidgetOrigin{10, 334};
  // Opaque under the translucent body, as the information panel's.
  Views::Rectangle Backing{this, 0};
  Views::Frame CaptionBackground{this, 0};
  Views::Frame BodyBackground{this, 0};
  Views::Text TitleText{this, 0};
  Views::Text Headings[6] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Line Rule{this, 0};
  ListForm::Last5RecordedShowsList List{this, 0};
};

}  // namespace Record
