/*
 * Lays out and fills the panels of the banner: source and channel, programme guide, HDMI signal
 * details, and a strip for 3D, game time and the memorized mark. The constructors place the views,
 * and LoadSettings in each panel reads the device's present state into them, so it has to run
 * again whenever that state changes. The shared base keeps the background fitted to the form and
 * posts a refresh when the size changes. Texts that share a row are measured and fitted after
 * their strings are set, which makes the order of steps inside LoadSettings matter.
 */
#include <cstdio>
#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::BannerForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(NonMenuSystem::BannerBasicInfo, NonMenuSystem::BannerForm)
EW_DEFINE_CLASS(NonMenuSystem::BannerEPGInfo, NonMenuSystem::BannerForm)
EW_DEFINE_CLASS(NonMenuSystem::BannerHDMIInfo, NonMenuSystem::BannerForm)
EW_DEFINE_CLASS(NonMenuSystem::BannerMiscInfo, NonMenuSystem::BannerForm)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {
constexpr XColor kBasicColor1{170, 205, 235, 255};
constexpr XColor kBasicColor2{215, 215, 215, 255};
// Marks entries of the strip that do not apply at the moment; they stay readable in grey instead
// of disappearing.
constexpr XColor kDisabledColor{110, 110, 110, 255};
// The same numbers serve both axes: the helpers centre vertically with kAlignCentre, and the
// guide's description passes the 0 of kAlignLeft as its vertical alignment.
constexpr uint16_t kAlignLeft = 0;
constexpr uint16_t kAlignCentre = 1;
constexpr uint16_t kAlignRight = 2;

XString Ansi(const char* text) { return EwNewStringAnsi(text); }
XString Join(XString a, XString b) { return EwConcatString(a, b); }
bool IsEmpty(XString text) { return EwGetStringLength(text) == 0; }

bool IsHdmiType(int32_t type) {
  return type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER;
}

// Without an event agent the status counts as CHANNEL_OK, so the panels go on to fill in their
// details instead of stopping early.
int32_t AcquiredStatus(SkinBin::Wrapper* device) {
  return device->EventAgent ? device->EventAgent->GetMainWindowAcquiredStatus() : Constants::CHANNEL_OK;
}

// Sets the look only; the caller still has to add the view to its form and give it a string.
void SetText(Views::Text& text, XRect bounds, const XVariant<XResourceData>& font, XColor color, uint16_t alignH) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(font));
  text.OnSetColor(color);
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(kAlignCentre);
}

void SetImage(Views::Image& image, XRect bounds) {
  image.OnSetBounds(bounds);
  image.OnSetAlignH(kAlignCentre);
  image.OnSetAlignV(kAlignCentre);
}

void Show(Core::View& view, bool visible = true) { view.OnSetVisible(visible); }

// A text as wide as its string, from its left or right edge, shortened with
// an ellipsis where it would pass the other limit.
void FitBetween(Views::Text& text, int32_t left, int32_t right) {
  // Keeps the old rectangle because only its top and bottom are reused; the left and right edges
  // come from the limits.
  XRect b = text.Bounds;
  Resources::Font* font = text.Font;
  XString string = text.String;
  // A missing font or string measures as 0, which gives an empty rectangle at the aligned edge
  // rather than a failure.
  int32_t width = font && string ? font->GetTextWidth(string, 0, EwGetStringLength(string)) : 0;
  // Between 46 and 204 there are 158 pixels. A text 100 wide gets 46 to 146 when left-aligned or
  // 104 to 204 when right-aligned; one 200 wide gets the full span and an ellipsis. Setting the
  // ellipsis both ways clears it again when a shorter text follows.
  bool fits = width <= right - left;
  text.OnSetEllipsis(!fits);
  if (!fits) text.OnSetBounds(MakeRect(left, b.Point1.Y, right, b.Point2.Y));
  else if (text.AlignH == kAlignRight) text.OnSetBounds(MakeRect(right - width, b.Point1.Y, right, b.Point2.Y));
  else text.OnSetBounds(MakeRect(left, b.Point1.Y, left + width, b.Point2.Y));
}
}  // namespace

// BannerForm

BannerForm::BannerForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  // Assigned directly, not through OnSetBounds, so no refresh signal is posted from a half-built
  // form. The Refresh at the end reaches only this class's version, as derived parts don't exist
  // yet; that is why the derived constructors call Refresh once more.
  Bounds = MakeRect(0, 0, 219, 97);
  BackgroundImage.OnSetVisible(false);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  Add(&BackgroundImage, 0);
  Add(&BackgroundFrame, 0);
  Refresh();
}

void BannerForm::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  // A pure move changes nothing inside the form, so only a new width or height asks for a layout.
  // The signal is posted, not called, so the layout runs after the present code has finished.
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&BannerForm::RefreshSlot>(this));
}

void BannerForm::Refresh() {
  XPoint size = Core::RectSize(Bounds);
  BackgroundImage.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
}

// BannerBasicInfo

