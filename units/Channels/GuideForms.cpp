/*
 * Builds the channel view and the theme view of the programme guide, the panel for the focused
 * programme, and helpers for channel texts, logo, mute readout and clock. Both views share a base
 * that lays out two panels and passes list events on as signals of the form. The programme panel
 * takes its texts through setters, while its icon row is worked out afresh on a timer:
 * UpdateBanner collects the wanted state in a ViewLook, ShowLiveIcons and ShowLiveState add to it,
 * and Apply writes it to the views. Order matters in places: help entries are set from left to
 * right, and Duration must be in place before OnSetStartTime.
 */
#include "units/Channels/GuideForms.h"

#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

EW_DEFINE_ABSTRACT_CLASS(Channels::EPGColumnsForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Channels::EPGChannelForm, Channels::EPGColumnsForm)
EW_DEFINE_CLASS(Channels::EPGThemeForm, Channels::EPGColumnsForm)
EW_DEFINE_CLASS(Channels::EPGInfoForm, Primitives::KeyRoutingForm)

namespace Channels {

using Core::MakeRect;

namespace {

// The guide's colours are given as 0xAABBGGRR words.
constexpr XColor kDividerColor{0x78, 0x78, 0x78, 0xFF};
constexpr XColor kHeadingColor{0xE5, 0xD0, 0x17, 0xFF};
constexpr XColor kTitleColor{0xE5, 0xD0, 0x17, 0xFF};
constexpr XColor kGreyText{0xB4, 0xB4, 0xB4, 0xFF};
constexpr XColor kWhite{255, 255, 255, 255};
// The help row lies between the lower divider at 168 and the panel's bottom at 206. Labels are
// centred around 188, the middle of 178 and 198.
constexpr int32_t kHelpTop = 173, kHelpBottom = 201, kHelpTextTop = 178, kHelpTextBottom = 198;
// The least blank between a help label and the next entry's icon, and the
// help row's ends.
constexpr int32_t kHelpEntryGap = 8, kHelpRowLeft = 6, kHelpRowRight = 564;
// The blank between a help icon and its label when the row is packed.
constexpr int32_t kHelpLabelGap = 4;
// The rating's place on the icon row, and its least distance from its
// neighbours.
constexpr int32_t kRatingLeft = 272, kRatingGap = 8;


void SetLine(Views::Line& line, XPoint from, XPoint to, XColor color) {
  line.OnSetPoint1(from);
  line.OnSetPoint2(to);
  line.OnSetColor(color);
}

void SetImage(Views::Image& image, const XVariant<XResourceData>& bitmap, XRect bounds, bool autoSize) {
  image.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
  image.OnSetBounds(bounds);
  image.OnSetAutoSize(autoSize);
}

void SetHeading(Views::Text& text, const XVariant<XStringConst>& caption, XRect bounds) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  text.OnSetColor(kHeadingColor);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(true);
  text.OnSetString(Strings::Text(caption));
}

XString Join(XString a, XString b) { return EwConcatString(a, b); }

bool IsGuideTunerType(int32_t type) {
  return type == Constants::SOURCE_TYPE_TUNER || type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
}

// With no event agent the status counts as CHANNEL_OK, so its absence alone does not hide the live
// icons.
int32_t MainWindowStatus(SkinBin::Wrapper* device) {
  return device->EventAgent ? device->EventAgent->GetMainWindowAcquiredStatus() : Constants::CHANNEL_OK;
}

// The arrows the columns leave move the focus between them; OK stops here.
XObject* MoveBetweenColumns(EPGColumnsForm& form, Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and events that are not keys take the base form's route. The call is qualified on
  // purpose: a plain form.HandleEvent would dispatch back to EPGColumnsForm and recurse without
  // end.
  if (!key || !key->IsDown) return form.Primitives::KeyRoutingForm::HandleEvent(event);
  // OK skips SelectByArrow altogether. For another key the call itself tries the move, and a false
  // result hands the key to the base form.
  if (key->KeyCode != Core::Ok && !Forms::SelectByArrow(form, key->KeyCode))
    return form.Primitives::KeyRoutingForm::HandleEvent(event);
  // Signalled for OK as well, although OK has not moved the focus, so a listener must not take the
  // signal as proof of a move.
  EwSignal(form.OnFocusMove, &form);
  return &form;
}

}  // namespace

// EPGColumnsForm

