/*
 * Shows the time-shift bar: the channel and programme on air, the window of time the buffer
 * covers, and the place and speed of playback in it. The constructor lays out the views with
 * design texts, and Initialize fills in what holds for one showing, above all the window length in
 * DurationSeconds. From then on StatusCheckSlot reads the device each second and redraws the
 * clock, both bars and the marker. HandleEvent changes the play state and rate on screen straight
 * away and passes the key to the device, whose next status then overrides the guess. Both routes
 * go through OnSetPlayState and OnSetPlayRate, which do nothing when the value is unchanged.
 */
#include "units/Record/TimeshiftStatusDialog.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "units/ProductWrapper/EventAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/ListScreen.h"
#include "units/Record/TimerRules.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::TimeshiftStatusDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kBarWhite{255, 255, 255, 255};
constexpr XColor kBarGrey{0xB4, 0xB4, 0xB4, 0xFF};
constexpr XColor kBarLine{0x84, 0x84, 0x84, 0xFF};
constexpr XColor kBarTitle{0x17, 0xD0, 0xE5, 0xFF};
constexpr int32_t kBarLogoFrame = 2;
// The marker sits this far right of the position it stands for.
constexpr int32_t kMarkerShift = 12;

// The set's time-shift duration choices, in minutes.
constexpr int32_t kWindowMinutes[] = {5, 30, 60, 120, 240};

void SetUpBarText(Views::Text& text, XRect bounds, XColor color, const char* design) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::BannerBasicInfo));
  text.OnSetColor(color);
  text.OnSetAlignV(1);
  text.OnSetString(EwNewStringAnsi(design));
}

void SetUpBarImage(Views::Image& image, const XVariant<XResourceData>& bitmap, XRect bounds, bool shown) {
  image.OnSetBitmap(Art::Bitmap(bitmap));
  image.OnSetBounds(bounds);
  image.OnSetAlignH(1);
  image.OnSetAlignV(1);
  image.OnSetVisible(shown);
}

// A text as wide as what it shows, its right edge at `right`.
void PlaceUpTo(Views::Text& text, int32_t right) { FitScreenText(text, right - ScreenTextWidth(text)); }

// Moves the left and right edges only; top and bottom stay as laid out.
void SetBarLeft(Views::Text& text, int32_t left, int32_t right) {
  XRect b = text.Bounds;
  text.OnSetBounds(MakeRect(left, b.Point1.Y, right, b.Point2.Y));
}

// A null time gives a null string, which leaves the text empty.
XString ClockOf(SkinBin::Wrapper* device, const Structures::LocalTime* time) {
  return time ? device->GetTimeAMPM(time->Hour, time->Minute) : nullptr;
}

}  // namespace

