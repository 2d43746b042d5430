// The one object between the GUI and the media-services library: it starts
// the library, keeps the media, server and controller lists and the two
// browse paths (the media player's and the background-music chooser's),
// builds the playlists and sends the play commands, and hands the library's
// events to the screens.
//
// Video windows are given in GUI coordinates everywhere: 0, 0, 960 x 540 is
// the full screen, the space the screens lay out their preview frames in
// and the one the middleware's window call takes.
#pragma once

#include "runtime/ewobject.h"
#include "units/Core/Group.h"
#include "units/Graphics/Canvas.h"
#include "units/Media/DataSources.h"
#include "units/Media/MediaEvents.h"
#include "units/Media/MediaRecords.h"
#include "units/Media/OverlayPlayer.h"
#include "units/Media/Playlists.h"

namespace Media {

// A Media::MediaWrapper, made on first use.
extern const XAutoObject Wrapper;

// The user wallpaper and the set's own.
extern const char* const DefaultWallpaperName;

class MediaWrapper : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t MaxRegisteredServers = 8;

  MediaWrapper(XObject* link, XHandle argument);

  // --- Start-up and events ---------------------------------------------
  // Panics on a null root; otherwise keeps it and makes the picture canvas.
  void Initialize(Core::Group* root);
  // Starts the library once; DLNA 0 without `dlna`, 3 with the renderer, else
  // 1. The access-control flag is not used.
  void PslInitialize(bool dlna, bool renderer, bool accessControl = false);
  void PslDeinitialize();
  // The wrapper when it consumed the event, else null.
  XObject* HandleEvent(Core::Event* event);
  // Ends a visit to the media player; background music survives.
  void Reset();
  void RequestMediumList();
  void DispatchEvent(Core::Event*) {}
  void SetDisplaySizeMode(int32_t) {}
  void GetRegisteredServerList() {}
  // Whether media calls reach the library: false before it started and
  // after a failed start.
  bool LibraryReady(const char* operation) const;

  // --- Media, servers and controllers ----------------------------------
  int32_t GetMediumCount();
  MediumDevice* GetMedium(int32_t index);
  MediumDevice* ConvertToMedium(RootDataItem* item);
  MediumDevice* GetCurMedium() const { return currentMedium; }
  // The medium's type; 3 without a medium.
  int32_t GetCurMediumType() const;
  // The screens' shortcut to a medium type without browsing it.
  void SetCurMediumType(int32_t type);
  MediumDevice* GetMediumDetail(XString uri);
  static XString ConvertRemovableCode(int32_t code);
  bool RequestWakeOnLan(int32_t uid);

  void GetMediaServerList();
  int32_t GetMediaServerCount();
  MediaServer* GetMediaServer(int32_t index);
  bool RegisterMediaServer(int32_t index);
  // `index` counts the registered servers, not the shown ones.
  bool UnRegisterMediaServer(int32_t index);
  // The registered entry of the server with that URI; false when none is.
  bool UnRegisterMediaServerUri(XString uri);
  int32_t GetRegisteredServerCount();
  RootDataItem* GetRegisteredMeidaServer(int32_t index);

  void RequestMediaControllorList();
  int32_t GetMediaControllorCount();
  MediaControllor* GetMediaControllor(int32_t index);
  // Approve or withdraw the controller at `index`: kept in the store and
  // handed to the library, which refuses pushes of the others while access
  // control is on.
  void RegisterMediaControllor(int32_t index);
  void UnRegisterMediaControllor(int32_t index);
  void RemoveMediaControllor();
  // Whether a media controller must be approved before it may play here; on
  // unless switched off.
  bool GetDmcAccessControl();
  void SetDmcAccessControl(bool on);
  // Access control on again and no controller approved.
  void ResetDmcAccessControl();
  // Hands the library what the store keeps of the renderer: access control,
  // the approved controllers and the volume cap.
  void ApplyRendererSettings();
  // The highest volume a controller's push may set (0 to 100).
  void LimitDmcVolume(int32_t volume);