EPGColumnsForm::EPGColumnsForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  Bounds = MakeRect(0, 0, 940, 270);
}

// Splits the 940 wide form into two panels with a blank of 4 between them. A split of 366 gives
// panels from 0 to 366 and from 370 to 940, with divider lines from 3 to 363 and from 373 to 937.
// The derived constructors pass their own lists, which they must still place and add.
void EPGColumnsForm::SetUpColumns(int32_t split, ListForm::ListClass& left, ListForm::ListClass& right) {
  for (auto [panel, bounds] : {std::pair{&LeftPanel, MakeRect(0, 0, split, 270)},
                               std::pair{&RightPanel, MakeRect(split + 4, 0, 940, 270)}}) {
    panel->OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_PopupBackground));
    panel->OnSetOpacity(255);
    panel->OnSetBounds(bounds);
  }
  left.OnSetFocusMove(Ew::MakeSlot<&EPGColumnsForm::FocusMoved>(this));
  right.OnSetFocusMove(Ew::MakeSlot<&EPGColumnsForm::FocusMoved>(this));
  SetLine(LeftLine, XPoint{3, 28}, XPoint{split - 3, 28}, kDividerColor);
  SetLine(RightLine, XPoint{split + 7, 28}, XPoint{937, 28}, kDividerColor);
}

XObject* EPGColumnsForm::HandleEvent(Core::Event* event) { return MoveBetweenColumns(*this, event); }

// The three relays replace the list with the form as sender, so a listener deals with the form and
// cannot tell from the sender which column spoke.
void EPGColumnsForm::FocusMoved(XObject*) { EwSignal(OnFocusMove, this); }
void EPGColumnsForm::FocusChangeSlot(XObject*) { EwSignal(OnFocusChanged, this); }
void EPGColumnsForm::ProgramChangeSlot(XObject*) { EwSignal(OnProgramChanged, this); }

// EPGChannelForm

EPGChannelForm::EPGChannelForm(XObject* link, XHandle argument) : EPGColumnsForm(link, argument) {
  SetUpColumns(366, ChannelList, ProgramList);
  ChannelList.OnSetBounds(MakeRect(15, 37, 351, 265));
  // FocusChangeSlot is tied to the left list and ProgramChangeSlot to the right one, while both
  // lists report FocusMove through SetUpColumns.
  ChannelList.OnSetOnFocusChanged(Ew::MakeSlot<&EPGColumnsForm::FocusChangeSlot>(this));
  ProgramList.OnSetBounds(MakeRect(390, 37, 920, 265));
  ProgramList.OnSetOnProgramChanged(Ew::MakeSlot<&EPGColumnsForm::ProgramChangeSlot>(this));
  SetHeading(ChannelHeading, Strings::SID_EPG_CHANNEL_NAME, MakeRect(124, 4, 236, 28));
  SetHeading(TitleHeading, Strings::SID_EPG_PROGRAM_TITLE, MakeRect(515, 4, 619, 28));
  SetHeading(DateHeading, Strings::SID_EPG_DATE, MakeRect(766, 4, 801, 28));
  SetHeading(TimeHeading, Strings::SID_EPG_TIME, MakeRect(836, 4, 874, 28));
  // The panels are added first because they are the backdrop; the lists, lines and headings have
  // to lie over them.
  for (Core::View* view : std::initializer_list<Core::View*>{&LeftPanel, &RightPanel, &ChannelList, &ProgramList,
                                                             &LeftLine, &RightLine, &ChannelHeading, &TitleHeading,
                                                             &DateHeading, &TimeHeading})
    Add(view, 0);
  // The focus starts in the channel column, and is set once the list belongs to the form.
  OnSetFocus(&ChannelList);
}

// EPGThemeForm

