/*
 * Builds the list items for media entries and ties them to the media library. An item takes a
 * share in a library object when its handle is set and gives it up when the handle changes or the
 * item dies; one table counts the shares for all items. File items also register their address
 * while they live, so that a late answer can be checked before it is used. The constructors choose
 * the metadata or list class an item later opens with, and KindOf and UriOf turn an item back into
 * what the bridge and the library take.
 */
#include "units/Media/DataItems.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/psl.h"
#include "platform/psl_files.h"
#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "units/Media/DataSources.h"
#include "units/Media/MediaData.h"
#include "units/Media/MediaWrapper.h"
#include "units/Media/Playlists.h"
#include "units/Resources/Resources.h"

EW_DEFINE_CLASS(Media::DataItem, ListWidgets::DataItem)
EW_DEFINE_CLASS(Media::MediaDataItem, Media::DataItem)
EW_DEFINE_CLASS(Media::VideoDataItem, Media::MediaDataItem)
EW_DEFINE_CLASS(Media::MusicDataItem, Media::MediaDataItem)
EW_DEFINE_CLASS(Media::PictureDataItem, Media::MediaDataItem)
EW_DEFINE_CLASS(Media::FlashDataItem, Media::MediaDataItem)
EW_DEFINE_CLASS(Media::ContainerDataItem, Media::DataItem)
EW_DEFINE_CLASS(Media::VideoContainerDataItem, Media::ContainerDataItem)
EW_DEFINE_CLASS(Media::PictureContainerDataItem, Media::ContainerDataItem)
EW_DEFINE_CLASS(Media::MusicContainerDataItem, Media::ContainerDataItem)
EW_DEFINE_CLASS(Media::RootDataItem, Media::ContainerDataItem)
EW_DEFINE_CLASS(Media::UsbRootDataItem, Media::RootDataItem)
EW_DEFINE_CLASS(Media::ServerRootDataItem, Media::RootDataItem)
EW_DEFINE_CLASS(Media::OpticalRootDataItem, Media::RootDataItem)
EW_DEFINE_CLASS(Media::PlaylistRootDataItem, Media::RootDataItem)
EW_DEFINE_CLASS(Media::UsbTopDataItem, Media::UsbRootDataItem)
EW_DEFINE_CLASS(Media::ServerTopDataItem, Media::ServerRootDataItem)
EW_DEFINE_CLASS(Media::OpticalTopDataItem, Media::OpticalRootDataItem)
EW_DEFINE_CLASS(Media::MediaTopDataItem, Media::RootDataItem)
EW_DEFINE_CLASS(Media::DmcRootDataItem, Media::RootDataItem)

namespace Media {

namespace {

XString ItemText(const char* text) { return EwNewStringAnsi(text); }

// Holders of each library object. Copies of an entry (a registered server
// copied from the medium list) share its object; the last holder frees it.
std::unordered_map<int32_t, int>& Holders() {
  static std::unordered_map<int32_t, int> holders;
  return holders;
}

// Handle 0 means no library object and is not counted.
void Hold(int32_t handle) {
  if (handle != 0) ++Holders()[handle];
}

// Gives up one share. With two holders the first call lowers the count to 1 and returns; the
// second reaches 0, drops the entry and frees the library object. A handle that is not in the
// table is ignored.
void LetGo(int32_t handle) {
  if (handle == 0) return;
  auto holder = Holders().find(handle);
  if (holder == Holders().end()) return;
  if (--holder->second > 0) return;
  Holders().erase(holder);
  PslMediaDeleteObject(globalPsl, static_cast<uint32_t>(handle));
}

Resources::Bitmap* DefaultBitmap() {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass));
}

void InitLoading(XObject* object) {
  auto* item = static_cast<DataItem*>(object);
  item->Bitmap = DefaultBitmap();
  // A fixed text, the same in every language.
  item->Caption = ItemText("Loading");
}

void InitEndPicture(XObject* object) {
  auto* item = static_cast<PictureDataItem*>(object);
  item->Bitmap =
      static_cast<Resources::Bitmap*>(EwLoadResource(&Media::DefaultBackground, &Resources::Bitmap::EwClass));
  // The bitmap comes from the resources and not from a library decode, so the item is marked
  // decoded at once.
  item->PictureState = PictureDataItem::Decoded;
}

}  // namespace

EW_DEFINE_AUTOOBJECT(LoadingDataItem, InitLoading)
EW_DEFINE_AUTOOBJECT(EndPictureDataItem, InitEndPicture)

DataItem* GetLoadingDataItem() { return Ew::GetAutoObject<DataItem>(LoadingDataItem); }

PictureDataItem* GetEndPictureDataItem() { return Ew::GetAutoObject<PictureDataItem>(EndPictureDataItem); }