BannerBasicInfo::BannerBasicInfo(XObject* link, XHandle argument) : BannerForm(link, argument) {
  Bounds = MakeRect(0, 0, 250, 126);
  WidgetOrigin = XPoint{40, 40};
  SetImage(InputIcon, MakeRect(10, 7, 41, 30));
  // Only the left, top and bottom edges last; FitSourceText sets the right edge once the name is
  // known.
  SetText(SourceText, MakeRect(46, 5, 75, 32), Fonts::BannerBasicInfo, kBasicColor1, kAlignLeft);
  SignalIndicator.OnSetBounds(MakeRect(208, 7, 240, 26));
  SignalIndicator.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::SignalIndicator));
  SignalIndicator.OnSetImageSize(XPoint{32, 19});
  SetImage(ChannelLogo, MakeRect(10, 30, 52, 61));
  SetText(ChannelNumber, MakeRect(54, 30, 140, 64), Fonts::ExtraLargeFont, SkinBin::Art::WhiteColor, kAlignLeft);
  SetText(ChannelName, MakeRect(200, 30, 239, 64), Fonts::ExtraLargeFont, SkinBin::Art::WhiteColor, kAlignRight);
  // This icon and NTSCIcon start at the same corner. They never show together, because
  // LoadSettings hides both first and then shows at most one of them.
  SetImage(SDHDIcon, MakeRect(10, 62, 42, 94));
  SetImage(NTSCIcon, MakeRect(10, 62, 66, 94));
  SetImage(ResolutionImage, MakeRect(46, 62, 102, 94));
  SetText(PCTimingText, MakeRect(48, 66, 97, 89), Fonts::SmallestFont, kBasicColor1, kAlignLeft);
  SetImage(DolbyIcon, MakeRect(140, 67, 170, 87));
  DolbyIcon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerDolbyDigital));
  SetImage(SecondAudioIcon, MakeRect(180, 65, 204, 89));
  SecondAudioIcon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerMultiAudio));
  SetImage(AudioIcon, MakeRect(214, 65, 238, 89));
  SetImage(CaptionIcon, MakeRect(10, 91, 42, 123));
  CaptionIcon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerCC));
  SetText(RatingText, MakeRect(191, 95, 239, 118), Fonts::BannerDescription, SkinBin::Art::StandardTextColor, kAlignRight);
  NTSCIcon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerNTSC));
  for (Core::View* view : std::initializer_list<Core::View*>{
           &InputIcon, &SourceText, &SignalIndicator, &ChannelLogo, &ChannelNumber, &ChannelName, &SDHDIcon,
           &NTSCIcon, &ResolutionImage, &PCTimingText, &DolbyIcon, &SecondAudioIcon, &AudioIcon, &CaptionIcon,
           &RatingText})
    Add(view, 0);
  HideAllInfo();
  Refresh();
}

// Gives LoadSettings a blank start, so that a state that ends early leaves no icon of the previous
// channel behind. InputIcon and SourceText are not in the list, since they are filled for tuners
// and other inputs alike.
void BannerBasicInfo::HideAllInfo() {
  for (Core::View* view : std::initializer_list<Core::View*>{
           &ChannelNumber, &ChannelName, &ChannelLogo, &SignalIndicator, &DolbyIcon, &AudioIcon, &SecondAudioIcon,
           &ResolutionImage, &PCTimingText, &SDHDIcon, &RatingText, &NTSCIcon, &CaptionIcon})
    view->OnSetVisible(false);
}

void BannerBasicInfo::FitSourceText() {
  // The limit of 204 stops the text 4 pixels before the signal indicator at 208.
  FitBetween(SourceText, 46, 204);
}

// Gives the name the room right of the number: a number at 54 that is 60 wide lets the name begin
// at 54 + 60 + 8 = 122. The number's string and position must therefore be final before this runs.
// With an empty number the name may use the space from the number's own left edge.
void BannerBasicInfo::FitChannelName() {
  int32_t left = ChannelNumber.Bounds.Point1.X;
  Resources::Font* font = ChannelNumber.Font;
  if (font && !IsEmpty(ChannelNumber.String))
    left += font->GetTextWidth(ChannelNumber.String, 0, EwGetStringLength(ChannelNumber.String)) + 8;
  FitBetween(ChannelName, left, 239);
}

// Only switches icons on, so it counts on HideAllInfo having run before. Format 4 shows the Dolby
// icon only if the caller allows it through dolbyPlus.
void BannerBasicInfo::ShowAudio(int32_t format, int32_t mode, bool dolbyPlus) {
  if (format == 3 || (dolbyPlus && format == 4)) Show(DolbyIcon);
  const XVariant<XResourceData>* icon = nullptr;
  if (mode == 1) {
    icon = &Bitmaps::BannerMono;
  } else if (mode >= 2 && mode <= 4) {
    // Modes 2 to 4 share the stereo icon, and 3 and 4 add the second-audio icon beside it.
    icon = &Bitmaps::BannerStereo;
    if (mode >= 3) Show(SecondAudioIcon);
  } else if (mode >= 5 && mode <= 8) {
    icon = &Bitmaps::BannerMultiAudio;
  }
  // For a mode outside 1 to 8 the audio icon stays hidden, though the Dolby icon may already be
  // showing.
  if (!icon) return;
  AudioIcon.OnSetBitmap(SkinBin::Art::Bitmap(*icon));
  Show(AudioIcon);
}