EPGThemeForm::EPGThemeForm(XObject* link, XHandle argument) : EPGColumnsForm(link, argument) {
  // The narrower left column leaves the programme list more room for its additional channel
  // column. The right panel starts at 280, and the list at 300 keeps the same inset of 20 as in
  // the channel view.
  SetUpColumns(276, ThemeNameList, ThemeProgramList);
  ThemeNameList.OnSetBounds(MakeRect(15, 37, 265, 265));
  ThemeNameList.OnSetOnFocusChanged(Ew::MakeSlot<&EPGColumnsForm::FocusChangeSlot>(this));
  ThemeProgramList.OnSetBounds(MakeRect(300, 37, 920, 265));
  ThemeProgramList.OnSetOnProgramChanged(Ew::MakeSlot<&EPGColumnsForm::ProgramChangeSlot>(this));
  SetHeading(ThemesHeading, Strings::SID_EPG_THEMES, MakeRect(106, 4, 166, 28));
  SetHeading(ChannelHeading, Strings::SID_EPG_CHANNEL_NAME, MakeRect(340, 4, 452, 28));
  SetHeading(TitleHeading, Strings::SID_EPG_PROGRAM_TITLE, MakeRect(544, 4, 648, 28));
  SetHeading(DateHeading, Strings::SID_EPG_DATE, MakeRect(763, 4, 798, 28));
  SetHeading(TimeHeading, Strings::SID_EPG_TIME, MakeRect(835, 4, 873, 28));
  for (Core::View* view : std::initializer_list<Core::View*>{&LeftPanel, &RightPanel, &ThemeNameList,
                                                             &ThemeProgramList, &LeftLine, &RightLine,
                                                             &ThemesHeading, &ChannelHeading, &TitleHeading,
                                                             &DateHeading, &TimeHeading})
    Add(view, 0);
  OnSetFocus(&ThemeNameList);
}

// EPGInfoForm

EPGInfoForm::EPGInfoForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  Bounds = MakeRect(0, 0, 570, 206);
  Background.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_PopupBackground));
  Background.OnSetBounds(MakeRect(0, 0, 570, 206));
  TimeRangeText.OnSetBounds(MakeRect(427, 8, 563, 28));
  TimeRangeText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
  TimeRangeText.OnSetString(EwNewStringAnsi("09:30AM - 10:30AM"));
  TimeRangeText.OnSetAlignH(2);
  TimeRangeText.OnSetAutoSize(true);
  TimeRangeText.OnSetColor(kWhite);
  TitleText.OnSetBounds(MakeRect(9, 37, 559, 57));
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  TitleText.OnSetString(EwNewStringAnsi("Program Title"));
  TitleText.OnSetColor(kTitleColor);
  TitleText.OnSetEllipsis(true);
  DescriptionView.OnSetBounds(MakeRect(20, 56, 560, 161));
  // Reads the width of DescriptionView, so it has to follow OnSetBounds.
  InsetDescription(DescriptionView);
  DescriptionView.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  DescriptionView.OnSetColor(kWhite);
  DescriptionView.OnSetString(EwNewStringAnsi("Program Description\na\nb\nc\nd"));
  DescriptionView.OnSetPageUpKey(Core::Rewind);
  DescriptionView.OnSetPageDownKey(Core::FastForward);
  SetLine(UpperLine, XPoint{3, 32}, XPoint{567, 32}, kDividerColor);
  SetLine(LowerLine, XPoint{3, 168}, XPoint{567, 168}, kDividerColor);
  SetImage(DolbyIcon, Bitmaps::BannerDolbyDigital, MakeRect(10, 6, 40, 26), true);
  SetImage(VideoIcon, Bitmaps::BannerSD, MakeRect(84, 2, 120, 31), false);
  VideoIcon.OnSetAlignV(1);
  // Only the starting place: PlaceRating moves the rating after each UpdateBanner.
  RatingText.OnSetBounds(MakeRect(kRatingLeft, 5, kRatingLeft + 48, 28));
  RatingText.OnSetVisible(false);
  RatingText.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  RatingText.OnSetString(EwNewStringAnsi("TV-MA"));
  RatingText.OnSetAutoSize(true);
  RatingText.OnSetColor(kWhite);
  SetImage(AudioIcon, Bitmaps::BannerStereo, MakeRect(51, 3, 75, 27), true);
  ResolutionText.OnSetBounds(MakeRect(129, 4, 178, 27));
  ResolutionText.OnSetVisible(false);
  ResolutionText.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  ResolutionText.OnSetString(EwNewStringAnsi("1080p"));
  ResolutionText.OnSetColor(kGreyText);
  SetImage(ResolutionIcon, Bitmaps::Banner1080, MakeRect(123, 4, 160, 28), true);
  SetImage(CaptionIcon, Bitmaps::BannerCC, MakeRect(170, 0, 202, 32), true);
  SetImage(LiveStateIcon, Bitmaps::BannerRecord, MakeRect(209, 5, 263, 26), false);
  LiveStateIcon.OnSetVisible(false);
  for (Core::View* view : std::initializer_list<Core::View*>{
           &Background, &TimeRangeText, &TitleText, &DescriptionView, &UpperLine, &LowerLine, &DolbyIcon, &VideoIcon,
           &RatingText, &AudioIcon, &ResolutionText, &ResolutionIcon, &CaptionIcon, &LiveStateIcon})
    Add(view, 0);
  // Auto size must be on before SetHelp runs, because SetHelp reads each label's bounds straight
  // after setting its string.
  for (int32_t i = 0; i < HelpEntries; ++i) {
    HelpIcons[i].OnSetAutoSize(true);
    HelpTexts[i].OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
    HelpTexts[i].OnSetColor(kWhite);
    HelpTexts[i].OnSetAlignV(1);
    HelpTexts[i].OnSetAutoSize(true);
    Add(&HelpIcons[i], 0);
    Add(&HelpTexts[i], 0);
  }
  // Entries go in from 0 to 4: each one looks at the label before it, and the last one triggers
  // the check of the whole row.
  SetHelp(0, Bitmaps::HelpBarTV, 20, Strings::Text(Strings::SID_EPG_TUNER_SELECT), 55);
  SetHelp(1, Bitmaps::HelpBarRecord, 152, Strings::Text(Strings::SID_EPG_RECORD), 187);
  SetHelp(2, Bitmaps::HelpBarPageUpDown, 254,
          Join(Strings::Text(Strings::SID_EPG_PAGE), Strings::Text(Strings::SID_EPG_UP_DN)), 291);
  SetHelp(3, Bitmaps::HelpBarGreenBall, 383, Strings::Text(Strings::SID_EPG_THEMES), 420);
  SetHelp(4, Bitmaps::HelpBarRedBall, 480, Strings::Text(Strings::SID_DELETE), 517);
  // Begin and period are equal, so the first refresh comes one full period after the timer starts.
  // A caller that needs the icons sooner calls UpdateBanner.
  RefreshTimer.OnSetBegin(RefreshPeriod);
  RefreshTimer.OnSetPeriod(RefreshPeriod);
  RefreshTimer.OnSetOnTrigger(Ew::MakeSlot<&EPGInfoForm::RefreshSlot>(this));
  RefreshTimer.OnSetEnabled(true);
}