DataItem::DataItem(XObject* link, XHandle argument) : ListWidgets::DataItem(link, argument) {
  // Until real values are set, URI and title read "0" and are not empty, so a test for empty text
  // does not find an unfilled item.
  Uri = ItemText("0");
  Title = ItemText("0");
}

DataItem::~DataItem() { LetGo(Handle); }

void DataItem::OnSetHandle(int32_t value) {
  // Setting the same handle again must stop here: letting go first could give up the last share
  // and free the very object that is to be held.
  if (value == Handle) return;
  LetGo(Handle);
  Handle = value;
  Hold(value);
}

// Sizes the canvas from the bridge's thumbnail size and keeps it as Thumb in place of an earlier
// one; ThumbState stays as it was. If no canvas can be made, the old Thumb remains and the result
// is null.
Graphics::Canvas* DataItem::CreateThumb() {
  auto* media = Ew::GetAutoObject<MediaWrapper>(Wrapper);
  auto* canvas = Ew::New<Graphics::Canvas>();
  if (!canvas) {
    EwTrace("%s", ItemText(">>>>>Media::DataItem.CreateThumb Can not create thumb<<<<<"));
    return nullptr;
  }
  canvas->OnSetSize(XPoint{media->ThumbWidth, media->ThumbHeight});
  Thumb = canvas;
  return Thumb;
}

void DataItem::DestroyThumb(uint16_t state) {
  ThumbState = state;
  Thumb = nullptr;
}

void DataItem::Release() {
  // State 0 is what a new item starts with. An item whose thumbnail is already gone keeps the
  // state that DestroyThumb gave it.
  if (Thumb) DestroyThumb(0);
}

static std::unordered_set<const void*>& LiveMediaItems() {
  // Plain addresses, so that being listed keeps no item alive; the constructor adds an item and
  // the destructor takes it out.
  static std::unordered_set<const void*> items;
  return items;
}

MediaDataItem::MediaDataItem(XObject* link, XHandle argument) : DataItem(link, argument) {
  LiveMediaItems().insert(this);
}

MediaDataItem::~MediaDataItem() { LiveMediaItems().erase(this); }

// Compares the address without following it, so a pointer to an item that has died may be passed
// in.
bool IsLiveMediaItem(const void* item) { return item && LiveMediaItems().contains(item); }

void MediaDataItem::Select() {
  PslMediaSelectItem(globalPsl, static_cast<uint32_t>(Handle));
  ListWidgets::DataItem::Select();
}

// Gives back the thumbnail and the metadata only. Handle, URI and title stay, so both can be asked
// for again.
void MediaDataItem::Release() {
  DataItem::Release();
  if (Metadata) Metadata = nullptr;
}

Media::Metadata* MediaDataItem::CreateMetadata() {
  // A class that is not a kind of Metadata counts as none: Metadata then becomes null instead of
  // an object of the wrong type.
  XClass metadataClass = MetadataClass && EwCastClass(MetadataClass, &Media::Metadata::EwClass) ? MetadataClass : nullptr;
  Metadata = metadataClass ? static_cast<Media::Metadata*>(EwNewObjectIndirect(metadataClass, 0)) : nullptr;
  return Metadata;
}

// The item's own address goes along as the asker, which is why file items are kept in
// LiveMediaItems.
void MediaDataItem::RequestMetadata() { PslMediaRequestMetadata(globalPsl, this, static_cast<uint32_t>(Handle)); }

VideoDataItem::VideoDataItem(XObject* link, XHandle argument) : MediaDataItem(link, argument) {
  // CreateMetadata makes an object of this class; the other file types choose theirs in the same
  // way.
  MetadataClass = &VideoMetadata::EwClass;
}

MusicDataItem::MusicDataItem(XObject* link, XHandle argument) : MediaDataItem(link, argument) {
  MetadataClass = &MusicMetadata::EwClass;
}

PictureDataItem::PictureDataItem(XObject* link, XHandle argument) : MediaDataItem(link, argument) {
  MetadataClass = &PictureMetadata::EwClass;
}

void PictureDataItem::SetPictureInfo(int32_t state, int32_t width, int32_t height) {
  PictureState = static_cast<uint16_t>(state);
  Width = width;
  Height = height;
  // The size is copied only into picture metadata that exists by now; metadata created later does
  // not get it from here.
  if (auto* picture = Ew::Cast<PictureMetadata>(Metadata)) {
    picture->PictureWidth = width;
    picture->PictureHeight = height;
  }
}

