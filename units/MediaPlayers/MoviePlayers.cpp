/*
 * Plays films and music full screen, either from the playlist or as pushed to the renderer. Keys
 * turn into requests to the media wrapper, and its status events come back through HandleEvent to
 * HandleStatus, which refreshes the banner and ends waiting displays and warnings. The film and
 * music classes take a status event first, add their own reaction and then mostly pass it down to
 * the shared template. Their Initialize runs the template's first and opens the banner afterwards,
 * so shared code that may run earlier tests Banner. The renderer variants differ mainly through
 * IsDMR, which must be set before Initialize.
 */
#include "units/MediaPlayers/MoviePlayers.h"

#include <cstdlib>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MediaPlayer::MovieMusicFullPlayTemplate, MediaPlayer::MediaPlayerFullScreenTemplate)
EW_DEFINE_CLASS(MediaPlayer::MovieFullScreenPlay, MediaPlayer::MovieMusicFullPlayTemplate)
EW_DEFINE_CLASS(MediaPlayer::MusicFullScreenPlay, MediaPlayer::MovieMusicFullPlayTemplate)
EW_DEFINE_CLASS(MediaPlayer::MovieFullScreenPlayDMR, MediaPlayer::MovieFullScreenPlay)
EW_DEFINE_CLASS(MediaPlayer::MusicFullScreenPlayDMR, MediaPlayer::MusicFullScreenPlay)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

// Time-out set when a film has finished, and also when music pushed to the renderer has; playlist
// music returns without it.
constexpr int32_t kReturnAfterFilm = 10000;
constexpr int32_t kAudioDolbyDigital = 3, kAudioDolbyDigitalPlus = 4;
constexpr uint16_t kPlayFolder = 5;

// Builds a key press so that time-outs, the Stop key and the end of a playlist can leave by the
// same path as a real Return key.
Core::KeyEvent* KeyDown(uint16_t code) { return Ew::New<Core::KeyEvent>()->Initialize(code, true); }

// Both fades report to the same finished slot and differ only in their start and end values, so
// the slot needs a flag of its own to know which one ended.
void SetUpFade(Effects::Int32Effect& fade, XRef opacity, int32_t from, int32_t to, XSlot finished) {
  fade.OnSetActor(opacity);
  fade.OnSetStartValue(from);
  fade.OnSetEndValue(to);
  fade.OnSetNoOfFrames(MusicFullScreenPlay::FadeFrames);
  fade.OnSetPeriod(MusicFullScreenPlay::FadeFrameTime);
  fade.OnSetOnFinished(finished);
}

}  // namespace

// Ties each media filter to the class that plays it. The renderer variants are not registered
// here, since nothing in a browse list selects them.
void RegisterPlayers() {
  RegisterFullScreenPlayer(MOVIE, &MovieFullScreenPlay::EwClass);
  RegisterFullScreenPlayer(MUSIC, &MusicFullScreenPlay::EwClass);
  RegisterPhotoViewer();
}

// MovieMusicFullPlayTemplate

MovieMusicFullPlayTemplate::MovieMusicFullPlayTemplate(XObject* link, XHandle argument)
    : MediaPlayerFullScreenTemplate(link, argument) {
  // With no initial delay the first trigger comes at once; SeekDownKeyTimerSlot counts on this and
  // acts only on the second, one SeekPeriod later.
  SeekTimer.OnSetBegin(0);
  SeekTimer.OnSetPeriod(SeekPeriod);
  SeekTimer.OnSetOnTrigger(Ew::MakeSlot<&MovieMusicFullPlayTemplate::SeekDownKeyTimerSlot>(this));
  // A begin time without a period makes this a one-shot delay: a playback that starts within it
  // can still cancel the warning.
  WarningDelayTimer.OnSetBegin(WarningDelay);
  WarningDelayTimer.OnSetPeriod(0);
  WarningDelayTimer.OnSetOnTrigger(Ew::MakeSlot<&MovieMusicFullPlayTemplate::ShowWarningMsg>(this));
  // Default for the renderer players, which leave through Exit. Initialize replaces it for
  // playlist playback.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
}