void BannerBasicInfo::ShowLines(int32_t lines) {
  // Up to 600 lines count as SD with the 480 picture, 601 to 800 as 720 and more as 1080, so 576
  // lines show 480 and 768 lines show 720. A count of 0, passed when there is no video record,
  // lands in the SD group.
  bool sd = lines < 601;
  SDHDIcon.OnSetBitmap(SkinBin::Art::Bitmap(sd ? Bitmaps::BannerSD : Bitmaps::BannerHD));
  ResolutionImage.OnSetBitmap(SkinBin::Art::Bitmap(sd ? Bitmaps::Banner480 : lines < 801 ? Bitmaps::Banner720 : Bitmaps::Banner1080));
  // Puts the picture back in its usual place, because the analogue tuner branch of LoadSettings
  // moves it to the right.
  ResolutionImage.OnSetBounds(MakeRect(46, 62, 102, 94));
  Show(SDHDIcon);
  Show(ResolutionImage);
}

void BannerBasicInfo::ShowPCTiming(Structures::VideoContentInfo* video) {
  struct PCMode {
    int32_t width, lines;
    const XVariant<XResourceData>* bitmap;
  };
  // Only an exact match of width and lines earns a picture; several wide modes share one. A size
  // such as 1920 by 1080 has no entry and is written out as text instead.
  static const PCMode kModes[] = {{640, 480, &Bitmaps::BannerVGA},    {800, 600, &Bitmaps::BannerSVGA},
                                {1024, 768, &Bitmaps::BannerXGA},   {1280, 768, &Bitmaps::BannerWXGA},
                                {1280, 800, &Bitmaps::BannerWXGA},  {1360, 768, &Bitmaps::BannerWXGA},
                                {1280, 1024, &Bitmaps::BannerSXGA}};
  for (const PCMode& mode : kModes) {
    if (video->Width != mode.width || video->Lines != mode.lines) continue;
    ResolutionImage.OnSetBitmap(SkinBin::Art::Bitmap(*mode.bitmap));
    ResolutionImage.OnSetBounds(MakeRect(46, 62, 102, 94));
    Show(ResolutionImage);
    return;
  }
  PCTimingText.OnSetString(Device()->GetVGAInfo(video));
  // The text may run to 246, almost the full 250 pixels of the form, since it takes the place of
  // the resolution picture.
  FitBetween(PCTimingText, 48, 246);
  Show(PCTimingText);
}

