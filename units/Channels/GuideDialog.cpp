/*
 * Shows the full-screen programme guide: a banner row on top, a channel view or a theme view in
 * the middle, and programme details beside the small live picture below. Both views exist from the
 * start and fill the same rectangle; ThemeCondition decides which one's data is used. A focus
 * change in a view or a finished tune loads the matching programmes, and UpdateEPGInfo then copies
 * the focused one into the details form. The event tables and the current channel are read from
 * the device wrapper. Initialize and Close are a pair for message registration and the picture's
 * size.
 */
#include "units/Channels/GuideDialog.h"

#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/MiniGuide.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/GuideScreens.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::FullEPGDialog, NonMenuSystem::WidgetClass)

namespace Channels {

using Core::MakeRect;

namespace {

constexpr XColor kGuideBannerColor{0x28, 0xBC, 0xF9, 0xFF};
// The banner row's texts are centred on this line.
constexpr int32_t kBannerCentre = 25;
constexpr int32_t kBannerTop = 5, kBannerBottom = 45;
constexpr int32_t kScreenWidth = 960, kScreenHeight = 540;
// The picture covers 10 to 376 across and 324 to 530 down, one pixel inside the bounds of
// VideoFrame on each side.
constexpr int32_t kVideoX = 10, kVideoY = 324, kVideoWidth = 366, kVideoHeight = 206;

XString GuideJoin(XString a, XString b) { return EwConcatString(a, b); }

void SetBannerFrame(Views::Frame& frame, XRect bounds) {
  frame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_PopupBackground));
  frame.OnSetOpacity(255);
  frame.OnSetBounds(bounds);
}

void SetBannerText(Views::Text& text, XRect bounds, const char* design) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  text.OnSetColor(kGuideBannerColor);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(true);
  text.OnSetString(EwNewStringAnsi(design));
}

// Zero without a font or for an empty text, so such a text collapses to no width and its
// neighbours close up.
int32_t TextWidthOf(const Views::Text& text) {
  Resources::Font* font = text.Font;
  int32_t length = EwGetStringLength(text.String);
  return font && length > 0 ? font->GetTextWidth(text.String, 0, length) : 0;
}

// A text as wide and high as what it shows, from `left` (or up to `right`),
// centred on the banner row.
void PlaceFrom(Views::Text& text, int32_t left) {
  // With an ascent and descent of 23 together, the top is 25 - 11 = 14 and the bottom 37. Without
  // a font the present height is kept.
  Resources::Font* font = text.Font;
  int32_t height = font ? font->Ascent + font->Descent : Core::RectHeight(text.Bounds);
  int32_t top = kBannerCentre - height / 2;
  text.OnSetBounds(MakeRect(left, top, left + TextWidthOf(text), top + height));
}

// Finds the left edge from the text's width, so the text grows to the left and its right edge
// stays put.
void PlaceUpTo(Views::Text& text, int32_t right) { PlaceFrom(text, right - TextWidthOf(text)); }

// The outcomes after which ChannelAcquired takes over the current channel. The two locks count as
// well: the channel has changed even though it is locked.
bool IsTunerState(int32_t reason) {
  return reason == Constants::CHANNEL_OK || reason == Constants::CHANNEL_CHANNEL_LOCK ||
         reason == Constants::CHANNEL_RATING_LOCK;
}

// The theme to show when the list of names has no focused one.
constexpr const char* kFirstTheme = "Movie";

}  // namespace