// Runs before the derived class opens its banner. For playlist playback it requests the selected
// item and then redirects the time-out; for the renderer it stops after the common set-up.
void MovieMusicFullPlayTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerFullScreenTemplate::Initialize(parameter);
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  MainApp::DeviceInterface()->StartAnimation();
  // The renderer plays what the controller pushed; its exit stays armed.
  if (IsDMR) return;
  auto* selected = Ew::Cast<SelectedParam>(parameter ? parameter->Data.get() : nullptr);
  // Without a selection, or with another media filter, nothing is requested, but the time-out
  // below is still set up.
  if (selected && (MediaFilter == MUSIC || MediaFilter == MOVIE)) {
    Media::MediaWrapper* bridge = MainApp::MediaServices();
    if (Media::MediaItem* item = bridge->GetMediaItem(selected->ItemIndex)) {
      // The item is requested before the repeat mode is applied to the media wrapper.
      bridge->RequestPlay(item, kPlayFolder);
      ApplyRepeatChange();
    }
  }
  // Playlist players go back as if Return had been pressed, so the browse screen opens again. The
  // value 0 keeps the time-out idle until a finished film sets one.
  OnTimeOut = Ew::MakeSlot<&MovieMusicFullPlayTemplate::ExitByTimeout>(this);
  OnSetTimeOutValue(0);
}

// Banner is stored before Open, so anything Open sets off already finds it. The bounds are shifted
// by the banner's own origin first, which turns its local rectangle into a place on the screen.
void MovieMusicFullPlayTemplate::OpenBanner(MovieMusicFullViewBanner* banner) {
  Banner = banner;
  banner->OnSetBounds(Core::RectMove(banner->Bounds, banner->WidgetOrigin));
  banner->OnSetParent(this);
  banner->Open();
}

// Stops one animation count, matching the one StartAnimation in this class's Initialize. Both
// timers are switched off because their slots would otherwise still act on a closed player.
void MovieMusicFullPlayTemplate::Close() {
  MediaPlayerFullScreenTemplate::Close();
  if (Banner) Banner->Close();
  MainApp::DeviceInterface()->StopAnimation();
  WarningDelayTimer.OnSetEnabled(false);
  // A seek still waiting would reach a playback that has ended.
  SeekTimer.OnSetEnabled(false);
}

// Translates the stored device setting into the player's repeat mode; a value other than 1 or 2
// counts as no repeat.
uint16_t MovieMusicFullPlayTemplate::RepeatModeOf(int32_t setting) {
  switch (setting) {
    case 1: return RepeatAll;
    case 2: return RepeatOne;
    default: return RepeatOff;
  }
}

// GetRepeatMode is virtual, so the film and music players each bring their own setting. Initialize
// calls this before a banner is opened, hence the test.
void MovieMusicFullPlayTemplate::ApplyRepeatChange() {
  MainApp::MediaServices()->SetRepeatMode(GetRepeatMode());
  if (Banner) Banner->OnSetRepeatMode(GetRepeatMode());
}

// The window after a skip back has run out, so the next press restarts the entry instead of going
// one further back.
void MovieMusicFullPlayTemplate::KeyPressTimerSlot(XObject*) { RestartArmed = true; }

// Goes through the virtual HandleEvent, so a derived player sees this Return like a pressed one.
void MovieMusicFullPlayTemplate::ExitByTimeout(XObject*) { HandleEvent(KeyDown(Core::Return)); }

