/*
 * Provides the common top bar of the full-screen recording lists, with source, channel, clock and
 * volume, and the layout helpers that the panels share. Initialization reads the source from the
 * device and places the boxes from left to right, each starting from the measured edge of the one
 * before; the volume text is centred in the gap that remains. Volume and mute keys go through one
 * handler that reports whether it used the key, and a timer hides the text again. Initializing
 * registers the screen for messages and closing takes it off, so the two belong together.
 */
#include "units/Record/ListScreen.h"

#include <algorithm>
#include <cstdio>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(Record::RecordListScreen, NonMenuSystem::WidgetClass)

namespace Record {

using Core::MakeRect;

namespace {

// Top and bottom edge of the bar's three frames; later changes move only their left and right
// edges.
constexpr int32_t kBarTop = 5, kBarBottom = 45;
constexpr int32_t kLogoFrame = 2;
// The types for which the bar shows a channel and the antenna or cable label; UpdateSourceImage
// gives the same two the RF1 and RF2 icons.
constexpr int32_t kTunerType = 1, kSecondTunerType = 12;

// Appends from left to right, starting with null as the empty string.
XString Joined(std::initializer_list<XString> parts) {
  XString text = nullptr;
  for (XString part : parts) text = EwConcatString(text, part);
  return text;
}

// Holds the class in a function-local static and returns it by reference, so the setter and getter
// below share one value. It is null until the setter has run.
XClass& EnteredRecordListsMenu() {
  static XClass menu = nullptr;
  return menu;
}

}  // namespace

// Centres the buttons below the divider, keeping their sizes, and returns the top for whatever
// follows. In a dialog 400 wide with the divider ending at 100, two buttons of 120 by 30 start at
// x 140 and at y 114 and 148, and the result is 182. With a count of 0 it is the starting height,
// 114.
int32_t StackButtons(NonMenuSystem::WyrWidgetClass& dialog, SkinBin::Button* buttons, int32_t count) {
  int32_t w = Core::RectWidth(dialog.Bounds);
  int32_t y = dialog.Divider.Bounds.Point2.Y + 14;
  for (int32_t i = 0; i < count; ++i) {
    XPoint size = Core::RectSize(buttons[i].Bounds);
    int32_t x = (w - size.X) / 2;
    buttons[i].OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
    y += size.Y + 4;
  }
  return y;
}

void SetRecordListsMenu(XClass menu) { EnteredRecordListsMenu() = menu; }
XClass GetRecordListsMenu() { return EnteredRecordListsMenu(); }

// Applies the common font, left alignment and vertical centring; a caller that wants another font
// or alignment must set it after this call.
void SetUpScreenText(Views::Text& text, XRect bounds, XString string, XColor color) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  text.OnSetColor(color);
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(true);
  text.OnSetString(string);
}

void SetUpScreenLine(Views::Line& line, XPoint from, XPoint to) {
  line.OnSetPoint1(from);
  line.OnSetPoint2(to);
  line.OnSetColor(RuleColor);
}

void SetUpScreenFrame(Views::Frame& frame, XRect bounds, const XVariant<XResourceData>& bitmap) {
  frame.OnSetBitmap(SkinBin::Art::Bitmap(bitmap));
  frame.OnSetOpacity(255);
  frame.OnSetBounds(bounds);
}

int32_t ScreenTextWidth(const Views::Text& text) {
  Resources::Font* font = text.Font;
  int32_t length = EwGetStringLength(text.String);
  // A missing font or an empty string measures 0, so an unset text can be fitted and just gets an
  // empty width.
  return font && length > 0 ? font->GetTextWidth(text.String, 0, length) : 0;
}

// Moves the box to the given left edge and makes it as wide as its present string, keeping top and
// bottom. Call it after the string and the font are set; a later change of either needs another
// fit.
void FitScreenText(Views::Text& text, int32_t left) {
  XRect bounds = text.Bounds;
  text.OnSetBounds(MakeRect(left, bounds.Point1.Y, left + ScreenTextWidth(text), bounds.Point2.Y));
}

