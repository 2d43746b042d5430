/*
 * Presents a playlist of the media library as a list model. Initialize settles the mode once and
 * has the library create the playlist; later calls name it by handle, type and mode. In custom
 * mode the list is Dynamic: the base class holds the items and the library gets their URIs as
 * well. In the other modes it is External: count, entries and current entry are asked from the
 * library, and NewEntry wraps each answer in a new item whose UID is its index.
 */
#include "units/Media/Playlists.h"

#include <string>

#include "platform/psl.h"
#include "runtime/ewdebug.h"

EW_DEFINE_CLASS(Media::MediaPlaylistDataSource, Media::DataSource)
EW_DEFINE_CLASS(Media::VideoPlaylistDataSource, Media::MediaPlaylistDataSource)
EW_DEFINE_CLASS(Media::MusicPlaylistDataSource, Media::MediaPlaylistDataSource)
EW_DEFINE_CLASS(Media::PicturePlaylistDataSource, Media::MediaPlaylistDataSource)

namespace Media {

MediaPlaylistDataSource::~MediaPlaylistDataSource() {
  // A playlist whose creation failed has no handle to give back.
  if (created_) PslMediaPlaylistDestroy(globalPsl, Playlist, PlaylistType, PlaylistMode);
}

void MediaPlaylistDataSource::OnSetPlaylistMode(uint16_t mode) {
  if (PlaylistMode != 0) EwPanicAnsi("Can only set playlist mode once");
  PlaylistMode = mode;
  // Custom needs no item, so its playlist is made at once; the other modes wait for Initialize to
  // bring theirs.
  if (mode == Custom) Initialize(Custom, nullptr, nullptr);
}

void MediaPlaylistDataSource::Initialize(uint16_t mode, ListWidgets::DataItem* item, ListWidgets::DataSource* source) {
  // For Custom this call comes back into Initialize, which ends there because PlaylistMode is
  // stored before the nested call. If the nested call could not create the playlist, the outer one
  // tries again below.
  if (PlaylistMode != mode) OnSetPlaylistMode(mode);
  switch (mode) {
    case Custom:
    case AllOfType:
      if (item) EwPanicAnsi("DataItem should be null");
      break;
    case FolderTree:
    case Folder:
      if (!Ew::Cast<ContainerDataItem>(item)) EwPanicAnsi("DataItem should be a container");
      break;
    case OneFile:
      if (!Ew::Cast<MediaDataItem>(item)) EwPanicAnsi("DataItem should be a file");
      break;
    default: EwPanicAnsi("Invalid playlist mode");
  }
  Type = mode == Custom ? Dynamic : External;
  // Setting mode 1 already made the playlist.
  if (created_) return;
  std::string uri = UriOf(item);
  int32_t handle = 0;
  int32_t status = PslMediaPlaylistCreate(globalPsl, PlaylistType, PlaylistMode, item ? uri.c_str() : nullptr, source,
                                          &handle);
  if (status != 0) {
    EwTrace("%s%i", EwNewStringAnsi("PslMediaPlaylistCreate() error, return"), status);
    return;
  }
  // Handle and flag are set only on success, so a failed Initialize can be repeated with the same
  // mode.
  Playlist = handle;
  created_ = true;
}

int32_t MediaPlaylistDataSource::OnGetCount() {
  if (Type != External) return DataSource::OnGetCount();
  int32_t count = 0;
  // An error of the library reads as an empty list.
  if (PslMediaPlaylistCount(globalPsl, Playlist, PlaylistType, PlaylistMode, &count) != 0) return 0;
  return count;
}

// Makes a new object at each call, so two entries for the same index are different pointers;
// compare them by UID. Gives null if ItemClass does not produce a Media::DataItem.
Media::DataItem* MediaPlaylistDataSource::NewEntry(int32_t index, const char* uri) {
  auto* item = Ew::Cast<Media::DataItem>(Make(ItemClass));
  if (!item) return nullptr;
  item->UID = index;
  item->Uri = EwNewStringAnsi(uri);
  item->group = this;
  return item;
}

ListWidgets::DataItem* MediaPlaylistDataSource::GetItemAtAbsolute(int32_t index) {
  if (Type != External) return DataSource::GetItemAtAbsolute(index);
  if (index < 0 || index >= OnGetCount()) return nullptr;
  char uri[PSL_URI_SIZE];
  if (PslMediaPlaylistGetItemAt(globalPsl, Playlist, PlaylistType, PlaylistMode, index, uri, sizeof uri) != 0)
    return nullptr;
  return NewEntry(index, uri);
}

ListWidgets::DataItem* MediaPlaylistDataSource::OnGetCurrent() {
  if (Type != External) return DataSource::OnGetCurrent();
  char uri[PSL_URI_SIZE];
  // Starts at -1 so that an index the library leaves unset counts as no current entry.
  int32_t index = -1;
  if (PslMediaPlaylistCurrent(globalPsl, Playlist, PlaylistType, PlaylistMode, uri, sizeof uri, &index) != 0 ||
      index < 0)
    return nullptr;
  return NewEntry(index, uri);
}

void MediaPlaylistDataSource::OnSetCurrent(ListWidgets::DataItem* item) {
  if (!item) {
    DataSource::OnSetCurrent(nullptr);
    return;
  }
  int32_t count = OnGetCount();
  // A playlist that lost entries under its current one (a disk pulled during
  // a show) ends on its last entry; an empty one has no current entry.
  if (count < 1) {
    if (Current) DataSource::OnSetCurrent(nullptr);
    return;
  }
  int32_t index = item->UID;
  // With 5 entries left, a UID of 7 becomes index 4.
  if (index >= count) index = count - 1;
  if (index < 0) index = 0;
  if (Type != External) {
    DataSource::OnSetCurrent(item);
    return;
  }
  char uri[PSL_URI_SIZE];
  if (PslMediaPlaylistSeek(globalPsl, Playlist, PlaylistType, PlaylistMode, index, uri, sizeof uri) != 0) return;
  // What becomes current is a new entry built from the library's answer, not the item passed in.
  // If the seek fails, the former current entry stays.
  DataSource::OnSetCurrent(NewEntry(index, uri));
}

void MediaPlaylistDataSource::Insert(ListWidgets::DataItem* item, ListWidgets::DataItem* before,
                                     ListWidgets::DataItem* after) {
  if (Ew::Cast<ContainerDataItem>(item)) EwPanicAnsi("Cannot add container to list");
  // An External list keeps no items here, so only the library is told.
  if (Type == Dynamic) DataSource::Insert(item, before, after);
  std::string uri = UriOf(item);
  PslMediaPlaylistAdd(globalPsl, Playlist, PlaylistType, PlaylistMode, uri.c_str());
  if (item) item->group = this;
}

void MediaPlaylistDataSource::Remove(ListWidgets::DataItem* item) {
  std::string uri = UriOf(item);
  PslMediaPlaylistRemove(globalPsl, Playlist, PlaylistType, PlaylistMode, uri.c_str());
  if (item) item->group = nullptr;
  // Comes last, after the URI has been read and the group cleared, so nothing touches the item
  // once the list has dropped it.
  if (Type == Dynamic) DataSource::Remove(item);
}

VideoPlaylistDataSource::VideoPlaylistDataSource(XObject* link, XHandle argument)
    : MediaPlaylistDataSource(link, argument) {
  // The type selects the library's kind of playlist, and ItemClass is what NewEntry creates for
  // its entries.
  PlaylistType = PSL_TYPE_VIDEO;
  ItemClass = &VideoDataItem::EwClass;
}

MusicPlaylistDataSource::MusicPlaylistDataSource(XObject* link, XHandle argument)
    : MediaPlaylistDataSource(link, argument) {
  PlaylistType = PSL_TYPE_MUSIC;
  ItemClass = &MusicDataItem::EwClass;
}

PicturePlaylistDataSource::PicturePlaylistDataSource(XObject* link, XHandle argument)
    : MediaPlaylistDataSource(link, argument) {
  PlaylistType = PSL_TYPE_PICTURE;
  ItemClass = &PictureDataItem::EwClass;
}

}  // namespace Media
