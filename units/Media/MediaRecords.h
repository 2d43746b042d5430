// The media player's records and events: the library's list blocks and the
// events it delivers, metadata, availability, and the records the bridge
// hands to the screens. Field layouts are our own; the library stand-in and
// this code agree through the named fields.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewstring.h"
#include "units/Core/Event.h"
#include "units/ListWidgets/DataModel.h"
#include "units/Media/MediaEvents.h"

namespace Media {

class DataItem;
class MediaDataItem;
class PictureDataItem;

// One block of entries of a library list; blocks of one list form a chain.
class DataItemList : public XObject {
  EW_CLASS()
 public:
  DataItemList(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Frees the library's list, when the library made one.
  ~DataItemList() override;

  // Makes the library convert entry `index` of this block into a data item,
  // created through the owning data source.
  ListWidgets::DataItem* GetObjectAt(int32_t index);

  Ew::Ref<XObject> Reference;
  Ew::Ref<DataItemList> Next;
  uint32_t Handle = 0;
  int32_t Count = 256;
  Ew::Ref<ListWidgets::DataSource> Owner;
  int32_t PageIndex = 0;
  // Where the block lies in its folder and how many entries were asked for;
  // a block shorter than asked ends the folder.
  int32_t Start = 0;
  int32_t Requested = 0;
  // What the library said of the block (its PslList state): read whole, cut
  // short by a failing read of the medium, or no block yet because the
  // medium does not answer. The folder's entries that pass the filter, -1
  // when not told.
  int32_t State = 0;
  int32_t Total = -1;
};

class DataItemListEvent : public MediaEvent {
  EW_CLASS()
 public:
  DataItemListEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  DataItemListEvent* Initialize(DataItemList* list);
  Ew::Ref<DataItemList> List;
};

class MetadataEvent : public MediaEvent {
  EW_CLASS()
 public:
  MetadataEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  MetadataEvent* Initialize(MediaDataItem* item);
  Ew::Ref<MediaDataItem> Item;
};

// A server came (Flag true) or went; Text names it.
class ServerEvent : public MediaEvent {
  EW_CLASS()
 public:
  ServerEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  ServerEvent* Initialize(bool flag, XString text);
  bool Flag = false;
  Ew::String Text;
};

class NetworkEvent : public MediaEvent {
  EW_CLASS()
 public:
  NetworkEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  NetworkEvent* Initialize(bool changed);
  bool Changed = false;
};

// A media controller's request.
class DmcEvent : public MediaEvent {
  EW_CLASS()
 public:
  DmcEvent(XObject* link, XHandle argument) : MediaEvent(link, argument) {}
  DmcEvent* Initialize(XString name, uint16_t code);
  uint16_t Code = 2;
  Ew::String Name;
};

class Metadata : public XObject {
  EW_CLASS()
 public:
  Metadata(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::String Title;
};

class FlashMetadata : public Metadata {
  EW_CLASS()
 public:
  FlashMetadata(XObject* link, XHandle argument) : Metadata(link, argument) {}
};

class VideoMetadata : public Metadata {
  EW_CLASS()
 public:
  VideoMetadata(XObject* link, XHandle argument) : Metadata(link, argument) {}
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  int32_t Value3 = 0;
};

class PictureMetadata : public Metadata {
  EW_CLASS()
 public:
  PictureMetadata(XObject* link, XHandle argument) : Metadata(link, argument) {}
  PictureMetadata* Initialize(XString title, XString artist, XString cameraMake, XString cameraModel,
                              XString creationDate, int32_t value);
  Ew::String Artist;
  Ew::String CameraMake;
  Ew::String CameraModel;
  Ew::String CreationDate;  // date "T" time
  int32_t Value = 0;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
};

class MusicMetadata : public Metadata {
  EW_CLASS()
 public:
  MusicMetadata(XObject* link, XHandle argument) : Metadata(link, argument) {}
  // The arguments come as title, artist, album, track, year, genre; the
  // fields lie as artist, album, year, genre, track.
  MusicMetadata* Initialize(XString title, XString artist, XString album, XString track, XString year,
                            XString genre, int32_t value);
  Ew::String Artist;
  Ew::String Album;
  Ew::String Year;
  Ew::String Genre;
  Ew::String Track;
  int32_t Value = 0;
};

// Four counters of files of one kind.
class MediaCount : public XObject {
  EW_CLASS()
 public:
  MediaCount(XObject* link, XHandle argument) : XObject(link, argument) {}
  bool AnyOfFour() const { return Counters[0] || Counters[1] || Counters[2] || Counters[3]; }
  bool AnyOfThree() const { return Counters[0] || Counters[1] || Counters[2]; }
  void Enable(bool on);
  int32_t Counters[4] = {};
};

// What a medium holds, as the library reports it.
class MediaAvailability : public XObject {
  EW_CLASS()
 public:
  MediaAvailability(XObject* link, XHandle argument)
      : XObject(link, argument), Music(this, 0), Pictures(this, 0), Movies(this, 0), Flash(this, 0),
        Avchd(this, 0) {}