void BannerBasicInfo::LoadSettings() {
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetCurrentSource(0);
  int32_t type = device->GetSourceType(source);
  int32_t status = AcquiredStatus(device);
  XString label = device->GetSourceLabel(source);
  // An input without a label of its own falls back to the source's name.
  if (IsEmpty(label)) label = device->GetSourceName(source);

  ChannelName.OnSetString(Ansi(""));
  PCTimingText.OnSetString(Ansi(""));
  // Has to come before the branches: both can return early on the status, and what they haven't
  // shown by then must be hidden.
  HideAllInfo();

  if (Constants::IsTunerSourceType(type)) {
    XString aerial = Strings::Text(device->OnGetAntCableIn() == 1 ? Strings::SID_CABLE_UPPERCASE : Strings::SID_ANT);
    SourceText.OnSetString(Join(Join(label, Ansi(" - ")), aerial));
    FitSourceText();
    SkinBin::CurrentChannelInfo* channel = device->GetCurrentChannelDetailInfo();
    bool digital = channel->ChannelType != 0;
    XString number = SkinBin::Wrapper::GetChannelNumberStr(digital, channel->Major, channel->Minor);
    // The placeholder for a missing number is blanked, which also hands its space to the channel
    // name.
    ChannelNumber.OnSetString(EwCompString(number, u"---") == 0 ? Ansi("") : number);
    Show(ChannelNumber);
    int32_t logo = device->GetChannelLogoIndex(channel->Major, channel->Minor);
    // Logo indices count from 1, with 0 or less meaning no logo, while GetBigChannelLogo counts
    // from 0; hence the subtraction.
    Resources::Bitmap* logoBitmap = logo >= 1 ? device->GetBigChannelLogo(logo - 1) : nullptr;
    int32_t numberX = 10;
    if (logoBitmap) {
      ChannelLogo.OnSetBitmap(logoBitmap);
      ChannelLogo.OnSetFrameNumber(1);
      ChannelLogo.OnSetBounds(Core::RectAt(MakeRect(0, 0, 42, 31), ChannelLogo.Bounds.Point1));
      Show(ChannelLogo);
      // The logo box runs from 10 to 52, so the number moves to 54 to clear it. Without a logo the
      // number starts at 10, where the logo would have been.
      numberX = 54;
    } else {
      ChannelLogo.OnSetBitmap(nullptr);
    }
    // Done before FitChannelName, which takes its left limit from this rectangle.
    ChannelNumber.OnSetBounds(Core::RectAt(ChannelNumber.Bounds, XPoint{numberX, ChannelNumber.Bounds.Point1.Y}));
    InputIcon.OnSetBitmap(
        SkinBin::Art::Bitmap(type == Constants::SOURCE_TYPE_DIGITAL_TUNER ? Bitmaps::BannerRF2Input : Bitmaps::BannerRF1Input));
    ChannelName.OnSetString(channel->ChannelName);
    FitChannelName();
    Show(ChannelName);
    // In other states the source, number and name remain on screen, but signal, picture, sound and
    // rating details are left out. The two lock states still show them.
    if (status != Constants::CHANNEL_OK && status != Constants::CHANNEL_CHANNEL_LOCK &&
        status != Constants::CHANNEL_RATING_LOCK)
      return;
    if (digital) {
      int32_t quality = channel->SignalQuality;
      // Turns a quality of 1 to 99 into pictures 1 to 5: 19 gives 0 + 1 = 1, 20 gives 2 and 99
      // gives 5. Zero or less is picture 0, and 100 is handled apart because the formula would
      // give 6.
      SignalIndicator.OnSetImageNumber(quality <= 0 ? 0 : quality >= 100 ? 5 : quality * 5 / 100 + 1);
      Show(SignalIndicator);
      SkinBin::CurrentAudioServiceInfo* audio = device->GetCurrentAudioServiceInfo(0);
      ShowAudio(audio->AudioFormat, audio->Value1, false);
      Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
      ShowLines(video ? video->Lines : 0);
    } else {
      bool stereo = device->IsStereo_Present(), sap = device->IsSAP_Present();
      // Stereo takes precedence over SAP for the main icon; SAP alone shows the multi-audio icon,
      // neither shows mono. When both are present the stereo icon gets the second-audio icon
      // beside it.
      AudioIcon.OnSetBitmap(SkinBin::Art::Bitmap(stereo ? Bitmaps::BannerStereo : sap ? Bitmaps::BannerMultiAudio : Bitmaps::BannerMono));
      if (stereo && sap) Show(SecondAudioIcon);
      Show(AudioIcon);
      Show(NTSCIcon);
      ResolutionImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Banner480));
      // The NTSC icon is 56 pixels wide and ends at 66, so the resolution picture goes to 76; its
      // usual place at 46 would overlap the icon.
      int32_t x = NTSCIcon.Bounds.Point2.X + 10;
      ResolutionImage.OnSetBounds(Core::RectAt(ResolutionImage.Bounds, XPoint{x, ResolutionImage.Bounds.Point1.Y}));
      Show(ResolutionImage);
    }
    if (channel->Flags[1]) Show(CaptionIcon);
    ShowRatingInfo();
    return;
  }

  SourceText.OnSetString(label);
  const XVariant<XResourceData>* icon = nullptr;
  switch (type) {
    case Constants::SOURCE_TYPE_COMPOSITE:
    case Constants::SOURCE_TYPE_SVIDEO: icon = &Bitmaps::BannerVideoInput; break;
    case Constants::SOURCE_TYPE_COMPONENT: icon = &Bitmaps::BannerHDInput; break;
    case Constants::SOURCE_TYPE_HDMI:
    case Constants::SOURCE_TYPE_HDMI_OTHER:
      icon = &Bitmaps::BannerHDMIInput;
      // A device on the HDMI-CEC bus names the input.
      if (Structures::CECDeviceInfo* cec = device->CecData.IsCecDeviceConnected(source)) SourceText.OnSetString(cec->Name);
      break;
    case Constants::SOURCE_TYPE_VGA: icon = &Bitmaps::BannerPCInput; break;
    default: break;
  }
  // A source type without a picture clears the bitmap, so the icon of the previous input doesn't
  // remain.
  InputIcon.OnSetBitmap(icon ? SkinBin::Art::Bitmap(*icon) : nullptr);
  // Fitted only now, because a connected CEC device may have replaced the label with its own name.
  FitSourceText();
  if (status != Constants::SOURCE_OK && status != Constants::SOURCE_RATING_LOCK &&
      status != Constants::SOURCE_SOURCE_LOCK)
    return;
  if (type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_EXT) {
    SkinBin::CurrentAudioServiceInfo* audio = device->GetCurrentAudioServiceInfo(0);
    // Passes true for dolbyPlus, so here format 4 brings up the Dolby icon as well, unlike on a
    // tuner.
    ShowAudio(audio->AudioFormat, audio->Value1, true);
  }
  Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
  if (!video) return;
  // VGA always counts as a PC signal. HDMI does if the record says so or the picture is 640 by
  // 480; a 720 by 480 picture without the PC mark goes to ShowLines and shows as SD.
  bool pcTiming = type == Constants::SOURCE_TYPE_VGA ||
                  (IsHdmiType(type) && (video->PCSignal != 0 || (video->Width == 640 && video->Lines == 480)));
  if (pcTiming) ShowPCTiming(video);
  else ShowLines(video->Lines);
  if (type == Constants::SOURCE_TYPE_COMPOSITE || type == Constants::SOURCE_TYPE_SVIDEO ||
      type == Constants::SOURCE_TYPE_COMPONENT)
    ShowRatingInfo();
}