// Places one help entry. iconX and textX are the wished places, from which this step moves the
// entry to the right or not at all. Changing a single entry does not move those after it, so
// callers set the whole row again.
void EPGInfoForm::SetHelp(int32_t entry, const XVariant<XResourceData>& icon, int32_t iconX, XString text,
                          int32_t textX) {
  // A longer label before (French, Spanish) moves the entry to the right
  // instead of running into its icon.
  if (entry > 0) {
    // If the label before ends at 150 and the icon is wished at 152, the shift is 150 + 8 - 152 =
    // 6: the icon goes to 158 and its label from 187 to 193. A negative shift means there is room
    // enough.
    int32_t shift = HelpTexts[entry - 1].Bounds.Point2.X + kHelpEntryGap - iconX;
    if (shift > 0) {
      iconX += shift;
      textX += shift;
    }
  }
  Views::Image& image = HelpIcons[entry];
  image.OnSetBitmap(SkinBin::Art::Bitmap(icon));
  image.OnSetBounds(Core::RectAt(image.Bounds, XPoint{iconX, kHelpTop}));
  // An icon that got no height from its bitmap receives a box of 28 by 28, so FitHelpRow still has
  // a width to reckon with.
  if (Core::RectHeight(image.Bounds) == 0) image.OnSetBounds(MakeRect(iconX, kHelpTop, iconX + 28, kHelpBottom));
  Views::Text& label = HelpTexts[entry];
  label.OnSetString(text);
  // As wide and high as its text, centred on the help row.
  XPoint size = Core::RectSize(label.Bounds);
  // The size is read after the string is set, so it is that of the new text. A label 24 high gets
  // the top (178 + 198 - 24) / 2 = 176 and ends at 200.
  int32_t top = (kHelpTextTop + kHelpTextBottom - size.Y) / 2;
  label.OnSetBounds(MakeRect(textX, top, textX + size.X, top + size.Y));
  // The right edge of the row is known only when the last entry stands.
  if (entry == HelpEntries - 1) FitHelpRow();
}

