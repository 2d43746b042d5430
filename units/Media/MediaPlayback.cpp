// The bridge's playback side: playlists built from the browse path, the play
// commands, the video window, background music, pictures, the wallpaper and
// the DLNA settings.
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "ge/GenBlend.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/xpm_sources.h"
#include "runtime/ewdebug.h"
#include "units/Media/MediaWrapper.h"

namespace Media {

namespace {

// The full-screen video rectangle: RequestPlay sets it before it starts a film.
constexpr int32_t kFullWidth = 960, kFullHeight = 540;
// Bounds the path that DeleteUserWallpaper prints; URIs given to the library are bounded by
// PSL_URI_SIZE instead.
constexpr int32_t kPathLimit = 255;

void PlayTrace(const char* text) { EwTrace("%s", EwNewStringAnsi(text)); }

// The text as 8-bit characters, at most `limit` of them (a longer one is cut).
std::string Ansi(XString text, int32_t limit) {
  // A null text counts as length 0 and so gives an empty string.
  int32_t length = text ? std::min(EwGetStringLength(text), limit) : 0;
  // One character more than the text, because the conversion also writes a terminating NUL; the
  // resize below drops it again. A text of 5 characters is converted in a buffer of 6 and returned
  // with size 5.
  std::string out(static_cast<size_t>(length) + 1, '\0');
  if (text) EwStringToAnsi(text, out.data(), length + 1, '_');
  out.resize(static_cast<size_t>(length));
  return out;
}

// The `UID` of the playlist's current entry plus one; 0 without one.
int32_t EntryNumber(MediaPlaylistDataSource* playlist) {
  if (!playlist) return 0;
  ListWidgets::DataItem* current = playlist->OnGetCurrent();
  // A first entry with UID 0 gives 1, which keeps it apart from the 0 that means no current entry.
  return current ? current->UID + 1 : 0;
}

// Makes the first entry of `playlist` whose URI names `uri` current.
void MakeCurrent(MediaPlaylistDataSource* playlist, XString uri) {
  // Without a playlist, or when no URI matches, nothing changes: the playlist keeps the current
  // entry it had.
  if (!playlist) return;
  int32_t count = playlist->OnGetCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* entry = Ew::Cast<Media::DataItem>(playlist->GetItemAtAbsolute(i));
    // Places that hold no media item yield a null entry and are skipped, so a gap does not end the
    // search.
    if (entry && UriNamesMatch(entry->Uri, uri)) {
      playlist->OnSetCurrent(entry);
      return;
    }
  }
}

}  // namespace

// Sends one navigation command to the library. It is dropped when the library is not ready, and
// the caller gets no sign of that.
void MediaWrapper::Command(int32_t code, int32_t a, int32_t b) {
  if (!LibraryReady("PslExternalSendNavCommand")) return;
  PslExternalSendNavCommand(globalPsl, code, a, b);
}

// Starts the playlist's current entry, so the current entry must be set before this call. With no
// playlist or no current entry the number sent is 0.
void MediaWrapper::PlayEntry(MediaPlaylistDataSource* playlist) { Command(38, 1, EntryNumber(playlist)); }