  // --- The media player's browse path ----------------------------------
  void RequestBrowseMedium(int32_t index, uint16_t kind);
  void RequestBrowseFolder(XString uri, uint16_t kind);
  // The folder entry at `index` of the folder shown: a folder whose path is
  // longer than the library's record has no URI, and the library knows it
  // by its entry alone.
  void RequestBrowseFolderAt(int32_t index, uint16_t kind);
  bool BrowsePreviousFolder();
  // Asks for the browsed folder's entries anew: it is shown as it is now.
  void ReloadCurrentFolder();
  bool IsInRootFolder();
  int32_t GetCurrentFolderDepth();
  XString GetCurrentFolder();
  bool IsBrowseDataReady();
  int32_t GetMediaItemCount();
  // Whether the medium of the folder browsed now answers: a folder of one
  // that stopped answering is listed empty.
  bool CurrentFolderAnswers();
  MediaItem* GetMediaItem(int32_t index);
  bool IsFolderItem(int32_t index);
  void SelectMediaItem(int32_t index);
  bool RequestMetadata(int32_t index);
  uint16_t GetMediaSortMode() const { return MediaSortMode; }
  void SetMediaSortMode(uint16_t mode) { OnSetMediaSortMode(mode); }
  uint16_t OnGetMediaSortMode() const { return MediaSortMode; }
  // A new mode is handed to the library and the browsed folder asked for
  // again, so that its entries come in the new order.
  void OnSetMediaSortMode(uint16_t mode);
  uint16_t OnGetMediaFilter() const { return MediaFilter; }
  void OnSetMediaFilter(uint16_t value) { MediaFilter = value; }
  void SetThumbnailSize(int32_t width, int32_t height) {
    ThumbWidth = width;
    ThumbHeight = height;
  }

  // --- The background-music browse path --------------------------------
  void RequestBgmBrowse(XString uri);
  // As RequestBrowseFolderAt, on the background-music path.
  void RequestBgmBrowseAt(int32_t index);
  bool BrowseBgmPreviousFolder();
  bool IsInBgmRootFolder();
  int32_t GetBgmCurrentFolderDepth();
  XString GetBgmCurrentFolder();
  bool IsBgmBrowseDataReady();
  int32_t GetBgmItemCount();
  MediaItem* GetBgmItem(int32_t index);
  bool IsBgmFolderItem(int32_t index);
  void SelectBgmItem(int32_t index);

  // --- Playlists and playing -------------------------------------------
  // False when nothing was made current (an invalid or refused mode).
  bool SetPlaylist(uint16_t mode, ListWidgets::DataItem* item, ListWidgets::DataSource* source);
  void RequestPlay(MediaItem* item, uint16_t mode);
  void RequestMoviePreviewPlay(MediaItem* item, uint16_t mode);
  MediaPlaylistDataSource* SetSlideshowPlaylist();
  void SetPlaylistCurrent(XString uri);
  MediaItem* GetPlaylistCurrent();
  int32_t GetPlaylistCurUID();
  int32_t GetPlaylistTotal();
  uint16_t GetCurPlaylistMode();
  void StartMedia(uint16_t type, XString argument);
  void StopMedia(uint16_t type);
  void SetRepeatMode(uint16_t mode);
  Overlay::PlaybackInfo* GetPlaybackInfo(Overlay::PlaybackInfo* info);
  void RequestStop() { Command(5); }
  void RequestPause() { Command(7); }
  void RequestResume() { Command(3); }
  void RequestNext() { Command(21); }
  void RequestPrevious() { Command(23); }
  void RequestFastForward() { Command(25); }
  void RequestRewind() { Command(27); }
  void RequestStepForward() { Command(31); }
  void RequestStepBackward() { Command(32); }
  void RequestSeek(int32_t position) { Command(38, 2, position); }
  void RequestRestart() { Command(38, 2, 0); }
  void RequestChangeSubtitle() { Command(45); }
  void RequestChangeAudioTrack() { Command(51); }
  void SetShufflePlayMode() { Command(58); }