TimeshiftStatusDialog::TimeshiftStatusDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_TimeshiftStatusDialog;
  OnSetTimeOutValue(5000);
  IsShortcut = true;
  FrameWidth = 0;
  OnSetHasCaption(false);
  WidgetOrigin = XPoint{119, 360};
  OnSetBounds(MakeRect(0, 0, 790, 228));
  // GuideClockText reads these names in LoadSettings and at each status check, so they are loaded
  // before either can run.
  Channels::LoadClockNames(DayNames, MonthNames);
  StatusTimer.OnSetPeriod(1000);
  // The first tick comes a full second after the start; Initialize posts one check of its own so
  // that the bar does not show design values until then.
  StatusTimer.OnSetBegin(1000);
  StatusTimer.OnSetOnTrigger(Ew::MakeSlot<&TimeshiftStatusDialog::StatusCheckSlot>(this));
  StatusTimer.OnSetEnabled(true);

  SetUpBarText(ChannelNumberText, MakeRect(11, 6, 77, 29), kBarWhite, "222-222");
  SetUpBarText(ChannelNameText, MakeRect(14, 40, 42, 63), kBarWhite, "ABC");
  ChannelNameText.OnSetEllipsis(true);
  SetUpBarText(DateText, MakeRect(544, 6, 707, 29), kBarWhite, "30.05.2011, 09:30am");
  DateText.OnSetAlignH(2);
  for (Views::Text* text : {&ChannelNumberText, &DateText}) text->OnSetAutoSize(true);
  BannerLine.OnSetPoint1(XPoint{4, 32});
  BannerLine.OnSetPoint2(XPoint{756, 32});
  BannerLine.OnSetColor(kBarLine);
  SetUpBarImage(DolbyIcon, Bitmaps::BannerDolbyDigital, MakeRect(159, 7, 189, 27), false);
  SetUpBarImage(DefinitionIcon, Bitmaps::BannerSD, MakeRect(233, 3, 269, 32), false);
  SetUpBarText(RatingText, MakeRect(421, 5, 469, 28), kBarGrey, "TV-MA");
  RatingText.OnSetAutoSize(true);
  RatingText.OnSetVisible(false);
  SetUpBarImage(AudioModeIcon, Bitmaps::BannerStereo, MakeRect(200, 4, 224, 28), false);
  SetUpBarText(ResolutionText, MakeRect(278, 5, 327, 28), kBarGrey, "1080p");
  ResolutionText.OnSetAlignH(1);
  SetUpBarImage(ResolutionIcon, Bitmaps::Banner1080, MakeRect(272, 5, 309, 29), false);
  SetUpBarImage(CaptionIcon, Bitmaps::BannerCC, MakeRect(319, 1, 351, 33), false);
  SetUpBarImage(RecordingStateIcon, Bitmaps::BannerRecord, MakeRect(358, 6, 412, 27), false);
  SetUpBarImage(InputIcon, Bitmaps::BannerRF1Input, MakeRect(6, 5, 37, 28), true);
  TimeshiftFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPopBg));
  TimeshiftFrame.OnSetBounds(MakeRect(70, 70, 660, 130));
  SetUpBarText(WindowStartText, MakeRect(BarLeft, 77, 225, 98), kBarWhite, "00:00");
  SetUpBarText(WindowEndText, MakeRect(566, 77, BarRight, 98), kBarWhite, "00:00");
  WindowEndText.OnSetAlignH(2);
  // The clock times are wider than their "00:00" design.
  for (Views::Text* text : {&WindowStartText, &WindowEndText}) text->OnSetAutoSize(true);
  BufferBar.OnSetBounds(MakeRect(BarLeft, 96, BarRight, 108));
  BufferBar.OnSetValue(50);
  BufferBar.OnSetStretchIndicator(::Progress::Bar);
  SetUpBarImage(PlayStateIcon, Bitmaps::MediaPlay, MakeRect(70, 70, 130, 130), true);
  SetUpBarText(RateText, MakeRect(92, 134, 109, 156), kBarWhite, "x2");
  RateText.OnSetAlignH(1);
  RateText.OnSetVisible(false);
  SetUpBarText(ProgramTitleText, MakeRect(160, 40, 288, 63), kBarTitle, "Program Title");
  ProgramTitleText.OnSetEllipsis(true);
  PositionBar.OnSetBounds(MakeRect(BarLeft, 96, BarRight, 108));
  PositionBar.OnSetValue(0);
  // This bar lies exactly over BufferBar, so it has no background of its own and the buffered part
  // shows through beside the red.
  PositionBar.OnSetBgFrameBitmap(nullptr);
  PositionBar.OnSetIndicatorFrameBitmap(Art::Bitmap(Bitmaps::SliderIndicatorRed0));
  PositionBar.OnSetStretchIndicator(::Progress::Bar);
  PositionMarker.OnSetPoint1(XPoint{270, 94});
  PositionMarker.OnSetPoint2(XPoint{270, 110});
  PositionMarker.OnSetColor(kBarTitle);
  SetUpBarText(PositionTimeText, MakeRect(251, 110, 291, 132), kBarWhite, "00:00");
  PositionTimeText.OnSetAutoSize(true);
  SetUpBarText(ProgramTimesText, MakeRect(550, 40, 713, 63), kBarWhite, "09:30am - 10:00am");
  ProgramTimesText.OnSetAlignH(2);
  ProgramTimesText.OnSetAutoSize(true);
  ProgramTimesText.OnSetVisible(false);
  ChannelLogo.OnSetBitmap(Art::Bitmap(Bitmaps::ChannelLogoBig_12));
  ChannelLogo.OnSetBounds(MakeRect(13, 37, 49, 64));
  ChannelLogo.OnSetAlignH(1);
  ChannelLogo.OnSetAlignV(1);
  ChannelLogo.OnSetFrameNumber(kBarLogoFrame);
  // Each view is added on top of those before it, so the order here is back to front: the frame
  // below the bars, BufferBar below PositionBar, and the marker above both.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &ChannelNumberText, &ChannelNameText, &DateText, &BannerLine, &DolbyIcon, &DefinitionIcon, &RatingText,
           &AudioModeIcon, &ResolutionText, &ResolutionIcon, &CaptionIcon, &RecordingStateIcon, &InputIcon,
           &TimeshiftFrame, &WindowStartText, &WindowEndText, &BufferBar, &PlayStateIcon, &RateText,
           &ProgramTitleText, &PositionBar, &PositionMarker, &PositionTimeText, &ProgramTimesText, &ChannelLogo})
    Add(view, 0);
  Refresh();
}