// Builds the playlist for `mode` through SetPlaylist and then makes the asked item current in it.
// `item` and currentBrowseDataSource are used unchecked, so callers test both first, and
// playlistClass must already be set. False means that no new playlist was installed and nothing
// should be started.
bool MediaWrapper::MakePlaylist(MediaItem* item, uint16_t mode) {
  ContainerDataSource* folder = currentBrowseDataSource;
  switch (mode) {
    case MediaPlaylistDataSource::OneFile: {
      // Under load a late preview can ask for an entry the folder has not
      // read back yet (or no longer holds as a file): nothing to play then.
      auto* entry = Ew::Cast<MediaDataItem>(folder->GetItemAtAbsolute(item->Index));
      if (!entry) {
        PlayTrace("the entry is not a file, Can't start play");
        return false;
      }
      // A one-file playlist returns here without the search for the current entry below.
      return SetPlaylist(mode, entry, nullptr);
    }
    case MediaPlaylistDataSource::Custom:
    case MediaPlaylistDataSource::AllOfType:
      // These two modes do not depend on the folder shown, so neither an item nor a source is
      // passed.
      if (!SetPlaylist(mode, nullptr, nullptr)) return false;
      break;
    case MediaPlaylistDataSource::FolderTree:
    case MediaPlaylistDataSource::Folder:
      // The folder tree is built from the folder shown, as the folder is.
      if (!SetPlaylist(mode, folder->Parent, folder)) return false;
      break;
    default: return false;
  }
  // Must follow SetPlaylist, since it searches the playlist just installed. A URI that is not
  // found still returns true, and the playlist keeps its own current entry.
  SetPlaylistCurrent(item->Uri);
  return true;
}

// Creates a playlist from a class chosen at run time. The result is null for a null class, and
// also for a class that is no playlist, because the cast then fails.
MediaPlaylistDataSource* MediaWrapper::NewPlaylist(XClass kind) {
  if (!kind) return nullptr;
  return Ew::Cast<MediaPlaylistDataSource>(static_cast<XObject*>(EwNewObjectIndirect(kind, 0)));
}

// Installs a playlist as currentPlaylist and hands it to the library. Each refusal returns before
// currentPlaylist is assigned, so the earlier playlist then stays in place. MediaFilter goes along
// as the media type, so it has to be set before this call.
bool MediaWrapper::SetPlaylist(uint16_t mode, ListWidgets::DataItem* item, ListWidgets::DataSource* source) {
  // The range test relies on Custom being the lowest mode and Folder the highest; a mode added
  // outside these two would panic here.
  if (mode < MediaPlaylistDataSource::Custom || mode > MediaPlaylistDataSource::Folder) EwPanicAnsi("Invalid playmode");
  if (!LibraryReady("SetPlaylist")) return false;
  if (mode == MediaPlaylistDataSource::Custom) {
    // Nothing builds a custom playlist on this set: refuse rather than play
    // whatever the library still holds.
    if (!customPlaylist) {
      PlayTrace("SetPlaylist: no custom playlist, mode 1 refused");
      return false;
    }
    currentPlaylist = customPlaylist;
  } else {
    // playlistClass is an input set by the callers, which choose it before they come here.
    MediaPlaylistDataSource* playlist = NewPlaylist(playlistClass);
    if (!playlist) {
      PlayTrace("playlistClass is null");
      return false;
    }
    currentPlaylist = playlist;
    playlist->Initialize(mode, item, source);
  }
  PslMediaSetPlaylist(globalPsl, currentPlaylist->Playlist, MediaFilter, mode);
  return true;
}

// Starts playing `item` from the folder shown. The media filter picks the playlist class,
// MakePlaylist builds and installs the list, and then playback is started by entry number or, for
// a single file, by RequestResume. Pictures in the other modes get their playlist but no play
// command from here.
void MediaWrapper::RequestPlay(MediaItem* item, uint16_t mode) {
  if (!item) {
    PlayTrace("item is null, Can't start play");
    return;
  }
  if (!currentBrowseDataSource) {
    PlayTrace("currentBrowseDataSource is null, Can't start play");
    return;
  }
  if (!LibraryReady("RequestPlay")) return;
  switch (MediaFilter) {
    case PSL_TYPE_PICTURE: playlistClass = &PicturePlaylistDataSource::EwClass; break;
    case PSL_TYPE_VIDEO: playlistClass = &VideoPlaylistDataSource::EwClass; break;
    case PSL_TYPE_MUSIC: playlistClass = &MusicPlaylistDataSource::EwClass; break;
    // With no class the test below skips MakePlaylist, and currentPlaylist stays as it was.
    default: playlistClass = nullptr;
  }
  if (playlistClass && !MakePlaylist(item, mode)) return;
  // The window is set before the start command, so the film does not begin in a preview-sized one.
  if (MediaFilter == PSL_TYPE_VIDEO) XPM_SetDisplayWindow(0, 0, 0, kFullWidth, kFullHeight);
  if (mode == MediaPlaylistDataSource::OneFile) {
    RequestResume();
  } else if (MediaFilter == PSL_TYPE_VIDEO || MediaFilter == PSL_TYPE_MUSIC) {
    PlayEntry(currentPlaylist);
  }
}