void MovieMusicFullPlayTemplate::ShowWarningMsg(XObject*) {
  ShowPlaybackWarnMsg();
  // The bar's usual place runs through the banner's time and progress: it
  // stands just above the banner's place instead, shown or not.
  NonMenuSystem::DirectMessageBar* bar = PlaybackWarnMsg;
  // The bar is read again after ShowPlaybackWarnMsg because that call may leave none; without a
  // banner the bar keeps its usual place.
  if (!bar || !Banner) return;
  constexpr int32_t kGap = 6;
  XRect bounds = bar->Bounds;
  // The bar moves only if its lower edge would pass this limit, and keeps its height. With the
  // banner's top at 400 the limit is 394, so a bar from 380 to 420 moves to 354 to 394.
  int32_t bottom = Banner->Bounds.Point1.Y - kGap;
  if (bounds.Point2.Y > bottom)
    bar->OnSetBounds(Core::MakeRect(bounds.Point1.X, bottom - Core::RectHeight(bounds), bounds.Point2.X, bottom));
}

// Last step for an unplayable entry: a prohibited report starts the delay, the delay shows the
// warning, and the warning's time-out leads here to the next entry. With repeat-one the warning
// stays too, since the next entry could be the same one again.
void MovieMusicFullPlayTemplate::SkipAfterWarning() {
  // The renderer has nothing to skip to: the warning stays.
  if (IsDMR || GetRepeatMode() == RepeatOne) return;
  RemovePlaybackWarnMsg();
  MainApp::MediaServices()->RequestNext();
  // A return armed by an earlier end must not close the player while the next entry is being
  // requested.
  OnSetTimeOutValue(0);
}

// The 3D indicators are shown only together with the banner, so there is something to clear only
// while it is visible.
void MovieMusicFullPlayTemplate::Exit3DMode() {
  MediaPlayerFullScreenTemplate::Exit3DMode();
  if (Banner && Banner->Visible) Show3DInfo(false);
}

// Makes the banner visible and sets how long it stays; a time-out of 0 keeps it up until another
// call sets a new one.
void MovieMusicFullPlayTemplate::ShowBanner(int32_t timeOut) {
  if (!Banner) return;
  Banner->OnSetVisible(true);
  Banner->ChangeTimeOut(timeOut);
}

void MovieMusicFullPlayTemplate::HideSpeed() {
  if (Banner) Banner->SpeedText.OnSetVisible(false);
}

// Shows the seek target in place of the real position while the user is still stepping. SeekTarget
// is never negative, because Seek stores only targets from 0 to TotalTime, so the unsigned casts
// keep its value.
void MovieMusicFullPlayTemplate::UpdateBanner() {
  if (!Banner) return;
  Overlay::PlaybackInfo& info = Banner->PlaybackInfo;
  // Guards the division when no length is known. A target of 30 in a total of 120 gives 25
  // percent.
  if (info.TotalTime != 0)
    Banner->ProgressBar.OnSetValue(static_cast<int32_t>(static_cast<uint32_t>(SeekTarget) * 100u / info.TotalTime));
  Banner->ElapsedText.OnSetString(Overlay::PlaybackInfo::FormatTime(static_cast<uint32_t>(SeekTarget)));
}

// Moves the target only; the request goes out from SeekDownKeyTimerSlot once the presses pause.
// Banner must exist, which HandleEvent has checked.
void MovieMusicFullPlayTemplate::Seek(int32_t direction) {
  SeekTimer.Activate();
  Overlay::PlaybackInfo& info = Banner->PlaybackInfo;
  // Each step is measured from CurrentTime, not from the last target, and the distance grows by
  // one per accepted press: at 100, with SeekStep at 1, three presses to the right give 101, 102
  // and 103. The 64-bit sum cannot wrap, so a target below 0 is seen as negative.
  int64_t target = static_cast<int64_t>(info.CurrentTime) + int64_t{direction} * SeekStep;
  // A step that would leave the chapter is not taken.
  if (target >= 0 && target <= static_cast<int64_t>(info.TotalTime)) {
    SeekTarget = static_cast<int32_t>(target);
    ++SeekStep;
    UpdateBanner();
  }
  ShowBanner(BannerAfterStep);
}

