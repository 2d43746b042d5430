/*
 * Lays out and fills the programme details of the recording screens. A shared base keeps the
 * values beside the views that show them: setters write both, and the banner update then decides
 * which views are visible. The pane under the history list gets its values from its owner, while
 * the schedule panel looks up its own record in the device's table by index and fits its layout to
 * the texts. Both pop-ups end through their own exit slot, which clears the opener's reference
 * before closing.
 */
#include "units/Record/InfoPanels.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/ListScreen.h"
#include "units/Record/RowTexts.h"
#include "units/Record/TimerRules.h"
#include "units/Record/UpcomingDialog.h"
#include "units/RecordLists/ListTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(Record::ProgrammeInfoForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Record::EPGInfoForm, Record::ProgrammeInfoForm)
EW_DEFINE_CLASS(Record::ScheduledRecordInfo, Record::ProgrammeInfoForm)
EW_DEFINE_CLASS(Record::Last3RecordShowsDialog, Primitives::KeyRoutingForm)

namespace Record {

using Core::MakeRect;

namespace {

// The opaque ground of the panels that open over the upcoming list: dark as
// their frames, and inside the frames' rounded corners.
constexpr XColor kPanelBacking{0x16, 0x1A, 0x20, 0xFF};
// Distance in pixels on all four sides: an 800 by 240 panel gets a backing from 6,6 to 794,234.
constexpr int32_t kBackingInset = 6;

// Leaves the icon hidden, so that a form without a loaded show displays no marks.
void SetUpIcon(Views::Image& image, const XVariant<XResourceData>& bitmap, XRect bounds) {
  image.OnSetBounds(bounds);
  image.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
  image.OnSetAlignH(1);
  image.OnSetAlignV(1);
  image.OnSetVisible(false);
}

XString Joined(XString a, XString b) { return EwConcatString(a, b); }

}  // namespace

// Sets only what the derived forms share; they place the views. The sample strings stand until the
// setters replace them.
ProgrammeInfoForm::ProgrammeInfoForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  TimeText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
  TimeText.OnSetAlignH(2);
  TimeText.OnSetAlignV(1);
  TimeText.OnSetAutoSize(true);
  TimeText.OnSetString(EwNewStringAnsi("09:30AM - 10:30AM"));
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  TitleText.OnSetColor(TitleColor);
  TitleText.OnSetAlignV(1);
  TitleText.OnSetEllipsis(true);
  TitleText.OnSetString(EwNewStringAnsi("Program Title"));
  DescriptionView.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  DescriptionView.OnSetColor(SkinBin::Art::WhiteColor);
  DescriptionView.OnSetString(EwNewStringAnsi("Program Description\na\nb\nc\nd"));
  // These are the keys RecordedShowsDialog hands on to this view, so a change here needs one
  // there.
  DescriptionView.OnSetPageUpKey(Core::Rewind);
  DescriptionView.OnSetPageDownKey(Core::FastForward);
  UpperLine.OnSetColor(RuleColor);
  LowerLine.OnSetColor(RuleColor);
  RatingText.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  RatingText.OnSetColor(SkinBin::Art::WhiteColor);
  RatingText.OnSetAlignV(1);
  RatingText.OnSetAutoSize(true);
  RatingText.OnSetString(EwNewStringAnsi("TV-MA"));
  RatingText.OnSetVisible(false);
  // The background goes in first so that the texts and icons added after it lie above it.
  for (Core::View* view : std::initializer_list<Core::View*>{&Background, &TimeText, &TitleText, &DescriptionView,
                                                             &UpperLine, &LowerLine, &DolbyIcon, &RatingText,
                                                             &CaptionIcon})
    Add(view, 0);
}

// Keeps the value for the getter and writes the view, so the two agree as long as callers use the
// setter and not the field.
void ProgrammeInfoForm::OnSetTitle(XString value) {
  Title = value;
  TitleText.OnSetString(value);
}