RecordListScreen::RecordListScreen(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  Bounds = MakeRect(0, 0, 960, 540);
  OnSetTimeOutValue(ScreenTimeOut);
  WidgetOrigin = XPoint{0, 0};
  IsShortcut = true;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  Channels::LoadClockNames(ShortDayNames, ShortMonthNames);
  VolumeTimer.OnSetBegin(VolumeShownFor);
  // With a period of 0 the timer fires once after the begin delay and does not repeat.
  VolumeTimer.OnSetPeriod(0);
  VolumeTimer.OnSetOnTrigger(Ew::MakeSlot<&RecordListScreen::ClearVolume>(this));
  SetUpScreenFrame(SourceFrame, MakeRect(10, kBarTop, 180, kBarBottom), Bitmaps::MiniGuideBackground);
  SourceIcon.OnSetBounds(MakeRect(15, 14, 46, 37));
  SourceIcon.OnSetAutoSize(true);
  SetUpScreenText(SourceText, MakeRect(50, 14, 159, 38), EwNewStringAnsi("Tuner 1 - ANT"), BannerColor);
  SetUpScreenFrame(ChannelFrame, MakeRect(200, kBarTop, 390, kBarBottom), Bitmaps::MiniGuideBackground);
  ChannelLogo.OnSetBounds(MakeRect(350, 10, 386, 37));
  ChannelLogo.OnSetAlignH(1);
  ChannelLogo.OnSetAlignV(1);
  ChannelLogo.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::ChannelLogoBig_45));
  ChannelLogo.OnSetFrameNumber(kLogoFrame);
  SetUpScreenText(ChannelNumberText, MakeRect(210, 14, 276, 37), EwNewStringAnsi("222-222"), BannerColor);
  SetUpScreenText(ChannelNameText, MakeRect(290, 14, 318, 37), EwNewStringAnsi("ABC"), BannerColor);
  SetUpScreenFrame(ClockFrame, MakeRect(760, kBarTop, 950, kBarBottom), Bitmaps::MiniGuideBackground);
  SetUpScreenText(ClockText, MakeRect(777, 14, 940, 37), EwNewStringAnsi("30.05.2011, 09:30am"), BannerColor);
  // After SetUpScreenText, which would put the alignment back to the left.
  ClockText.OnSetAlignH(2);
  SetUpScreenText(VolumeText, MakeRect(550, 13, 581, 37), nullptr, BannerColor);
  VolumeText.OnSetVisible(false);
  for (Core::View* view : std::initializer_list<Core::View*>{&SourceFrame, &SourceIcon, &SourceText, &ChannelFrame,
                                                             &ChannelLogo, &ChannelNumberText, &ChannelNameText,
                                                             &ClockFrame, &ClockText, &VolumeText})
    Add(view, 0);
}

void RecordListScreen::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  // Needed for HandleMessage to be reached; Close undoes it.
  MainApp::Messages()->Register(this);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t source = device->GetCurrentSource(0);
  int32_t type = device->GetSourceType(source);
  UpdateSourceImage(type);
  XString label = device->GetSourceLabel(source);
  // A source without a label of its own is shown under its device name.
  if (EwGetStringLength(label) == 0) label = device->GetSourceName(source);
  bool tuner = type == kTunerType || type == kSecondTunerType;
  if (tuner) {
    XString medium = Strings::Text(device->OnGetAntCableIn() == 1 ? Strings::SID_CABLE_UPPERCASE : Strings::SID_ANT);
    label = Joined({label, EwNewStringAnsi(" - "), medium});
  }
  SourceText.OnSetString(label);
  // The source box grows with its text: a label 110 wide ends at 160 and its frame at 170.
  FitScreenText(SourceText, 50);
  SourceFrame.OnSetBounds(MakeRect(10, kBarTop, SourceText.Bounds.Point2.X + 10, kBarBottom));
  // Other sources have no channel, so its box and texts vanish; the logo is handled apart because
  // even a tuner's channel may lack one.
  for (Core::View* view : std::initializer_list<Core::View*>{&ChannelFrame, &ChannelNumberText, &ChannelNameText})
    view->OnSetVisible(tuner);
  if (tuner) {
    int32_t left = SourceFrame.Bounds.Point2.X + 20;
    // The frame's left edge must be in place before UpdateBanner, which measures everything from
    // it. With the source frame ending at 170 it is 190.
    ChannelFrame.OnSetBounds(MakeRect(left, kBarTop, left + Core::RectWidth(ChannelFrame.Bounds), kBarBottom));
    FitScreenText(ChannelNumberText, left + 10);
    UpdateBanner();
  } else {
    ChannelLogo.OnSetVisible(false);
  }
  // Built once: the screen shows the clock of its opening.
  if (XString clock = Channels::GuideClockText(ShortDayNames, ShortMonthNames)) ClockText.OnSetString(clock);
  int32_t width = ScreenTextWidth(ClockText);
  // The clock is fitted against a fixed right edge, 940: a text 160 wide starts at 780 and its
  // frame at 770.
  ClockText.OnSetBounds(MakeRect(950 - 10 - width, ClockText.Bounds.Point1.Y, 950 - 10, ClockText.Bounds.Point2.Y));
  ClockFrame.OnSetBounds(MakeRect(ClockText.Bounds.Point1.X - 10, kBarTop, 950, kBarBottom));
  // Repeated although UpdateBanner has done it for a tuner, because the clock frame has moved
  // since then.
  CentreVolume();
}