// Builds both views and the banner once. Texts and frames get starting bounds here; Initialize,
// ShowDate and UpdateBanner fit them to the real texts.
FullEPGDialog::FullEPGDialog(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  Bounds = MakeRect(0, 0, kScreenWidth, kScreenHeight);
  OnSetTimeOutValue(GuideTimeOut);
  WinID = WinIDs::WIN_ID_FullEPGDialog;
  WidgetOrigin = XPoint{0, 0};
  IsShortcut = true;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_Background));
  BackgroundFrame.OnSetVisible(true);
  SetBannerFrame(ChannelFrame, MakeRect(200, kBannerTop, 390, kBannerBottom));
  SetBannerFrame(DateFrame, MakeRect(760, kBannerTop, 950, kBannerBottom));
  VideoFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_VideoBorder));
  VideoFrame.OnSetOpacity(255);
  VideoFrame.OnSetBounds(MakeRect(9, 323, 377, 531));
  // Copied, not blended: its clear inside opens the guide's background onto
  // the live picture below.
  VideoFrame.OnSetMode(0);
  SetBannerText(ChannelNumberText, MakeRect(210, 14, 276, 37), "222-222");
  SetBannerText(ChannelNameText, MakeRect(290, 14, 318, 37), "ABC");
  SetBannerText(DateText, MakeRect(777, 14, 940, 37), "30.05.2011, 09:30am");
  DateText.OnSetAlignH(2);
  InfoForm.OnSetBounds(MakeRect(380, 324, 950, 530));
  SetBannerFrame(TunerFrame, MakeRect(10, kBannerTop, 180, kBannerBottom));
  SetBannerText(TunerText, MakeRect(20, 14, 86, 37), "Tuner 1 - ANT");
  LoadClockNames(DayNames, MonthNames);
  SetBannerText(VolumeText, MakeRect(550, 13, 581, 37), "");
  VolumeText.OnSetString(GuideJoin(Strings::Text(Strings::SID_EPG_VOLUME), EwNewStringAnsi(": ")));
  VolumeText.OnSetVisible(false);
  // The begin time sets how long the readout stays; with a period of 0 the timer does not repeat.
  VolumeTimer.OnSetBegin(VolumeShownFor);
  VolumeTimer.OnSetPeriod(0);
  VolumeTimer.OnSetOnTrigger(Ew::MakeSlot<&FullEPGDialog::ClearVolume>(this));
  ClockTimer.OnSetBegin(ClockPeriod);
  ClockTimer.OnSetPeriod(ClockPeriod);
  ClockTimer.OnSetOnTrigger(Ew::MakeSlot<&FullEPGDialog::RefreshSlot>(this));
  ClockTimer.OnSetEnabled(true);
  RecordFlagImage.OnSetBounds(MakeRect(340, 350, 352, 362));
  RecordFlagImage.OnSetVisible(false);
  RecordFlagImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::EPG_ProgramRecordFlag));
  RecordFlagImage.OnSetAutoSize(true);
  ChannelForm.OnSetBounds(MakeRect(10, 50, 950, 320));
  // Both forms use the same slots, and the slots ask ThemeCondition which form to read, so the
  // sender does not matter.
  ChannelForm.OnSetOnFocusChanged(Ew::MakeSlot<&FullEPGDialog::ChannelChangeSlot>(this));
  // Focus moves inside the form count as activity and restart the time-out of the whole dialog.
  ChannelForm.OnSetOnFocusMove(
      Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(static_cast<Primitives::KeyRoutingForm*>(this)));
  ChannelForm.OnSetOnProgramChanged(Ew::MakeSlot<&FullEPGDialog::UpdateEPGInfo>(this));
  ThemeForm.OnSetBounds(MakeRect(10, 50, 950, 320));
  ThemeForm.OnSetVisible(false);
  ThemeForm.OnSetOnFocusChanged(Ew::MakeSlot<&FullEPGDialog::ChannelChangeSlot>(this));
  ThemeForm.OnSetOnFocusMove(
      Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(static_cast<Primitives::KeyRoutingForm*>(this)));
  ThemeForm.OnSetOnProgramChanged(Ew::MakeSlot<&FullEPGDialog::UpdateEPGInfo>(this));
  ChannelLogo.OnSetBounds(MakeRect(350, 10, 386, 37));
  ChannelLogo.OnSetFrameNumber(ChannelLogoFrame);
  ChannelLogo.OnSetAlignH(1);
  ChannelLogo.OnSetAlignV(1);
  // Views added later are drawn over earlier ones, so a frame has to come before the text that
  // lies on it, as TunerFrame does before TunerText.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &ChannelFrame, &DateFrame, &VideoFrame, &ChannelNumberText, &ChannelNameText, &DateText, &InfoForm,
           &TunerFrame, &TunerText, &VolumeText, &RecordFlagImage, &ChannelForm, &ChannelLogo, &ThemeForm})
    Add(view, 0);
  Refresh();
}