void ProgrammeInfoForm::OnSetDescriptionText(XString value) {
  DescriptionText = value;
  DescriptionView.OnSetString(value);
}

void ProgrammeInfoForm::OnSetStartTime(Structures::LocalTime* value) {
  StartTime = value;
  // Duration is in minutes and the range is built from seconds: 30 becomes 1800. Changing Duration
  // later does not rewrite the text until this setter runs again.
  TimeText.OnSetString(TimeRangeText(MainApp::DeviceInterface(), value, Duration * 60));
}

// The background, the lines and whatever a derived form adds stay visible, so an empty pane keeps
// its frame and, in EPGInfoForm, its help bar.
void ProgrammeInfoForm::HideAllInfo() {
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &CaptionIcon, &RatingText, &TimeText,
                                                             &TitleText, &DescriptionView})
    view->OnSetVisible(false);
}

void ProgrammeInfoForm::UpdateBanner() {
  // Starts from a hidden state, so marks of the show displayed before cannot remain.
  HideAllInfo();
  TimeText.OnSetVisible(true);
  TitleText.OnSetVisible(true);
  DescriptionView.OnSetVisible(true);
  CaptionIcon.OnSetVisible(CaptionFlag);
  // The rating text is already hidden at this point, so leaving early is enough for a show without
  // a rating.
  if (RatingWord == 0) return;
  // The rating line the guide's banner and panels show of a programme.
  RatingText.OnSetString(SkinBin::Wrapper::GetRatingText(RatingWord, 0));
  RatingText.OnSetVisible(true);
}

// EPGInfoForm

EPGInfoForm::EPGInfoForm(XObject* link, XHandle argument) : ProgrammeInfoForm(link, argument) {
  // Coordinates from here on are relative to the pane, not to the screen.
  Bounds = MakeRect(0, 0, 940, 196);
  SetUpScreenFrame(Background, MakeRect(0, 0, 940, 196), Bitmaps::MiniGuideBackground);
  TimeText.OnSetBounds(MakeRect(790, 7, 926, 27));
  TimeText.OnSetColor(SkinBin::Art::WhiteColor);
  TitleText.OnSetBounds(MakeRect(9, 37, 920, 57));
  DescriptionView.OnSetBounds(MakeRect(20, 60, 920, 146));
  Channels::InsetDescription(DescriptionView);
  UpperLine.OnSetPoint1(XPoint{3, 32});
  UpperLine.OnSetPoint2(XPoint{937, 32});
  LowerLine.OnSetPoint1(XPoint{3, 158});
  LowerLine.OnSetPoint2(XPoint{937, 158});
  SetUpIcon(DolbyIcon, Bitmaps::BannerDolbyDigital, MakeRect(10, 6, 40, 26));
  RatingText.OnSetBounds(MakeRect(112, 5, 160, 28));
  SetUpIcon(CaptionIcon, Bitmaps::BannerCC, MakeRect(60, 0, 92, 32));
  // Each entry holds the icon, its left edge, the text and the text's left edge. The first one
  // puts its icon at 142 to 170 and its text from 177 on.
  const HelpEntry help[HelpEntries] = {
      {&Bitmaps::HelpBarUpDown, 142, Strings::Text(RecordLists::Select), 177},
      {&Bitmaps::HelpBarOk, 260, Strings::Text(RecordLists::Update), 295},
      {&Bitmaps::HelpBarRedBall, 379, Strings::Text(RecordLists::Delete), 414},
      {&Bitmaps::HelpBarPageUp, 489, Joined(Strings::Text(RecordLists::Page), Strings::Text(RecordLists::PageUp)), 526},
      {&Bitmaps::HelpBarPageDown, 609, Joined(Strings::Text(RecordLists::Page), Strings::Text(RecordLists::PageDown)),
       646},
      {&Bitmaps::HelpBarExit, 732, Strings::Text(RecordLists::Exit), 769}};
  for (int32_t i = 0; i < HelpEntries; ++i) {
    HelpIcons[i].OnSetBitmap(SkinBin::Art::Bitmap(*help[i].Icon));
    // Icons are 28 pixels square and span 163 to 191, between the lower line at 158 and the pane's
    // bottom at 196.
    HelpIcons[i].OnSetBounds(MakeRect(help[i].IconX, 163, help[i].IconX + 28, 163 + 28));
    SetUpScreenText(HelpTexts[i], MakeRect(help[i].TextX, 168, help[i].TextX + 40, 188), help[i].Text,
                    SkinBin::Art::WhiteColor);
    // Has to follow SetUpScreenText, which sets the larger screens' common font.
    HelpTexts[i].OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
    Add(&HelpIcons[i], 0);
    Add(&HelpTexts[i], 0);
  }
}

