// The full-screen photo viewer: one photo at a time, Left and Right to step,
// Up and Down to rotate (not in 3D), OK to run or stop the slide show with
// background music; its banner tells the photo's number, size and date and
// whether the show and the music run. A pop-up taking the focus pauses the
// show, except the music chooser and the quick menu's music page, so the
// user choosing music sees the show go on.
#pragma once

#include "units/Media/MediaEvents.h"
#include "units/Media/ScalableImage.h"
#include "units/Media/SlideShowAnimator.h"
#include "units/MediaPlayers/FullScreenTemplate.h"
#include "units/MediaPlayers/PlayerBanners.h"

namespace MediaPlayer {

class PhotoFullViewBanner : public MediaPlayerBannerTemplate {
  EW_CLASS()
 public:
  PhotoFullViewBanner(XObject* link, XHandle argument);

  void Open() override;
  void TimeOutSlot(XObject* sender) override;
  // The file size and the date the photo was taken.
  void UpdateMetadata(Media::MediaItem* item) override;
  void ShowInfo(bool show) override;
  // The show's own numbers, not the media library's playback.
  void GetPlaybackInfo() override;
  void OnSetRepeatMode(uint16_t mode) override;

  bool OnGetSlideshow() const { return Slideshow; }
  void OnSetSlideshow(bool on);
  bool OnGetIsBGM() const { return IsBGM; }
  void OnSetIsBGM(bool on);
  // "Resolution: W X H" of the original picture; empty when unknown.
  void UpdateResolution(int32_t width, int32_t height);

  bool IsBGM = false;
  bool Slideshow = false;
  Views::Text ResolutionText{this, 0};
  Views::Text DateText{this, 0};
  Views::Image SlideshowIcon{this, 0};
  Views::Image BgmIcon{this, 0};
};

class PhotoSingleView : public MediaPlayerFullScreenTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t HelpMask = 0x40624;
  static constexpr int32_t BannerAfterStep = 4000;
  static constexpr int32_t BannerAfterShow = 8000;
  static constexpr int32_t BannerAfterInfo = 60000;

  PhotoSingleView(XObject* link, XHandle argument);

  // Shows the chosen photo with its folder as the show's playlist.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void HandleMessage(Structures::Message* message) override;
  uint16_t GetRepeatMode() override;
  void ApplyRepeatChange() override;
  void Exit3DMode() override;

  bool OnGetIsSlideshow() const { return IsSlideshow; }
  void OnSetIsSlideshow(bool on);
  PhotoFullViewBanner* OnGetBanner() const { return Banner; }
  void OnSetBanner(PhotoFullViewBanner* value) { Banner = value; }

  void ShowHelpBar();
  void HideHelpBar();
  // Shows the help bar again when the banner is up and the viewer has the
  // focus.
  void UpdateHelpBar(XObject* sender = nullptr);
  // After the last photo of a show without repeat: back to the list.
  void SlideshowExit(XObject* sender = nullptr);
  // A paused show runs on once the viewer has the focus again.
  void ResumeSlideshow(XObject* sender = nullptr);
  // Focus lost: the show pauses unless the music chooser or the quick
  // menu's music page took it.
  void PauseBehindPopup(XObject* sender = nullptr);
  // The current photo again, unrotated.
  void ResetRotation();
  int32_t GetIntervalSetting();
  void ApplyIntervalChange();

  bool PictureShown = false;
  bool IsSlideshow = false;
  Media::SlideShowAnimator slideshowAnimator{this, 0};
  Media::ScalableImage PictureA{this, 0};
  Media::ScalableImage PictureB{this, 0};
  Ew::Ref<PhotoFullViewBanner> Banner;

 private:
  void ToggleSlideshow();

 protected:
  void ShowBanner(int32_t timeOut);
  void Step(bool forward);
  void ToggleInfo();
  bool HandleStatus(Events::StatusEvent* status);
  void TakePicture(Media::PictureEvent* picture);
  // The banner's figures of the photo on screen: its size and resolution,
  // none for one that failed. The show decodes the next photo ahead, so a
  // decoded picture is not yet the one shown.
  void ShowCurrentPicture();
  bool HasFocus();
  // The pop-ups over which the show goes on: the music chooser and the
  // quick menu's music page.
  bool MusicPopupOpen();
};

// The viewer of the pictures a remote controller pushes through the set's
// renderer: no banner or help bar until the first picture shows, no
// stepping or show; each picture's outcome is reported to the renderer.
class PhotoSingleViewDMR : public PhotoSingleView {
  EW_CLASS()
 public:
  static constexpr int32_t RendererHelpMask = 0x40420;

  PhotoSingleViewDMR(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;

  void ShowRendererHelpBar();
  // Decodes the pushed picture into the show's first canvas.
  void ShowPushed(XString uri);
};

// Tells the renderer library whether a pushed picture could be shown: a
// decoded picture gives 2, one not decoded or failed gives 1, any other state
// nothing. The value reported, or -1.
int32_t ReportPictureToRenderer(uint16_t pictureState);

// Makes the photo viewer known to the browse screens and the settings.
void RegisterPhotoViewer();

}  // namespace MediaPlayer