// The preview's counterpart of RequestPlay. It accepts films and leaves the display window alone,
// so the caller places the window itself, as with SetVideoPreviewWindow.
void MediaWrapper::RequestMoviePreviewPlay(MediaItem* item, uint16_t mode) {
  if (!item) {
    PlayTrace("item is null, Can't start play");
    return;
  }
  if (!currentBrowseDataSource) {
    PlayTrace("currentBrowseDataSource is null, Can't start play");
    return;
  }
  if (MediaFilter != PSL_TYPE_VIDEO) {
    playlistClass = nullptr;
    PlayTrace("playlistClass is null");
    return;
  }
  if (!LibraryReady("RequestMoviePreviewPlay")) return;
  EwTrace("%s%i", EwNewStringAnsi("++++++Started MediaWrapper.RequestMoviePreviewPlay()++++++"), mode);
  playlistClass = &VideoPlaylistDataSource::EwClass;
  // Another mode plays on the playlist there is.
  bool made = mode < MediaPlaylistDataSource::Custom || mode > MediaPlaylistDataSource::Folder || MakePlaylist(item, mode);
  if (!made) return;
  // As in RequestPlay, a single file is resumed, while the other modes name an entry by number.
  // For a mode outside the playlist range that is the current entry of the existing playlist.
  if (mode == MediaPlaylistDataSource::OneFile) RequestResume();
  else PlayEntry(currentPlaylist);
}

// Prepares the folder's pictures for a slide show without starting anything; null when no folder
// is shown. The class is set first because SetPlaylist creates the list from it.
MediaPlaylistDataSource* MediaWrapper::SetSlideshowPlaylist() {
  if (!currentBrowseDataSource) return nullptr;
  playlistClass = &PicturePlaylistDataSource::EwClass;
  SetPlaylist(MediaPlaylistDataSource::Folder, currentBrowseDataSource->Parent, currentBrowseDataSource);
  return currentPlaylist;
}

void MediaWrapper::SetPlaylistCurrent(XString uri) { MakeCurrent(currentPlaylist, uri); }

// Finds the playlist's current entry again in the folder shown, by URI, since the playlist and the
// folder are separate lists. The result is null when nothing is current, its URI is empty, or the
// folder does not hold it.
MediaItem* MediaWrapper::GetPlaylistCurrent() {
  if (!currentPlaylist || !currentBrowseDataSource) return nullptr;
  auto* current = Ew::Cast<Media::DataItem>(currentPlaylist->OnGetCurrent());
  if (!current || EwGetStringLength(current->Uri) == 0) return nullptr;
  int32_t count = currentBrowseDataSource->OnGetCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* entry = Ew::Cast<Media::DataItem>(currentBrowseDataSource->GetItemAtAbsolute(i));
    if (!entry || !UriNamesMatch(entry->Uri, current->Uri)) continue;
    MediaItem* item = ItemOf(currentBrowseDataSource, i, false);
    // MakePlaylist reads Index as the place of the entry in the folder, so the item has to carry
    // it.
    if (item) item->Index = entry->UID;
    return item;
  }
  return nullptr;
}

int32_t MediaWrapper::GetPlaylistCurUID() {
  ListWidgets::DataItem* current = currentPlaylist ? currentPlaylist->OnGetCurrent() : nullptr;
  // -1 marks that nothing is current, because 0 can be the UID of an entry.
  return current ? current->UID : -1;
}

int32_t MediaWrapper::GetPlaylistTotal() { return currentPlaylist ? currentPlaylist->OnGetCount() : 0; }