// The setting has to match a choice exactly: 30 gives 1800 seconds, while 45 gives 0, which
// Initialize takes as unknown.
int32_t TimeshiftStatusDialog::WindowSeconds(int32_t setting) {
  for (int32_t minutes : kWindowMinutes)
    if (setting == minutes) return minutes * 60;
  return 0;
}

void TimeshiftStatusDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  LoadSettings();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // A setting the bar does not know keeps the last window length.
  if (int32_t seconds = WindowSeconds(device->OnGetTimeshiftDuration()); seconds > 0) {
    DurationSeconds = seconds;
    // Both bars run from 0 to the window length, so StatusCheckSlot can set them in plain seconds.
    BufferBar.OnSetMax(seconds);
    PositionBar.OnSetMax(seconds);
  }
  ProgramInfo = device->DB_GetCurrentProgramInfo();
  // Programme information without a start time is treated as no programme, since there would be no
  // range to show.
  HasProgram = ProgramInfo && ProgramInfo->StartTime;
  if (HasProgram) {
    ProgramTimesText.OnSetString(TimeRangeText(device, ProgramInfo->StartTime, ProgramInfo->Duration));
    PlaceUpTo(ProgramTimesText, 713);
    ProgramTimesText.OnSetVisible(true);
    // With auto-size off the title keeps the bounds set below, and a long one ends in an ellipsis
    // instead of running into the times.
    ProgramTitleText.OnSetAutoSize(false);
    ProgramTitleText.OnSetString(ProgramInfo->Title);
    // The title ends 10 pixels before the times. Their left edge is known only after PlaceUpTo has
    // fitted them, so the times have to be placed first.
    SetBarLeft(ProgramTitleText, 160, ProgramTimesText.Bounds.Point1.X - 10);
    ProgramTitleText.OnSetVisible(true);
  } else {
    for (Views::Text* text : {&ProgramTimesText, &ProgramTitleText}) {
      text->OnSetString(nullptr);
      text->OnSetVisible(false);
    }
  }
  // Posted rather than called, so the first check runs after Initialize has finished.
  EwPostSignal(Ew::MakeSlot<&TimeshiftStatusDialog::StatusCheckSlot>(this));
}

