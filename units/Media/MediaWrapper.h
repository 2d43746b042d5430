// The one object between the GUI and the media-services library: it starts
// the library, switches DLNA and hands the library's events to the screens.
#pragma once

#include "runtime/ewobject.h"
#include "units/Core/Group.h"
#include "units/Graphics/Canvas.h"
#include "units/Media/MediaEvents.h"

namespace Media {

// A Media::MediaWrapper, made on first use.
extern const XAutoObject Wrapper;

class MediaWrapper : public XObject {
  EW_CLASS()
 public:
  MediaWrapper(XObject* link, XHandle argument) : XObject(link, argument) {}

  // Panics on a null root; otherwise keeps it and makes the picture canvas.
  void Initialize(Core::Group* root);
  // Starts the library once; DLNA 0 without start, 3 with the renderer, else 1.
  // The access-control flag is not used.
  void PslInitialize(bool start, bool renderer, bool accessControl);
  void PslDeinitialize();
  // The wrapper when it consumed the event, else null.
  XObject* HandleEvent(Core::Event* event);
  // The renderer feature is not part of this set.
  bool IsDmrConfiged();
  // Remembers the DLNA and renderer bits and applies the value.
  void SetEnableDlna(int32_t value);
  // Applies the value without remembering it.
  void EnableDlna(int32_t value);
  // Whether a media controller must be allowed before it may play here; on
  // unless switched off.
  bool GetDmcAccessControl();
  void SetDmcAccessControl(bool on);
  void ResetDmcAccessControl() { dmcAccessControl = true; }
  // The renderer of this set has a fixed name: nothing to reset.
  void ResetDmrName() {}

  // The medium being browsed: 0 USB, 2 a media server, 4 another, 3 none.
  // The media player sets it as it browses.
  int32_t GetCurMediumType() const { return CurMediumType; }
  void SetCurMediumType(int32_t type) { CurMediumType = type; }

  // Background music over a slide show. A playlist is set by the music
  // chooser (SetBgmPlaylist); the playing flag follows the library's answers.
  void SetBgmPlaylist(XString folder);
  bool IsBgmSelected();
  // Plays the playlist, repeating; nothing without a playlist.
  void RequestBgmPlay();
  // Stops the music when it plays.
  void RequestBgmStop();
  // Stops the music and forgets the playlist.
  void BgmReset();
  bool OnGetIsBgmPlaying() const { return IsBgmPlaying; }
  // Places the video window of a media list's preview.
  void SetVideoPreviewWindow(int32_t x, int32_t y, int32_t width, int32_t height);

  Core::Group* OnGetRoot() const { return Root; }
  void OnSetRoot(Core::Group* value) { Root = value; }

  bool dmrMode = false;
  bool pslInitialized = false;
  bool dmrEnabled = true;
  bool dlnaEnabled = true;
  bool dmcAccessControl = true;
  int32_t CurMediumType = 3;
  bool IsBgmPlaying = false;
  // The preview rectangle last placed {x, y, width, height}, the media
  // list's own; HasPreviewWindow until then false.
  int32_t PreviewWindow[4] = {};
  bool HasPreviewWindow = false;
  // Size of the thumbnails the library draws into the items' canvases.
  int32_t ThumbWidth = 160;
  int32_t ThumbHeight = 120;
  Ew::Ref<Core::Group> Root;
  Ew::Ref<Graphics::Canvas> decodedPicture;

 private:
  void Forward(Core::Event* event);
};

}  // namespace Media