// ScheduledRecordInfo

ScheduledRecordInfo::ScheduledRecordInfo(XObject* link, XHandle argument) : ProgrammeInfoForm(link, argument) {
  // Written to the field directly, which bypasses OnSetBounds and its posted Refresh; the
  // constructor calls Refresh itself at the end.
  Bounds = MakeRect(0, 0, 800, 240);
  OnSetTimeOutValue(PanelTimeOut);
  // Timing out runs Exit and not a bare Close, so that the opener's InfoPanel is cleared as well.
  OnTimeOut = Ew::MakeSlot<&ScheduledRecordInfo::Exit>(this);
  SetUpScreenFrame(Background, MakeRect(0, 0, 940, 196), Bitmaps::MediaQuickMenuBg);
  SetUpScreenText(SourceText, MakeRect(12, 6, 121, 30), EwNewStringAnsi("Tuner 1 - ANT"), BannerColor);
  SetUpScreenText(ChannelNumberText, MakeRect(183, 6, 256, 30), EwNewStringAnsi("222-222"), BannerColor);
  SetUpScreenText(ChannelNameText, MakeRect(263, 6, 294, 30), EwNewStringAnsi("ABC"), BannerColor);
  UpperLine.OnSetPoint1(XPoint{3, 33});
  UpperLine.OnSetPoint2(XPoint{800, 33});
  TimeText.OnSetBounds(MakeRect(650, 43, 786, 63));
  TimeText.OnSetColor(TitleColor);
  TitleText.OnSetBounds(MakeRect(9, 43, 790, 63));
  DescriptionView.OnSetBounds(MakeRect(20, 66, 790, 200));
  Channels::InsetDescription(DescriptionView);
  LowerLine.OnSetPoint1(XPoint{0, 204});
  LowerLine.OnSetPoint2(XPoint{797, 204});
  SetUpIcon(DolbyIcon, Bitmaps::BannerDolbyDigital, MakeRect(10, 211, 40, 231));
  SetUpIcon(CaptionIcon, Bitmaps::BannerCC, MakeRect(60, 205, 92, 237));
  RatingText.OnSetBounds(MakeRect(112, 210, 160, 233));
  for (Core::View* view : std::initializer_list<Core::View*>{&SourceText, &ChannelNumberText, &ChannelNameText})
    Add(view, 0);
  Backing.OnSetColor(kPanelBacking);
  Add(&Backing, 0);
  // Added last, the opaque rectangle would cover the texts; it has to go behind everything, the
  // frame included.
  RestackBack(&Backing);
  // Replaces the provisional widths above with ones derived from Bounds, the background's 940 by
  // 196 among them.
  Refresh();
}

void ScheduledRecordInfo::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  ProgrammeInfoForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  // The layout depends on the size alone, so a mere move posts nothing. The signal defers Refresh
  // until after the current call instead of running it inside the setter.
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&ScheduledRecordInfo::RefreshSlot>(this));
}

