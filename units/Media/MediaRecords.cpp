/*
 * Turns what the media library reports into objects that screens and data sources can hold. A list
 * block converts its entries one at a time, on request: the library describes the entry, and the
 * data source owning the block creates the matching data item. The events and metadata records are
 * plain carriers, filled once through Initialize. Availability is kept as counters per kind of
 * media, which the debug switches can overwrite.
 */
#include "units/Media/MediaRecords.h"

#include "platform/psl.h"
#include "runtime/ewdebug.h"
#include "units/Media/DataItems.h"
#include "units/Media/DataSources.h"

EW_DEFINE_CLASS(Media::DataItemList, XObject)
EW_DEFINE_CLASS(Media::DataItemListEvent, Media::MediaEvent)
EW_DEFINE_CLASS(Media::MetadataEvent, Media::MediaEvent)
EW_DEFINE_CLASS(Media::ServerEvent, Media::MediaEvent)
EW_DEFINE_CLASS(Media::NetworkEvent, Media::MediaEvent)
EW_DEFINE_CLASS(Media::DmcEvent, Media::MediaEvent)
EW_DEFINE_CLASS(Media::Metadata, XObject)
EW_DEFINE_CLASS(Media::FlashMetadata, Media::Metadata)
EW_DEFINE_CLASS(Media::VideoMetadata, Media::Metadata)
EW_DEFINE_CLASS(Media::PictureMetadata, Media::Metadata)
EW_DEFINE_CLASS(Media::MusicMetadata, Media::Metadata)
EW_DEFINE_CLASS(Media::MediaCount, XObject)
EW_DEFINE_CLASS(Media::MediaAvailability, XObject)
EW_DEFINE_CLASS(Media::MediaItem, XObject)
EW_DEFINE_CLASS(Media::MediumDevice, XObject)
EW_DEFINE_CLASS(Media::UsbMediumDevice, Media::MediumDevice)
EW_DEFINE_CLASS(Media::NetworkMediumDevice, Media::MediumDevice)
EW_DEFINE_CLASS(Media::MediaServer, Media::NetworkMediumDevice)
EW_DEFINE_CLASS(Media::MediaControllor, Media::NetworkMediumDevice)
EW_DEFINE_CLASS(Media::VideoPlayWindow, XObject)
EW_DEFINE_CLASS(Media::DataListUpdateEvent, Core::Event)
EW_DEFINE_CLASS(Media::PictureReadyEvent, Core::Event)