void BannerBasicInfo::ShowRatingInfo() {
  Structures::EventInfo* rating = Device()->GetCurrentRatingInfo();
  // Without a rating record the text stays hidden, as HideAllInfo left it.
  if (!rating) return;
  RatingText.OnSetString(Ansi(""));
  Show(RatingText);
  XString text = SkinBin::Wrapper::GetRatingText(rating->RatingWord1, rating->RatingWord2);
  XString none = Strings::Text(Strings::SID_NONE);
  // A following rating replaces "None" and is otherwise set off by a space.
  auto joinStep = [&] {
    if (EwCompString(text, none) == 0) text = Ansi("");
    else if (!IsEmpty(text)) text = EwConcatStringChar(text, u' ');
  };
  if (SkinBin::UsAlternateRatingInfo* alternate = Device()->GetCurrentChannelRatingInfo();
      alternate && alternate->Count > 0) {
    XString list = Ansi("");
    // The reported count is capped at the array's capacity, so the loop cannot read past
    // Dimensions.
    int32_t count = alternate->Count < SkinBin::UsAlternateRatingInfo::Capacity ? alternate->Count
                                                                                 : SkinBin::UsAlternateRatingInfo::Capacity;
    for (int32_t i = 0; i < count; ++i) {
      Structures::RRTDimensionData* entry = alternate->Dimensions[i];
      // Missing entries and empty level texts are skipped, so they leave no double spaces in the
      // list.
      if (!entry || IsEmpty(entry->LevelText1)) continue;
      list = Join(Join(list, entry->LevelText1), Ansi(" "));
    }
    int32_t length = EwGetStringLength(list);
    if (length > 0) {
      // Drops the space after the last entry. Levels A and B build up as "A B " and become "A B";
      // joined to a first rating X they give "X A B", while after "None" only "A B" remains.
      list = EwStringLeft(list, length - 1);
      joinStep();
      text = Join(text, list);
    }
  }
  RatingText.OnSetString(text);
  // Right-aligned to 239 and growing leftwards, but no further than 46, which keeps it clear of
  // the caption icon ending at 42.
  FitBetween(RatingText, 46, 239);
}

// BannerEPGInfo

namespace {
// The basic form, placed beside it, covers the guide form's first 21 pixels.
constexpr int32_t kEPGTextLeft = 21 + 6;
}  // namespace

BannerEPGInfo::BannerEPGInfo(XObject* link, XHandle argument) : BannerForm(link, argument) {
  Bounds = MakeRect(0, 0, 647, 129);
  // The basic form spans 40 to 290, which reaches 21 pixels past this origin; the text margin
  // kEPGTextLeft depends on these numbers.
  WidgetOrigin = XPoint{269, 47};
  SetText(TimeText, MakeRect(400, 0, 641, 30), Fonts::BannerBasicInfo, kBasicColor1, kAlignRight);
  SetText(TitleText, MakeRect(6, 0, 394, 30), Fonts::BannerBasicInfo, SkinBin::Art::WhiteColor, kAlignLeft);
  TitleText.OnSetEllipsis(true);
  DescriptionText.OnSetBounds(MakeRect(6, 33, 641, 123));
  DescriptionText.OnSetFont(SkinBin::Art::Font(Fonts::BannerDescription));
  DescriptionText.OnSetColor(SkinBin::Art::StandardTextColor);
  DescriptionText.OnSetAlignH(kAlignLeft);
  DescriptionText.OnSetAlignV(kAlignLeft);
  DescriptionText.OnSetEllipsis(true);
  Add(&TimeText, 0);
  Add(&TitleText, 0);
  Add(&DescriptionText, 0);
  // The horizontal positions given above are provisional; this call replaces them with ones that
  // depend on the form's size and the measured time.
  Refresh();
}

void BannerEPGInfo::Refresh() {
  BannerForm::Refresh();
  XPoint size = Core::RectSize(Bounds);
  int32_t timeWidth = 0;
  if (Resources::Font* font = TimeText.Font; font && !IsEmpty(TimeText.String))
    timeWidth = font->GetTextWidth(TimeText.String, 0, EwGetStringLength(TimeText.String));
  // The time takes the width it needs at the right edge and the title gets the rest, less a gap of
  // 12. In a form 647 wide a time of 150 pixels starts at 491 and the title runs from 27 to 479;
  // with no time the title may reach 629.
  int32_t timeLeft = size.X - 6 - timeWidth;
  TimeText.OnSetBounds(MakeRect(timeLeft, 0, size.X - 6, 30));
  TitleText.OnSetBounds(MakeRect(kEPGTextLeft, 0, timeLeft - 12, 30));
  DescriptionText.OnSetBounds(MakeRect(kEPGTextLeft, 33, size.X - 6, size.Y - 6));
}