// Fills the banner from left to right, then the view in use, then the details, and finally shrinks
// the live picture into its window.
void FullEPGDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t source = device->GetCurrentSource(0);
  const bool theme = ThemeCondition();
  ShowThemeView(theme);
  // Depends on whether the theme view is available, not on whether it is showing, so the layout
  // also applies in the channel view.
  InfoForm.OnSetThemeLayout(ThemeViewCondition());

  // The source's label is preferred, and its name stands in when the label is empty. With the
  // medium this gives, for example, "Tuner 1 - ANT".
  XString label = device->GetSourceLabel(source);
  if (EwGetStringLength(label) == 0) label = device->GetSourceName(source);
  XString medium = Strings::Text(device->OnGetAntCableIn() == 1 ? Strings::SID_CABLE_UPPERCASE : Strings::SID_ANT);
  TunerText.OnSetString(GuideJoin(GuideJoin(label, EwNewStringAnsi(" - ")), medium));
  TunerText.OnSetVisible(true);
  TunerFrame.OnSetVisible(true);
  // The text is placed first because the frames follow from it: 100 wide, it ends at 120, its
  // frame at 130, and the channel frame starts at 150.
  PlaceFrom(TunerText, 20);
  TunerFrame.OnSetBounds(MakeRect(10, kBannerTop, TunerText.Bounds.Point2.X + 10, kBannerBottom));
  XRect channel = ChannelFrame.Bounds;
  int32_t channelLeft = TunerFrame.Bounds.Point2.X + 20;
  ChannelFrame.OnSetBounds(MakeRect(channelLeft, kBannerTop, channelLeft + Core::RectWidth(channel), kBannerBottom));
  // UpdateBanner comes second because it also centres the volume text, which needs the final edges
  // of both the date frame and the channel frame.
  ShowDate();
  UpdateBanner();

  ListForm::EPGChannelList& channels = ChannelForm.ChannelList;
  // While live TV is paused or being recorded, the record flag shows and the channel column is
  // locked against tuning.
  int32_t state = device->GetLiveTVState(device->GetCurrentTunerId());
  if (state == Constants::XPM_TV_STATE_PAUSE_LIVE_TV || state == Constants::XPM_TV_STATE_RECORDING_LIVE_TV) {
    RecordFlagImage.OnSetVisible(true);
    channels.TuneLocked = true;
  }
  // The lists below get this same parameter, so it has to name the dialog as parent before they
  // are initialised. It may be null.
  if (parameter) parameter->Parent = this;
  if (theme) {
    ListForm::EPGThemeNameList& names = ThemeForm.ThemeNameList;
    names.Initialize(parameter);
    // Tells ToggleTheme that the names are loaded, so that it does not initialise the list again.
    ThemeForm.ThemeListReady = true;
    XString name = EwGetStringLength(names.FocusedTheme) > 0 ? static_cast<XString>(names.FocusedTheme)
                                                             : EwNewStringAnsi(kFirstTheme);
    ThemeForm.ThemeProgramList.OnSetTheme(name);
  } else {
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    channels.GuideChannel = current;
    // Holds the column while the channel list and its programmes are being filled; it is released
    // below once both are set.
    channels.Busy = true;
    channels.Initialize(parameter);
    ChannelForm.ProgramList.OnSetm_channel(current);
    channels.Busy = false;
  }
  UpdateEPGInfo(this);
  InfoForm.UpdateBanner();
  device->SetDisplayWindow(kVideoX, kVideoY, kVideoWidth, kVideoHeight);
}

// Whether the dialog is still attached is read before the base class closes it. Only then is the
// picture put back to the full 960 x 540, so closing a detached dialog does not touch the display.
void FullEPGDialog::Close() {
  bool open = Parent && ParentGroup.get() == Parent.get();
  NonMenuSystem::WidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
  // The timers are stopped by hand, those of the two lists included, so that no tick works on a
  // closed guide.
  ClockTimer.OnSetEnabled(false);
  VolumeTimer.OnSetEnabled(false);
  InfoForm.OnSetEnableBannerRefresh(false);
  ChannelForm.ChannelList.DwellTimer.OnSetEnabled(false);
  ThemeForm.ThemeNameList.DwellTimer.OnSetEnabled(false);
  if (open) MainApp::DeviceInterface()->SetDisplayWindow(0, 0, kScreenWidth, kScreenHeight);
}