// Called twice per seek: the immediate first trigger only arms, the second sends one request for
// the final target, so a run of quick presses need not cause a seek for each of them.
void MovieMusicFullPlayTemplate::SeekDownKeyTimerSlot(XObject*) {
  if (!SeekArmed) {
    SeekArmed = true;
    return;
  }
  SeekTimer.OnSetEnabled(false);
  // The next run of presses starts again with the smallest step.
  SeekStep = 1;
  MainApp::MediaServices()->RequestSeek(SeekTarget);
  if (Banner) Banner->GetPlaybackInfo();
  SeekArmed = false;
}

// Chooses between restarting the entry and going to the one before. Banner must exist, as the
// caller ensures.
void MovieMusicFullPlayTemplate::SkipBack() {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  // With repeat-one there is no earlier entry to go to, and the restart window is left untouched.
  if (Banner->RepeatMode == RepeatOne) {
    bridge->RequestRestart();
  } else if (RestartArmed) {
    // The first press after the window restarts the entry; a second press while KeyPressTimer
    // still runs finds the flag cleared and goes to the previous entry.
    RestartArmed = false;
    bridge->RequestRestart();
    KeyPressTimer.Activate();
  } else if (bridge->GetPlaylistCurUID() != 0 || Banner->RepeatMode == RepeatAll) {
    // Reached with a playlist UID other than 0, or with repeat-all, where even UID 0 has a
    // predecessor. Otherwise the branch below restarts.
    bridge->RequestPrevious();
    Banner->OnSetNavStatus(NavPreviousRequested);
    KeyPressTimer.Activate();
  } else {
    bridge->RequestRestart();
    KeyPressTimer.Activate();
  }
  ShowBanner(BannerAfterStep);
  HideSpeed();
  OnSetTimeOutValue(0);
}

// Status events are offered to HandleStatus first, and what it declines goes to the base class.
// Keys are handled only on press and only with a banner; everything else is the base's.
XObject* MovieMusicFullPlayTemplate::HandleEvent(Core::Event* event) {
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (HandleStatus(status)) return this;
    return MediaPlayerFullScreenTemplate::HandleEvent(event);
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !Banner) return MediaPlayerFullScreenTemplate::HandleEvent(event);
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  uint16_t status = Banner->NavStatus;
  switch (key->KeyCode) {
    case Core::Ok:
    case Core::Play:
      // Play and Ok resume from pause and from trick play. The speed text is hidden only after
      // trick play.
      if (status == NavPaused || status == NavFastForward || status == NavRewind) {
        bridge->RequestResume();
        Banner->OnSetNavStatus(NavPlaying);
        if (status != NavPaused) HideSpeed();
        ShowBanner(BannerAfterPlay);
      } else {
        Banner->ChangeTimeOut(BannerAfterPlay);
      }
      return this;
    case Core::Left:
    case Core::Right:
      // Stepping works only in pause; otherwise the arrows keep the meaning the base class gives
      // them.
      if (status != NavPaused) return MediaPlayerFullScreenTemplate::HandleEvent(event);
      Seek(key->KeyCode == Core::Left ? -1 : 1);
      return this;
    case Core::SkipBack:
      // The renderer has no playlist, so the key is taken without effect rather than passed on.
      if (!IsDMR) SkipBack();
      return this;
    case Core::SkipForward:
      if (IsDMR) return this;
      bridge->RequestNext();
      Banner->OnSetNavStatus(NavNextRequested);
      ShowBanner(BannerAfterStep);
      HideSpeed();
      OnSetTimeOutValue(0);
      return this;
    case Core::Pause:
      ShowBanner(BannerAfterStep);
      HideSpeed();
      bridge->RequestPause();
      return this;
    case Core::Stop:
      // Stop leaves the player just as Return does, handed straight to the base class.
      return MediaPlayerFullScreenTemplate::HandleEvent(KeyDown(Core::Return));
    case Core::Rewind:
    case Core::FastForward:
      if (key->KeyCode == Core::Rewind)
        bridge->RequestRewind();
      else
        bridge->RequestFastForward();
      // Trick play keeps the banner up until play, pause or a skip.
      ShowBanner(0);
      return this;
    case Core::Info:
      // A time-out of 0 means the banner is pinned, as during trick play, so Info must not hide
      // it.
      if (Banner->TimeOutValue == 0) return this;
      Banner->OnSetVisible(!Banner->Visible);
      if (Banner->Visible) {
        Banner->ChangeTimeOut(BannerAfterInfo);
        EwSignal(Ew::MakeSlot<&WidgetClass::ClearAll>(this), this);
      }
      return this;
    default:
      return MediaPlayerFullScreenTemplate::HandleEvent(event);
  }
}

