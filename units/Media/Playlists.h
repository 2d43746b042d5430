// What the player plays: list-model views of the media library's playlists.
#pragma once

#include "units/Media/DataSources.h"

namespace Media {

// Use one of the subclasses: their constructors set the type and item class that the library calls
// and NewEntry depend on.
class MediaPlaylistDataSource : public DataSource {
  EW_CLASS()
 public:
  // Modes: 1 custom (dynamic), 2 all of a type, 3 folder tree, 4 one file, 5 a folder.
  enum : uint16_t { Custom = 1, AllOfType = 2, FolderTree = 3, OneFile = 4, Folder = 5 };

  MediaPlaylistDataSource(XObject* link, XHandle argument) : DataSource(link, argument) {}
  // Destroys the library's playlist.
  ~MediaPlaylistDataSource() override;

  // The item must be a container for the folder modes, a media file for OneFile and null for the
  // other two; anything else panics.
  void Initialize(uint16_t mode, ListWidgets::DataItem* item, ListWidgets::DataSource* source);
  uint16_t OnGetPlaylistMode() const { return PlaylistMode; }
  // Panics once a mode has been set, even if it is the same one.
  void OnSetPlaylistMode(uint16_t mode);
  void Insert(ListWidgets::DataItem* item, ListWidgets::DataItem* before, ListWidgets::DataItem* after) override;
  void Remove(ListWidgets::DataItem* item) override;
  // Reads the position from the item's UID, so the item need not be an object this list handed
  // out.
  void OnSetCurrent(ListWidgets::DataItem* item) override;
  ListWidgets::DataItem* OnGetCurrent() override;
  int32_t OnGetCount() override;
  ListWidgets::DataItem* GetItemAtAbsolute(int32_t index) override;
  void SetRandom() {}

  uint16_t PlaylistType = 0;
  // 0 until a mode is chosen.
  uint16_t PlaylistMode = 0;
  // The library's handle, meaningful only while created_ is true.
  int32_t Playlist = 0;

 private:
  bool created_ = false;
  Media::DataItem* NewEntry(int32_t index, const char* uri);
};

class VideoPlaylistDataSource : public MediaPlaylistDataSource {
  EW_CLASS()
 public:
  VideoPlaylistDataSource(XObject* link, XHandle argument);
};

class MusicPlaylistDataSource : public MediaPlaylistDataSource {
  EW_CLASS()
 public:
  MusicPlaylistDataSource(XObject* link, XHandle argument);
};

class PicturePlaylistDataSource : public MediaPlaylistDataSource {
  EW_CLASS()
 public:
  PicturePlaylistDataSource(XObject* link, XHandle argument);
};

}  // namespace Media