void RecordListScreen::Close() {
  // Stopped first, so the timer cannot call ClearVolume on a closed screen.
  VolumeTimer.OnSetEnabled(false);
  NonMenuSystem::WidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

// Types sharing an icon share a case; an unlisted type sets a null bitmap, which removes the icon
// of an earlier source.
void RecordListScreen::UpdateSourceImage(int32_t sourceType) {
  const XVariant<XResourceData>* icon = nullptr;
  switch (sourceType) {
    case 1:
      icon = &Bitmaps::BannerRF1Input;
      break;
    case 2:
    case 3:
      icon = &Bitmaps::BannerVideoInput;
      break;
    case 4:
      icon = &Bitmaps::BannerHDInput;
      break;
    case 5:
    case 10:
      icon = &Bitmaps::BannerHDMIInput;
      break;
    case 6:
      icon = &Bitmaps::BannerPCInput;
      break;
    case 12:
      icon = &Bitmaps::BannerRF2Input;
      break;
    default:
      break;
  }
  SourceIcon.OnSetBitmap(icon ? SkinBin::Art::Bitmap(*icon) : nullptr);
}

void RecordListScreen::UpdateBanner() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::VirtualChannel* current = Channels::ShowChannelTexts(ChannelNumberText, ChannelNameText);
  int32_t frameLeft = ChannelFrame.Bounds.Point1.X;
  // Without a current channel the index is 0, which counts as no logo below.
  int32_t logo = current ? device->GetChannelLogoIndex(current->Major, current->Minor) : 0;
  int32_t numberLeft = frameLeft + 10;
  if (logo < 1) {
    ChannelLogo.OnSetVisible(false);
  } else {
    // The index counts from 1 and the bitmaps from 0, so index 1 fetches bitmap 0.
    ChannelLogo.OnSetBitmap(device->GetBigChannelLogo(logo - 1));
    ChannelLogo.OnSetFrameNumber(kLogoFrame);
    ChannelLogo.OnSetBounds(MakeRect(frameLeft + 10, 11, frameLeft + 10 + 36, 11 + 27));
    ChannelLogo.OnSetVisible(true);
    // With the frame at 190 the logo takes 200 to 236 and the number starts at 246; without a logo
    // the number starts at 200.
    numberLeft = ChannelLogo.Bounds.Point2.X + 10;
  }
  FitScreenText(ChannelNumberText, numberLeft);
  FitScreenText(ChannelNameText, ChannelNumberText.Bounds.Point2.X + 20);
  // Last in the chain: the frame closes 10 pixels after the name, so number and name must be
  // fitted before.
  ChannelFrame.OnSetBounds(MakeRect(frameLeft, kBarTop, ChannelNameText.Bounds.Point2.X + 10, kBarBottom));
  CentreVolume();
}

void RecordListScreen::CentreVolume() {
  // The gap starts after the channel box, or after the source box when the channel is hidden; the
  // hidden frame still has bounds, which must not count.
  int32_t from = ChannelFrame.Visible ? ChannelFrame.Bounds.Point2.X : SourceFrame.Bounds.Point2.X;
  // Equal space on both sides: from 390 to a clock frame at 770, a text 100 wide starts at 530 and
  // leaves 140 left and right.
  FitScreenText(VolumeText, (from + ClockFrame.Bounds.Point1.X - ScreenTextWidth(VolumeText)) / 2);
}

void RecordListScreen::UpdateVolume(int32_t key) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  VolumeText.OnSetVisible(true);
  int32_t volume = device->OnGetVolume();
  // Only a volume between the ends moves; at 0 and at 100 the value only shows.
  if (volume >= 1 && volume <= 99) {
    device->OnSetVolume(key == Core::VolumeUp ? volume + 1 : volume - 1);
    // Read back so that the text shows the value the device now holds, not the one requested.
    volume = device->OnGetVolume();
  }
  char value[16];
  std::snprintf(value, sizeof value, "%d", static_cast<int>(volume));
  VolumeText.OnSetString(
      Joined({Strings::Text(Strings::SID_EPG_VOLUME), EwNewStringAnsi(": "), EwNewStringAnsi(value)}));
  // The width changes with the digits, so the text is centred again after each new string.
  CentreVolume();
}

void RecordListScreen::ToggleMute() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (device->OnGetMute()) {
    // On unmuting, the text goes at once, and the timer stops because nothing is left to hide.
    VolumeText.OnSetVisible(false);
    VolumeTimer.OnSetEnabled(false);
    device->OnSetMute(0);
    return;
  }
  VolumeText.OnSetString(Strings::Text(Strings::SID_MUTE_FULL));
  CentreVolume();
  VolumeText.OnSetVisible(true);
  // Off and on again restarts the full delay. When it ends only the text disappears; the sound
  // stays muted until the next press.
  VolumeTimer.OnSetEnabled(false);
  VolumeTimer.OnSetEnabled(true);
  device->OnSetMute(1);
}

void RecordListScreen::ClearVolume(XObject*) {
  VolumeTimer.OnSetEnabled(false);
  VolumeText.OnSetVisible(false);
}

// Returns true when the key was used, so the caller can stop there; on false the caller passes the
// event on, as RecordedShowsDialog does.
bool RecordListScreen::HandleVolumeKey(int32_t key) {
  if (key == Core::VolumeUp || key == Core::VolumeDown) {
    UpdateVolume(key);
    // Restarts the delay with each press, so the value stays visible while the key is pressed
    // repeatedly.
    VolumeTimer.OnSetEnabled(false);
    VolumeTimer.OnSetEnabled(true);
    return true;
  }
  if (key == Core::Mute) {
    ToggleMute();
    return true;
  }
  return false;
}

}  // namespace Record