namespace Media {

namespace {

XString RecordText(const char* text) { return EwNewStringAnsi(text); }
// Names of files, folders and servers are UTF-8 on the disk and the network;
// URIs keep their bytes one to a character (RecordText), so that they name
// the file again whatever its name holds.
XString ShownText(const char* text) { return EwNewStringUtf8(text); }

// The data item class of a medium of the library.
XClass RootClassOf(int32_t kind) {
  // PSL_OBJECT_ROOT_OTHER has no case of its own and gets the plain RootDataItem, as would a kind
  // added later.
  switch (kind) {
    case PSL_OBJECT_ROOT_USB: return &UsbRootDataItem::EwClass;
    case PSL_OBJECT_ROOT_SERVER: return &ServerRootDataItem::EwClass;
    case PSL_OBJECT_ROOT_OPTICAL: return &OpticalRootDataItem::EwClass;
    default: return &RootDataItem::EwClass;
  }
}

}  // namespace

DataItemList::~DataItemList() {
  // A block the library never filled has no list of its own to free.
  if (Handle != 0) PslMediaDeleteObjectList(globalPsl, Handle);
}

// The index counts within this block, from 0 to Count - 1; anything outside is a panic. Null means
// that the conversion failed, that the owner is no container source, or that the owner cannot hold
// this kind of entry.
ListWidgets::DataItem* DataItemList::GetObjectAt(int32_t index) {
  if (index < 0) {
    EwTrace("%s%i", RecordText("aIndex "), index);
    EwPanicAnsi("Index out of bounds");
  }
  if (index >= Count) EwPanicAnsi("Index exceeds number of objects in the list");
  PslObject object{};
  int32_t status = PslMediaConvertObject(globalPsl, Handle, index, Owner.get(), &object);
  if (status != 0) {
    EwTrace("%s%i", RecordText("PslMediaConvertObject() error, return"), status);
    return nullptr;
  }
  // The owner is checked after the conversion, when the library's object already exists. Leaving
  // here without an item therefore has to delete that object.
  auto* owner = Ew::Cast<ContainerDataSource>(Owner);
  auto handle = static_cast<int32_t>(object.handle);
  if (!owner) {
    PslMediaDeleteObject(globalPsl, object.handle);
    return nullptr;
  }
  switch (object.kind) {
    case PSL_OBJECT_ROOT_USB:
    case PSL_OBJECT_ROOT_SERVER:
    case PSL_OBJECT_ROOT_OPTICAL:
    case PSL_OBJECT_ROOT_OTHER:
      // Only a RootDataSource can create roots. With any other owner the break leads to the delete
      // below, so the converted object is not left without a holder.
      if (auto* roots = Ew::Cast<RootDataSource>(owner)) {
        RootDataItem* root = roots->CreateRoot(RootClassOf(object.kind), RecordText(object.uri), ShownText(object.title),
                                               handle, object.count, object.can_recursive_scan != 0,
                                               RecordText(object.ip));
        // CreateRoot has no argument for the MAC address, so it is filled in afterwards, and only
        // on server items, which have the field.
        if (auto* server = Ew::Cast<ServerRootDataItem>(root)) server->MacAddress = RecordText(object.mac);
        return root;
      }
      break;
    case PSL_OBJECT_CONTAINER:
      return owner->CreateContainer(RecordText(object.uri), ShownText(object.title), handle, object.count,
                                    object.can_recursive_scan != 0, object.supports_paging != 0);
    case PSL_OBJECT_ITEM: return owner->CreateItem(RecordText(object.uri), ShownText(object.title), 0, handle);
    default: break;
  }
  // An entry this list cannot hold: nobody keeps the object.
  PslMediaDeleteObject(globalPsl, object.handle);
  return nullptr;
}

// Returns the object itself, as the other Initialize methods do, so that creating and filling fit
// in one expression.
DataItemListEvent* DataItemListEvent::Initialize(DataItemList* list) {
  List = list;
  return this;
}

MetadataEvent* MetadataEvent::Initialize(MediaDataItem* item) {
  Item = item;
  return this;
}

ServerEvent* ServerEvent::Initialize(bool flag, XString text) {
  Flag = flag;
  Text = text;
  return this;
}

NetworkEvent* NetworkEvent::Initialize(bool changed) {
  Changed = changed;
  return this;
}

DmcEvent* DmcEvent::Initialize(XString name, uint16_t code) {
  Name = name;
  Code = code;
  return this;
}

// PictureWidth and PictureHeight are no arguments and keep their 0 until someone sets them.
PictureMetadata* PictureMetadata::Initialize(XString title, XString artist, XString cameraMake, XString cameraModel,
                                             XString creationDate, int32_t value) {
  Title = title;
  Artist = artist;
  CameraMake = cameraMake;
  CameraModel = cameraModel;
  CreationDate = creationDate;
  Value = value;
  return this;
}

// Six arguments share one type, so the compiler does not notice two that are swapped: track comes
// before year and genre here.
MusicMetadata* MusicMetadata::Initialize(XString title, XString artist, XString album, XString track, XString year,
                                         XString genre, int32_t value) {
  Title = title;
  Artist = artist;
  Album = album;
  Year = year;
  Genre = genre;
  Track = track;
  Value = value;
  return this;
}

void MediaCount::Enable(bool on) {
  // Enable(true) leaves 1, 0, 0, 0 and Enable(false) four zeros. The first counter is used because
  // both AnyOfFour and AnyOfThree read it; the fourth would not count for Flash.
  Counters[0] = on ? 1 : 0;
  Counters[1] = Counters[2] = Counters[3] = 0;
}

// Replaces the counters held until now, so the earlier counts are lost. The result is true
// whichever way the switch goes.
bool MediaAvailability::debugMusicEnable(bool on) {
  Music.Enable(on);
  return true;
}

bool MediaAvailability::debugPicturesEnable(bool on) {
  Pictures.Enable(on);
  return true;
}

bool MediaAvailability::debugMoviesEnable(bool on) {
  Movies.Enable(on);
  return true;
}

bool MediaAvailability::debugFlashEnable(bool on) {
  Flash.Enable(on);
  return true;
}

MediaItem::MediaItem(XObject* link, XHandle argument) : XObject(link, argument) {
  // An unfilled record carries the text "0", so a test for an empty string does not recognise it.
  Uri = RecordText("0");
  Title = RecordText("0");
}

MediumDevice::MediumDevice(XObject* link, XHandle argument) : XObject(link, argument) { Name = Uri = RecordText("0"); }

}  // namespace Media
