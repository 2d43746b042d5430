/*
 * Builds the player banners in three layers: each constructor runs after its base's and moves or
 * restyles the pieces already placed there. A refresh first fetches the playback data into
 * PlaybackInfo, and the texts, icons and times are then filled from that one record. The steps of
 * a refresh are virtual, so a derived banner can replace the source of the numbers or add to the
 * display without repeating the sequence. The film banner's repeat, state and rate setters return
 * at once on an unchanged value, so an icon is set again just when something changed.
 */
#include "units/MediaPlayers/PlayerBanners.h"

#include <initializer_list>
#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/MediaPlayers/PlayerViews.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerBannerTemplate, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(MediaPlayer::MovieMusicFullViewBanner, MediaPlayer::MediaPlayerBannerTemplate)
EW_DEFINE_CLASS(MediaPlayer::MusicFullViewBanner, MediaPlayer::MovieMusicFullViewBanner)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kTitleTextColor{0x17, 0xD0, 0xE5, 0xFF};
// Set in the film banner's constructor, so the song banner built on it has it too, while the base
// banner keeps the frame's default.
constexpr int32_t kFrameOpacity = 200;

// A text that sizes itself to its string, placed at `bounds`.
void PlaceSizedText(Views::Text& text, XRect bounds) {
  // Sizing is off while the bounds change, so the rectangle is taken as given; switched on again,
  // it fits the text from there.
  text.OnSetAutoSize(false);
  text.OnSetBounds(bounds);
  text.OnSetAutoSize(true);
}

// "Artist" + ": " and the like, in the language shown.
XString Labelled(const XVariant<XStringConst>& name) {
  return EwConcatString(Strings::Text(name), Strings::Text(MediaPlayers::LabelSeparator));
}

}  // namespace

// MediaPlayerBannerTemplate

MediaPlayerBannerTemplate::MediaPlayerBannerTemplate(XObject* link, XHandle argument)
    : KeyRoutingForm(link, argument) {
  Frame.OnSetBitmap(Art::Bitmap(Bitmaps::MiniGuideBackground));
  SetUpBannerText(TitleText, MakeRect(40, 30, 390, 52), EwNewStringAnsi(""), kTitleTextColor, kBannerLeft, kBannerTop);
  TitleText.OnSetEllipsis(true);
  SetUpBannerText(IndexText, MakeRect(40, 5, 390, 28), EwNewStringAnsi(""), kTitleTextColor, kBannerLeft,
                  kBannerCentre);
  SetUpBannerIcon(RepeatIcon, MakeRect(704, 19, 726, 35), Bitmaps::MediaPlayerRepeatDisable);
  SetUpBannerText(FileSizeText, MakeRect(490, 5, 710, 28), Strings::Text(MediaPlayers::FileSize), kTitleTextColor,
                  kBannerRight, kBannerCentre);
  FileSizeText.OnSetAutoSize(true);
  for (Core::View* view :
       std::initializer_list<Core::View*>{&Frame, &TitleText, &IndexText, &RepeatIcon, &FileSizeText})
    Add(view, 0);
  // Inside the constructor this reaches the override below, not a derived one, and so stretches
  // Frame to 960 by 55.
  OnSetBounds(MakeRect(0, 0, 960, 55));
  OnSetTimeOutValue(ShownFor);
}

// Frame lies in the banner's own coordinates, so its origin stays 0,0 wherever the banner goes:
// bounds from 80,410 to 880,520 give a frame of 800 by 110.
void MediaPlayerBannerTemplate::OnSetBounds(XRect value) {
  KeyRoutingForm::OnSetBounds(value);
  Frame.OnSetBounds(MakeRect(0, 0, Core::RectWidth(value), Core::RectHeight(value)));
}

void MediaPlayerBannerTemplate::TimeOutSlot(XObject*) { OnSetVisible(false); }

// With no device interface the answer is false, so the count and the repeat icon are shown as in
// ordinary playback.
bool MediaPlayerBannerTemplate::InRendererPlayback() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device && device->OnGetIsInDmrPlay();
}

void MediaPlayerBannerTemplate::GetPlaybackInfo() { MainApp::MediaServices()->GetPlaybackInfo(&PlaybackInfo); }

// GetPlaybackInfo must come first, since the lines after it read PlaybackInfo. OnSetRepeatMode and
// ShowInfo run in the derived banner's version where there is one.
void MediaPlayerBannerTemplate::RefreshBannerInfo() {
  GetPlaybackInfo();
  OnSetRepeatMode(PlaybackInfo.RepeatMode);
  // Item 3 of 12 gives "3/12".
  IndexText.OnSetString(
      EwConcatString(EwConcatString(BannerDecimal(PlaybackInfo.CurrentItem), EwNewStringAnsi("/")),
                     BannerDecimal(PlaybackInfo.TotalItems)));
  TitleText.OnSetString(PlaybackInfo.Title);
  ShowInfo(true);
}