void EPGInfoForm::FitHelpRow() {
  // A row pushed past the panel's right edge (French) is packed from the
  // left: each label close to its icon, each icon a gap after the label
  // before.
  if (HelpTexts[HelpEntries - 1].Bounds.Point2.X <= kHelpRowRight) return;
  // With an icon 28 wide and a label 80 wide, the first icon starts at 6, its label at 6 + 28 + 4
  // = 38, and the next icon at 38 + 80 + 8 = 126. Only the horizontal places change; the heights
  // stay as SetHelp left them.
  int32_t x = kHelpRowLeft;
  for (int32_t entry = 0; entry < HelpEntries; ++entry) {
    XRect icon = HelpIcons[entry].Bounds, label = HelpTexts[entry].Bounds;
    HelpIcons[entry].OnSetBounds(Core::RectAt(icon, XPoint{x, icon.Point1.Y}));
    int32_t textX = x + Core::RectWidth(icon) + kHelpLabelGap;
    HelpTexts[entry].OnSetBounds(Core::RectAt(label, XPoint{textX, label.Point1.Y}));
    x = textX + Core::RectWidth(label) + kHelpEntryGap;
  }
}

// Sets all five entries again, even the first two that do not depend on the layout: FitHelpRow may
// have moved them, and the new row must start from the wished places.
void EPGInfoForm::OnSetThemeLayout(bool value) {
  ThemeLayout = value;
  SetHelp(0, Bitmaps::HelpBarTV, 20, Strings::Text(Strings::SID_EPG_TUNER_SELECT), 55);
  SetHelp(1, Bitmaps::HelpBarRecord, 152, Strings::Text(Strings::SID_EPG_RECORD), 187);
  XString page = Strings::Text(Strings::SID_EPG_PAGE);
  if (value) {
    SetHelp(2, Bitmaps::HelpBarPageUpDown, 254, Join(page, Strings::Text(Strings::SID_EPG_UP_DN)), 291);
    SetHelp(3, Bitmaps::HelpBarGreenBall, 383,
            Strings::Text(IsTheme ? Strings::SID_EPG_CH_LIST : Strings::SID_EPG_THEME), 420);
    SetHelp(4, Bitmaps::HelpBarExit, 490, Strings::Text(Strings::SID_EPG_EXIT), 527);
  } else {
    // Without the theme layout there is no green entry; its place goes to page down, and the third
    // entry means page up alone.
    SetHelp(2, Bitmaps::HelpBarPageUp, 254, Join(page, Strings::Text(Strings::SID_EPG_UP)), 291);
    SetHelp(3, Bitmaps::HelpBarPageDown, 370, Join(page, Strings::Text(Strings::SID_EPG_DN)), 407);
    SetHelp(4, Bitmaps::HelpBarExit, 483, Strings::Text(Strings::SID_EPG_EXIT), 520);
  }
}

void EPGInfoForm::OnSetIsTheme(bool value) {
  // Stored before the row is rebuilt, because OnSetThemeLayout reads IsTheme to choose the label.
  // Outside the theme layout no entry depends on it.
  IsTheme = value;
  // The fourth entry names the view the green key leads to; the fifth
  // follows its width.
  if (ThemeLayout) OnSetThemeLayout(true);
}

// Turning the refresh off stops the timer but leaves the icons as they are, and a direct call of
// UpdateBanner still works.
void EPGInfoForm::OnSetEnableBannerRefresh(bool value) {
  EnableBannerRefresh = value;
  RefreshTimer.OnSetEnabled(value);
}

// The value is kept beside the view because the dialog hands Title and DescriptionText out as the
// focused programme's title and subtitle.
void EPGInfoForm::OnSetTitle(XString value) {
  Title = value;
  TitleText.OnSetString(value);
}

void EPGInfoForm::OnSetDescriptionText(XString value) {
  DescriptionText = value;
  DescriptionView.OnSetString(value);
}