// Derives the layout from the current size. The time is placed first, because the title's right
// edge depends on it.
void ScheduledRecordInfo::Refresh() {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, w, h));
  Backing.OnSetBounds(MakeRect(kBackingInset, kBackingInset, w - kBackingInset, h - kBackingInset));
  UpperLine.OnSetPoint2(XPoint{w, UpperLine.Point2.Y});
  XRect time = TimeText.Bounds;
  // Keeps the width and moves the right edge to 10 pixels from the border: at a width of 800, the
  // initial 650 to 786 becomes 654 to 790.
  TimeText.OnSetBounds(MakeRect(w - 10 - Core::RectWidth(time), time.Point1.Y, w - 10, time.Point2.Y));
  XRect title = TitleText.Bounds;
  // Ends 5 pixels before the time, at 649 in that example, so a long title is cut with an ellipsis
  // and does not run into it.
  TitleText.OnSetBounds(MakeRect(title.Point1.X, title.Point1.Y, TimeText.Bounds.Point1.X - 5, title.Point2.Y));
  XRect description = DescriptionView.Bounds;
  DescriptionView.OnSetBounds(
      MakeRect(description.Point1.X, description.Point1.Y, w - 10, description.Point2.Y));
}

void ScheduledRecordInfo::UpdateBanner() {
  SkinBin::DB_ScheduledInfo* table = MainApp::DeviceInterface()->ScheduledRecordList;
  // The count is held between 0 and the array's capacity, so a wrong count in the table cannot
  // lead the index past Events. A missing table counts as empty.
  int32_t loaded = table ? std::clamp(table->NumEvents, 0, SkinBin::DB_ScheduledInfo::Capacity) : 0;
  // Valid indexes run from 0 to loaded - 1; any other gives null, and so may an empty slot, which
  // is why the record is tested before use.
  SkinBin::ScheduledRecordData* record =
      RecordIndex >= 0 && RecordIndex < loaded ? table->Events[RecordIndex].get() : nullptr;
  if (record) {
    // Tuner id 0 is the first tuner and any other value the second; in the same way, only 1
    // selects cable.
    XString tuner = Strings::Text(record->TunerId == 0 ? RecordLists::Tuner1 : RecordLists::Tuner2);
    XString medium = Strings::Text(record->AntCable == 1 ? Strings::SID_CABLE_UPPERCASE : Strings::SID_ANT);
    SourceText.OnSetString(Joined(Joined(tuner, EwNewStringAnsi(" - ")), medium));
    // The three texts are fitted from left to right, since each starts from the right edge of the
    // one before. A source 120 wide ends at 132, the number then starts at 162, and if it is 60
    // wide the name starts at 232.
    FitScreenText(SourceText, SourceText.Bounds.Point1.X);
    ChannelNameText.OnSetString(record->ChannelName);
    ChannelNumberText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(true, record->Major, record->Minor));
    FitScreenText(ChannelNumberText, SourceText.Bounds.Point2.X + 30);
    FitScreenText(ChannelNameText, ChannelNumberText.Bounds.Point2.X + 10);
    OnSetTitle(record->Title);
    OnSetDescriptionText(record->Description);
    RatingWord = record->Rating;
    CaptionFlag = record->StatusIcon;
    // Set before the start time, whose setter reads it.
    Duration = record->Duration;
    OnSetStartTime(record->StartTime);
    XRect time = TimeText.Bounds;
    int32_t w = Core::RectWidth(Bounds);
    // The time is measured after its string has changed. At a panel width of 800, a text of 150
    // pixels gets 640 to 790.
    int32_t width = ScreenTextWidth(TimeText);
    TimeText.OnSetBounds(MakeRect(w - 10 - width, time.Point1.Y, w - 10, time.Point2.Y));
    // Needed after the time box has its new width: Refresh preserves that width and moves the
    // title's right edge to match, to 635 in the example.
    Refresh();
  }
  // The qualified call runs the base version, which turns the views on; an unqualified one would
  // enter this override again.
  ProgrammeInfoForm::UpdateBanner();
}

