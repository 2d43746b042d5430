/*
 * Shows a banner for the current channel with a programme list, and on request a description of
 * the focused programme. MiniGuideDialog drives both panels through InfoStep: LoadSettings creates
 * the panel of the current step on first use and refills it, at opening, on an Info key that moves
 * to the next step, and on every tick of a repeating timer. Focus changes travel from the list to
 * ProgramForm, which records the index and signals the dialog, which then looks up the text and
 * hands it to DescriptionForm. Initialize must run before the panels exist, and Close undoes its
 * message registration.
 */
#include "units/Channels/MiniGuide.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Agent/MessageAgent.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

// Each line pairs a class with its direct base, which has to match the declaration in the header.
// The dialog creates its panels from the EwClass objects and casts the results back to the panel
// types.
EW_DEFINE_CLASS(Channels::MiniGuideForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Channels::ProgramForm, Channels::MiniGuideForm)
EW_DEFINE_CLASS(Channels::DescriptionForm, Channels::MiniGuideForm)
EW_DEFINE_CLASS(Channels::MiniGuideDialog, NonMenuSystem::WidgetClass)

namespace Channels {

using Core::MakeRect;

namespace {

constexpr XColor kMiniGuideWhite{255, 255, 255, 255};
constexpr XColor kMiniGuideGrey{0xB4, 0xB4, 0xB4, 0xFF};
constexpr XColor kMiniGuideLine{0x84, 0x84, 0x84, 0xFF};
constexpr int32_t kMiniGuideLogoFrame = 2;

// The string is only a design text: it stands in the view until LoadSettings supplies the real
// one, so views that may stay without a value start empty and hidden instead.
void SetMiniGuideText(Views::Text& text, XRect bounds, XColor color, const char* design) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  text.OnSetColor(color);
  text.OnSetAlignV(1);
  text.OnSetString(EwNewStringAnsi(design));
}

void SetMiniGuideImage(Views::Image& image, const XVariant<XResourceData>& bitmap, XRect bounds) {
  image.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
  image.OnSetBounds(bounds);
  image.OnSetAlignH(1);
  image.OnSetAlignV(1);
}

// Gives 0 for a missing font or an empty string, so callers can do arithmetic with the result
// without testing it.
int32_t MiniGuideTextWidth(const Views::Text& text) {
  Resources::Font* font = text.Font;
  int32_t length = EwGetStringLength(text.String);
  return font && length > 0 ? font->GetTextWidth(text.String, 0, length) : 0;
}

// A text as wide as what it shows, from `left`, on its own row.
void MoveTextTo(Views::Text& text, int32_t left) {
  // Top and bottom are kept and only the horizontal span changes, so a caller can chain texts by
  // starting the next one at this one's new right edge.
  XRect b = text.Bounds;
  text.OnSetBounds(MakeRect(left, b.Point1.Y, left + MiniGuideTextWidth(text), b.Point2.Y));
}

// A channel or rating lock still counts as acquired, so the signal, icons and ratings stay on the
// banner of a locked channel. For the other reasons, such as no tuner lock, they are hidden.
bool IsAcquiredState(int32_t status) {
  return status == Constants::CHANNEL_OK || status == Constants::CHANNEL_CHANNEL_LOCK ||
         status == Constants::CHANNEL_RATING_LOCK;
}

}  // namespace

// MiniGuideForm

MiniGuideForm::MiniGuideForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  // Bounds is assigned directly, not through OnSetBounds, so no refresh is posted during
  // construction and Refresh is called by hand. Derived constructors do the same after setting
  // their own size.
  Bounds = MakeRect(0, 0, 250, 100);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  Add(&BackgroundFrame, 0);
  Refresh();
}

void MiniGuideForm::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  // Only a change of size needs the frame refitted; a plain move does not, because the frame's
  // bounds are relative to the form. The refresh is posted rather than called, so it runs after
  // the current processing.
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&MiniGuideForm::RefreshSlot>(this));
}

void MiniGuideForm::Refresh() {
  XPoint size = Core::RectSize(Bounds);
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
}

// ProgramForm