// Keeps the right edge of the date at 940 and lets its frame grow to the left, 10 beyond the text.
void FullEPGDialog::ShowDate() {
  // A clock that cannot be read leaves the date as it was.
  if (XString text = GuideClockText(DayNames, MonthNames)) DateText.OnSetString(text);
  PlaceUpTo(DateText, 950 - 10);
  DateFrame.OnSetBounds(MakeRect(DateText.Bounds.Point1.X - 10, kBannerTop, 950, kBannerBottom));
  // Centres the volume in the gap between the two frames: with the channel frame ending at 400,
  // the date frame starting at 760 and a text 60 wide, left is (400 + 760 - 60) / 2 = 550, which
  // leaves 150 on either side.
  PlaceFrom(VolumeText, (ChannelFrame.Bounds.Point2.X + DateFrame.Bounds.Point1.X - TextWidthOf(VolumeText)) / 2);
}

void FullEPGDialog::RefreshSlot(XObject*) { ShowDate(); }

// Works from left to right, each place following from the one before: ShowChannelLogo gives the
// left edge of the number, the name starts 20 after the number, and the frame closes 10 after the
// name. The frame's left edge stays.
void FullEPGDialog::UpdateBanner() {
  Structures::VirtualChannel* current = ShowChannelTexts(ChannelNumberText, ChannelNameText);
  int32_t frameLeft = ChannelFrame.Bounds.Point1.X;
  PlaceFrom(ChannelNumberText, ShowChannelLogo(ChannelLogo, current, frameLeft));
  PlaceFrom(ChannelNameText, ChannelNumberText.Bounds.Point2.X + 20);
  ChannelFrame.OnSetBounds(MakeRect(frameLeft, kBannerTop, ChannelNameText.Bounds.Point2.X + 10, kBannerBottom));
  PlaceFrom(VolumeText, (ChannelFrame.Bounds.Point2.X + DateFrame.Bounds.Point1.X - TextWidthOf(VolumeText)) / 2);
}

// The theme view needs a device with themes, antenna rather than cable input, and a guide
// selection of 1.
bool FullEPGDialog::ThemeViewCondition() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device->HasEPGTheme() && device->OnGetAntCableIn() == 0 && device->OnGetEPGSelection() == 1;
}

// Joins the user's choice with availability: if the themes become unavailable, the guide works
// from the channel view's data even with IsTheme still set.
bool FullEPGDialog::ThemeCondition() { return InfoForm.IsTheme && ThemeViewCondition(); }

// Visibility and focus change together, so that keys do not go to the hidden form.
void FullEPGDialog::ShowThemeView(bool theme) {
  ChannelForm.OnSetVisible(!theme);
  ThemeForm.OnSetVisible(theme);
  OnSetFocus(theme ? static_cast<Core::View*>(&ThemeForm) : &ChannelForm);
}

void FullEPGDialog::ToggleTheme() {
  InfoForm.OnSetIsTheme(!InfoForm.IsTheme);
  if (!InfoForm.IsTheme) {
    ShowThemeView(false);
    return;
  }
  ShowThemeView(true);
  // The names are loaded on the first switch if the guide opened in the channel view; later
  // switches keep the focused theme.
  if (!ThemeForm.ThemeListReady) {
    ThemeForm.ThemeListReady = true;
    ThemeForm.ThemeNameList.Initialize(nullptr);
    ThemeForm.ThemeNameList.FocusedTheme = EwNewStringAnsi(kFirstTheme);
    ThemeForm.ThemeProgramList.OnSetTheme(ThemeForm.ThemeNameList.FocusedTheme);
  }
  EwSignal(Ew::MakeSlot<&FullEPGDialog::UpdateEPGInfo>(this), this);
  InfoForm.UpdateBanner();
}