void BannerEPGInfo::LoadSettings() {
  SkinBin::Wrapper* device = Device();
  int32_t status = AcquiredStatus(device);
  XString nothing = Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
  // Set up front so that a bad status, a missing event or an event without a start time still
  // leaves something definite to show.
  XString title = nothing, description = nothing, time = Ansi("");
  if (status == Constants::CHANNEL_OK || status == Constants::CHANNEL_CHANNEL_LOCK ||
      status == Constants::CHANNEL_RATING_LOCK) {
    SkinBin::EPGEventsInfo_DB* list = device->EPGProgramList;
    if (!list) {
      list = Ew::New<SkinBin::EPGEventsInfo_DB>();
      // The list is kept on the device, so later loads find and refill the same one instead of
      // creating another.
      device->EPGProgramList = list;
    }
    // The guide of the tuner and the medium the channel is watched on.
    list->GetEventInfoByCount(device->GetCurrentChannel(), 2, device->GetCurrentTunerId(), device->OnGetAntCableIn());
    // Two events are asked for, but fewer may arrive; an EPGIndex outside the number received
    // counts as no event.
    Structures::EventInfo* event = EPGIndex >= 0 && EPGIndex < list->GetNumEvents() ? list->Events[EPGIndex].get()
                                                                                     : nullptr;
    if (event) {
      title = event->Title;
      // The cast gives both sides of the conditional the same string type.
      description = IsEmpty(event->Description) ? nothing : static_cast<XString>(event->Description);
      if (Structures::LocalTime* start = event->StartTime) {
        Structures::LocalTime* end = SkinBin::Wrapper::LocalTimeAfter(start, event->Duration);
        time = Join(Join(device->GetTimeAMPM(start->Hour, start->Minute), Ansi(" - ")),
                    device->GetTimeAMPM(end->Hour, end->Minute));
        XString zone = device->GetTimeZoneAbbrev();
        if (!IsEmpty(zone)) time = Join(EwConcatStringChar(time, u' '), zone);
      }
    }
  }
  // Index 1 is the following programme. The prefix is added even where the title is only the
  // no-information text.
  if (EPGIndex == 1) title = Join(Join(Strings::Text(Strings::SID_NEXT), Ansi(": ")), title);
  TitleText.OnSetString(title);
  DescriptionText.OnSetString(description);
  TimeText.OnSetString(time);
  // The split between title and time follows the width of the new time string, so the layout has
  // to run after the texts are set.
  Refresh();
}

// BannerHDMIInfo

namespace {
// Each value indexes Labels, Values, kHdmiRows and the label table in the constructor. A line
// added or moved here has to change in all of those at the same position.
enum HdmiLine { Resolution, ScanType, FrameRate, Aspect, BitDepth, ColorSpace, RgbYuv, Chroma, Structure3D };
// Rows of the lines; the colour space is hidden and shares its row.
constexpr int32_t kHdmiRows[BannerHDMIInfo::Lines] = {0, 1, 2, 3, 4, 5, 5, 6, 7};
constexpr int32_t kRowHeight = 26;
constexpr int32_t kLabelX = 18;
constexpr int32_t kValueX = 170;

bool HasThreeD(int32_t series) { return series == 2 || series == 3; }

XString ValuePrefix() { return Ansi(": "); }
}  // namespace

BannerHDMIInfo::BannerHDMIInfo(XObject* link, XHandle argument) : BannerForm(link, argument) {
  Bounds = MakeRect(0, 0, 340, 236);
  WidgetOrigin = XPoint{45, 288};
  const XVariant<XStringConst>* labels[Lines] = {
      &Strings::SID_BANNER_RESOLUTION, &Strings::SID_BANNER_SCAN_TYPE,   &Strings::SID_BANNER_FRAME_RATE,
      &Strings::SID_BANNER_ASPECT,     &Strings::SID_BANNER_BIT_DEPTH,   &Strings::SID_BANNER_COLOR_SPACE,
      &Strings::SID_BANNER_RGB_YUV,    &Strings::SID_BANNER_CHROMA_FORMAT, &Strings::SID_BANNER_3D_STRUCTURE};
  for (int32_t i = 0; i < Lines; ++i) {
    // The one-pixel rectangles are placeholders; Refresh gives the lines their real positions at
    // the end of the constructor.
    SetText(Labels[i], MakeRect(0, 0, 1, 1), Fonts::MediumFont, kBasicColor2, kAlignLeft);
    SetText(Values[i], MakeRect(0, 0, 1, 1), Fonts::MediumFont, kBasicColor2, kAlignLeft);
    Labels[i].OnSetString(Strings::Text(*labels[i]));
    Values[i].OnSetString(ValuePrefix());
    Add(&Labels[i], 0);
    Add(&Values[i], 0);
  }
  Labels[ColorSpace].OnSetVisible(false);
  Values[ColorSpace].OnSetVisible(false);
  Refresh();
}

void BannerHDMIInfo::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BannerForm::Initialize(parameter);
  if (HasThreeD(Device()->OnGetSeriesType())) return;
  // Without the 3D line the form is one row of 26 shorter and starts 26 lower, so its bottom edge
  // stays put: 288 + 236 and 314 + 210 both give 524.
  OnSetBounds(MakeRect(0, 0, 340, 210));
  WidgetOrigin = XPoint{45, 314};
  Labels[Structure3D].OnSetVisible(false);
  Values[Structure3D].OnSetVisible(false);
}