  bool isMusicAvailable() const { return Music.AnyOfFour(); }
  bool arePicturesAvailable() const { return Pictures.AnyOfFour(); }
  bool areMoviesAvailable() const { return Movies.AnyOfFour(); }
  bool isFlashAvailable() const { return Flash.AnyOfThree(); }
  bool isAVCHDAvailable() const { return Avchd.AnyOfThree(); }
  bool debugMusicEnable(bool on);
  bool debugPicturesEnable(bool on);
  bool debugMoviesEnable(bool on);
  bool debugFlashEnable(bool on);

  int32_t Value = 0;
  MediaCount Music;
  MediaCount Pictures;
  MediaCount Movies;
  MediaCount Flash;
  MediaCount Avchd;
};

// One browse entry for the screens.
class MediaItem : public XObject {
  EW_CLASS()
 public:
  enum : uint16_t { Folder = 0, Video = 1, Picture = 2, Music = 3, None = 4, Flash = 5 };
  MediaItem(XObject* link, XHandle argument);

  uint16_t OnGetType() const { return Type; }
  void OnSetType(uint16_t value) { Type = value; }
  XObject* OnGetBitmap() const { return Bitmap; }
  void OnSetBitmap(XObject* value) { Bitmap = value; }
  XObject* OnGetThumb() const { return Thumb; }
  void OnSetThumb(XObject* value) { Thumb = value; }
  Media::Metadata* OnGetMetadata() const { return Metadata; }
  void OnSetMetadata(Media::Metadata* value) { Metadata = value; }

  bool Flag = false;
  uint16_t Type = None;
  Ew::Ref<XObject> Bitmap;
  Ew::String Uri;
  Ew::String Title;
  Ew::Ref<XObject> Thumb;
  Ew::Ref<Media::Metadata> Metadata;
  int32_t Index = 0;
};

// One medium.
class MediumDevice : public XObject {
  EW_CLASS()
 public:
  enum : uint16_t { Usb = 0, Server = 2, Unknown = 3, Other = 4, Controller = 6 };
  MediumDevice(XObject* link, XHandle argument);
  bool IsUsb = false;
  bool Available = false;
  uint16_t Type = Unknown;
  Ew::String Name;
  int32_t Id = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  Ew::String Uri;
};

class UsbMediumDevice : public MediumDevice {
  EW_CLASS()
 public:
  UsbMediumDevice(XObject* link, XHandle argument) : MediumDevice(link, argument) {}
  Ew::String Port;
};

class NetworkMediumDevice : public MediumDevice {
  EW_CLASS()
 public:
  NetworkMediumDevice(XObject* link, XHandle argument) : MediumDevice(link, argument) {}
  Ew::String IpAddress;
  Ew::String MacAddress;
};

class MediaServer : public NetworkMediumDevice {
  EW_CLASS()
 public:
  MediaServer(XObject* link, XHandle argument) : NetworkMediumDevice(link, argument) {}
  bool Registered = false;
  uint16_t Value = 0;
};

class MediaControllor : public NetworkMediumDevice {
  EW_CLASS()
 public:
  MediaControllor(XObject* link, XHandle argument) : NetworkMediumDevice(link, argument) {}
  bool Approved = false;
};

class VideoPlayWindow : public XObject {
  EW_CLASS()
 public:
  VideoPlayWindow(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 1920;
  int32_t Height = 1080;
};

// The current folder got more entries.
class DataListUpdateEvent : public Core::Event {
  EW_CLASS()
 public:
  DataListUpdateEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
};

class PictureReadyEvent : public Core::Event {
  EW_CLASS()
 public:
  PictureReadyEvent(XObject* link, XHandle argument) : Core::Event(link, argument) {}
  int32_t Value = -1;
};

}  // namespace Media