void PictureDataItem::RequestPicture() {
  // Reset first, so that an earlier result does not pass for the answer to this request.
  SetPictureInfo(NotDecoded, 0, 0);
  // Entries without a library object, a playlist's or a controller's push,
  // are known to the library by their URI alone: a disk's path or a
  // server's "dlna://" URI.
  bool namesFile = EwGetStringLength(Uri) > 0 && (EwGetStringChar(Uri, 0) == '/' || EwStringFind(Uri, u"://", 0) > 0);
  if (Handle == 0 && (Ew::Cast<MediaPlaylistDataSource>(OnGetgroup()) || namesFile)) {
    PslMediaRequestPictureOfUri(globalPsl, this, UriOf(this).c_str());
    EwPrint("PslMediaRequestPictureOfUri(%d, 0)\n", UID);
    return;
  }
  PslMediaRequestPicture(globalPsl, this, static_cast<uint32_t>(Handle), 0);
  EwPrint("PslMediaRequestPicture(%d, 0)\n", Handle);
}

FlashDataItem::FlashDataItem(XObject* link, XHandle argument) : MediaDataItem(link, argument) {
  MetadataClass = &FlashMetadata::EwClass;
}

void FlashDataItem::Select() { PslMediaStart(globalPsl, PSL_TYPE_FLASH, UriOf(this).c_str()); }

VideoContainerDataItem::VideoContainerDataItem(XObject* link, XHandle argument) : ContainerDataItem(link, argument) {
  // The folder opens into a list that again makes video folders, so the kind carries down the
  // whole tree.
  DataSourceClass = &VideoContainerDataSource::EwClass;
}

PictureContainerDataItem::PictureContainerDataItem(XObject* link, XHandle argument)
    : ContainerDataItem(link, argument) {
  DataSourceClass = &PictureContainerDataSource::EwClass;
}

MusicContainerDataItem::MusicContainerDataItem(XObject* link, XHandle argument) : ContainerDataItem(link, argument) {
  DataSourceClass = &MusicContainerDataSource::EwClass;
}

RootDataItem::RootDataItem(XObject* link, XHandle argument) : ContainerDataItem(link, argument) {
  // Sends the browse requests of a top-level entry down the block branch of GetItemAtAbsolute and
  // not the page branch.
  SupportsPaging = false;
  IpAddr = ItemText("NA");
}

UsbTopDataItem::UsbTopDataItem(XObject* link, XHandle argument) : UsbRootDataItem(link, argument) {
  DataSourceClass = &MediaTopDataSource::EwClass;
}

ServerTopDataItem::ServerTopDataItem(XObject* link, XHandle argument) : ServerRootDataItem(link, argument) {
  DataSourceClass = &MediaTopDataSource::EwClass;
}

OpticalTopDataItem::OpticalTopDataItem(XObject* link, XHandle argument) : OpticalRootDataItem(link, argument) {
  DataSourceClass = &MediaTopDataSource::EwClass;
}

DmcRootDataItem* DmcRootDataItem::Initialize(XString deviceInfo, XString macAddress, bool approved) {
  MacAddress = macAddress;
  DeviceInfo = deviceInfo;
  Approved = approved;
  return this;
}

std::string UriOf(ListWidgets::DataItem* item) {
  auto* media = Ew::Cast<Media::DataItem>(item);
  if (!media) return {};
  int32_t length = EwGetStringLength(media->Uri);
  // The extra byte leaves room for a terminator and is cut off below: "/a.jpg" gets 7 bytes and
  // ends up with 6.
  std::string uri(static_cast<size_t>(length) + 1, '\0');
  EwStringToAnsi(media->Uri, uri.data(), length + 1, '?');
  uri.resize(static_cast<size_t>(length));
  return uri;
}

int32_t KindOf(ListWidgets::DataItem* item) {
  if (!item) return -1;
  // The order matters, since derived classes must be tested before their bases: a controller or a
  // USB medium is also a RootDataItem and would report 4, and each root is also a
  // ContainerDataItem and would report 0. Optical and playlist roots have no test of their own and
  // get 4. The numbers overlap, 2 being a picture or a server, so the caller must know whether it
  // asks about a file or a medium.
  if (Ew::Cast<DmcRootDataItem>(item)) return 6;
  if (Ew::Cast<MediaTopDataItem>(item)) return -1;
  if (Ew::Cast<UsbRootDataItem>(item)) return 0;
  if (Ew::Cast<ServerRootDataItem>(item)) return 2;
  if (Ew::Cast<RootDataItem>(item)) return 4;
  if (Ew::Cast<ContainerDataItem>(item)) return 0;
  if (Ew::Cast<VideoDataItem>(item)) return 1;
  if (Ew::Cast<PictureDataItem>(item)) return 2;
  if (Ew::Cast<MusicDataItem>(item)) return 3;
  if (Ew::Cast<FlashDataItem>(item)) return 5;
  return -1;
}

}  // namespace Media