// FileSizeText is not touched here: ShowFileSize turns it on, and ShowInfo(false) does not take it
// away.
void MediaPlayerBannerTemplate::ShowInfo(bool show) {
  TitleText.OnSetVisible(show);
  bool counted = show && !InRendererPlayback();
  IndexText.OnSetVisible(counted);
  RepeatIcon.OnSetVisible(counted);
}

void MediaPlayerBannerTemplate::ChangeTimeOut(int32_t ms) {
  OnSetTimeOutValue(ms);
  // The value is set before the restart, so the new count runs with the new length.
  ResetTimeout(this);
}

// Without a device interface the size counts as 0 and is still shown.
void MediaPlayerBannerTemplate::ShowFileSize(XString location) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  FileSizeText.OnSetVisible(true);
  FileSizeText.OnSetString(MediaPlayer::FileSizeString(device ? device->GetFileSize(location) : 0));
}

// MovieMusicFullViewBanner

MovieMusicFullViewBanner::MovieMusicFullViewBanner(XObject* link, XHandle argument)
    : MediaPlayerBannerTemplate(link, argument) {
  PlayBarFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPopBg));
  PlayBarFrame.OnSetBounds(MakeRect(392, 20, 780, 80));
  // The times have room for the screen font's widest digits.
  SetUpBannerText(ElapsedText, MakeRect(480, 22, 566, 44), EwNewStringAnsi("00:00:00"), Art::WhiteColor, kBannerLeft,
                  kBannerCentre);
  // The times and the bar stay hidden with their placeholder values until ShowInfo(true);
  // UpdateTime puts the real ones in.
  ElapsedText.OnSetVisible(false);
  SetUpBannerText(TotalText, MakeRect(664, 22, 750, 44), EwNewStringAnsi("00:00:00"), Art::WhiteColor, kBannerRight,
                  kBannerCentre);
  TotalText.OnSetVisible(false);
  // The bar spans 480 to 750, the left edge of the elapsed time and the right edge of the total,
  // so the two times stand over its ends.
  ProgressBar.OnSetBounds(MakeRect(480, 44, 750, 56));
  ProgressBar.OnSetVisible(false);
  ProgressBar.OnSetValue(50);
  ProgressBar.OnSetCurrentIndicatorPos(2);
  PlayStateIcon.OnSetBounds(MakeRect(390, 20, 450, 80));
  PlayStateIcon.OnSetAlignH(kBannerCentre);
  PlayStateIcon.OnSetAlignV(kBannerCentre);
  PlayStateIcon.OnSetAutoSize(true);
  PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
  SetUpBannerText(SpeedText, MakeRect(410, 85, 427, 107), EwNewStringAnsi("x2"), Art::WhiteColor, kBannerCentre,
                  kBannerCentre);
  SpeedText.OnSetAutoSize(true);
  SpeedText.OnSetVisible(false);
  for (Core::View* view : std::initializer_list<Core::View*>{&PlayBarFrame, &ElapsedText, &TotalText, &ProgressBar,
                                                             &PlayStateIcon, &SpeedText})
    Add(view, 0);
  OnSetBounds(MakeRect(0, 0, 800, 110));
  Frame.OnSetOpacity(kFrameOpacity);
  // From here on the pieces the base laid out for a strip 960 wide are moved into the 800 by 110
  // box.
  TitleText.OnSetBounds(MakeRect(30, 45, 380, 67));
  IndexText.OnSetBounds(MakeRect(30, 20, 380, 43));
  RepeatIcon.OnSetBounds(MakeRect(610, 85, 632, 105));
  FileSizeText.OnSetAlignH(kBannerLeft);
  // The base constructor already made this text size itself, so it needs the helper to take new
  // bounds.
  PlaceSizedText(FileSizeText, MakeRect(30, 70, 95, 94));
  WidgetOrigin = XPoint{80, 410};
}

// Just the film and music players hand over their repeat setting; under another parent, or in
// renderer playback, the banner keeps the mode it has.
void MovieMusicFullViewBanner::Open() {
  if (!InRendererPlayback())
    if (auto* player = Ew::Cast<MediaPlayerFullScreenTemplate>(Parent.get());
        player && (Ew::Cast<MovieFullScreenPlay>(player) || Ew::Cast<MusicFullScreenPlay>(player)))
      OnSetRepeatMode(player->GetRepeatMode());
  MediaPlayerBannerTemplate::Open();
  // Hidden after the base has opened, so that neither placeholders nor the figures of the last
  // showing appear before a refresh.
  ShowInfo(false);
}