// Returns true for each report it has dealt with, which keeps that report from the base class;
// false lets the base class handle it.
bool MovieMusicFullPlayTemplate::HandleStatus(Events::StatusEvent* status) {
  uint16_t code = status->Code;
  if (code == ReportProhibited) {
    EwTrace("%s%i%i%i%i", u">>>>> Prohibited Event:", status->SubCode0, status->SubCode1, status->SubCode2,
            status->SubCode3);
    // The warning is only scheduled here. A start report, or playback information outside pause,
    // cancels it before it shows.
    WarningDelayTimer.Activate();
    if (Banner) Banner->RefreshBannerInfo();
    return true;
  }
  if (code == ReportResumed) {
    OnSetShowWaiting(0);
    if (Banner) Banner->GetPlaybackInfo();
    PlaybackShows();
    return true;
  }
  if (code == ReportStarted) {
    OnSetShowWaiting(0);
    if (Banner) Banner->RefreshBannerInfo();
    PlaybackShows();
    // Stop the delay as well as the bar: a delay left running would put up the warning over an
    // entry that plays.
    WarningDelayTimer.OnSetEnabled(false);
    RemovePlaybackWarnMsg();
    // A new push after a stop: the renderer stays.
    if (IsDMR) OnSetTimeOutValue(0);
    return true;
  }
  // The range covers codes 9 to 14, so ReportEntryChanged, which is 11, is handled here too.
  if ((code >= ReportTrickPlay && code <= ReportLastOfRange) || code == ReportTrackChanged) {
    OnSetShowWaiting(0);
    if (Banner) Banner->RefreshBannerInfo();
    PlaybackShows();
    return true;
  }
  // Taken without action here; the film and music players have already reacted to the end before
  // passing it on.
  if (code == ReportStopped || code == ReportFinished) return true;
  if (code == ReportPlaybackInformation) {
    if (!Banner) return true;
    if (Banner->NavStatus == NavPaused) {
      // The seek position shown stays.
      Banner->GetPlaybackInfo();
    } else {
      Banner->RefreshBannerInfo();
      WarningDelayTimer.OnSetEnabled(false);
      RemovePlaybackWarnMsg();
    }
    return true;
  }
  return false;
}

// Acts once per start message: the first report of playback brings up the banner that the renderer
// players hid on opening and removes the message, so later reports do not reopen the banner.
void MovieMusicFullPlayTemplate::PlaybackShows() {
  if (!IsDMR || !DmrStartMsg) return;
  ShowBanner(BannerAfterPlay);
  RemoveDmrStartMsg();
}

// Metadata arrives some time after the request, when another entry may be playing. Comparing the
// addresses of both items keeps an outdated answer out of the banner.
void MovieMusicFullPlayTemplate::TakeMetadata(Media::MetadataReadyEvent* ready) {
  auto* item = Ew::Cast<Media::MediaItem>(ready->Item.get());
  Media::MediaItem* current = MainApp::MediaServices()->GetPlaylistCurrent();
  if (item && current && Banner && EwCompString(current->Uri, item->Uri) == 0) Banner->UpdateMetadata(item);
}

void MovieMusicFullPlayTemplate::HandleMessage(Structures::Message* message) {
  MediaPlayerFullScreenTemplate::HandleMessage(message);
  if (!message) return;
  if (message->Id == Constants::MSG_APPLY_REPEAT) {
    ApplyRepeatChange();
  } else if (message->Id == Constants::MSG_3D_STARTED) {
    // Parameter 1 means 3D is on, but the indicators appear only with a visible banner; the film
    // player's FollowBanner shows them once the banner comes up later.
    if (message->Parameter != 1) Show3DInfo(false);
    else if (Banner && Banner->Visible) Show3DInfo(true);
  }
}

