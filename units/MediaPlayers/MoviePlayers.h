// The full-screen movie and music players: the chosen item plays with its
// folder as the playlist; the trick-play keys become the media library's
// navigation commands; Left and Right seek while paused; skip back restarts
// the item first; the banner shows what plays; the library's reports drive
// the "Unsupported File" warning, the skip past an unplayable file and the
// return to the list when playback ends.
#pragma once

#include "units/Effects/Effects.h"
#include "units/Events/MediaEvents.h"
#include "units/Media/MediaEvents.h"
#include "units/MediaPlayers/FullScreenTemplate.h"
#include "units/MediaPlayers/PlayerBanners.h"
#include "units/Views/Image.h"

namespace MediaPlayer {

class MovieMusicFullPlayTemplate : public MediaPlayerFullScreenTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t SeekPeriod = 200;
  static constexpr int32_t WarningDelay = 500;
  static constexpr int32_t BannerAfterPlay = 8000;
  static constexpr int32_t BannerAfterStep = 4000;
  static constexpr int32_t BannerAfterInfo = 60000;

  MovieMusicFullPlayTemplate(XObject* link, XHandle argument);

  // Plays the chosen item with its folder as the playlist.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  void ApplyRepeatChange() override;
  // The next skip back restarts the item again.
  void KeyPressTimerSlot(XObject* sender) override;
  void Exit3DMode() override;

  // Back to the list: the time-out action once playback has ended.
  void ExitByTimeout(XObject* sender);
  void ShowWarningMsg(XObject* sender);
  // The seek target on the banner while seeking.
  void UpdateBanner();
  void SeekDownKeyTimerSlot(XObject* sender);

  Primitives::KeyRoutingForm* OnGetBanner() const { return Banner; }

  bool SeekArmed = false;
  bool RestartArmed = true;
  Ew::Ref<MovieMusicFullViewBanner> Banner;
  int32_t SeekTarget = 0;
  Core::Timer SeekTimer{this, 0};
  int32_t SeekStep = 1;
  Core::Timer WarningDelayTimer{this, 0};

 protected:
  // Places the banner at its origin over the player and opens it.
  void OpenBanner(MovieMusicFullViewBanner* banner);
  // The repeat setting ("Movie_Repeat", "Music_Repeat": 0 off, 1 all, 2 one)
  // as a repeat mode.
  static uint16_t RepeatModeOf(int32_t setting);
  // The table of the library's reports; true when the report was taken.
  bool HandleStatus(Events::StatusEvent* status);
  // The metadata of the item that plays go to the banner.
  void TakeMetadata(Media::MetadataReadyEvent* ready);
  // Skips an unplayable file unless the item repeats.
  void SkipAfterWarning();
  // Playback shows: in renderer mode the banner replaces the start message.
  void PlaybackShows();

 private:
  void ShowBanner(int32_t timeOut);
  void HideSpeed();
  void SkipBack();
  void Seek(int32_t direction);
};

class MovieFullScreenPlay : public MovieMusicFullPlayTemplate {
  EW_CLASS()
 public:
  MovieFullScreenPlay(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  uint16_t GetRepeatMode() override;
  void WarningMsgTimeOutSlot(XObject* sender) override;

  // The mark of the audio track's format.
  void UpdateDolbyIcon();

  Views::Image DolbyIcon{this, 0};

 private:
  // The audio mark and the 3D indicators follow the banner.
  void FollowBanner();
  // Shows the size of the film that starts in the banner, or asks for the
  // metadata of its entry, whose answer brings it.
  void UpdateFileSize();
};

class MusicFullScreenPlay : public MovieMusicFullPlayTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t FadeFrames = 32;
  static constexpr int32_t FadeFrameTime = 50;

  MusicFullScreenPlay(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  uint16_t GetRepeatMode() override;
  void WarningMsgTimeOutSlot(XObject* sender) override;

  // Asks for the metadata of the song that plays.
  virtual void UpdateName(bool requestMetadata);
  // Between the fades: the logo jumps after fading out.
  void MoveSlot0(XObject* sender);

  int32_t OnGetLogoOpacity() { return Logo.Opacity; }
  void OnSetLogoOpacity(int32_t value) { Logo.OnSetOpacity(value); }

  bool FadingOut = true;
  // The pop-up background rectangle keeps its own name beneath it.
  Views::Image BackgroundImage{this, 0};
  Views::Image Logo{this, 0};
  Effects::Int32Effect FadeInEffect{this, 0};
  Effects::Int32Effect FadeOutEffect{this, 0};

 private:
  bool animating_ = false;
};

// The players of a film or a song a remote controller pushed.
class MovieFullScreenPlayDMR : public MovieFullScreenPlay {
  EW_CLASS()
 public:
  MovieFullScreenPlayDMR(XObject* link, XHandle argument);
  // The banner starts hidden.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

class MusicFullScreenPlayDMR : public MusicFullScreenPlay {
  EW_CLASS()
 public:
  MusicFullScreenPlayDMR(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The renderer names no entry of a playlist to ask metadata for.
  void UpdateName(bool) override {}
};

// Makes the players known to the browse screens, and the renderer players
// to the pop-up subsystem.
void RegisterPlayers();

}  // namespace MediaPlayer