void BannerHDMIInfo::Refresh() {
  BannerForm::Refresh();
  int32_t width = Core::RectWidth(Bounds);
  for (int32_t i = 0; i < Lines; ++i) {
    // Lines are placed by row and not by index, so Chroma, index 7 in row 6, starts at 6 + 6 * 26
    // = 162.
    int32_t top = 6 + kHdmiRows[i] * kRowHeight;
    Labels[i].OnSetBounds(MakeRect(kLabelX, top, kValueX - 4, top + kRowHeight));
    Values[i].OnSetBounds(MakeRect(kValueX, top, width - 8, top + kRowHeight));
  }
}

// Builds the whole string afresh with its prefix, so repeated loads replace the value and never
// append to it.
void BannerHDMIInfo::SetValue(int32_t line, XString value) { Values[line].OnSetString(Join(ValuePrefix(), value)); }

XString BannerHDMIInfo::GetFrameRateString(int32_t code) {
  // The rates of the video record's codes 0-14; 0 is no rate. Rates of the
  // NTSC family keep their fraction rather than being rounded up.
  static const char* const kRates[] = {nullptr, "23.98", "24", "25", "29.97", "30", "50", "56",
                                       "59.94", "60",    "67", "70", "72",    "75", "85"};
  // The upper bound comes from the table's own size, so it follows when rates are added. Code 0 is
  // turned away too, which means its null entry is never read; code 4 gives 29.97 followed by the
  // unit.
  if (code < 1 || code >= static_cast<int32_t>(sizeof kRates / sizeof kRates[0]))
    return Strings::Text(Strings::SID_OTHER);
  return Join(Ansi(kRates[code]), Strings::Text(Strings::SID_FRAME_RATE_HZ));
}

XString BannerHDMIInfo::GetColorDepthString(int32_t code) {
  switch (code) {
    case 4: return Strings::Text(Strings::SID_COLOUR_DEPTH_8_BIT);
    case 5: return Strings::Text(Strings::SID_COLOUR_DEPTH_10_BIT);
    case 6: return Strings::Text(Strings::SID_COLOUR_DEPTH_12_BIT);
    default: return Strings::Text(Strings::SID_OTHER);
  }
}

void BannerHDMIInfo::LoadSettings() {
  SkinBin::Wrapper* device = Device();
  Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
  // Without a video record the lines keep the values of the last load, or the bare prefix if there
  // was none.
  if (!video) return;
  // Two unsigned numbers of up to 10 digits, the x and the terminator need 22 bytes at most.
  char size[32];
  std::snprintf(size, sizeof size, "%ux%u", static_cast<unsigned>(video->Width), static_cast<unsigned>(video->Lines));
  SetValue(Resolution, Ansi(size));
  // A scan type other than 1 or 2 leaves the line as it was.
  if (video->ScanType == 1) SetValue(ScanType, Strings::Text(Strings::SID_SCAN_TYPE_INTERLACED));
  else if (video->ScanType == 2) SetValue(ScanType, Strings::Text(Strings::SID_SCAN_TYPE_PROGRESSIVE));
  SetValue(FrameRate, GetFrameRateString(video->FrameRate));
  SetValue(Aspect, video->Aspect == 1   ? Strings::Text(Strings::SID_ASPECT_RATION_4_TO_3)
                   : video->Aspect == 2 ? Strings::Text(Strings::SID_ASPECT_RATIO_16_TO_9)
                                        : Strings::Text(Strings::SID_OTHER));
  // After the frame-rate code the record holds the colour format, then the colour depth.
  int32_t format = video->Word10;
  SetValue(BitDepth, GetColorDepthString(video->Word11));
  // Formats 0 and 3 are RGB with full and limited range. Format 1 is shown as YUV with 4:4:4
  // chroma, and the remaining ones as YUV with 4:2:2.
  bool rgb = format == 0 || format == 3;
  SetValue(ColorSpace, Strings::Text(rgb ? Strings::SID_COLOUR_SPACE_SRGB : Strings::SID_COLOUR_SPACE_XVYCC));
  SetValue(RgbYuv, Strings::Text(format == 0   ? Strings::SID_RGB_FULL
                                 : format == 3 ? Strings::SID_RGB_LIMITED
                                               : Strings::SID_RGB_YUV));
  SetValue(Chroma, Strings::Text(rgb || format == 1 ? Strings::SID_CHROMA_FORMAT_4_4_4
                                                    : Strings::SID_CHROMA_FORMAT_4_2_2));
  // On the other series Initialize has hidden the 3D line, so there is nothing to fill in.
  if (!HasThreeD(device->OnGetSeriesType())) return;
  switch (device->ThreeDState.InputFormat) {
    case 0: SetValue(Structure3D, Strings::Text(Strings::SID_OTHER)); break;
    case 2: SetValue(Structure3D, Strings::Text(Strings::SID_SIDE_BY_SIDE)); break;
    case 3: SetValue(Structure3D, Strings::Text(Strings::SID_TOP_AND_BOTTOM)); break;
    case 5:
    case 6: SetValue(Structure3D, Strings::Text(Strings::SID_FRAME_PACKING)); break;
    default: break;
  }
}

// BannerMiscInfo