void MovieMusicFullViewBanner::RefreshBannerInfo() {
  MediaPlayerBannerTemplate::RefreshBannerInfo();
  // The state goes before the rate so that the rate is judged by the new state: from fast forward
  // at 2 back to play at 1, ShowPlayRate sees NavPlaying, hides the speed text and leaves the play
  // icon alone.
  OnSetNavStatus(PlaybackInfo.NavStatus);
  OnSetPlayRate(PlaybackInfo.PlayRate);
  UpdateTime();
  ShowInfo(true);
}

// Reads PlaybackInfo without fetching it, so the caller must have filled it first.
void MovieMusicFullViewBanner::UpdateTime() {
  ProgressBar.OnSetValue(PlaybackInfo.GetProgress());
  // A position beyond the total shows as 0: with a total of 120, a current time of 125 gives 0,
  // while 120 is shown as it is.
  uint32_t elapsed = PlaybackInfo.CurrentTime > PlaybackInfo.TotalTime ? 0 : PlaybackInfo.CurrentTime;
  ElapsedText.OnSetString(Overlay::PlaybackInfo::FormatTime(elapsed));
  TotalText.OnSetString(Overlay::PlaybackInfo::FormatTime(PlaybackInfo.TotalTime));
}

void MovieMusicFullViewBanner::UpdateMetadata(Media::MediaItem* item) {
  if (item) ShowFileSize(item->Uri);
}

void MovieMusicFullViewBanner::ShowInfo(bool show) {
  MediaPlayerBannerTemplate::ShowInfo(show);
  // SpeedText is left out because ShowPlayRate alone decides whether it is seen.
  for (Core::View* view : std::initializer_list<Core::View*>{&PlayStateIcon, &TotalText, &ElapsedText, &ProgressBar})
    view->OnSetVisible(show);
  InvalidateView();
}

void MovieMusicFullViewBanner::OnSetRepeatMode(uint16_t mode) {
  if (mode == RepeatMode) return;
  RepeatMode = mode;
  EwTrace("%s%i", u"++++MovieMusicFullViewBanner.RepeatMode : ", static_cast<int32_t>(mode));
  // A mode other than RepeatAll or RepeatOne, such as RepeatOff, gets the disabled icon, which is
  // also the one the base constructor sets.
  RepeatIcon.OnSetBitmap(Art::Bitmap(mode == RepeatAll   ? Bitmaps::MediaPlayerRepeatAll
                                     : mode == RepeatOne ? Bitmaps::MediaPlayerRepeatOne
                                                         : Bitmaps::MediaPlayerRepeatDisable));
}

// NavStatus starts at 0, so a first status of 0 returns here and the play icon from the
// constructor stays.
void MovieMusicFullViewBanner::OnSetNavStatus(uint16_t status) {
  if (status == NavStatus) return;
  NavStatus = status;
  switch (status) {
    case NavPlaying:
    case NavStopped:
    case NavEnded:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(status == NavPlaying ? Bitmaps::MediaPlay : Bitmaps::MediaStop));
      // Playing, stopped and ended all mean the wait is over, so the waiting circle goes; pausing
      // leaves it as it is.
      MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleClear,
                           &NonMenuSystem::NonMenuSystem::EwClass);
      break;
    case NavPaused:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPause));
      break;
    case NavFastForward:
    case NavRewind:
      // The direction changed: the rate is drawn again even when it did not.
      PlayRate = PlaybackInfo.PlayRate;
      // The refresh passes this same rate to OnSetPlayRate next, which then finds it unchanged and
      // does not draw it a second time.
      ShowPlayRate();
      break;
    // The icon stays during a skip, but the status is stored: playing, next requested, playing
    // again counts as a change and clears the waiting circle once more.
    case NavPreviousRequested:
    case NavNextRequested:
      break;
    default:
      PlayStateIcon.OnSetBitmap(nullptr);
      break;
  }
}

void MovieMusicFullViewBanner::OnSetPlayRate(int32_t rate) {
  if (rate == PlayRate) return;
  PlayRate = rate;
  ShowPlayRate();
}

void MovieMusicFullViewBanner::ShowPlayRate() {
  int32_t rate = PlayRate;
  // Hidden first, so that each way out below except a drawn speed leaves no old figure standing.
  SpeedText.OnSetVisible(false);
  // Outside trick play the icon belongs to OnSetNavStatus and must not be overwritten here.
  if (NavStatus != NavFastForward && NavStatus != NavRewind) return;
  switch (rate) {
    case 0:
    case 1:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
      break;
    // Rate 8 in rewind gives the backward icon and "x8".
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
      PlayStateIcon.OnSetBitmap(
          Art::Bitmap(NavStatus == NavFastForward ? Bitmaps::MediaForward : Bitmaps::MediaBackward));
      SpeedText.OnSetString(EwConcatString(EwNewStringAnsi("x"), BannerDecimal(rate)));
      SpeedText.OnSetVisible(true);
      break;
    // For another rate, such as 3, the icon stays as it was and no speed is shown.
    default:
      break;
  }
}