void ScheduledRecordInfo::Exit(XObject*) {
  // The field is cleared only while it still refers to this panel, so a newer panel put there by
  // the dialog keeps its reference.
  if (auto* dialog = Ew::Cast<ScheduledRecordDialog>(Parent.get()); dialog && dialog->InfoPanel.get() == this)
    dialog->InfoPanel = nullptr;
  Close();
}

// Last3RecordShowsDialog

Last3RecordShowsDialog::Last3RecordShowsDialog(XObject* link, XHandle argument)
    : Primitives::KeyRoutingForm(link, argument) {
  // The caption takes the top 34 pixels and the body the rest, down to 196.
  Bounds = MakeRect(0, 0, 940, 196);
  OnSetTimeOutValue(PanelTimeOut);
  OnTimeOut = Ew::MakeSlot<&Last3RecordShowsDialog::Exit>(this);
  SetUpScreenFrame(CaptionBackground, MakeRect(0, 0, 440, 34), Bitmaps::ScheduledTimerCaptionBg);
  SetUpScreenFrame(BodyBackground, MakeRect(0, 34, 940, 196), Bitmaps::ScheduledTimerBg);
  SetUpScreenText(TitleText, MakeRect(14, 4, 426, 31), Strings::Text(RecordLists::Last3Title), TitleColor);
  // Set before the fit below, because the width is measured with the text's current font.
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont1));
  // The caption box takes the title's width in every language.
  FitScreenText(TitleText, 14);
  // Never narrower than 440: a title 400 wide ends at 414 and leaves the box at 440, while one of
  // 500 ends at 514 and widens it to 528.
  CaptionBackground.OnSetBounds(MakeRect(0, 0, std::max(440, TitleText.Bounds.Point2.X + 14), 34));
  Backing.OnSetColor(kPanelBacking);
  // Covers the body only, inset from its frame: 6 to 934 across and 40 to 190 down.
  Backing.OnSetBounds(MakeRect(kBackingInset, 34 + kBackingInset, 940 - kBackingInset, 196 - kBackingInset));
  // Goes in first, so the frames, texts and list added later are drawn over it.
  Add(&Backing, 0);
  Add(&CaptionBackground, 0);
  Add(&BodyBackground, 0);
  Add(&TitleText, 0);
  const struct {
    const XVariant<XStringConst>* text;
    int32_t x;
  } headings[6] = {{&RecordLists::HeadingChannelName, 120}, {&RecordLists::HeadingDate, 349},
                   {&RecordLists::HeadingTime, 424},        {&RecordLists::HeadingDuration, 480},
                   {&RecordLists::HeadingStatus, 562},      {&RecordLists::HeadingProgramName, 721}};
  for (int32_t i = 0; i < 6; ++i) {
    SetUpScreenText(Headings[i], MakeRect(headings[i].x, 48, headings[i].x + 40, 72), Strings::Text(*headings[i].text),
                    SkinBin::Art::WhiteColor);
    Add(&Headings[i], 0);
  }
  SetUpScreenLine(Rule, XPoint{20, 76}, XPoint{920, 76});
  Add(&Rule, 0);
  List.OnSetBounds(MakeRect(25, 95, 915, 176));
  // Scrolling restarts the 6 seconds, so the panel does not close while it is in use.
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Add(&List, 0);
  OnSetFocus(&List);
}

void Last3RecordShowsDialog::Open() {
  Primitives::KeyRoutingForm::Open();
  // Runs on each opening and not in the constructor, so the rows are read afresh every time the
  // panel opens.
  List.Initialize(nullptr);
}

void Last3RecordShowsDialog::Exit(XObject*) {
  // Same rule as in ScheduledRecordInfo::Exit, for the dialog's HistoryPanel.
  if (auto* dialog = Ew::Cast<ScheduledRecordDialog>(Parent.get()); dialog && dialog->HistoryPanel.get() == this)
    dialog->HistoryPanel = nullptr;
  Close();
}

}  // namespace Record