uint16_t MediaWrapper::GetCurPlaylistMode() { return currentPlaylist ? currentPlaylist->PlaylistMode : 0; }

void MediaWrapper::StartMedia(uint16_t type, XString argument) {
  if (!LibraryReady("PslMediaStart")) return;
  // A URI cut short would name another file: one too long is refused.
  if (argument && EwGetStringLength(argument) >= PSL_URI_SIZE) {
    PlayTrace("PslMediaStart: URI too long, refused");
    return;
  }
  std::string uri = Ansi(argument, PSL_URI_SIZE - 1);
  // A null argument stays a null pointer and is not turned into an empty text. The pointer is into
  // the local string, so it is valid only until this method returns.
  PslMediaStart(globalPsl, type, argument ? uri.c_str() : nullptr);
}

void MediaWrapper::StopMedia(uint16_t type) {
  if (!LibraryReady("PslMediaStop")) return;
  PslMediaStop(globalPsl, type);
}

void MediaWrapper::SetRepeatMode(uint16_t mode) {
  EwTrace("%s%i", EwNewStringAnsi("Set Repeat Mode as"), mode);
  if (!LibraryReady("PslGuiSetRepeatMode")) return;
  PslGuiSetRepeatMode(globalPsl, mode);
}

// Fills the caller's object and returns it, or null for null. When the library is not ready or its
// query fails, the playback fields keep the values they came with; the title is worked out
// separately below.
Overlay::PlaybackInfo* MediaWrapper::GetPlaybackInfo(Overlay::PlaybackInfo* info) {
  if (!info) return nullptr;
  if (LibraryReady("PslGuiPlaybackGetInfo")) {
    PslPlaybackInfo filled{};
    if (PslGuiPlaybackGetInfo(globalPsl, &filled) == 0) {
      info->RepeatMode = filled.repeat_mode;
      info->MediaType = filled.media_type;
      info->NavStatus = filled.nav_status;
      info->CurrentTime = filled.current_time;
      info->TotalTime = filled.total_time;
      info->TotalItems = filled.total_items;
      info->CurrentItem = filled.current_item;
      info->PlayRate = filled.play_rate;
      // Ends the text within its field before it is read as a C string, in case the library filled
      // the field completely.
      filled.location[sizeof filled.location - 1] = '\0';
      info->Location = EwNewStringAnsi(filled.location);
    }
  }
  // In renderer mode the title comes from dmrItem; otherwise it is that of the folder entry with
  // the URI of the playlist's current entry. Without a playlist or a folder the title is left as
  // it was.
  if (dmrMode) {
    info->Title = dmrItem.Caption;
  } else if (currentPlaylist && currentBrowseDataSource) {
    // Cleared first, so that the previous entry's title does not remain when the folder does not
    // hold the current one.
    info->Title = nullptr;
    auto* current = Ew::Cast<Media::DataItem>(currentPlaylist->OnGetCurrent());
    if (current)
      if (auto* entry = Ew::Cast<Media::DataItem>(FindEntry(currentBrowseDataSource, current->Uri)))
        info->Title = entry->Title;
  }
  return info;
}

// --- The video window ------------------------------------------------------

VideoPlayWindow* MediaWrapper::GetVideoWindow() {
  int x = 0, y = 0, width = 0, height = 0;
  // Refreshes the stored rectangle, which RestoreVideoWindow later puts back. To return to a
  // window, call this before changing it. If the query fails, the last stored rectangle stays.
  if (XPM_GetDisplayWindow(0, &x, &y, &width, &height) == 0) {
    videoWindow.X = x;
    videoWindow.Y = y;
    videoWindow.Width = width;
    videoWindow.Height = height;
  }
  // Points at the member itself, so a later call changes the values a caller still holds.
  return &videoWindow;
}