// Copies the focused programme into the details form. Without programmes it says that no
// information is available; if there are some but the focused index has no entry, the details stay
// as they were.
void FullEPGDialog::UpdateEPGInfo(XObject*) {
  if (ThemeCondition()) {
    SkinBin::DB_EPGThemeInfo* themes = MainApp::DeviceInterface()->EPGThemeProgramList;
    // Clamped to the table's capacity, since the index is checked against this count before it is
    // used on Events.
    int32_t count = themes ? std::clamp(themes->GetNumEvents(), 0, SkinBin::DB_EPGThemeInfo::Capacity) : 0;
    int32_t at = ThemeForm.ThemeProgramList.FocusedIndex;
    if (count > 0) {
      if (Structures::EventInfo* event = at >= 0 && at < count ? themes->Events[at].get() : nullptr) {
        InfoForm.OnSetTitle(event->Title);
        InfoForm.OnSetDescriptionText(event->Description);
        // 5400 is shown as 90; the division drops a remainder.
        InfoForm.OnSetDuration(event->Duration / 60);
        InfoForm.OnSetStartTime(event->StartTime);
      }
      return;
    }
  }
  // The theme view gets here when it has no events. The null table then leads to the "no
  // information" texts rather than to programmes of the hidden channel view.
  SkinBin::EPGEventsInfo_DB* table = ThemeCondition() ? nullptr : MainApp::DeviceInterface()->EPGProgramList.get();
  int32_t loaded = table ? std::min(table->GetNumEvents(), SkinBin::EPGEventsInfo_DB::Capacity) : 0;
  if (loaded < 1) {
    XString nothing = Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
    InfoForm.OnSetTitle(nothing);
    InfoForm.OnSetDescriptionText(nothing);
    InfoForm.OnSetDuration(0);
    InfoForm.OnSetStartTime(nullptr);
    return;
  }
  int32_t focused = ChannelForm.ProgramList.FocusedIndex;
  Structures::EventInfo* event = focused >= 0 && focused < loaded ? table->Events[focused].get() : nullptr;
  if (!event) return;
  InfoForm.OnSetTitle(event->Title);
  InfoForm.OnSetDescriptionText(event->Description);
  InfoForm.OnSetDuration(event->Duration / 60);
  InfoForm.OnSetStartTime(event->StartTime);
}

// Loads the programmes for the newly focused theme or channel. In the channel view it also ends
// the wait: the column is released and the waiting circle removed once the programmes are set.
void FullEPGDialog::ChannelChangeSlot(XObject*) {
  if (ThemeCondition()) {
    ThemeForm.ThemeProgramList.OnSetTheme(ThemeForm.ThemeNameList.FocusedTheme);
    InfoForm.UpdateBanner();
    UpdateEPGInfo(this);
    return;
  }
  ListForm::EPGChannelList& channels = ChannelForm.ChannelList;
  ChannelForm.ProgramList.OnSetm_channel(channels.GuideChannel);
  InfoForm.UpdateBanner();
  UpdateEPGInfo(this);
  channels.Busy = false;
  if (OwnerSubSystem) OwnerSubSystem->ShowWaitingCircle(NonMenuSystem::WaitingCircleClear, 0);
}

// The banner is updated for any outcome, the programmes only for those IsTunerState accepts. The
// channel view's lists are set even while the theme view shows, so they are current when the user
// switches back.
void FullEPGDialog::ChannelAcquired(Core::Event* event) {
  auto* acquired = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event);
  if (!acquired) return;
  UpdateBanner();
  ListForm::EPGChannelList& channels = ChannelForm.ChannelList;
  if (IsTunerState(acquired->Reason)) {
    Structures::VirtualChannel* current = MainApp::DeviceInterface()->GetCurrentChannel();
    // The column's idea of the channel shown follows the programmes shown.
    channels.GuideChannel = current;
    ChannelForm.ProgramList.OnSetm_channel(current);
    UpdateEPGInfo(this);
    InfoForm.UpdateBanner();
  }
  // Whatever the outcome, the tune is over: the column moves again.
  channels.Busy = false;
  if (OwnerSubSystem) OwnerSubSystem->ShowWaitingCircle(NonMenuSystem::WaitingCircleClear, 0);
}

// Any key other than VolumeUp lowers the volume. At 100, up gives min(101, 100) = 100, so the
// device is not called but the readout still appears.
void FullEPGDialog::UpdateVolume(int32_t key) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  VolumeText.OnSetVisible(true);
  int32_t volume = device->OnGetVolume();
  // Steps within 0-100, from either end as well.
  int32_t stepped = key == Core::VolumeUp ? std::min(volume + 1, 100) : std::max(volume - 1, 0);
  if (stepped != volume) {
    device->OnSetVolume(stepped);
    // Read back, so that the readout shows the value the device reports.
    volume = device->OnGetVolume();
  }
  // Room for any 32-bit number: the longest takes 11 characters and the terminator.
  char value[16];
  std::snprintf(value, sizeof value, "%d", static_cast<int>(volume));
  VolumeText.OnSetString(
      GuideJoin(GuideJoin(Strings::Text(Strings::SID_EPG_VOLUME), EwNewStringAnsi(": ")), EwNewStringAnsi(value)));
  // Centred anew because the width changes with the digits, as from 9 to 10.
  PlaceFrom(VolumeText, (ChannelFrame.Bounds.Point2.X + DateFrame.Bounds.Point1.X - TextWidthOf(VolumeText)) / 2);
}

