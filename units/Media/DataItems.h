// The media data items: media, folders, files, playlist roots and media
// controllers as list items of the list model, with what the media library
// needs of them (its object handle, URI, title, thumbnail, metadata, picture).
#pragma once

#include <string>

#include "units/Graphics/Canvas.h"
#include "units/ListWidgets/DataModel.h"
#include "units/Media/MediaRecords.h"

namespace Media {

class DataItem : public ListWidgets::DataItem {
  EW_CLASS()
 public:
  DataItem(XObject* link, XHandle argument);
  // Frees the library's object with its last holder.
  ~DataItem() override;

  void Release() override;
  bool HasThumb() const { return Thumb; }
  Graphics::Canvas* CreateThumb();
  void DestroyThumb(uint16_t state);
  Graphics::Canvas* OnGetThumb() const { return Thumb; }
  void OnSetThumb(Graphics::Canvas* value) { Thumb = value; }
  uint16_t OnGetThumbState() const { return ThumbState; }
  void OnSetThumbState(uint16_t value) { ThumbState = value; }
  XString OnGetUri() const { return Uri; }
  void OnSetUri(XString value) { Uri = value; }
  XString OnGetTitle() const { return Title; }
  void OnSetTitle(XString value) { Title = value; }
  int32_t OnGetHandle() const { return Handle; }
  // Holds the library's object `value` (0: none). Items that stand for one
  // object share it; the object is freed when its last holder lets go.
  void OnSetHandle(int32_t value);

  uint16_t ThumbState = 0;
  Ew::String Uri;
  Ew::String Title;
  int32_t Handle = 0;
  Ew::Ref<Graphics::Canvas> Thumb;
};

// A file.
class MediaDataItem : public DataItem {
  EW_CLASS()
 public:
  MediaDataItem(XObject* link, XHandle argument);
  ~MediaDataItem() override;
  // Tells the library which entry is focused, then selects the item.
  void Select() override;
  void Release() override;
  bool HasMetadata() const { return Metadata; }
  Media::Metadata* CreateMetadata();
  void DestroyMetadata() { Metadata = nullptr; }
  void RequestMetadata();
  Media::Metadata* OnGetMetadata() const { return Metadata; }
  void OnSetMetadata(Media::Metadata* value) { Metadata = value; }
  XString OnGetCreationInfo() const { return CreationInfo; }
  void OnSetCreationInfo(XString value) { CreationInfo = value; }

  XClass MetadataClass = &Media::Metadata::EwClass;
  Ew::Ref<Media::Metadata> Metadata;
  Ew::String CreationInfo;
};

class VideoDataItem : public MediaDataItem {
  EW_CLASS()
 public:
  VideoDataItem(XObject* link, XHandle argument);
};

class MusicDataItem : public MediaDataItem {
  EW_CLASS()
 public:
  MusicDataItem(XObject* link, XHandle argument);
};

class PictureDataItem : public MediaDataItem {
  EW_CLASS()
 public:
  enum : uint16_t { NotDecoded = 0, Decoded = 1, Failed = 2 };
  PictureDataItem(XObject* link, XHandle argument);
  void SetPictureInfo(int32_t state, int32_t width, int32_t height);
  uint16_t OnGetPictureState() const { return PictureState; }
  void OnSetPictureState(uint16_t value) { PictureState = value; }
  // Resets the picture and asks the library to decode it into Picture.
  void RequestPicture();

  uint16_t PictureState = NotDecoded;
  Ew::Ref<Graphics::Canvas> Picture;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Rotation = 0;
};

class FlashDataItem : public MediaDataItem {
  EW_CLASS()
 public:
  FlashDataItem(XObject* link, XHandle argument);
  // Starts the content at once; the list's current item stays.
  void Select() override;
};

// A folder.
class ContainerDataItem : public DataItem {
  EW_CLASS()
 public:
  ContainerDataItem(XObject* link, XHandle argument) : DataItem(link, argument) {}
  int32_t OnGetCount() const { return Count; }
  void OnSetCount(int32_t value) { Count = value; }
  bool OnGetCanRecursiveScan() const { return CanRecursiveScan; }
  void OnSetCanRecursiveScan(bool value) { CanRecursiveScan = value; }
  bool OnGetSupportsPaging() const { return SupportsPaging; }
  void OnSetSupportsPaging(bool value) { SupportsPaging = value; }