void MediaWrapper::RestoreVideoWindow() {
  XPM_SetDisplayWindow(0, videoWindow.X, videoWindow.Y, videoWindow.Width, videoWindow.Height);
  EwPrint("\n >>>>>>>>>>>>>>>>>Restore Video Window as %d, %d, %d, %d <<<<<<<<<<<<<<<<<<<<\n\n", videoWindow.X,
          videoWindow.Y, videoWindow.Width, videoWindow.Height);
}

// Sets the window and remembers it as the preview window, but only once the platform has accepted
// it. After a failure PreviewWindow and HasPreviewWindow keep their earlier values.
void MediaWrapper::SetVideoPreviewWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  int status = XPM_SetDisplayWindow(0, x, y, width, height);
  EwPrint("\n >>>>>>>>>>>>>>>>>Set Video Window as %d, %d, %d, %d <<<<<<<<<<<<<<<<<<<<\n\n", x, y, width, height);
  if (status != 0) return;
  PreviewWindow[0] = x;
  PreviewWindow[1] = y;
  PreviewWindow[2] = width;
  PreviewWindow[3] = height;
  HasPreviewWindow = true;
}

// Unlike SetVideoPreviewWindow, this does not record the rectangle in PreviewWindow.
void MediaWrapper::SetMediaPreviewFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The window is set in the screens' own coordinates, as every other.
  XPM_SetDisplayWindow(0, x, y, width, height);
}

// --- Background music ------------------------------------------------------

void MediaWrapper::SetBgmPlaylist(uint16_t mode, MediaItem* item) {
  auto* playlist = Ew::New<MusicPlaylistDataSource>();
  // Whatever is missing, the old background playlist is dropped as well, so a later RequestBgmPlay
  // does not hand it to the library again.
  if (!BgmCurrentBrowseDataSource || !item || !playlist || !LibraryReady("SetBgmPlaylist")) {
    BgmCurrentPlaylist = nullptr;
    PlayTrace("BgmCurrentBrowseDataSource or aItem or BgmCurrentPlaylist is null, Can't start play");
    return;
  }
  ContainerDataSource* folder = BgmCurrentBrowseDataSource;
  switch (mode) {
    case MediaPlaylistDataSource::Custom:
    case MediaPlaylistDataSource::AllOfType: playlist->Initialize(mode, nullptr, nullptr); break;
    case MediaPlaylistDataSource::OneFile:
      // The item's index must still lead to a file in the folder; a missing entry or a subfolder
      // is refused.
      if (!Ew::Cast<MediaDataItem>(folder->GetItemAtAbsolute(item->Index))) {
        BgmCurrentPlaylist = nullptr;
        PlayTrace("Invalid BGM playmode");
        return;
      }
      playlist->Initialize(mode, folder->GetItemAtAbsolute(item->Index), nullptr);
      break;
    case MediaPlaylistDataSource::Folder: playlist->Initialize(mode, folder->Parent, folder); break;
    // FolderTree also ends here: background music does not support it.
    default:
      BgmCurrentPlaylist = nullptr;
      PlayTrace("Invalid BGM playmode");
      return;
  }
  // Stored only after the list is built. The library is not told yet: RequestBgmPlay later reads
  // the playlist, the mode and the item kept here.
  BgmCurrentPlaylist = playlist;
  bgmPlayMode = mode;
  bgmItem = item;
  PlayTrace("BGM Playlist is set");
}

void MediaWrapper::SetBgmPlaylistCurrent(XString uri) { MakeCurrent(BgmCurrentPlaylist, uri); }

// Hands the background playlist to the library, makes the chosen item current, and starts it by
// its number.
void MediaWrapper::RequestBgmPlay() {
  if (!LibraryReady("RequestBgmPlay")) return;
  if (BgmCurrentPlaylist) PslMediaSetPlaylist(globalPsl, BgmCurrentPlaylist->Playlist, PSL_TYPE_MUSIC, bgmPlayMode);
  // Has to come before EntryNumber is read below, or the number would name the entry that was
  // current earlier. If the item has UID 4, the command carries 5.
  if (bgmItem) SetBgmPlaylistCurrent(bgmItem->Uri);
  Command(38, 1, EntryNumber(BgmCurrentPlaylist));
  Command(3);
  SetRepeatMode(2);
  PlayTrace(">>>>>MediaWrapper.RequestBgmPlay()<<<<<");
  bgmPlaying = true;
}