void FullEPGDialog::ToggleMute() {
  // The helper gets the centring step as a callback, because the place depends on the frames of
  // this banner.
  ToggleMuteReadout(VolumeText, VolumeTimer, [this] {
    PlaceFrom(VolumeText, (ChannelFrame.Bounds.Point2.X + DateFrame.Bounds.Point1.X - TextWidthOf(VolumeText)) / 2);
  });
}

void FullEPGDialog::ClearVolume(XObject*) {
  VolumeTimer.OnSetEnabled(false);
  VolumeText.OnSetVisible(false);
}

// An acquired channel is handled here and still passed to the base class. Keys that leave the
// switch by break are consumed and restart the time-out.
XObject* FullEPGDialog::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) {
    ChannelAcquired(event);
    return NonMenuSystem::WidgetClass::HandleEvent(event);
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return NonMenuSystem::WidgetClass::HandleEvent(event);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  switch (key->KeyCode) {
    case Core::Ok:
      // On other devices the key is consumed without moving the focus.
      if (device->IsWyrVuq2()) SelectRight();
      break;
    case Core::VolumeUp:
    case Core::VolumeDown:
      UpdateVolume(key->KeyCode);
      // Switching the timer off and on restarts it, so the readout stays for the full time after
      // the last press.
      VolumeTimer.OnSetEnabled(false);
      VolumeTimer.OnSetEnabled(true);
      break;
    case Core::Rewind:
    case Core::FastForward:
      // The description view does not have the focus, so these keys are handed to it directly.
      InfoForm.DescriptionView.HandleEvent(event);
      break;
    case Core::Guide:
      Close();
      // Returns directly, as a closed dialog needs no new time-out.
      return this;
    case Core::Mute:
      ToggleMute();
      break;
    case Core::Green:
      // Where themes are not available, the key keeps its meaning in the base class.
      if (!ThemeViewCondition()) return NonMenuSystem::WidgetClass::HandleEvent(event);
      ToggleTheme();
      break;
    default:
      return NonMenuSystem::WidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

// The programme list in use sees the message first, whatever its Id. Then a preview request puts
// the picture back into the guide's window, and a started recording locks the column against
// tuning.
void FullEPGDialog::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (ThemeCondition())
    ThemeForm.ThemeProgramList.HandleMessage(message);
  else
    ChannelForm.ProgramList.HandleMessage(message);
  if (message->Id == Constants::MSG_SET_VIDEO_PREVIEW_WINDOW)
    MainApp::DeviceInterface()->SetDisplayWindow(kVideoX, kVideoY, kVideoWidth, kVideoHeight);
  else if (message->Id == Constants::MSG_RECORD_CURRENT_SHOW)
    ChannelForm.ChannelList.TuneLocked = true;
}

// Hands other units the guide's classes and a few functions, so they can open the guide and reach
// its pop-up subsystem without knowing these types. Call it before a guide is opened.
void RegisterGuideScreens() {
  NonMenuSystem::GuideScreenClasses classes;
  classes.FullGuide = &FullEPGDialog::EwClass;
  classes.MiniGuide = &MiniGuideDialog::EwClass;
  NonMenuSystem::SetGuideScreenClasses(classes);
  ListForm::GuideHostHooks hooks;
  hooks.FullGuide = &FullEPGDialog::EwClass;
  // The hooks pass plain objects, so each one casts first: an object of another class gives null
  // here, and makes the two hooks below do nothing.
  hooks.PopupSystemOf = [](XObject* guide) -> XObject* {
    auto* dialog = Ew::Cast<FullEPGDialog>(guide);
    return dialog ? static_cast<XObject*>(dialog->OwnerSubSystem.get()) : nullptr;
  };
  hooks.ShowWaitingCircle = [](XObject* popups, int32_t mode, int32_t image) {
    if (auto* system = Ew::Cast<NonMenuSystem::NonMenuSystem>(popups)) system->ShowWaitingCircle(mode, image);
  };
  hooks.ShowMessage = [](XObject* popups, int32_t type) {
    if (auto* system = Ew::Cast<NonMenuSystem::NonMenuSystem>(popups)) system->ShowMessage(type);
  };
  ListForm::SetGuideHostHooks(hooks);
}

}  // namespace Channels