ProgramForm::ProgramForm(XObject* link, XHandle argument) : MiniGuideForm(link, argument) {
  // The size, 760 by 140, is what counts here: CreateBannerForm later places the form at
  // WidgetOrigin, giving a panel from (100, 360) to (860, 500).
  Bounds = MakeRect(0, 140, 760, 280);
  WidgetOrigin = XPoint{100, 360};
  ProgramList.OnSetBounds(MakeRect(206, 40, 746, 130));
  ProgramList.OnSetFocusMove(Ew::MakeSlot<&ProgramForm::FocusMove>(this));
  // The two list signals are separate: a focus move only restarts the dialog's time-out, while a
  // programme change also updates FocusedIndex and the description.
  ProgramList.OnSetOnProgramChanged(Ew::MakeSlot<&ProgramForm::UpdateEPGInfo>(this));
  SetMiniGuideText(ChannelNumberText, MakeRect(11, 6, 77, 29), kMiniGuideWhite, "222-222");
  SetMiniGuideText(ChannelNameText, MakeRect(80, 6, 108, 29), kMiniGuideWhite, "ABC");
  SetMiniGuideText(DateText, MakeRect(586, 6, 749, 29), kMiniGuideWhite, "30.05.2011, 09:30am");
  DateText.OnSetAlignH(2);
  for (Views::Text* text : {&ChannelNumberText, &ChannelNameText, &DateText}) text->OnSetAutoSize(true);
  VerticalLine.OnSetPoint1(XPoint{193, 4});
  VerticalLine.OnSetPoint2(XPoint{193, 136});
  VerticalLine.OnSetColor(kMiniGuideLine);
  HorizontalLine.OnSetPoint1(XPoint{4, 32});
  HorizontalLine.OnSetPoint2(XPoint{756, 32});
  HorizontalLine.OnSetColor(kMiniGuideLine);
  LoadClockNames(DayNames, MonthNames);
  SignalIndicator.OnSetBounds(MakeRect(150, 40, 182, 59));
  SignalIndicator.OnSetVisible(false);
  SignalIndicator.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::SignalIndicator));
  SignalIndicator.OnSetImageSize(XPoint{32, 19});
  SignalIndicator.OnSetAlignH(2);
  SignalIndicator.OnSetAlignV(2);
  SetMiniGuideImage(DolbyIcon, Bitmaps::BannerDolbyDigital, MakeRect(203, 7, 233, 27));
  SetMiniGuideImage(VideoIcon, Bitmaps::BannerSD, MakeRect(277, 3, 313, 32));
  SetMiniGuideText(RatingText, MakeRect(465, 5, 513, 28), kMiniGuideGrey, "");
  RatingText.OnSetVisible(false);
  SetMiniGuideImage(AudioIcon, Bitmaps::BannerStereo, MakeRect(244, 4, 268, 28));
  SetMiniGuideText(ResolutionText, MakeRect(322, 5, 371, 28), kMiniGuideGrey, "1080p");
  SetMiniGuideImage(ResolutionIcon, Bitmaps::Banner1080, MakeRect(316, 5, 353, 29));
  SetMiniGuideText(RegionRatingText, MakeRect(16, 67, 180, 90), kMiniGuideGrey, "");
  RegionRatingText.OnSetAlignV(0);
  RegionRatingText.OnSetVisible(false);
  SetMiniGuideImage(CaptionIcon, Bitmaps::BannerCC, MakeRect(363, 1, 395, 33));
  SetMiniGuideImage(LiveStateIcon, Bitmaps::BannerRecord, MakeRect(402, 6, 456, 27));
  SetMiniGuideImage(InputIcon, Bitmaps::BannerRF1Input, MakeRect(6, 5, 37, 28));
  ChannelLogo.OnSetBounds(MakeRect(13, 37, 49, 64));
  ChannelLogo.OnSetFrameNumber(kMiniGuideLogoFrame);
  ChannelLogo.OnSetAlignH(1);
  ChannelLogo.OnSetAlignV(1);
  // The base constructor has already added BackgroundFrame, so these views lie in front of it.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &ProgramList, &ChannelNumberText, &ChannelNameText, &DateText, &VerticalLine, &HorizontalLine,
           &SignalIndicator, &DolbyIcon, &VideoIcon, &RatingText, &AudioIcon, &ResolutionText, &ResolutionIcon,
           &RegionRatingText, &CaptionIcon, &LiveStateIcon, &InputIcon, &ChannelLogo})
    Add(view, 0);
  OnSetFocus(&ProgramList);
  Refresh();
}

void ProgramForm::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MiniGuideForm::Initialize(parameter);
  ProgramList.Initialize(nullptr);
}