// MovieFullScreenPlay

MovieFullScreenPlay::MovieFullScreenPlay(XObject* link, XHandle argument) : MovieMusicFullPlayTemplate(link, argument) {
  // The bitmap set here is only a first value: UpdateDolbyIcon picks the right one before
  // FollowBanner makes the icon visible.
  DolbyIcon.OnSetBounds(MakeRect(30, 12, 88, 60));
  DolbyIcon.OnSetAutoSize(true);
  DolbyIcon.OnSetBitmap(Art::Bitmap(MediaPlayers::MediaPlayerDolbySound));
  DolbyIcon.OnSetVisible(false);
  Add(&DolbyIcon, 0);
  WinID = WinIDs::WIN_ID_MoviePlayer;
  PrevState = NextState = &MovieListView::EwClass;
  // The film shows through on the video plane.
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  MediaFilter = MOVIE;
}

// The banner is opened last because the template's Initialize must have taken over the screen and
// requested the film first.
void MovieFullScreenPlay::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MovieMusicFullPlayTemplate::Initialize(parameter);
  OpenBanner(Ew::New<MovieMusicFullViewBanner>());
}

// Without a device to read the setting from, the film plays with no repeat.
uint16_t MovieFullScreenPlay::GetRepeatMode() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? RepeatModeOf(device->OnGetMovie_Repeat()) : uint16_t{RepeatOff};
}

void MovieFullScreenPlay::WarningMsgTimeOutSlot(XObject*) { SkipAfterWarning(); }

// A missing device or audio record gives format 0, which matches neither case. The bitmap is then
// cleared, so the icon draws nothing even while it is set visible.
void MovieFullScreenPlay::UpdateDolbyIcon() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::CurrentAudioServiceInfo* audio = device ? device->GetCurrentAudioServiceInfo(0) : nullptr;
  int32_t format = audio ? audio->AudioFormat : 0;
  DolbyIcon.OnSetBitmap(format == kAudioDolbyDigital       ? Art::Bitmap(MediaPlayers::MediaPlayerDolbySound)
                        : format == kAudioDolbyDigitalPlus ? Art::Bitmap(MediaPlayers::MediaPlayerDolbyPlusSound)
                                                           : nullptr);
}

// Keeps the audio icon and the 3D indicators in step with the banner. It must run after a change
// of the banner's visibility, since it only reads it.
void MovieFullScreenPlay::FollowBanner() {
  bool shown = Banner && Banner->Visible;
  if (shown) UpdateDolbyIcon();
  DolbyIcon.OnSetVisible(shown);
  Show3DInfo(shown);
}

void MovieFullScreenPlay::UpdateFileSize() {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  if (IsDMR) {
    // The renderer's film is no entry of a list: its size is read at once.
    XString uri = bridge->GetDmrMediaItem()->Uri;
    if (Banner && EwGetStringLength(uri) > 0) Banner->ShowFileSize(uri);
    return;
  }
  // The answer of the entry's metadata brings the size (TakeMetadata).
  Media::MediaItem* current = bridge->GetPlaylistCurrent();
  // The answer comes back to HandleEvent as a MetadataReadyEvent.
  if (current) bridge->RequestMetadata(current->Index);
}