// Everything about the live picture is hidden first and shown again only for a tuner source with a
// usable status. An early return therefore leaves no icons from the channel before.
void TimeshiftStatusDialog::LoadSettings() {
  UpdateBanner();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DateText.OnSetString(Channels::GuideClockText(DayNames, MonthNames));
  PlaceUpTo(DateText, 707);
  ResolutionText.OnSetString(nullptr);
  HideAllInfo();
  int32_t type = device->GetSourceType(device->GetCurrentSource(0));
  if (type != Constants::SOURCE_TYPE_TUNER && type != Constants::SOURCE_TYPE_DIGITAL_TUNER) return;
  InputIcon.OnSetBitmap(
      Art::Bitmap(type == Constants::SOURCE_TYPE_TUNER ? Bitmaps::BannerRF1Input : Bitmaps::BannerRF2Input));
  // Without an event agent the status counts as 0, which lets the icons through; any value but 0,
  // 4 and 5 keeps them hidden.
  int32_t status = device->EventAgent ? device->EventAgent->GetMainWindowAcquiredStatus() : 0;
  if (status != 0 && status != 4 && status != 5) return;
  Channels::ViewLook look;
  Channels::ShowLiveIcons(
      Channels::LiveIcons{&DolbyIcon, &AudioModeIcon, &DefinitionIcon, &ResolutionIcon, &CaptionIcon, &RatingText},
      look);
  Channels::ShowLiveState(RecordingStateIcon, look);
  // Both calls above work on the same look, so it is applied once, after the second.
  look.Apply();
}

void TimeshiftStatusDialog::UpdateBanner() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::VirtualChannel* current = Channels::ShowChannelTexts(ChannelNumberText, ChannelNameText);
  // The number starts 8 pixels right of the input icon: with the icon ending at 37, at 45.
  FitScreenText(ChannelNumberText, InputIcon.Bounds.Point2.X + 8);
  // Logo numbers count from 1 and 0 stands for none, also when there is no current channel.
  // GetBigChannelLogo below counts from 0, hence the logo - 1.
  int32_t logo = current ? device->GetChannelLogoIndex(current->Major, current->Minor) : 0;
  if (logo < 1) {
    ChannelLogo.OnSetVisible(false);
    ChannelLogo.OnSetBitmap(nullptr);
    SetBarLeft(ChannelNameText, 14, 150);
    return;
  }
  ChannelLogo.OnSetBitmap(device->GetBigChannelLogo(logo - 1));
  ChannelLogo.OnSetFrameNumber(kBarLogoFrame);
  ChannelLogo.OnSetVisible(true);
  // The name makes room for the logo: it starts at 49 + 2 = 51 instead of 14 and ends at 150
  // either way.
  SetBarLeft(ChannelNameText, ChannelLogo.Bounds.Point2.X + 2, 150);
}

// InputIcon is left out because it tells the source, not the state of the picture, and
// LoadSettings sets it separately.
void TimeshiftStatusDialog::HideAllInfo() {
  for (Core::View* view : std::initializer_list<Core::View*>{&DolbyIcon, &AudioModeIcon, &ResolutionIcon,
                                                             &ResolutionText, &DefinitionIcon, &CaptionIcon,
                                                             &RecordingStateIcon, &RatingText})
    view->OnSetVisible(false);
}