// Maps 1-99 onto images 1 to 5 in steps of 20 and keeps 0 for no signal. For example 19 gives 95 /
// 100 + 1 = 1, 20 gives 2 and 99 gives 495 / 100 + 1 = 5. Without the test for 100 the formula
// would give 6, one past the last image.
int32_t ProgramForm::SignalImage(int32_t strength) {
  if (strength <= 0) return 0;
  if (strength >= 100) return 5;
  return strength * 5 / 100 + 1;
}

void ProgramForm::UpdateBanner() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::VirtualChannel* current = ShowChannelTexts(ChannelNumberText, ChannelNameText);
  // The row is laid out from left to right, so the number must be placed before the name. With the
  // input icon ending at 37 and a number 60 wide, the number spans 37 to 97 and the name starts at
  // 107.
  MoveTextTo(ChannelNumberText, InputIcon.Bounds.Point2.X);
  MoveTextTo(ChannelNameText, ChannelNumberText.Bounds.Point2.X + 10);
  // Logo indexes count from 1, and 0 or less means no logo, hence the logo - 1 when the bitmap is
  // fetched. With no current channel the logo is hidden and its bitmap released from the view.
  int32_t logo = current ? device->GetChannelLogoIndex(current->Major, current->Minor) : 0;
  if (logo < 1) {
    ChannelLogo.OnSetVisible(false);
    ChannelLogo.OnSetBitmap(nullptr);
    return;
  }
  ChannelLogo.OnSetBitmap(device->GetBigChannelLogo(logo - 1));
  ChannelLogo.OnSetFrameNumber(kMiniGuideLogoFrame);
  ChannelLogo.OnSetVisible(true);
}

// Covers the same nine views that LoadSettings hides through its ViewLook; a new information icon
// belongs in both lists. The signal indicator is not among them.
void ProgramForm::HideAllInfo() {
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &AudioIcon, &ResolutionIcon, &ResolutionText,
                                                             &VideoIcon, &CaptionIcon, &LiveStateIcon, &RatingText,
                                                             &RegionRatingText})
    view->OnSetVisible(false);
}

// Rebuilds the whole banner on each refresh. The wanted state is gathered in a ViewLook, first
// with everything hidden and then with what applies to the channel revealed, and is applied once
// at the end, so icons that stay are not switched off and on every time.
void ProgramForm::LoadSettings() {
  UpdateBanner();
  // A null clock text leaves the previous date in place.
  if (XString text = GuideClockText(DayNames, MonthNames)) DateText.OnSetString(text);
  // Right-aligned: the date keeps its right edge as it changes width.
  MoveTextTo(DateText, 749 - MiniGuideTextWidth(DateText));
  ViewLook look;
  // The resolution is shown by its icon alone: this clears the design text, and ShowLiveIcons
  // below is not given the text view.
  look.Show(&ResolutionText, nullptr);
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &AudioIcon, &ResolutionIcon, &ResolutionText,
                                                             &VideoIcon, &CaptionIcon, &LiveStateIcon, &RatingText,
                                                             &RegionRatingText})
    look.Hide(view);
  // Nor is a signal shown for what is no tuned channel.
  look.Hide(&SignalIndicator);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t type = device->GetSourceType(device->GetCurrentSource(0));
  // Without an event agent the status counts as CHANNEL_OK, so a tuner source still gets its
  // icons.
  int32_t status = device->EventAgent ? device->EventAgent->GetMainWindowAcquiredStatus() : Constants::CHANNEL_OK;
  bool tuner = type == Constants::SOURCE_TYPE_TUNER || type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
  // For a source that is no tuner the input icon keeps its last bitmap.
  if (tuner)
    InputIcon.OnSetBitmap(SkinBin::Art::Bitmap(type == Constants::SOURCE_TYPE_TUNER ? Bitmaps::BannerRF1Input
                                                                              : Bitmaps::BannerRF2Input));
  if (tuner && IsAcquiredState(status)) {
    SkinBin::CurrentChannelInfo* details = device->GetCurrentChannelDetailInfo();
    SignalIndicator.OnSetImageNumber(SignalImage(details ? details->SignalQuality : 0));
    look.Reveal(&SignalIndicator);
    ShowLiveIcons(LiveIcons{&DolbyIcon, &AudioIcon, &VideoIcon, &ResolutionIcon, &CaptionIcon, &RatingText}, look);
    if (SkinBin::UsAlternateRatingInfo* regions = device->GetCurrentChannelRatingInfo();
        regions && regions->Count > 0) {
      XString list = nullptr;
      // The count is capped at the capacity of the Dimensions array so that the loop cannot read
      // past it. Null entries and empty level texts are skipped and add no separator.
      int32_t count = std::min(regions->Count, SkinBin::UsAlternateRatingInfo::Capacity);
      for (int32_t i = 0; i < count; ++i) {
        Structures::RRTDimensionData* entry = regions->Dimensions[i];
        if (!entry || EwGetStringLength(entry->LevelText1) == 0) continue;
        list = EwConcatString(EwConcatString(list, entry->LevelText1), EwNewStringAnsi(", "));
      }
      int32_t length = EwGetStringLength(list);
      // Each entry was added with a trailing comma and space, so the last two characters go:
      // entries A and B build "A, B, " of length 6, cut to 4 characters. If every entry was
      // skipped the length is 0 and nothing is cut.
      if (length > 0 && list[length - 1] == u' ') list = EwStringLeft(list, length - 2);
      look.Show(&RegionRatingText, list);
    }
    ShowLiveState(LiveStateIcon, look);
  }
  look.Apply();
  // The rating keeps clear of the date at the right.
  XRect rating = RatingText.Bounds;
  // This relies on the date having been moved already. With the rating starting at 465 and a date
  // 200 wide, the date starts at 549 and the limit is 543, so a rating 100 wide ends at 543
  // instead of 565 and is shortened with an ellipsis.
  RatingText.OnSetBounds(MakeRect(rating.Point1.X, rating.Point1.Y,
                                  std::min(rating.Point1.X + MiniGuideTextWidth(RatingText),
                                           DateText.Bounds.Point1.X - 6),
                                  rating.Point2.Y));
  RatingText.OnSetEllipsis(true);
}