// MusicFullViewBanner

MusicFullViewBanner::MusicFullViewBanner(XObject* link, XHandle argument) : MovieMusicFullViewBanner(link, argument) {
  struct Line {
    Views::Text& text;
    Views::Image& icon;
    const XVariant<XStringConst>& label;
    int32_t top;
    const XVariant<XResourceData>& bitmap;
  };
  // The rows are 32 apart and 20 high: artist from 46 to 66, album from 78 to 98, genre from 110
  // to 130.
  for (const Line& line : {Line{ArtistText, ArtistIcon, MediaPlayers::Artist, 46, Bitmaps::MediaMusicArtist},
                           Line{AlbumText, AlbumIcon, MediaPlayers::Album, 78, Bitmaps::MediaMusicAlbum},
                           Line{GenreText, GenreIcon, MediaPlayers::Genre, 110, Bitmaps::MediaMusicGenre}}) {
    SetUpBannerText(line.text, MakeRect(47, line.top, 383, line.top + 20), Labelled(line.label), kTitleTextColor,
                    kBannerLeft, kBannerTop);
    line.text.OnSetEllipsis(true);
    Add(&line.text, 0);
  }
  SetUpBannerIcon(ArtistIcon, MakeRect(13, 40, 41, 68), Bitmaps::MediaMusicArtist);
  SetUpBannerIcon(AlbumIcon, MakeRect(13, 71, 41, 99), Bitmaps::MediaMusicAlbum);
  SetUpBannerIcon(GenreIcon, MakeRect(13, 102, 41, 130), Bitmaps::MediaMusicGenre);
  SetUpBannerIcon(TitleIcon, MakeRect(13, 9, 41, 37), Bitmaps::MediaMusicTitle);
  for (Core::View* view : std::initializer_list<Core::View*>{&ArtistIcon, &AlbumIcon, &GenreIcon, &TitleIcon})
    Add(view, 0);
  OnSetBounds(MakeRect(0, 0, 800, 140));
  TitleText.OnSetBounds(MakeRect(47, 14, 397, 36));
  TitleText.OnSetString(Labelled(MediaPlayers::Title));
  IndexText.OnSetBounds(MakeRect(430, 10, 780, 33));
  IndexText.OnSetAlignH(kBannerRight);
  RepeatIcon.OnSetBounds(MakeRect(610, 108, 632, 128));
  // It stays hidden, since this class's UpdateMetadata does not call ShowFileSize.
  FileSizeText.OnSetVisible(false);
  // The bar's frame, times, progress and state icon all sit 20 lower than in the film banner; keep
  // them together when moving one.
  PlayBarFrame.OnSetBounds(MakeRect(392, 40, 780, 100));
  ElapsedText.OnSetBounds(MakeRect(480, 42, 566, 64));
  TotalText.OnSetBounds(MakeRect(664, 42, 750, 64));
  ProgressBar.OnSetBounds(MakeRect(480, 64, 750, 76));
  PlayStateIcon.OnSetBounds(MakeRect(390, 40, 450, 100));
  PlaceSizedText(SpeedText, MakeRect(410, 108, 427, 130));
  // This banner is 30 taller than the film's, 140 against 110, and starts 30 higher, so both end
  // at 520.
  WidgetOrigin = XPoint{80, 380};
}

void MusicFullViewBanner::RefreshBannerInfo() {
  MovieMusicFullViewBanner::RefreshBannerInfo();
  // The base refresh has just written the bare title, so the labelled one must follow it.
  TitleText.OnSetString(EwConcatString(Labelled(MediaPlayers::Title), PlaybackInfo.Title));
}

// With no item, or one without music metadata, the three lines keep their former text.
void MusicFullViewBanner::UpdateMetadata(Media::MediaItem* item) {
  auto* music = item ? Ew::Cast<Media::MusicMetadata>(item->Metadata.get()) : nullptr;
  if (!music) return;
  ArtistText.OnSetString(EwConcatString(Labelled(MediaPlayers::Artist), music->Artist));
  AlbumText.OnSetString(EwConcatString(Labelled(MediaPlayers::Album), music->Album));
  GenreText.OnSetString(EwConcatString(Labelled(MediaPlayers::Genre), music->Genre));
}

}  // namespace MediaPlayer