void TimeshiftStatusDialog::StatusCheckSlot(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  CurrentTime = device->GetCurrentTime();
  SkinBin::TimeshiftStatus* status = device->GetTimeshiftStatus();
  // Without a time or a status the bar keeps what it showed last, and the next tick tries again.
  if (!CurrentTime || !status) return;
  DateText.OnSetString(Channels::GuideClockText(DayNames, MonthNames));
  PlaceUpTo(DateText, 707);
  OnSetPlayState(status->PlayState);
  OnSetPlayRate(status->PlayRate);

  int32_t window = DurationSeconds;
  // The clamp needs a window of 0 or more, which holds for the lengths Initialize stores.
  int32_t buffered = std::clamp(status->Buffered, 0, window);
  // The window starts where the buffered part begins. With 600 of 3600 seconds buffered it runs
  // from ten minutes ago to 50 minutes ahead; with a full buffer it ends at the current time.
  WindowStart = CurrentTime->AddTicks(-buffered);
  WindowStartText.OnSetString(ClockOf(device, WindowStart));
  FitScreenText(WindowStartText, BarLeft);
  WindowEndText.OnSetString(ClockOf(device, WindowStart->AddTicks(window)));
  PlaceUpTo(WindowEndText, BarRight);
  BufferBar.OnSetValue(static_cast<int32_t>(CurrentTime->Difference(WindowStart)));

  int32_t position = status->Position;
  // Position counts from the start of the whole buffer, the bar from the start of the window. With
  // a window of 1800, 2000 buffered and a position of 1900, the 200 seconds that no longer fit
  // come off and the bar shows 1700.
  if (status->Buffered > window) position -= status->Buffered - window;
  position = std::clamp(position, 0, window);
  PositionBar.OnSetValue(position);
  // Without a window length there is nothing to scale the position by.
  int32_t width = BarRight - BarLeft;
  // The product is taken in 64 bits and divided last, so that the scaling neither overflows nor
  // loses the fraction early.
  int32_t offset = window > 0 ? static_cast<int32_t>(int64_t{position} * width / window) : 0;
  // The shift is added before the limit, so near the end the marker stops at BarRight instead of
  // leaving the bar.
  offset = std::min(offset + kMarkerShift, width);
  int32_t x = BarLeft + offset;
  PositionMarker.OnSetPoint1(XPoint{x, PositionMarker.Point1.Y});
  PositionMarker.OnSetPoint2(XPoint{x, PositionMarker.Point2.Y});
  // The time shown is that of the unshifted position, although the text is placed at the shifted
  // marker.
  PositionTimeText.OnSetString(ClockOf(device, WindowStart->AddTicks(position)));
  FitScreenText(PositionTimeText, x);
}

// Fast and slow share one icon for each direction; the rate text tells them apart. A state not
// listed here is still stored but keeps the icon shown before.
void TimeshiftStatusDialog::OnSetPlayState(int32_t state) {
  if (state == PlayState) return;
  PlayState = state;
  const XVariant<XResourceData>* icon = nullptr;
  switch (state) {
    case XPM_TIMESHIFT_PLAY_STATE_PAUSE: icon = &Bitmaps::MediaPause; break;
    case XPM_TIMESHIFT_PLAY_STATE_PLAY: icon = &Bitmaps::MediaPlay; break;
    case XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD:
    case XPM_TIMESHIFT_PLAY_STATE_SLOW_FORWARD: icon = &Bitmaps::MediaForward; break;
    case XPM_TIMESHIFT_PLAY_STATE_FAST_BACKWARD:
    case XPM_TIMESHIFT_PLAY_STATE_SLOW_BACKWARD: icon = &Bitmaps::MediaBackward; break;
    default: break;
  }
  if (icon) PlayStateIcon.OnSetBitmap(Art::Bitmap(*icon));
  // The rate reads differently in the new state.
  ShowRate();
}

void TimeshiftStatusDialog::OnSetPlayRate(int32_t rate) {
  if (rate == PlayRate) return;
  PlayRate = rate;
  ShowRate();
}