void ProgramForm::FocusMove(XObject*) { EwSignal(OnFocusMove, this); }

void ProgramForm::UpdateEPGInfo(XObject*) {
  // The index must be stored before the signal, because the dialog's UpdateDescription reads it
  // from this form.
  FocusedIndex = ProgramList.FocusedIndex;
  EwSignal(OnEPGChanged, this);
}

// DescriptionForm

DescriptionForm::DescriptionForm(XObject* link, XHandle argument) : MiniGuideForm(link, argument) {
  Bounds = MakeRect(0, 0, 760, 110);
  // At 110 high from 250, the panel ends at 360, exactly where the banner begins.
  WidgetOrigin = XPoint{100, 250};
  DescriptionView.OnSetBounds(MakeRect(10, 10, 750, 100));
  InsetDescription(DescriptionView);
  DescriptionView.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  DescriptionView.OnSetColor(kMiniGuideWhite);
  DescriptionView.OnSetString(EwNewStringAnsi("Program Description\na\nb\nc"));
  // The paging keys match the two that MiniGuideDialog::HandleEvent passes straight to this view;
  // change them together.
  DescriptionView.OnSetPageUpKey(Core::Rewind);
  DescriptionView.OnSetPageDownKey(Core::FastForward);
  Add(&DescriptionView, 0);
  Refresh();
}

void DescriptionForm::OnSetDescriptionText(XString value) {
  DescriptionText = value;
  DescriptionView.OnSetString(value);
}

// MiniGuideDialog

MiniGuideDialog::MiniGuideDialog(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  // The dialog covers the full 960 by 540 area from the origin, so the panels' WidgetOrigin values
  // work as screen positions. Its own background and frame are hidden, leaving just the panels
  // visible.
  Bounds = MakeRect(0, 0, 960, 540);
  OnSetTimeOutValue(MiniGuideTimeOut);
  // The time-out closes the mini guide alone, whether or not it has the focus.
  OnTimeOut = Ew::MakeSlot<&NonMenuSystem::WidgetClass::Exit>(static_cast<NonMenuSystem::WidgetClass*>(this));
  IsPersistent = false;
  WinID = WinIDs::WIN_ID_InfoBanner;
  WidgetOrigin = XPoint{0, 0};
  Background.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(false);
  // Begin and period are equal, so the first tick also comes 2000 ms after the timer is enabled.
  RefreshTimer.OnSetBegin(RefreshPeriod);
  RefreshTimer.OnSetPeriod(RefreshPeriod);
  RefreshTimer.OnSetOnTrigger(Ew::MakeSlot<&MiniGuideDialog::RefreshSlot>(this));
  RefreshTimer.OnSetEnabled(true);
  Refresh();
}

void MiniGuideDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
  // The step has to be set before LoadSettings, which chooses the panel by it.
  InfoStep = 1;
  LoadSettings();
}

void MiniGuideDialog::Close() {
  if (ProgramForm* banner = Banner) banner->Close();
  if (DescriptionForm* description = Description) description->Close();
  // Stopping the timer keeps a later tick from running LoadSettings on the closed dialog.
  RefreshTimer.OnSetEnabled(false);
  NonMenuSystem::WidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

// Returns null if the class is not a MiniGuideForm, and LoadSettings then tries again on its next
// run. The form is initialized with this dialog as its routing parameter, then moved to its
// origin, and only then opened.
MiniGuideForm* MiniGuideDialog::CreateBannerForm(XClass formClass) {
  auto* form = Ew::Cast<MiniGuideForm>(EwNewObjectIndirect(formClass, 0));
  if (!form) return nullptr;
  form->Initialize(Primitives::NewRoutingParameter(this));
  form->OnSetBounds(Core::RectAt(form->Bounds, form->WidgetOrigin));
  form->Open();
  return form;
}

void MiniGuideDialog::LoadSettings() {
  if (InfoStep == 1) {
    if (!Banner) Banner = Ew::Cast<ProgramForm>(CreateBannerForm(&ProgramForm::EwClass));
    ProgramForm* banner = Banner;
    if (!banner) return;
    banner->LoadSettings();
    // The slots are bound again on each refresh, which just replaces them with the same values.
    banner->OnSetOnEPGChanged(Ew::MakeSlot<&MiniGuideDialog::UpdateDescription>(this));
    banner->OnSetOnFocusMove(
        Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(static_cast<Primitives::KeyRoutingForm*>(this)));
    OnSetFocus(banner);
  } else if (InfoStep == 2) {
    if (!Description) Description = Ew::Cast<DescriptionForm>(CreateBannerForm(&DescriptionForm::EwClass));
    if (DescriptionForm* description = Description) description->LoadSettings();
    // DescriptionForm inherits the empty LoadSettings, so its text comes from this call, made
    // directly because no programme change has to occur when the panel opens.
    UpdateDescription(this);
  }
}

// The first Info key goes from step 1 to 2 and adds the description; the second reaches 3 and
// closes the dialog.
void MiniGuideDialog::ProcessInfoKey() {
  ++InfoStep;
  if (InfoStep < 3) LoadSettings();
  else Close();
}

void MiniGuideDialog::UpdateDescription(XObject*) {
  ProgramForm* banner = Banner;
  DescriptionForm* description = Description;
  // At step 1 there is no description panel yet, so programme changes signalled by the banner end
  // here.
  if (!banner || !description) return;
  SkinBin::EPGEventsInfo_DB* table = MainApp::DeviceInterface()->EPGProgramList;
  int32_t loaded = table ? std::min(table->GetNumEvents(), SkinBin::EPGEventsInfo_DB::Capacity) : 0;
  if (loaded < 1) {
    description->OnSetDescriptionText(Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE));
    return;
  }
  int32_t focused = banner->FocusedIndex;
  // An index outside the loaded events, or an empty slot, gives null, and the description then
  // keeps its previous text.
  Structures::EventInfo* event = focused >= 0 && focused < loaded ? table->Events[focused].get() : nullptr;
  if (event) description->OnSetDescriptionText(event->Description);
}

XObject* MiniGuideDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and events that are not keys go to the base class and do not restart the time-out
  // here.
  if (!key || !key->IsDown) return NonMenuSystem::WidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Info:
      ProcessInfoKey();
      break;
    case Core::Rewind:
    case Core::FastForward:
      // The focus is on the banner, so the paging keys are handed to the description view
      // directly. At step 1 they are consumed without effect.
      if (DescriptionForm* description = Description) description->DescriptionView.HandleEvent(event);
      break;
    case Core::Up:
    case Core::Down:
      if (ProgramForm* banner = Banner) banner->HandleEvent(event);
      break;
    default:
      return NonMenuSystem::WidgetClass::HandleEvent(event);
  }
  // Reached only by the keys handled above, each of which keeps the mini guide open for another
  // full time-out; returning this marks the event as consumed.
  ResetTimeout(this);
  return this;
}

}  // namespace Channels