  bool SupportsPaging = true;
  bool CanRecursiveScan = false;
  int32_t Count = 64;
};

class VideoContainerDataItem : public ContainerDataItem {
  EW_CLASS()
 public:
  VideoContainerDataItem(XObject* link, XHandle argument);
};

class PictureContainerDataItem : public ContainerDataItem {
  EW_CLASS()
 public:
  PictureContainerDataItem(XObject* link, XHandle argument);
};

class MusicContainerDataItem : public ContainerDataItem {
  EW_CLASS()
 public:
  MusicContainerDataItem(XObject* link, XHandle argument);
};

// A top-level entry.
class RootDataItem : public ContainerDataItem {
  EW_CLASS()
 public:
  RootDataItem(XObject* link, XHandle argument);
  XString OnGetIpAddr() const { return IpAddr; }
  void OnSetIpAddr(XString value) { IpAddr = value; }
  Ew::String Info;
  Ew::String IpAddr;
};

class UsbRootDataItem : public RootDataItem {
  EW_CLASS()
 public:
  UsbRootDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
};

class ServerRootDataItem : public RootDataItem {
  EW_CLASS()
 public:
  ServerRootDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
  // The server's hardware address as the library shows it; empty when it
  // tells none.
  Ew::String MacAddress;
};

class OpticalRootDataItem : public RootDataItem {
  EW_CLASS()
 public:
  OpticalRootDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
};

class PlaylistRootDataItem : public RootDataItem {
  EW_CLASS()
 public:
  PlaylistRootDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
};

// The media of the medium list: opened, they show Music, Picture and Video.
class UsbTopDataItem : public UsbRootDataItem {
  EW_CLASS()
 public:
  UsbTopDataItem(XObject* link, XHandle argument);
};

class ServerTopDataItem : public ServerRootDataItem {
  EW_CLASS()
 public:
  ServerTopDataItem(XObject* link, XHandle argument);
};

class OpticalTopDataItem : public OpticalRootDataItem {
  EW_CLASS()
 public:
  OpticalTopDataItem(XObject* link, XHandle argument);
};

// One of the Music, Picture and Video entries of a medium.
class MediaTopDataItem : public RootDataItem {
  EW_CLASS()
 public:
  MediaTopDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
};

// A media controller.
class DmcRootDataItem : public RootDataItem {
  EW_CLASS()
 public:
  DmcRootDataItem(XObject* link, XHandle argument) : RootDataItem(link, argument) {}
  DmcRootDataItem* Initialize(XString deviceInfo, XString macAddress, bool approved);
  bool Approved = false;
  Ew::String MacAddress;
  Ew::String DeviceInfo;
};

// The shared item of an entry not delivered yet: "Loading".
extern const XAutoObject LoadingDataItem;
// The shared picture that ends a slide show.
extern const XAutoObject EndPictureDataItem;

DataItem* GetLoadingDataItem();
PictureDataItem* GetEndPictureDataItem();

// The kind the bridge reports for an item: 0 folder, 1 video, 2 picture,
// 3 music, 5 Flash; media 0 USB, 2 server, 4 other; 6 a controller; -1 none.
int32_t KindOf(ListWidgets::DataItem* item);
// The item's URI as the library takes it; empty for an item that is no media
// item. A URI holds the library's bytes one to a character (a name in UTF-8
// too), so each goes back as it came.
std::string UriOf(ListWidgets::DataItem* item);
// Whether `item` is a file item alive now: the library's answers name the
// item that asked, which may be gone by the time they arrive.
bool IsLiveMediaItem(const void* item);

}  // namespace Media