void MediaWrapper::RequestBgmStop() {
  // The flag set by RequestBgmPlay guards the stop command, so a second stop, or one without a
  // start, does not halt other playback.
  if (!bgmPlaying) return;
  Command(5);
  bgmPlaying = false;
}

void MediaWrapper::BgmReset() {
  // The playlist tells whether there is music to stop, so this test must come before it is cleared
  // below.
  if (BgmCurrentPlaylist) StopMedia(PSL_TYPE_MUSIC);
  bgmPlaying = false;
  BgmNextBrowseDataSource = nullptr;
  BgmRootBrowseDataSource = nullptr;
  BgmLastBrowseDataSource = nullptr;
  BgmCurrentBrowseDataSource = nullptr;
  BgmCurrentPlaylist = nullptr;
}

// --- Pictures and wallpaper ------------------------------------------------

XPoint MediaWrapper::SetBitmapOrientation(Graphics::Canvas* bitmap, int32_t angle, int32_t width, int32_t height) {
  // Turns the picture within its own bitmap and returns its size after the turn. A size of 0 by 0
  // means that nothing usable came back: bad arguments, a library not ready, pixels that cannot be
  // locked, or a failed rotation.
  if (!bitmap || !bitmap->bitmap || width <= 0 || height <= 0) return {0, 0};
  // Quarter turns only. 360 is accepted but 0 is not, so callers cannot pass 0 for an upright
  // picture.
  if (angle != 90 && angle != 180 && angle != 270 && angle != 360) return {0, 0};
  if (!LibraryReady("PslGuiRotateImage")) return {0, 0};
  // The lock must last until the rotation returns, because the target below points straight into
  // these pixels.
  Gen::LockedPixels pixels(bitmap->bitmap);
  if (!pixels.Valid()) return {0, 0};
  // The last field is the distance between rows in pixels, measured from the starts of rows 0 and
  // 1, as rows may be longer than the width. With rows 970 pixels apart in a bitmap 960 wide it is
  // 970. A bitmap of one row has no second row to measure, so its width is used.
  PslBitmap target{pixels.At(0, 0), bitmap->bitmap->Width, bitmap->bitmap->Height,
                   bitmap->bitmap->Height > 1 ? static_cast<int32_t>(pixels.At(0, 1) - pixels.At(0, 0))
                                              : bitmap->bitmap->Width};
  // Passed in as the size before the turn and read back as the size after it.
  int32_t turnedWidth = width, turnedHeight = height;
  if (PslGuiRotateImage(globalPsl, &target, &turnedWidth, &turnedHeight, angle) != 0) return {0, 0};
  return {turnedWidth, turnedHeight};
}

Graphics::Canvas* MediaWrapper::GetDecodedPicture() {
  PlayTrace("This API is obsolete, Do not use it");
  return decodedPicture;
}

bool MediaWrapper::IsUserWallpaperSet() {
  if (!LibraryReady("PslMediaWallpaperPath")) return false;
  char path[PSL_URI_SIZE] = "";
  // Success alone is not enough: the library must also have named a path.
  return PslMediaWallpaperPath(globalPsl, path, sizeof path) == 0 && path[0] != '\0';
}

XString MediaWrapper::GetWallpaperPath() {
  char path[PSL_URI_SIZE] = "";
  // An unready library does not end the method here; the default wallpaper is still looked for.
  if (pslInitialized && PslMediaWallpaperPath(globalPsl, path, sizeof path) == 0 && path[0] != '\0')
    return EwNewStringAnsi(path);
  PlayTrace("No user wallpaper set, check if there is a default wallpaper");
  // The set's paths lie under the simulated set's root, never the host's.
  char host[4096];
  struct stat status {};
  // The mapped path serves only to check that a regular file exists. The caller gets the set's own
  // path, not the host's.
  if (TV_MapSetPath(DefaultWallpaperName, host, sizeof host) == 0 && stat(host, &status) == 0 &&
      S_ISREG(status.st_mode))
    return EwNewStringAnsi(DefaultWallpaperName);
  PlayTrace("No default wallpaper either");
  return EwNewStringAnsi("");
}