// Reads Duration to work out the end, so Duration must be set first. Null clears the range.
void EPGInfoForm::OnSetStartTime(Structures::LocalTime* value) {
  StartTime = value;
  if (!value) {
    TimeRangeText.OnSetString(nullptr);
    return;
  }
  // The end comes the programme's length in real time after its start, a
  // daylight-saving change between them too.
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // A Duration of 90 becomes 5400. It is widened before the multiplication, so a large value does
  // not overflow 32 bits.
  Structures::LocalTime* end = SkinBin::Wrapper::LocalTimeAfter(value, int64_t{Duration} * 60);
  XRect before = TimeRangeText.Bounds;
  TimeRangeText.OnSetString(Join(Join(device->GetTimeAMPM(value->Hour, value->Minute), EwNewStringAnsi(" - ")),
                                 device->GetTimeAMPM(end->Hour, end->Minute)));
  // Right-aligned: the range keeps its right edge as it changes width.
  int32_t width = Core::RectWidth(TimeRangeText.Bounds);
  // A range 120 wide is placed from 443 to 563. Top and bottom come from the bounds saved before
  // the text changed.
  TimeRangeText.OnSetBounds(MakeRect(563 - width, before.Point1.Y, 563, before.Point2.Y));
}

// Acts on the views at once, not through a ViewLook. The next UpdateBanner, by timer or by call,
// can show the icons again.
void EPGInfoForm::HideAllInfo() {
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &AudioIcon, &ResolutionIcon, &ResolutionText,
                                                             &VideoIcon, &CaptionIcon, &LiveStateIcon, &RatingText})
    view->OnSetVisible(false);
}

// Hides the icons in the look first and then marks those wanted. The views see just the final
// state, so an icon that stays shown does not flicker at each refresh.
void EPGInfoForm::UpdateBanner() {
  ViewLook look;
  // The null string clears the text, and its zero length keeps the view hidden.
  look.Show(&ResolutionText, nullptr);
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &AudioIcon, &ResolutionIcon, &ResolutionText,
                                                             &VideoIcon, &CaptionIcon, &LiveStateIcon, &RatingText})
    look.Hide(view);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t status = MainWindowStatus(device);
  // On another kind of source, or with another status, the look stays as prepared and the whole
  // icon row is hidden.
  if (IsGuideTunerType(device->GetSourceType(device->GetCurrentSource(0))) &&
      (status == Constants::CHANNEL_OK || status == Constants::CHANNEL_CHANNEL_LOCK ||
       status == Constants::CHANNEL_RATING_LOCK)) {
    ShowLiveIcons(LiveIcons{&DolbyIcon, &AudioIcon, &VideoIcon, &ResolutionIcon, &CaptionIcon, &RatingText}, look);
    ShowLiveState(LiveStateIcon, look);
  }
  look.Apply();
  // Must follow Apply, since it measures the new rating text and tests which icons are now
  // visible.
  PlaceRating();
}

void EPGInfoForm::PlaceRating() {
  XRect rating = RatingText.Bounds;
  // Starts from the usual place each time, so a short rating after a long one returns to 272. With
  // the time range at 443, a rating 100 wide stays, as 272 + 100 + 8 = 380, but one 170 wide
  // reaches 450 and has to move.
  int32_t left = kRatingLeft;
  // A long rating ("TV-14-D-L-S-V PG-13") would run into the time range: it
  // moves left, up to the icons shown before it.
  if (left + Core::RectWidth(rating) + kRatingGap > TimeRangeText.Bounds.Point1.X) {
    left = 0;
    for (Views::Image* icon : {&DolbyIcon, &AudioIcon, &VideoIcon, &ResolutionIcon, &CaptionIcon, &LiveStateIcon})
      if (icon->Visible) left = std::max(left, icon->Bounds.Point2.X + kRatingGap);
    // The rating never goes right of its usual place. With the live state icon shown up to 263 it
    // gains a single pixel and starts at 271.
    left = std::min(left, kRatingLeft);
  }
  RatingText.OnSetBounds(Core::RectAt(rating, XPoint{left, rating.Point1.Y}));
}

void EPGInfoForm::RefreshSlot(XObject*) { UpdateBanner(); }

// ViewLook

ViewLook::Entry& ViewLook::Of(Core::View* view) {
  // Finds the view's entry or adds one, so there is one entry for each view and a later Hide or
  // Show overrides an earlier one. Use the returned reference before the next call, because adding
  // an entry may move the others.
  for (Entry& entry : entries_)
    if (entry.view == view) return entry;
  entries_.push_back(Entry{});
  entries_.back().view = view;
  return entries_.back();
}

void ViewLook::Hide(Core::View* view) { Of(view).visible = false; }
void ViewLook::Reveal(Core::View* view) { Of(view).visible = true; }

// Records the bitmap and touches nothing on the screen until Apply.
void ViewLook::Show(Views::Image* image, const XVariant<XResourceData>& bitmap) {
  Entry& entry = Of(image);
  entry.visible = true;
  entry.image = image;
  entry.bitmap = SkinBin::Art::Bitmap(bitmap);
}

