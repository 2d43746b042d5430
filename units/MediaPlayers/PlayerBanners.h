// The strips the full-screen players lay over the picture: what plays (title,
// n of m), the repeat mode, the play state with the trick-play speed, the
// times with a progress bar, a film's file size, and a song's artist, album
// and genre. A banner handles no key: its player shows it and says for how
// long; its time-out hides it, never closes it.
#pragma once

#include "units/Media/MediaRecords.h"
#include "units/Media/OverlayPlayer.h"
#include "units/Primitives/KeyRouting.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

// Play states of the banners and the players.
enum : uint16_t {
  NavPlaying = 1,
  NavPaused = 2,
  NavFastForward = 3,
  NavRewind = 4,
  NavStopped = 7,
  NavEnded = 8,
  NavPreviousRequested = 10,
  NavNextRequested = 12,
};

// Repeat modes of the players, the banners and the media bridge.
enum : uint16_t { RepeatOff = 1, RepeatAll = 2, RepeatOne = 7 };


class MediaPlayerBannerTemplate : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr int32_t ShownFor = 8000;

  MediaPlayerBannerTemplate(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  // Hides the banner; the player shows it again.
  void TimeOutSlot(XObject* sender) override;

  // Fetches the playback data and shows all of it.
  virtual void RefreshBannerInfo();
  virtual void UpdateMetadata(Media::MediaItem*) {}
  virtual void ShowInfo(bool show);
  // Fetches the playback data into PlaybackInfo only.
  virtual void GetPlaybackInfo();
  virtual void OnSetRepeatMode(uint16_t mode) { RepeatMode = mode; }
  virtual void OnSetNavStatus(uint16_t status) { NavStatus = status; }
  virtual void OnSetPlayRate(int32_t rate) { PlayRate = rate; }

  // A new time-out, restarted when the banner counts down; 0 keeps it up.
  void ChangeTimeOut(int32_t ms);
  void ShowFileSize(XString location);

  uint16_t OnGetNavStatus() const { return NavStatus; }
  uint16_t OnGetRepeatMode() const { return RepeatMode; }
  int32_t OnGetPlayRate() const { return PlayRate; }
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }

  uint16_t NavStatus = 0;
  uint16_t RepeatMode = 0;
  Views::Frame Frame{this, 0};
  Views::Text TitleText{this, 0};
  Views::Text IndexText{this, 0};
  Views::Image RepeatIcon{this, 0};
  Overlay::PlaybackInfo PlaybackInfo{this, 0};
  int32_t PlayRate = 0;
  XPoint WidgetOrigin{0, 448};
  Views::Text FileSizeText{this, 0};

 protected:
  // Whether a renderer-driven player is open: the item count and the repeat
  // mode mean nothing then.
  static bool InRendererPlayback();
};

class MovieMusicFullViewBanner : public MediaPlayerBannerTemplate {
  EW_CLASS()
 public:
  MovieMusicFullViewBanner(XObject* link, XHandle argument);

  // Takes the player's repeat setting and opens with the information hidden:
  // it shows with the first refresh.
  void Open() override;
  void RefreshBannerInfo() override;
  // A film's file size.
  void UpdateMetadata(Media::MediaItem* item) override;
  void ShowInfo(bool show) override;
  void OnSetRepeatMode(uint16_t mode) override;
  void OnSetNavStatus(uint16_t status) override;
  void OnSetPlayRate(int32_t rate) override;

  // The progress, elapsed and total time of the chapter.
  void UpdateTime();

  Views::Frame PlayBarFrame{this, 0};
  Views::Text ElapsedText{this, 0};
  Views::Text TotalText{this, 0};
  SkinBin::ProgressWyr ProgressBar{this, 0};
  Views::Image PlayStateIcon{this, 0};
  Views::Text SpeedText{this, 0};

 private:
  // The play-state icon and the speed text for PlayRate in trick play.
  void ShowPlayRate();
};

class MusicFullViewBanner : public MovieMusicFullViewBanner {
  EW_CLASS()
 public:
  MusicFullViewBanner(XObject* link, XHandle argument);

  void RefreshBannerInfo() override;
  // A song's artist, album and genre.
  void UpdateMetadata(Media::MediaItem* item) override;

  Views::Text ArtistText{this, 0};
  Views::Text AlbumText{this, 0};
  Views::Text GenreText{this, 0};
  Views::Image ArtistIcon{this, 0};
  Views::Image AlbumIcon{this, 0};
  Views::Image GenreIcon{this, 0};
  Views::Image TitleIcon{this, 0};
};

}  // namespace MediaPlayer