void TimeshiftStatusDialog::ShowRate() {
  int32_t rate = PlayRate;
  bool fast = PlayState == XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD || PlayState == XPM_TIMESHIFT_PLAY_STATE_FAST_BACKWARD;
  bool slow = PlayState == XPM_TIMESHIFT_PLAY_STATE_SLOW_FORWARD || PlayState == XPM_TIMESHIFT_PLAY_STATE_SLOW_BACKWARD;
  // A step reported while playing or paused has no speed to show.
  if (rate < 2 || rate > 9 || (!fast && !slow)) {
    RateText.OnSetVisible(false);
    return;
  }
  char text[16];
  // The rate is a step, and each step doubles the speed: step 2 reads x2 or x1/2, step 4 x8 or
  // x1/8, and step 9 x256 or x1/256. The longest text has six characters and fits the buffer.
  std::snprintf(text, sizeof text, "%s%d", fast ? "x" : "x1/", 1 << (rate - 1));
  // Auto-size has to be on before the string is set, as the centring below measures the bounds the
  // text gave itself.
  RateText.OnSetAutoSize(true);
  RateText.OnSetString(EwNewStringAnsi(text));
  // Centred under the play-state icon.
  XRect b = RateText.Bounds;
  int32_t w = Core::RectWidth(b), centre = 100;
  // The icon spans 70 to 130, so its centre is 100. A text 17 wide goes from 92 to 109; adding w
  // to the left edge keeps an odd width whole.
  RateText.OnSetBounds(MakeRect(centre - w / 2, b.Point1.Y, centre - w / 2 + w, b.Point2.Y));
  RateText.OnSetVisible(true);
}

XObject* TimeshiftStatusDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and events other than keys go to the base class, so each press acts once.
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  // Each handled key sets its own number and all others return early, so -1 does not reach the
  // device.
  int32_t action = -1;
  // The first press in a direction starts at step 2. Further presses go up to 9 and then to 1,
  // where ShowRate hides the text, and the next press shows step 2 again.
  auto wind = [this](int32_t state) {
    if (PlayState == state) {
      OnSetPlayRate(PlayRate >= 9 ? 1 : PlayRate + 1);
    } else {
      OnSetPlayState(state);
      OnSetPlayRate(2);
    }
  };
  switch (key->KeyCode) {
    case Core::Play:
      OnSetPlayRate(1);
      OnSetPlayState(XPM_TIMESHIFT_PLAY_STATE_PLAY);
      action = 0;
      break;
    case Core::Pause:
      OnSetPlayRate(1);
      // Pause toggles: pressed while paused, it goes back to play. The device gets action 1 in
      // both cases.
      OnSetPlayState(PlayState == XPM_TIMESHIFT_PLAY_STATE_PAUSE ? XPM_TIMESHIFT_PLAY_STATE_PLAY
                                                                 : XPM_TIMESHIFT_PLAY_STATE_PAUSE);
      action = 1;
      break;
    case Core::FastForward:
      wind(XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD);
      action = 2;
      break;
    case Core::Rewind:
      wind(XPM_TIMESHIFT_PLAY_STATE_FAST_BACKWARD);
      action = 3;
      break;
    // The skip and colour keys change nothing on screen themselves; their effect shows with the
    // next status check.
    case Core::SkipForward: action = 4; break;
    case Core::SkipBack: action = 5; break;
    case Core::Yellow: action = 6; break;
    case Core::Blue: action = 7; break;
    default: return WyrWidgetClass::HandleEvent(event);
  }
  MainApp::DeviceInterface()->TimeshiftKeyProc(action);
  // Each handled key restarts the time-out, so the bar stays up while it is in use. Returning this
  // marks the event as handled.
  ResetTimeout(this);
  return this;
}

// Opens the bar through the subsystem's state change, with the class to create and the open mode
// in the state. The result is null without a subsystem, or when ChangeState does not yield this
// dialog.
TimeshiftStatusDialog* OpenTimeshiftStatus(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous) {
  if (!system) return nullptr;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &TimeshiftStatusDialog::EwClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->OpenMode = openMode;
  state->Parameter = parameter;
  state->PrevState = previous;
  auto* bar = Ew::Cast<TimeshiftStatusDialog>(system->ChangeState(state));
  if (bar && previous) {
    // Both links name the caller's screen, so going back and going on lead to the same place.
    // Without a previous screen the links stay as ChangeState left them.
    bar->PrevState = previous;
    bar->NextState = previous;
  }
  return bar;
}

}  // namespace Record