XObject* MovieFullScreenPlay::HandleEvent(Core::Event* event) {
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    // Each film that starts shows its size in the banner.
    if (status->Code == ReportStarted || status->Code == ReportEntryChanged) UpdateFileSize();
    if (status->Code == ReportFinished) {
      // A stop by the controller has already armed the shorter renderer wait; a finish report that
      // follows must not stretch 3000 to 10000.
      if (!RendererStopPending()) OnSetTimeOutValue(kReturnAfterFilm);
      // The film is over, so a warning still waiting for its delay would come too late.
      WarningDelayTimer.OnSetEnabled(false);
    } else if (status->Code == ReportPlaybackInformation) {
      FollowBanner();
    }
    return MovieMusicFullPlayTemplate::HandleEvent(event);
  }
  if (auto* ready = Ew::Cast<Media::MetadataReadyEvent>(event)) {
    TakeMetadata(ready);
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Audio:
        MainApp::MediaServices()->RequestChangeAudioTrack();
        return this;
      case Core::ClosedCaption:
        MainApp::MediaServices()->RequestChangeSubtitle();
        return this;
      case Core::Info: {
        // The template toggles the banner first; only then can FollowBanner read the new state.
        // The result is kept to be returned after that.
        XObject* handled = MovieMusicFullPlayTemplate::HandleEvent(event);
        FollowBanner();
        return handled;
      }
      default:
        break;
    }
  }
  return MovieMusicFullPlayTemplate::HandleEvent(event);
}

// MusicFullScreenPlay

MusicFullScreenPlay::MusicFullScreenPlay(XObject* link, XHandle argument) : MovieMusicFullPlayTemplate(link, argument) {
  BackgroundImage.OnSetBounds(MakeRect(0, 0, 960, 540));
  BackgroundImage.OnSetBitmap(Art::Bitmap(MediaPlayers::MediaPlayerBackground));
  Logo.OnSetAutoSize(true);
  Logo.OnSetBitmap(Art::Bitmap(Bitmaps::ScreenSaverLogo));
  Logo.OnSetBounds(MakeRect(110, 100, 278, 159));
  // Behind the 3D indicators, which the template added first.
  AddBehind(&BackgroundImage, &Mode3DButton);
  AddBehind(&Logo, &Mode3DButton);
  XRef opacity = Ew::MakeRef<&MusicFullScreenPlay::OnGetLogoOpacity, &MusicFullScreenPlay::OnSetLogoOpacity>(this);
  XSlot next = Ew::MakeSlot<&MusicFullScreenPlay::MoveSlot0>(this);
  SetUpFade(FadeInEffect, opacity, 0, 255, next);
  SetUpFade(FadeOutEffect, opacity, 255, 0, next);
  // The logo starts opaque and fades out first. From then on MoveSlot0 alternates the two effects,
  // each starting the other when it finishes.
  FadeOutEffect.OnSetEnabled(true);
  WinID = WinIDs::WIN_ID_MusicPlayer;
  MediaFilter = MUSIC;
  PrevState = NextState = &MusicListView::EwClass;
}

void MusicFullScreenPlay::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MovieMusicFullPlayTemplate::Initialize(parameter);
  OpenBanner(Ew::New<MusicFullViewBanner>());
  // A second count besides the template's own. The flag remembers it, so that Close gives back
  // exactly what was taken.
  MainApp::DeviceInterface()->StartAnimation();
  animating_ = true;
}

void MusicFullScreenPlay::Close() {
  // Only an open player holds the second animation count.
  if (animating_) {
    MainApp::DeviceInterface()->StopAnimation();
    animating_ = false;
  }
  // Switching off the fades before the template closes ends the chain in which each finished fade
  // starts the next.
  FadeInEffect.OnSetEnabled(false);
  FadeOutEffect.OnSetEnabled(false);
  MovieMusicFullPlayTemplate::Close();
}

void MusicFullScreenPlay::HandleFocus(bool focused) { WidgetClass::HandleFocus(focused); }

uint16_t MusicFullScreenPlay::GetRepeatMode() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? RepeatModeOf(device->OnGetMusic_Repeat()) : uint16_t{RepeatOff};
}

void MusicFullScreenPlay::WarningMsgTimeOutSlot(XObject*) { SkipAfterWarning(); }

// Sets no text itself: it asks for the metadata of the current entry, and TakeMetadata fills the
// banner when the answer arrives. With false it does nothing.
void MusicFullScreenPlay::UpdateName(bool requestMetadata) {
  Media::MediaWrapper* bridge = MainApp::MediaServices();
  Media::MediaItem* current = bridge->GetPlaylistCurrent();
  if (current && requestMetadata) bridge->RequestMetadata(current->Index);
}