void ViewLook::Show(Views::Text* text, XString string) {
  Entry& entry = Of(text);
  entry.text = text;
  entry.string = string;
  // An empty string hides the text, so a channel without a rating needs no test by the caller.
  entry.visible = EwGetStringLength(string) > 0;
}

// Sets the content before the visibility, so a view does not appear with its old content. A hidden
// image keeps its old bitmap, whereas a text gets its string even when hidden. The entries are
// dropped at the end, and the look can be filled again.
void ViewLook::Apply() {
  for (const Entry& entry : entries_) {
    if (entry.image && entry.visible) entry.image->OnSetBitmap(entry.bitmap);
    if (entry.text) entry.text->OnSetString(entry.string);
    entry.view->OnSetVisible(entry.visible);
  }
  entries_.clear();
}

// The icons the information panel and the mini guide share.

void ShowLiveIcons(const LiveIcons& icons, ViewLook& look) {
  // Marks just the icons it has information for and hides none itself apart from an empty rating,
  // so the caller must have hidden them in the look beforehand.
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::CurrentAudioServiceInfo* audio = device->GetCurrentAudioServiceInfo(0);
  if (audio && audio->AudioFormat == 3) look.Show(icons.Dolby, Bitmaps::BannerDolbyDigital);
  int32_t mode = audio ? audio->Value1 : 0;
  // Mode 1 gives mono, 2 to 4 stereo and 5 to 8 multi audio. Other values, and the 0 used without
  // audio information, leave the sound icon as the caller set it.
  const XVariant<XResourceData>* sound = mode == 1                 ? &Bitmaps::BannerMono
                                         : mode >= 2 && mode <= 4 ? &Bitmaps::BannerStereo
                                         : mode >= 5 && mode <= 8 ? &Bitmaps::BannerMultiAudio
                                                                  : nullptr;
  if (sound) look.Show(icons.Audio, *sound);
  Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
  // Without video information the count is 0, which shows SD and 480. A count of 720 gives HD and
  // 720; 1080 gives HD and 1080, as does anything from 801 up.
  int32_t lines = video ? video->Lines : 0;
  look.Show(icons.Video, lines < 601 ? Bitmaps::BannerSD : Bitmaps::BannerHD);
  look.Show(icons.Resolution, lines < 601 ? Bitmaps::Banner480 : lines < 801 ? Bitmaps::Banner720 : Bitmaps::Banner1080);
  SkinBin::CurrentChannelInfo* details = device->GetCurrentChannelDetailInfo();
  if (details && details->Flags[1]) look.Show(icons.Caption, Bitmaps::BannerCC);
  // Shown for a Canadian rating as well: many channels carry no other.
  if (details) look.Show(icons.Rating, SkinBin::Wrapper::GetRatingText(details->Value1, details->Value2));
}

// In any other state the look is left alone, so an icon the caller has hidden stays hidden.
void ShowLiveState(Views::Image& icon, ViewLook& look) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t state = device->GetLiveTVState(device->GetCurrentTunerId());
  if (state == Constants::XPM_TV_STATE_RECORDING_LIVE_TV) look.Show(&icon, Bitmaps::BannerRecord);
  else if (state == Constants::XPM_TV_STATE_PAUSE_LIVE_TV) look.Show(&icon, Bitmaps::BannerTimeshift);
}

Structures::VirtualChannel* ShowChannelTexts(Views::Text& number, Views::Text& name) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Both texts are cleared first, so a missing channel or missing channel information leaves
  // blanks and not the previous channel's texts.
  number.OnSetString(nullptr);
  name.OnSetString(nullptr);
  Structures::VirtualChannel* current = device->GetCurrentChannel();
  Structures::ChannelData* info = current ? device->GetChannelInfo(current->Major, current->Minor) : nullptr;
  if (info) {
    name.OnSetString(info->Name);
    XString digits = SkinBin::Wrapper::GetChannelNumberStr(info->Digital, current->Major, current->Minor);
    number.OnSetString(EwCompString(digits, u"---") == 0 ? nullptr : digits);
  }
  // Returned even when no information was found, and null without a current channel;
  // ShowChannelLogo accepts either.
  return current;
}