  // --- The video window ------------------------------------------------
  VideoPlayWindow* GetVideoWindow();
  void RestoreVideoWindow();
  void SetVideoPreviewWindow(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetMediaPreviewFrame(int32_t x, int32_t y, int32_t width, int32_t height);

  // --- Background music ------------------------------------------------
  void SetBgmPlaylist(uint16_t mode, MediaItem* item);
  void SetBgmPlaylistCurrent(XString uri);
  void RequestBgmPlay();
  void RequestBgmStop();
  void BgmReset();
  bool IsBgmSelected() const { return BgmCurrentPlaylist; }
  bool OnGetIsBgmPlaying() const { return bgmPlaying; }

  // --- Pictures and wallpaper ------------------------------------------
  XPoint SetBitmapOrientation(Graphics::Canvas* bitmap, int32_t angle, int32_t width, int32_t height);
  Graphics::Canvas* GetDecodedPicture();
  bool IsUserWallpaperSet();
  XString GetWallpaperPath();
  void CopyUserWallpaper(int32_t index, XString path);
  void DeleteUserWallpaper(XString path);
  bool IsAVCHDContentPresent();

  // --- DLNA, renderer and controller settings --------------------------
  // Remembers the DLNA and renderer bits and applies the value.
  void SetEnableDlna(int32_t value);
  // Applies the value without remembering it.
  void EnableDlna(int32_t value);
  bool GetDmrEnable();
  void SetDmrEnable(bool value);
  // Whether the set is built with the renderer (a setting of the set).
  bool IsDmrConfiged();
  // The renderer's name as controllers see it: the stored one, else the
  // set's own.
  XString GetDmrName();
  void SetDmrName(XString name);
  void ResetDmrName();
  DataItem* GetDmrMediaItem() { return &dmrItem; }
  // Hands the volume cap to the renderer, as LimitDmcVolume.
  void SetMaxDMCVolume(int32_t volume);

  Core::Group* OnGetRoot() const { return Root; }
  void OnSetRoot(Core::Group* value) { Root = value; }

  bool bgmPlaying = false;
  bool dmrMode = false;
  bool pslInitialized = false;
  // A start was tried and failed: no media call until one succeeds.
  bool pslFailed = false;
  // Renderer reports reach the screens only while this is set: the
  // renderer was switched on (DLNA value 3).
  bool dmrEnabled = false;
  bool dlnaEnabled = true;
  bool dmcAccessControl = true;
  uint16_t bgmPlayMode = 5;
  uint16_t MediaSortMode = 0;
  uint16_t MediaFilter = 0;
  Ew::Ref<Core::Group> Root;
  DataSource registeredServerList;
  Ew::Ref<MediaPlaylistDataSource> customPlaylist;
  Ew::Ref<MusicPlaylistDataSource> BgmCurrentPlaylist;
  Ew::Ref<MediaPlaylistDataSource> currentPlaylist;
  Ew::Ref<MediumDevice> currentMedium;
  MediumTopDataSource mediumList;
  MediaControllorDataSource controllerList;
  Ew::Ref<ContainerDataSource> rootBrowseDataSource;
  Ew::Ref<ContainerDataSource> currentBrowseDataSource;
  Ew::Ref<ContainerDataSource> nextBrowseDataSource;
  Ew::Ref<ContainerDataSource> lastBrowseDataSource;
  XClass playlistClass = nullptr;
  int32_t ThumbWidth = 160;
  int32_t ThumbHeight = 120;
  Ew::Ref<Graphics::Canvas> decodedPicture;
  Ew::Ref<DataSource> serverList;
  Ew::Ref<ContainerDataSource> BgmNextBrowseDataSource;
  Ew::Ref<ContainerDataSource> BgmRootBrowseDataSource;
  Ew::Ref<ContainerDataSource> BgmLastBrowseDataSource;
  Ew::Ref<ContainerDataSource> BgmCurrentBrowseDataSource;
  DataItem dmrItem;
  Ew::Ref<MediaItem> bgmItem;
  // The folder entry whose metadata was asked for last: a player asks for
  // an entry no row holds, and the library answers only a living entry.
  Ew::Ref<MediaDataItem> metadataAsked;
  // The picture being copied as the wallpaper, kept until its answer comes
  // for the same reason.
  Ew::Ref<MediaDataItem> wallpaperAsked;
  VideoPlayWindow videoWindow;
  // The preview rectangle last placed {x, y, width, height}; HasPreviewWindow
  // until then false. The scaling page places it again.
  int32_t PreviewWindow[4] = {};
  bool HasPreviewWindow = false;

 private:
  // A medium type set by a screen without a browse; 3 for none.
  int32_t shortcutMediumType_ = 3;

  void Forward(Core::Event* event);
  void Command(int32_t code, int32_t a = 0, int32_t b = 0);
  void PlayEntry(MediaPlaylistDataSource* playlist);
  MediaItem* ItemOf(ContainerDataSource* source, int32_t index, bool musicOnly);
  MediaPlaylistDataSource* NewPlaylist(XClass playlistClass);
  // The playlist of `mode` for `item` of the folder shown, made current;
  // false when none was made.
  bool MakePlaylist(MediaItem* item, uint16_t mode);
  ContainerDataSource* NewFolderSource(uint16_t kind);
  void StartFolder(ContainerDataSource* source);
  // A new source of `kind` for `folder` of the folder shown, added to the
  // browse path and asked for; nothing for no folder.
  void OpenFolder(ContainerDataItem* folder, uint16_t kind);
  void OpenBgmFolder(ContainerDataItem* folder);
  void ShowBgmFolder(MusicContainerDataSource* source);
};

// Whether `uri` names `entry` or a whole part of it: equal, or found in it
// between slashes (or its ends), so "usba" does not pick "usba1".
bool UriNamesMatch(XString entry, XString uri);
// The first entry of `list` whose URI names `uri`, null for none.
ListWidgets::DataItem* FindEntry(ListWidgets::DataSource* list, XString uri);

}  // namespace Media