// Called when either fade ends; FadingOut tells which. After a fade-out the logo jumps to a new
// place while invisible and fades in; after a fade-in it fades out where it stands.
void MusicFullScreenPlay::MoveSlot0(XObject*) {
  if (FadingOut) {
    FadingOut = false;
    FadeOutEffect.OnSetEnabled(false);
    FadeInEffect.OnSetEnabled(true);
    Logo.OnSetOpacity(0);
    XPoint size = Core::RectSize(Bounds), logo = Core::RectSize(Logo.Bounds);
    // The free space bounds the random place so that the logo stays wholly inside. On a 960 by 540
    // screen a 168 by 59 logo gets x from 0 to 791 and y from 0 to 480. A span of 0 or less gives
    // 0, which also avoids a remainder by zero.
    int32_t spanX = size.X - logo.X, spanY = size.Y - logo.Y;
    int32_t x = spanX > 0 ? std::rand() % spanX : 0;
    int32_t y = spanY > 0 ? std::rand() % spanY : 0;
    Logo.OnSetBounds(MakeRect(x, y, x + logo.X, y + logo.Y));
  } else {
    FadingOut = true;
    FadeOutEffect.OnSetEnabled(true);
    FadeInEffect.OnSetEnabled(false);
    Logo.OnSetOpacity(255);
  }
}

XObject* MusicFullScreenPlay::HandleEvent(Core::Event* event) {
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    uint16_t code = status->Code;
    // Each of these reports can mean a different track, so the metadata is requested anew before
    // the template refreshes the banner.
    if (code == ReportResumed || code == ReportStarted || code == ReportEntryChanged) UpdateName(true);
    if (code == ReportFinished) {
      WarningDelayTimer.OnSetEnabled(false);
      if (IsDMR) {
        // A new push may follow, so the renderer waits before leaving, and a shorter wait already
        // armed by a stop is kept.
        if (!RendererStopPending()) OnSetTimeOutValue(kReturnAfterFilm);
        return this;
      }
      // The playlist has ended: back to the list at once.
      return HandleEvent(KeyDown(Core::Return));
    }
    return MovieMusicFullPlayTemplate::HandleEvent(event);
  }
  if (auto* ready = Ew::Cast<Media::MetadataReadyEvent>(event)) {
    TakeMetadata(ready);
    return this;
  }
  return MovieMusicFullPlayTemplate::HandleEvent(event);
}

// The renderer players

MovieFullScreenPlayDMR::MovieFullScreenPlayDMR(XObject* link, XHandle argument) : MovieFullScreenPlay(link, argument) {
  // Set in the constructor because the template's Initialize reads it to skip the playlist request
  // and keep Exit as the time-out action.
  IsDMR = true;
  WinID = WinIDs::WIN_ID_MoviePlayerDMR;
  // There is no browse list to return to, so the list set by the film player is cleared.
  PrevState = NextState = nullptr;
}

void MovieFullScreenPlayDMR::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MovieFullScreenPlay::Initialize(parameter);
  // Opened but hidden: the banner stays out of sight until PlaybackShows brings it up with the
  // first report of playback.
  if (Banner) Banner->OnSetVisible(false);
}

MusicFullScreenPlayDMR::MusicFullScreenPlayDMR(XObject* link, XHandle argument) : MusicFullScreenPlay(link, argument) {
  // As with films, this must hold before Initialize; it also makes HandleEvent wait after the end
  // instead of returning to a list.
  IsDMR = true;
  WinID = WinIDs::WIN_ID_MusicPlayerDMR;
  PrevState = NextState = nullptr;
}

void MusicFullScreenPlayDMR::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MusicFullScreenPlay::Initialize(parameter);
  // Hidden only after the base has opened it, as there is no banner to hide before that.
  if (Banner) Banner->OnSetVisible(false);
}

}  // namespace MediaPlayer