BannerMiscInfo::BannerMiscInfo(XObject* link, XHandle argument) : BannerForm(link, argument) {
  Bounds = MakeRect(0, 0, 219, 60);
  // 4 px below the place first chosen: the basic banner's lowest icon
  // reaches into the line of the 3D texts.
  WidgetOrigin = XPoint{45, 120};
  SetText(ThreeDModeText, MakeRect(10, 4, 100, 29), Fonts::SmallestFont, kDisabledColor, kAlignLeft);
  SetText(ThreeDFormatText, MakeRect(100, 4, 209, 29), Fonts::SmallestFont, kDisabledColor, kAlignRight);
  SetImage(GameTimeIcon, MakeRect(10, 32, 34, 56));
  SetText(GameTimeText, MakeRect(36, 31, 104, 56), Fonts::SmallestFont, kDisabledColor, kAlignLeft);
  SetText(MemorizedText, MakeRect(106, 31, 209, 56), Fonts::SmallestFont, kDisabledColor, kAlignRight);
  // The wording never changes; LoadSettings tells the state by colour alone.
  MemorizedText.OnSetString(Strings::Text(Strings::SID_MEMORIZED));
  for (Core::View* view : std::initializer_list<Core::View*>{&ThreeDModeText, &ThreeDFormatText, &GameTimeIcon,
                                                              &GameTimeText, &MemorizedText})
    Add(view, 0);
  Refresh();
}

void BannerMiscInfo::LoadSettings() {
  SkinBin::Wrapper* device = Device();
  bool anyActive = false;
  // Colours a text by its state and remembers whether at least one was active. The last step of
  // LoadSettings hides the whole strip if none was, so an entry that should keep the strip open
  // has to pass through here.
  auto mark = [&](Views::Text& text, bool active) {
    text.OnSetColor(active ? SkinBin::Art::StandardTextColor : kDisabledColor);
    anyActive = anyActive || active;
  };

  bool memorized = false;
  if (Structures::VirtualChannel* point = device->ReturnPoint) {
    int32_t source = device->GetCurrentSource(0);
    bool tuner = Constants::IsTunerSourceType(device->GetSourceType(source));
    // A negative Major marks a memorized input whose source number is in Minor; HandleInfoKey
    // stores it as -2. A point of -2 and 5 is therefore lit only while source 5 is current and is
    // no tuner. Otherwise the point is a channel, and both its numbers must match the current one.
    if (point->Major < 0) {
      memorized = !tuner && source == point->Minor;
    } else if (tuner) {
      Structures::VirtualChannel* current = device->GetCurrentChannel();
      memorized = current && current->Major == point->Major && current->Minor == point->Minor;
    }
  }
  mark(MemorizedText, memorized);

  // Both the index and the remaining time must be non-zero. If one is missing, the text reads ": 0
  // min" in grey beside the inactive icon.
  bool playing = device->PallixIndex != 0 && device->RemainGameTime != 0;
  std::string minutes = ": " + std::to_string(playing ? device->RemainGameTime : 0) + " min";
  GameTimeText.OnSetString(Ansi(minutes.c_str()));
  GameTimeIcon.OnSetBitmap(SkinBin::Art::Bitmap(playing ? Bitmaps::BannerPallixActivated : Bitmaps::BannerPallix));
  mark(GameTimeText, playing);

  // Series without 3D hide the two texts and skip their marking, so they have no say in whether
  // the strip appears.
  bool threeD = HasThreeD(device->OnGetSeriesType());
  ThreeDModeText.OnSetVisible(threeD);
  ThreeDFormatText.OnSetVisible(threeD);
  if (threeD) {
    const SkinBin::Setup3D& state = device->ThreeDState;
    const XVariant<XStringConst>* mode = &Strings::SID_BANNER_2D;
    bool active = true;
    // State 3 covers both real and converted 3D, and Mode 1 tells the conversion from 2D apart. A
    // state not listed shows the 2D text in grey and doesn't count as active.
    switch (state.DisplayState) {
      case 3: mode = state.Mode == 1 ? &Strings::SID_BANNER_2D_TO_3D : &Strings::SID_BANNER_3D; break;
      case 4: mode = &Strings::SID_BANNER_3D_TO_2D; break;
      case 1: mode = &Strings::SID_BANNER_3D; break;
      default: active = false; break;
    }
    ThreeDModeText.OnSetString(Strings::Text(*mode));
    mark(ThreeDModeText, active);
    const XVariant<XStringConst>* format = nullptr;
    // A format is named only while a 3D state is active, and only for the modes listed; otherwise
    // the text is emptied.
    if (active) {
      if (state.Mode == 2) format = &Strings::SID_SIDE_BY_SIDE;
      else if (state.Mode == 3) format = &Strings::SID_TOP_AND_BOTTOM;
      else if (state.Mode == 5 || state.Mode == 6) format = &Strings::SID_FRAME_PACKING;
    }
    ThreeDFormatText.OnSetString(format ? Strings::Text(*format) : Ansi(""));
    // Takes its colour from the mode text, so it must follow the mark call above. It needs no mark
    // of its own, since a format is only ever set when the mode was already active.
    ThreeDFormatText.OnSetColor(format ? ThreeDModeText.Color : kDisabledColor);
  }
  OnSetVisible(anyActive);
}

}  // namespace NonMenuSystem