// Returns the left edge for what follows the logo. With frameLeft at 100 the logo spans 110 to 146
// and the result is 156; without a logo it is 110.
int32_t ShowChannelLogo(Views::Image& logo, Structures::VirtualChannel* channel, int32_t frameLeft) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t index = channel ? device->GetChannelLogoIndex(channel->Major, channel->Minor) : 0;
  if (index < 1) {
    logo.OnSetVisible(false);
    logo.OnSetBitmap(nullptr);
    return frameLeft + 10;
  }
  // The logo index counts from 1, with lower values meaning no logo, while GetBigChannelLogo
  // counts from 0.
  logo.OnSetBitmap(device->GetBigChannelLogo(index - 1));
  logo.OnSetFrameNumber(ChannelLogoFrame);
  logo.OnSetBounds(MakeRect(frameLeft + 10, 11, frameLeft + 10 + 36, 11 + 27));
  logo.OnSetVisible(true);
  return logo.Bounds.Point2.X + 10;
}

void ToggleMuteReadout(Views::Text& readout, Core::Timer& timer, const std::function<void()>& place) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Asks the device and not the readout, which may already be hidden while the sound is still
  // muted.
  if (device->OnGetMute()) {
    readout.OnSetVisible(false);
    timer.OnSetEnabled(false);
    device->OnSetMute(0);
    return;
  }
  readout.OnSetString(Strings::Text(Strings::SID_MUTE_FULL));
  // Called after the text is set and before it is shown, so the caller can place the readout by
  // its new size. It must hold a function: an empty one throws here.
  place();
  readout.OnSetVisible(true);
  // Switching off and on again restarts the full period when the timer is already running.
  timer.OnSetEnabled(false);
  timer.OnSetEnabled(true);
  device->OnSetMute(1);
}

// Leaves 2 blank at either side and keeps top and bottom: in a view 540 wide the text runs from 2
// to 538. Call it after the view has its bounds.
void InsetDescription(SkinBin::TextForm& view) {
  XRect text = view.TextView.Bounds;
  view.TextView.OnSetBounds(MakeRect(2, text.Point1.Y, Core::RectWidth(view.Bounds) - 2, text.Point2.Y));
}

// The order is fixed, Sunday and January first, because GuideClockText uses WeekDay and Month as
// indexes into these arrays.
void LoadClockNames(Ew::String (&days)[7], Ew::String (&months)[12]) {
  const XVariant<XStringConst>* dayNames[7] = {&Strings::SID_DAY_SUN, &Strings::SID_DAY_MON, &Strings::SID_DAY_TUE,
                                               &Strings::SID_DAY_WED, &Strings::SID_DAY_THU, &Strings::SID_DAY_FRI,
                                               &Strings::SID_DAY_SAT};
  for (int32_t i = 0; i < 7; ++i) days[i] = Strings::Text(*dayNames[i]);
  const XVariant<XStringConst>* monthNames[12] = {
      &Strings::SID_MONTH_JAN, &Strings::SID_MONTH_FEB, &Strings::SID_MONTH_MAR, &Strings::SID_MONTH_APR,
      &Strings::SID_MONTH_MAY, &Strings::SID_MONTH_JUN, &Strings::SID_MONTH_JUL, &Strings::SID_MONTH_AUG,
      &Strings::SID_MONTH_SEP, &Strings::SID_MONTH_OCT, &Strings::SID_MONTH_NOV, &Strings::SID_MONTH_DEC};
  for (int32_t i = 0; i < 12; ++i) months[i] = Strings::Text(*monthNames[i]);
}

XString GuideClockText(const Ew::String (&days)[7], const Ew::String (&months)[12]) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::LocalTime* now = device->GetCurrentTime();
  // A clock that cannot be read gives day 0.
  if (!now || now->Day < 1 || now->WeekDay < 0 || now->WeekDay > 6 || now->Month < 0 || now->Month > 11)
    return nullptr;
  // Sixteen characters hold the longest 32-bit number with its blanks, comma and end mark. With
  // the names Sun and Jul, day 4 gives "Sun, Jul 4, " followed by the time.
  char day[16];
  std::snprintf(day, sizeof day, " %d, ", static_cast<int>(now->Day));
  XString text = Join(Join(days[now->WeekDay], EwNewStringAnsi(", ")), months[now->Month]);
  return Join(Join(text, EwNewStringAnsi(day)), device->GetTimeAMPM(now->Hour, now->Minute));
}

}  // namespace Channels