// Asks the library to copy the picture at `index` of the folder shown; the second argument is not
// used. The copy ends later, when ReceivePicture reports it in a PictureEvent. An entry that is no
// picture sends no request.
void MediaWrapper::CopyUserWallpaper(int32_t index, XString) {
  if (!currentBrowseDataSource) {
    PlayTrace("currentBrowseDataSource is null");
    return;
  }
  if (!LibraryReady("PslMediaRequestPicture")) return;
  if (auto* picture = Ew::Cast<PictureDataItem>(currentBrowseDataSource->GetItemAtAbsolute(index))) {
    wallpaperAsked = picture;
    // The item and its handle go out together, and ReceivePicture checks both on the answer, so
    // one for an item that has gone is dropped.
    PslMediaRequestPicture(globalPsl, picture, static_cast<uint32_t>(picture->Handle), 1);
  }
  PlayTrace("Copying the user wallpaper ......");
}

// The path is used for the trace alone; the library removes the wallpaper it holds itself.
void MediaWrapper::DeleteUserWallpaper(XString path) {
  EwPrint(">>>>>%s: Delete user wallpaper %s\n", "MediaMediaWrapper_DeleteUserWallpaper",
          Ansi(path, kPathLimit).c_str());
  if (!LibraryReady("PslMediaWallpaperDelete")) return;
  PslMediaWallpaperDelete(globalPsl);
}

bool MediaWrapper::IsAVCHDContentPresent() {
  if (!currentMedium || !LibraryReady("PslMediaAVCHDGetMediumAvailabliity")) return false;
  // The library knows a medium by its root object.
  auto* medium = Ew::Cast<Media::DataItem>(FindEntry(&mediumList, currentMedium->Uri));
  uint8_t flag = 0;
  // A medium no longer in the list, or a failed query, counts as having no such content.
  if (!medium || PslMediaAVCHDGetMediumAvailabliity(globalPsl, static_cast<uint32_t>(medium->Handle), &flag) != 0)
    return false;
  return flag != 0;
}

// --- DLNA, renderer and controller settings --------------------------------

void MediaWrapper::SetEnableDlna(int32_t value) {
  EwTrace("%s%i", EwNewStringAnsi("-- Quon: PslMediaEnableDLNA --"), value);
  // Bit 0 is kept as dlnaEnabled and bit 1 as dmrEnabled: 3 sets both, 2 sets only dmrEnabled.
  // Both are stored before the library check, so they hold the wish even when the library is not
  // ready.
  dlnaEnabled = (value & 1) != 0;
  dmrEnabled = (value & 2) != 0;
  if (!LibraryReady("PslMediaEnableDLNA")) return;
  PslMediaEnableDLNA(globalPsl, value);
}

// Passes the value to the library without changing dlnaEnabled or dmrEnabled, unlike
// SetEnableDlna.
void MediaWrapper::EnableDlna(int32_t value) {
  if (!LibraryReady("PslMediaEnableDLNA")) return;
  PslMediaEnableDLNA(globalPsl, value);
}

bool MediaWrapper::GetDmrEnable() {
  EwPrint("%s : This API will be obsolete\n", "MediaMediaWrapper_GetDmrEnable");
  return dmrEnabled;
}

// Changes the stored flag only; the library learns nothing of it from here.
void MediaWrapper::SetDmrEnable(bool value) {
  if (dmrEnabled == value) return;
  EwPrint("%s : This API will be obsolete\n", "MediaMediaWrapper_SetDmrEnable");
  dmrEnabled = value;
}

}  // namespace Media
