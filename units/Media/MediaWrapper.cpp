/*
 * Stands between the screens and the media library: screens call it to list media, open folders
 * and read entries, and the library's answers come back through HandleEvent, which updates the
 * lists and passes events on to Root. Browsing keeps two separate paths, one for media and one for
 * background music, each a chain of folder sources linked by Child from the root to the shown
 * folder. Opening a folder appends a source and stepping back cuts one off and lists the folder
 * before it anew. Initialize supplies Root and PslInitialize starts the library; calls that need
 * the library are refused before that. A background music path can only be started once a medium
 * has been chosen on the media path.
 */
#include "units/Media/MediaWrapper.h"

#include <algorithm>

#include "platform/psl.h"
#include "platform/psl_files.h"
#include "runtime/ewdebug.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/Media/MediaAnswers.h"
#include "units/Wrapper/Wrapper.h"

EW_DEFINE_CLASS(Media::MediaWrapper, XObject)
EW_DEFINE_CLASS(Media::MetadataReadyEvent, Core::Event)
EW_DEFINE_CLASS(Media::MediaEvent, Core::Event)
EW_DEFINE_CLASS(Media::PictureEvent, Media::MediaEvent)

namespace Media {

EW_DEFINE_AUTOOBJECT(Wrapper, nullptr)

namespace {
constexpr XPoint kPictureSize{960, 540};
// Bits of the mask given to SetEnableDlna. The renderer bit is only ever sent together with the
// DLNA bit.
constexpr int32_t kDlnaBit = 1, kRendererBit = 2;
// A StatusEvent with code 18 and first subcode 4 or 5 makes the medium list stale; other status
// events are just forwarded.
constexpr uint16_t kRemovableMedium = 18, kAttached = 4, kRemoved = 5;

void Trace(const char* text) { EwTrace("%s", EwNewStringAnsi(text)); }

// The media kind of a browse request: the folder source and the media type.
struct Kind {
  // Held as a class, so that NewFolderSource can create the source without a second switch over
  // the kinds.
  XClass source;
  uint16_t filter;
};

// The numbers are those of a browse request and differ from MediaItem's types: here 1 is music and
// 3 is video, there Video is 1 and Music is 3. For an unknown kind the output stays untouched, so
// the result must be tested before it is read.
bool KindOfBrowse(uint16_t kind, Kind* out) {
  switch (kind) {
    case 1: *out = {&MusicContainerDataSource::EwClass, PSL_TYPE_MUSIC}; return true;
    case 2: *out = {&PictureContainerDataSource::EwClass, PSL_TYPE_PICTURE}; return true;
    case 3: *out = {&VideoContainerDataSource::EwClass, PSL_TYPE_VIDEO}; return true;
    default: return false;
  }
}

// Counts the links from the root to the shown folder: 0 at the root, 2 for the last folder of
// root, A, B. A current folder that is not on the chain gives the length of the whole chain, 3 in
// that example.
int32_t Depth(ContainerDataSource* root, ContainerDataSource* current) {
  if (!root) return 0;
  int32_t depth = 0;
  for (ContainerDataSource* walk = root; walk && walk != current; walk = walk->Child) ++depth;
  return depth;
}

// One of the two browse paths: its first, last and shown folder.
struct BrowsePath {
  // These are references to the bridge's own fields, so StepBack and Renew change the bridge
  // directly. A BrowsePath is made for one call and must not outlive the bridge.
  Ew::Ref<ContainerDataSource>& root;
  Ew::Ref<ContainerDataSource>& last;
  Ew::Ref<ContainerDataSource>& current;

  // A path that was never started counts as being at its root, which makes StepBack refuse instead
  // of walking an empty chain.
  bool AtRoot() const { return !root || current == root; }
  // Cuts the path's last link: the folder before it is shown again.
  bool StepBack() {
    // False means nothing was changed. The caller still has to renew the folder now shown, since
    // its old entries are kept here.
    if (AtRoot()) return false;
    ContainerDataSource* before = nullptr;
    // Links only lead forward, so the folder before the last is searched from the root. With root,
    // A, B and B as last, the walk stops at A, which becomes both last and current.
    for (ContainerDataSource* walk = root; walk && !before; walk = walk->Child)
      if (walk->Child.get() == last.get()) before = walk;
    if (!before) return false;
    // The chain must end at last again; otherwise the folder just left would still hang on the
    // path.
    before->Child = nullptr;
    last = before;
    current = before;
    return true;
  }
  // A new list of the shown folder in its place, to be asked for anew. Its
  // entry's count is the one of when the folder above was listed: a folder
  // counted below one block asks for a whole block, whose answer tells what
  // the folder holds now (more files or fewer, up to the block).
  ContainerDataSource* Renew() {
    // The new source has the class of the old one, so the kind of media stays the same. It has no
    // Child, which fits because the methods here set last and current together. Null means that no
    // folder is shown or that the object could not be made.
    ContainerDataSource* old = current;
    auto* fresh = old ? Ew::Cast<ContainerDataSource>(EwNewObjectIndirect(old->EwGetClass(), 0)) : nullptr;
    if (!fresh) return nullptr;
    fresh->Parent = old->Parent.get();
    if (auto* folder = Ew::Cast<ContainerDataItem>(old->Parent)) {
      int32_t block = folder->SupportsPaging ? ContainerDataSource::PageSize : ContainerDataSource::BlockSize;
      // The larger value wins: a folder counted with 3 entries asks for a whole block, while one
      // counted above the block size keeps its own count. A parent that is no ContainerDataItem
      // leaves the source's default.
      fresh->Count = std::max(folder->Count, block);
    }
    // The old source can be held as a Child, as root, as last and as current. All of them must
    // move to the new one together, because AtRoot, StepBack and Depth compare pointers.
    for (ContainerDataSource* walk = root; walk; walk = walk->Child)
      if (walk->Child.get() == old) walk->Child = fresh;
    if (root.get() == old) root = fresh;
    if (last.get() == old) last = fresh;
    current = fresh;
    return fresh;
  }
  XString FolderTitle() const {
    // The title comes from the entry the folder was opened from, which is kept as Parent. Without
    // a shown folder or such an entry the result is null.
    auto* folder = current ? Ew::Cast<Media::DataItem>(current->Parent) : nullptr;
    return folder ? folder->Title.get() : nullptr;
  }
  // Ready means that a first block is there, not that the whole folder has been read.
  bool Ready() const { return current && current->OnGetFirstList(); }
  int32_t Count() const { return current ? current->OnGetCount() : 0; }
  // The test is for not being a MediaDataItem. It reads current directly, as Select does, so
  // callers make sure first that a folder is shown.
  bool IsFolder(int32_t index) const { return !Ew::Cast<MediaDataItem>(current->GetItemAtAbsolute(index)); }
  void Select(int32_t index) const {
    if (auto* item = Ew::Cast<MediaDataItem>(current->GetItemAtAbsolute(index))) item->Select();
  }
};

// The three references have the same type and are filled by position: root, last, current.
BrowsePath MediaPath(MediaWrapper& bridge) {
  return {bridge.rootBrowseDataSource, bridge.lastBrowseDataSource, bridge.currentBrowseDataSource};
}

BrowsePath BgmPath(MediaWrapper& bridge) {
  return {bridge.BgmRootBrowseDataSource, bridge.BgmLastBrowseDataSource, bridge.BgmCurrentBrowseDataSource};
}

}  // namespace

const char* const DefaultWallpaperName = "/ZELK/default_wallpaper.jpg";

// Goes through the list in order and gives the first entry that matches. The shared loading entry
// stands for one that has not arrived yet, so it is skipped and a name can be missed until its
// block is there.
ListWidgets::DataItem* FindEntry(ListWidgets::DataSource* list, XString uri) {
  int32_t count = list->OnGetCount();
  for (int32_t i = 0; i < count; ++i) {
    auto* item = Ew::Cast<Media::DataItem>(list->GetItemAtAbsolute(i));
    if (item && item != GetLoadingDataItem() && UriNamesMatch(item->Uri, uri)) return item;
  }
  return nullptr;
}

// Looks for uri inside entry, but only as whole parts between slashes. In "/usb/music/a" the text
// "music" matches, while "mus" does not, since an "i" follows it.
bool UriNamesMatch(XString entry, XString uri) {
  int32_t length = EwGetStringLength(uri);
  int32_t size = EwGetStringLength(entry);
  if (length == 0) return false;
  // A hit in the middle of a name must not end the search. For "ab" in "xab/ab" the hit at 1 fails
  // because of the "x" before it, and the one at 4 succeeds.
  for (int32_t at = EwStringFind(entry, uri, 0); at >= 0; at = EwStringFind(entry, uri, at + 1)) {
    // A uri that begins or ends with a slash brings its own boundary, so the neighbouring
    // character on that side no longer matters.
    bool starts = at == 0 || EwGetStringChar(entry, at - 1) == '/' || EwGetStringChar(uri, 0) == '/';
    bool ends = at + length == size || EwGetStringChar(entry, at + length) == '/' ||
                EwGetStringChar(uri, length - 1) == '/';
    if (starts && ends) return true;
  }
  return false;
}

MediaWrapper::MediaWrapper(XObject* link, XHandle argument)
    : XObject(link, argument),
      registeredServerList(this, 0),
      mediumList(this, 0),
      controllerList(this, 0),
      dmrItem(this, 0),
      videoWindow(this, 0) {
  // This list is filled by Insert in RegisterMediaServer, while the other two are of the External
  // type and are marked as changed when an event reports news.
  registeredServerList.Type = ListWidgets::DataSource::Dynamic;
  registeredServerList.ItemClass = &RootDataItem::EwClass;
  mediumList.Type = ListWidgets::DataSource::External;
  controllerList.Type = ListWidgets::DataSource::External;
  dmrItem.Caption = nullptr;
  // The window is kept in GUI coordinates: the full screen is 960 x 540.
  videoWindow.Width = kPictureSize.X;
  videoWindow.Height = kPictureSize.Y;
}

void MediaWrapper::Initialize(Core::Group* root) {
  if (!root) EwPanicAnsi("Initialize root should not be null");
  Root = root;
  mediumList.Root = root;
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(kPictureSize);
  decodedPicture = canvas;
  Trace("Media Wrapper is Initialized ");
}

void MediaWrapper::PslInitialize(bool dlna, bool renderer, bool) {
  // A second call does nothing, even with other flags. After a failed start pslInitialized is
  // still false, so another call tries again.
  if (pslInitialized) return;
  int32_t status = PslInit();
  if (status != 0) {
    pslInitialized = false;
    pslFailed = true;
    EwTrace("%s%i", EwNewStringAnsi("PslInit() error, return"), status);
    return;
  }
  pslInitialized = true;
  pslFailed = false;
  StartListDelivery();
  StartAnswerDelivery();
  // HandleEvent reads this flag and swallows renderer events while it is off.
  dmrEnabled = renderer;
  dlnaEnabled = dlna;
  // Without DLNA the mask is 0 whatever the renderer flag says; with DLNA alone it is 1, with both
  // it is 1 | 2 = 3.
  SetEnableDlna(!dlna ? 0 : renderer ? kDlnaBit | kRendererBit : kDlnaBit);
  ApplyRendererSettings();
  Trace("PslInit() OK");
}

void MediaWrapper::PslDeinitialize() {
  if (pslInitialized) {
    int32_t status = PslDeinit();
    if (status != 0) {
      // After a failed shutdown pslInitialized stays true, so the library still counts as running
      // and the call can be repeated.
      EwTrace("%s%i", EwNewStringAnsi("PslDeinit() Error, return"), status);
      return;
    }
  }
  Trace("PslDeinit() OK");
  pslInitialized = false;
}

bool MediaWrapper::LibraryReady(const char* operation) const {
  if (pslInitialized) return true;
  // A library that never started answers nothing; calling it would only
  // leave screens waiting.
  EwTrace("%s%s", EwNewStringAnsi("Media library not started, refused: "), EwNewStringAnsi(operation));
  return false;
}

// Drops the media path, the playlists and the questions still waiting for an answer. The
// background music path and the registered servers are left as they are.
void MediaWrapper::Reset() {
  mediumList.OnSetChanged(true);
  dmrMode = false;
  currentMedium = nullptr;
  // The same value as MediumDevice::Unknown, so GetCurMediumType reports an unknown medium until
  // one is browsed or set.
  shortcutMediumType_ = 3;
  rootBrowseDataSource = nullptr;
  currentBrowseDataSource = nullptr;
  nextBrowseDataSource = nullptr;
  lastBrowseDataSource = nullptr;
  decodedPicture = nullptr;
  currentPlaylist = nullptr;
  customPlaylist = nullptr;
  metadataAsked = nullptr;
  wallpaperAsked = nullptr;
  playlistClass = nullptr;
}

void MediaWrapper::RequestMediumList() {
  if (!Root) EwPanicAnsi("Root cannot be null");
}

// Without a Root the event is dropped silently.
void MediaWrapper::Forward(Core::Event* event) {
  if (Root) CoreGroup__DispatchEvent(Root, event);
}

// Returns this for an event dealt with here, even if it was only swallowed, and null for an
// unknown one. DmcEvent gives null too, although it is handled.
XObject* MediaWrapper::HandleEvent(Core::Event* event) {
  if (!event) return nullptr;
  if (!Root) {
    Trace("!!!MediaWrapper NOT Initialized!!!, Try get Root from outside");
    // The device interface exists by now (the root made it); its root field
    // lies in the base class, which keeps this unit below the device interface.
    Root = Ew::GetAutoObject<::Wrapper::Wrapper>(MainApp::Wrapper)->Root.get();
    if (!Root) EwPanicAnsi("Still Got Null Root");
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    EwTrace("%s%i%i%i%i%i", EwNewStringAnsi("=========Media::StatusEvent ==========="), status->Code,
            status->SubCode0, status->SubCode1, status->SubCode2, status->SubCode3);
    if (status->Code == kRemovableMedium && (status->SubCode0 == kAttached || status->SubCode0 == kRemoved))
      mediumList.OnSetChanged(true);
    Forward(event);
    return this;
  }
  if (Ew::Cast<ServerEvent>(event)) {
    // Marked before the event goes on, so that a screen reading the medium list in response
    // already finds it out of date.
    mediumList.OnSetChanged(true);
    Forward(event);
    return this;
  }
  if (auto* pages = Ew::Cast<DataItemListEvent>(event)) {
    // Each reply goes to the folder list that asked for it, whichever path
    // it lies on; a list nobody shows any more just keeps its entries.
    auto* owner = pages->List ? Ew::Cast<ContainerDataSource>(pages->List->Owner) : nullptr;
    if (!owner) return this;
    // The entries must be in the list before the update is sent, since screens react to it by
    // reading them.
    owner->AppendList(pages->List);
    // One update is sent even if both paths are meant, and none for a folder that is no longer
    // shown.
    if (owner == currentBrowseDataSource.get() || owner == BgmCurrentBrowseDataSource.get()) {
      auto* update = Ew::New<DataListUpdateEvent>();
      Forward(update);
    }
    return this;
  }
  if (auto* metadata = Ew::Cast<MetadataEvent>(event)) {
    MediaDataItem* item = metadata->Item;
    if (!item) EwPanicAnsi("Wrong data item type");
    // Only the answer to the latest question clears it. A late answer for an earlier item is still
    // forwarded but leaves the newer question open.
    if (item == metadataAsked.get()) metadataAsked = nullptr;
    auto* ready = Ew::New<MediaItem>();
    // Index carries the item's UID here, whereas ItemOf puts the position in the list there.
    // Receivers must not use this one as a position.
    ready->Index = item->UID;
    if (item->HasThumb()) ready->Thumb = item->Thumb.get();
    ready->Uri = item->Uri;
    ready->Title = item->Title;
    if (item->HasMetadata()) {
      ready->Metadata = item->Metadata.get();
      if (auto* picture = Ew::Cast<PictureMetadata>(item->Metadata)) {
        // Makes the date readable: "2020-01-31T10:00" has its "T" at 10 and becomes "2020-01-31
        // 10:00". The change is made in the item's own metadata, and a second pass finds no "T"
        // and leaves it alone.
        int32_t at = EwStringFindChar(picture->CreationDate, 'T', 0);
        if (at >= 0) picture->CreationDate = EwSetStringChar(picture->CreationDate, at, ' ');
      }
    }
    auto* forwarded = Ew::New<MetadataReadyEvent>();
    forwarded->Item = ready;
    Forward(forwarded);
    return this;
  }
  if (auto* picture = Ew::Cast<PictureEvent>(event)) {
    if (picture->Item.get() == wallpaperAsked.get()) wallpaperAsked = nullptr;
    Forward(event);
    return this;
  }
  if (auto* renderer = Ew::Cast<Events::DMRStatusEvent>(event)) {
    if (!dmrEnabled) return this;
    EwTrace("%s%i%i%s", EwNewStringAnsi("===========Media::DMRStatusEvent==========="), renderer->Code,
            renderer->SubCode, renderer->Url.get());
    // The fields of a pushed item are taken first, and the event's address and title are set after
    // them. The order matters: Uri, Title and Caption end up as the event gives them.
    if (auto* pushed = Ew::Cast<Media::DataItem>(renderer->Renderer)) {
      dmrItem.UID = pushed->UID;
      dmrItem.Bitmap = pushed->Bitmap;
      dmrItem.ThumbState = pushed->ThumbState;
      dmrItem.Thumb = pushed->Thumb;
      dmrItem.Uri = pushed->Uri;
      dmrItem.Title = pushed->Title;
      dmrItem.Caption = pushed->Caption;
    }
    dmrItem.Uri = renderer->Url;
    dmrItem.Title = renderer->Title;
    dmrItem.Caption = renderer->Title;
    // Set before forwarding, so that the receiver already sees renderer mode. Reset ends it.
    dmrMode = true;
    Forward(event);
    return this;
  }
  if (auto* controller = Ew::Cast<DmcEvent>(event)) {
    EwTrace("%s%s%i", EwNewStringAnsi("==================DmcEvent==============="), controller->Name.get(),
            controller->Code);
    // Controllers are not announced to the screens from here; the list is marked and its new state
    // shows when it is next read.
    controllerList.OnSetChanged(true);
    Trace("DMC list is changed");
    return nullptr;
  }
  return nullptr;
}

// --- Media ----------------------------------------------------------------

int32_t MediaWrapper::GetMediumCount() {
  if (!LibraryReady("GetMediumCount")) return 0;
  if (!mediumList.OnGetFirstList()) RequestMediumList();
  return mediumList.OnGetCount();
}

MediumDevice* MediaWrapper::GetMedium(int32_t index) {
  if (!LibraryReady("GetMedium")) return nullptr;
  return ConvertToMedium(Ew::Cast<RootDataItem>(mediumList.GetItemAtAbsolute(index)));
}

// Makes a new record on each call, so changing it does not touch the list. The item's class
// decides the type: servers and USB media are available, while optical and other roots become
// Other and unavailable. Null gives null, which lets callers pass a failed cast straight in.
MediumDevice* MediaWrapper::ConvertToMedium(RootDataItem* item) {
  if (!item) return nullptr;
  auto* medium = Ew::New<MediumDevice>();
  if (Ew::Cast<ServerRootDataItem>(item)) {
    medium->Type = MediumDevice::Server;
    medium->Available = true;
  } else if (Ew::Cast<UsbRootDataItem>(item)) {
    medium->Type = MediumDevice::Usb;
    medium->Available = true;
  } else {
    medium->Type = MediumDevice::Other;
    medium->Available = false;
  }
  medium->Name = item->Caption;
  medium->Id = item->UID;
  medium->Uri = item->Uri;
  return medium;
}

// The medium being browsed wins; the type set through SetCurMediumType counts only while there is
// none.
int32_t MediaWrapper::GetCurMediumType() const {
  if (currentMedium) return currentMedium->Type;
  return shortcutMediumType_;
}

void MediaWrapper::SetCurMediumType(int32_t type) { shortcutMediumType_ = type; }

// Finds the medium by name instead of by index. Only servers and USB media have a detailed record;
// other media and unknown names give null.
MediumDevice* MediaWrapper::GetMediumDetail(XString uri) {
  if (!LibraryReady("GetMediumDetail")) return nullptr;
  auto* entry = Ew::Cast<RootDataItem>(FindEntry(&mediumList, uri));
  if (!entry) {
    Trace("Can not find the server");
    return nullptr;
  }
  if (Ew::Cast<ServerRootDataItem>(entry)) {
    auto* server = Ew::New<MediaServer>();
    server->Type = MediumDevice::Server;
    server->MacAddress = EwNewStringAnsi("00:00:00:00:00:00");
    server->IpAddress = entry->IpAddr;
    server->Id = entry->UID;
    server->Name = entry->Title;
    server->Registered = true;
    server->Value1 = 1024;
    server->Value2 = 512;
    server->Available = true;
    server->IsUsb = false;
    return server;
  }
  if (Ew::Cast<UsbRootDataItem>(entry)) {
    auto* usb = Ew::New<UsbMediumDevice>();
    usb->Type = MediumDevice::Usb;
    usb->Port = EwNewStringAnsi("Port 1:1");
    usb->Id = entry->UID;
    usb->Name = entry->Title;
    usb->Value1 = 1024;
    usb->Value2 = 512;
    usb->IsUsb = true;
    usb->Available = true;
    return usb;
  }
  return nullptr;
}

XString MediaWrapper::ConvertRemovableCode(int32_t code) {
  // Only the low 16 bits decide, so 65778 (65536 + 242) gives "usba" just like 242. Codes outside
  // the five give null.
  switch (static_cast<uint16_t>(code)) {
    case 242: return EwNewStringAnsi("usba");
    case 243: return EwNewStringAnsi("usbb");
    case 244: return EwNewStringAnsi("usbc");
    case 245: return EwNewStringAnsi("usbd");
    case 246: return EwNewStringAnsi("mmc");
    default: return nullptr;
  }
}

bool MediaWrapper::RequestWakeOnLan(int32_t uid) {
  if (!LibraryReady("RequestWakeOnLan")) return false;
  int32_t count = mediumList.OnGetCount();
  for (int32_t i = 0; i < count; ++i) {
    ListWidgets::DataItem* item = mediumList.GetItemAtAbsolute(i);
    if (item && item->UID == uid && mediumList.ItemIsVisible(item)) {
      Trace("Call PSL to wake the device\n");
      return true;
    }
  }
  return false;
}

// --- Media servers --------------------------------------------------------

void MediaWrapper::GetMediaServerList() {
  if (!LibraryReady("GetMediaServerList")) return;
  GetMediumCount();
  // The new list is filled completely before it replaces serverList. Indexes given to
  // GetMediaServer and RegisterMediaServer refer to this snapshot until the next call.
  auto* servers = Ew::New<DataSource>();
  servers->Type = ListWidgets::DataSource::Dynamic;
  servers->ItemClass = &RootDataItem::EwClass;
  int32_t count = mediumList.OnGetCount();
  for (int32_t i = 0; i < count; ++i) {
    ListWidgets::DataItem* item = mediumList.GetItemAtAbsolute(i);
    // The entries stay the medium list's; the server list only refers to them.
    if (Ew::Cast<ServerRootDataItem>(item)) servers->Insert(item, nullptr, servers->OnGetLast());
  }
  serverList = servers;
}

// Zero until GetMediaServerList has built the list.
int32_t MediaWrapper::GetMediaServerCount() { return serverList ? serverList->OnGetCount() : 0; }

MediaServer* MediaWrapper::GetMediaServer(int32_t index) {
  if (!serverList) return nullptr;
  auto* entry = Ew::Cast<ServerRootDataItem>(serverList->GetItemAtAbsolute(index));
  if (!entry) return nullptr;
  auto* server = Ew::New<MediaServer>();
  server->Type = MediumDevice::Server;
  server->Id = entry->UID;
  server->Name = entry->Caption;
  server->Uri = entry->Uri;
  server->IpAddress = entry->IpAddr;
  server->MacAddress = entry->MacAddress;
  server->Available = true;
  int32_t registered = registeredServerList.OnGetCount();
  // A server counts as registered when its Uri is found in the Uri of a registered entry, compared
  // by whole path parts.
  for (int32_t i = 0; i < registered; ++i) {
    auto* known = Ew::Cast<Media::DataItem>(registeredServerList.GetItemAtAbsolute(i));
    if (known && UriNamesMatch(known->Uri, entry->Uri)) server->Registered = true;
  }
  return server;
}

// The index belongs to the list built by GetMediaServerList, not to the medium list. True is
// returned only if the registered list has grown by exactly one entry.
bool MediaWrapper::RegisterMediaServer(int32_t index) {
  if (!serverList || registeredServerList.OnGetCount() >= MaxRegisteredServers) return false;
  auto* copy = Ew::New<RootDataItem>();
  if (auto* entry = Ew::Cast<RootDataItem>(serverList->GetItemAtAbsolute(index))) {
    copy->Caption = entry->Caption;
    copy->Count = entry->Count;
    copy->UID = entry->UID;
    copy->Uri = entry->Uri;
    // The copy shares the library's object; its last holder frees it.
    copy->OnSetHandle(entry->Handle);
    copy->Title = entry->Title;
  }
  int32_t before = registeredServerList.OnGetCount();
  registeredServerList.Insert(copy, nullptr, registeredServerList.OnGetLast());
  return registeredServerList.OnGetCount() == before + 1;
}

// The index is a position in the registered list, which differs from the one RegisterMediaServer
// takes. Later entries move up after the removal.
bool MediaWrapper::UnRegisterMediaServer(int32_t index) {
  if (index < 0 || index >= registeredServerList.OnGetCount()) return false;
  registeredServerList.Remove(registeredServerList.GetItemAtAbsolute(index));
  return true;
}

bool MediaWrapper::UnRegisterMediaServerUri(XString uri) {
  if (EwGetStringLength(uri) == 0) return false;
  int32_t registered = registeredServerList.OnGetCount();
  for (int32_t i = 0; i < registered; ++i) {
    auto* known = Ew::Cast<Media::DataItem>(registeredServerList.GetItemAtAbsolute(i));
    // The same search as the registered flag of GetMediaServer.
    if (known && UriNamesMatch(known->Uri, uri)) return UnRegisterMediaServer(i);
  }
  return false;
}

int32_t MediaWrapper::GetRegisteredServerCount() { return registeredServerList.OnGetCount(); }

// Gives the registered entry itself, not a record made from it, so changes to it show in the list.
RootDataItem* MediaWrapper::GetRegisteredMeidaServer(int32_t index) {
  if (index < 0 || index >= registeredServerList.OnGetCount()) return nullptr;
  return Ew::Cast<RootDataItem>(registeredServerList.GetItemAtAbsolute(index));
}

// --- Media controllers ----------------------------------------------------

void MediaWrapper::RequestMediaControllorList() {
  Trace("RequestMediaControllorList, list will be get when GetMediaControllorCount() is called");
}

int32_t MediaWrapper::GetMediaControllorCount() { return controllerList.OnGetCount(); }

// The result is a record even if the index names no controller. Such a record keeps Available
// false and its type Unknown, which is how a caller tells it apart.
MediaControllor* MediaWrapper::GetMediaControllor(int32_t index) {
  auto* controller = Ew::New<MediaControllor>();
  if (auto* entry = Ew::Cast<DmcRootDataItem>(controllerList.GetItemAtAbsolute(index))) {
    controller->Id = entry->UID;
    controller->Name = entry->Caption;
    controller->Available = true;
    controller->Type = MediumDevice::Controller;
    controller->IpAddress = entry->IpAddr;
    controller->MacAddress = entry->MacAddress;
    controller->Approved = entry->Approved;
    EwTrace("%s%s%i", EwNewStringAnsi("DMC Mac and aprove "), entry->MacAddress.get(), entry->Approved);
  }
  return controller;
}

void MediaWrapper::RemoveMediaControllor() { controllerList.OnSetChanged(true); }

// --- Browsing -------------------------------------------------------------

ContainerDataSource* MediaWrapper::NewFolderSource(uint16_t kind) {
  Kind chosen;
  if (!KindOfBrowse(kind, &chosen)) {
    EwPrint("Unsupported media format\n");
    return nullptr;
  }
  // Creating a source also switches MediaFilter to its kind. An unsupported kind returns earlier
  // and leaves the filter as it was.
  MediaFilter = chosen.filter;
  return static_cast<ContainerDataSource*>(EwNewObjectIndirect(chosen.source, 0));
}

// The caller must have set Parent already, since it tells which folder is meant. Root is set
// before the first read.
void MediaWrapper::StartFolder(ContainerDataSource* source) {
  source->Root = Root;
  source->BrowsePending = false;
  // Reading entry 0 is what gets the listing under way; no other request is made here, so the read
  // must stay although its result serves only the trace.
  if (!source->GetItemAtAbsolute(0))
    Trace("MediaWrapper.RequestBrowseMedium(): GetItemAtAbsolute(0) return null ");
}

void MediaWrapper::RequestBrowseMedium(int32_t index, uint16_t kind) {
  if (!LibraryReady("RequestBrowseMedium")) return;
  // Made before the index is checked, because this sets MediaFilter and the stop below needs the
  // filter of the requested kind.
  nextBrowseDataSource = NewFolderSource(kind);
  // An index outside the list, such as -1, is the way to stop: the medium is forgotten and the
  // library stops the kind asked for. The browse path itself stays in place.
  if (index < 0 || index >= mediumList.OnGetCount()) {
    currentMedium = nullptr;
    PslMediaStop(globalPsl, MediaFilter);
    return;
  }
  auto* entry = Ew::Cast<RootDataItem>(mediumList.GetItemAtAbsolute(index));
  ContainerDataSource* source = nextBrowseDataSource;
  if (!entry || !source) return;
  source->Parent = entry;
  StartMedia(MediaFilter, nullptr);
  // A path of one folder has the same source as root, current and last. The chain of the medium
  // browsed before is let go here.
  rootBrowseDataSource = source;
  currentBrowseDataSource = source;
  lastBrowseDataSource = source;
  // A record of the medium, not its list entry. RequestBgmBrowse later uses its Uri to find the
  // entry again.
  currentMedium = ConvertToMedium(entry);
  StartFolder(source);
}

void MediaWrapper::RequestBrowseFolder(XString uri, uint16_t kind) {
  if (!LibraryReady("RequestBrowseFolder") || !currentBrowseDataSource) return;
  // Only the shown folder is searched. A file or an unknown name makes the cast null, and
  // OpenFolder then does nothing.
  OpenFolder(Ew::Cast<ContainerDataItem>(FindEntry(currentBrowseDataSource, uri)), kind);
}

void MediaWrapper::RequestBrowseFolderAt(int32_t index, uint16_t kind) {
  if (!LibraryReady("RequestBrowseFolderAt") || !currentBrowseDataSource) return;
  OpenFolder(Ew::Cast<ContainerDataItem>(currentBrowseDataSource->GetItemAtAbsolute(index)), kind);
}

void MediaWrapper::OpenFolder(ContainerDataItem* folder, uint16_t kind) {
  if (!folder) return;
  ContainerDataSource* source = NewFolderSource(kind);
  if (!source) return;
  source->Parent = folder;
  // The link has to be made before last moves on. In the other order the new source would become
  // its own Child, and walks along the chain would not end.
  if (lastBrowseDataSource) lastBrowseDataSource->Child = source;
  lastBrowseDataSource = source;
  currentBrowseDataSource = source;
  StartFolder(source);
}

void MediaWrapper::OnSetMediaSortMode(uint16_t mode) {
  // Setting the same mode again must not throw away the listing and ask for it anew.
  if (MediaSortMode == mode) return;
  MediaSortMode = mode;
  if (!pslInitialized || pslFailed) return;
  // The library gets the mode before the folder is reloaded, so that the new listing comes in the
  // new order. While the library is not running, only the field changes.
  PslMediaSetSortMode(globalPsl, mode);
  ReloadCurrentFolder();
}

void MediaWrapper::ReloadCurrentFolder() {
  // With no folder shown Renew gives null and nothing is asked for.
  if (ContainerDataSource* fresh = MediaPath(*this).Renew()) StartFolder(fresh);
}

bool MediaWrapper::BrowsePreviousFolder() {
  if (!MediaPath(*this).StepBack()) return false;
  // The folder's pages are what it held when it was listed, its folders'
  // counts with them: it is asked for again as it is now.
  ReloadCurrentFolder();
  return true;
}

bool MediaWrapper::IsInRootFolder() { return MediaPath(*this).AtRoot(); }

int32_t MediaWrapper::GetCurrentFolderDepth() { return Depth(rootBrowseDataSource, currentBrowseDataSource); }

XString MediaWrapper::GetCurrentFolder() { return MediaPath(*this).FolderTitle(); }

bool MediaWrapper::IsBrowseDataReady() { return MediaPath(*this).Ready(); }

int32_t MediaWrapper::GetMediaItemCount() { return MediaPath(*this).Count(); }

bool MediaWrapper::CurrentFolderAnswers() {
  // True is also the answer when there is nothing to ask about: library not started, no folder
  // shown or no parent entry. False therefore means that the library itself said the medium does
  // not answer.
  if (!pslInitialized || !currentBrowseDataSource) return true;
  auto* folder = Ew::Cast<DataItem>(currentBrowseDataSource->Parent);
  return !folder || PslMediaMediumAnswers(globalPsl, static_cast<uint32_t>(folder->Handle)) != 0;
}

MediaItem* MediaWrapper::ItemOf(ContainerDataSource* source, int32_t index, bool musicOnly) {
  auto* entry = Ew::Cast<Media::DataItem>(source->GetItemAtAbsolute(index));
  if (!entry) return nullptr;
  uint16_t type;
  if (Ew::Cast<ContainerDataItem>(entry)) type = MediaItem::Folder;
  else if (Ew::Cast<VideoDataItem>(entry)) type = MediaItem::Video;
  else if (Ew::Cast<MusicDataItem>(entry)) type = MediaItem::Music;
  else if (Ew::Cast<PictureDataItem>(entry)) type = MediaItem::Picture;
  else if (Ew::Cast<FlashDataItem>(entry)) type = MediaItem::Flash;
  else type = MediaItem::None;
  // For background music only folders and music pass, so a picture in the same folder gives null
  // there but an item on the media path.
  if (type == MediaItem::None || (musicOnly && type != MediaItem::Folder && type != MediaItem::Music)) {
    Trace(musicOnly ? ">>>>>MediaWrapper.GetBgmItam(): unknown media type, return a null item <<<<<"
                    : ">>>>>MediaWrapper.GetMeidaItam(): unknown media type, return a null item <<<<<");
    return nullptr;
  }
  auto* item = Ew::New<MediaItem>();
  item->Bitmap = entry->Bitmap.get();
  item->Uri = entry->Uri;
  item->Title = entry->Caption;
  // The position in the shown folder, so it can be handed back to SelectMediaItem or
  // RequestMetadata.
  item->Index = index;
  item->Flag = false;
  item->Type = type;
  return item;
}

MediaItem* MediaWrapper::GetMediaItem(int32_t index) {
  if (!currentBrowseDataSource) {
    Trace("currentBrowseDataSource is null");
    return nullptr;
  }
  return ItemOf(currentBrowseDataSource, index, false);
}

bool MediaWrapper::IsFolderItem(int32_t index) { return currentBrowseDataSource && MediaPath(*this).IsFolder(index); }

void MediaWrapper::SelectMediaItem(int32_t index) {
  if (currentBrowseDataSource && LibraryReady("SelectMediaItem")) MediaPath(*this).Select(index);
}

// True only means that the question was sent; the answer comes later as a MetadataReadyEvent.
// Folders have no metadata to ask for and give false.
bool MediaWrapper::RequestMetadata(int32_t index) {
  if (!currentBrowseDataSource) {
    Trace("currentBrowseDataSource is null");
    return false;
  }
  auto* item = Ew::Cast<MediaDataItem>(currentBrowseDataSource->GetItemAtAbsolute(index));
  if (!item || !LibraryReady("RequestMetadata")) return false;
  // Noted before the request, so that an answer can be matched even if it comes during the call.
  metadataAsked = item;
  item->RequestMetadata();
  return true;
}

// --- Background-music browsing ---------------------------------------------

void MediaWrapper::RequestBgmBrowse(XString uri) {
  // Background music is browsed on the medium chosen for the media path, so one must have been
  // opened first.
  if (!currentMedium || !LibraryReady("RequestBgmBrowse")) return;
  static const XChar kSlash[] = {'/', 0};
  // "/" starts again at the root of the medium, and so does any name while there is no path yet.
  // Otherwise the name is looked up in the shown music folder.
  if (BgmRootBrowseDataSource && EwCompString(uri, kSlash) != 0) {
    OpenBgmFolder(Ew::Cast<ContainerDataItem>(FindEntry(BgmCurrentBrowseDataSource, uri)));
    return;
  }
  auto* medium = Ew::Cast<RootDataItem>(FindEntry(&mediumList, currentMedium->Uri));
  if (!medium) return;
  auto* source = Ew::New<MusicContainerDataSource>();
  source->Parent = medium;
  // The music type is passed directly and MediaFilter stays untouched, so the media path keeps the
  // filter of its own kind.
  StartMedia(PSL_TYPE_MUSIC, nullptr);
  BgmRootBrowseDataSource = source;
  ShowBgmFolder(source);
}

void MediaWrapper::RequestBgmBrowseAt(int32_t index) {
  if (!currentMedium || !BgmCurrentBrowseDataSource || !LibraryReady("RequestBgmBrowseAt")) return;
  OpenBgmFolder(Ew::Cast<ContainerDataItem>(BgmCurrentBrowseDataSource->GetItemAtAbsolute(index)));
}

void MediaWrapper::OpenBgmFolder(ContainerDataItem* folder) {
  if (!folder) return;
  auto* source = Ew::New<MusicContainerDataSource>();
  source->Parent = folder;
  // As in OpenFolder, the link must come before ShowBgmFolder moves last to the new source.
  if (BgmLastBrowseDataSource) BgmLastBrowseDataSource->Child = source;
  ShowBgmFolder(source);
}

void MediaWrapper::ShowBgmFolder(MusicContainerDataSource* source) {
  BgmNextBrowseDataSource = source;
  BgmLastBrowseDataSource = source;
  BgmCurrentBrowseDataSource = source;
  StartFolder(source);
}

bool MediaWrapper::BrowseBgmPreviousFolder() {
  // One path object serves both steps: it refers to the bridge's fields, so Renew works on the
  // folder that StepBack has just made current.
  BrowsePath path = BgmPath(*this);
  if (!path.StepBack()) return false;
  // As for the media path: the folder as it is now.
  if (ContainerDataSource* fresh = path.Renew()) StartFolder(fresh);
  return true;
}

bool MediaWrapper::IsInBgmRootFolder() { return BgmPath(*this).AtRoot(); }

int32_t MediaWrapper::GetBgmCurrentFolderDepth() { return Depth(BgmRootBrowseDataSource, BgmCurrentBrowseDataSource); }

XString MediaWrapper::GetBgmCurrentFolder() { return BgmPath(*this).FolderTitle(); }

bool MediaWrapper::IsBgmBrowseDataReady() { return BgmPath(*this).Ready(); }

int32_t MediaWrapper::GetBgmItemCount() { return BgmPath(*this).Count(); }

MediaItem* MediaWrapper::GetBgmItem(int32_t index) {
  if (!BgmCurrentBrowseDataSource) {
    Trace("BgmCurrentBrowseDataSource is null");
    return nullptr;
  }
  return ItemOf(BgmCurrentBrowseDataSource, index, true);
}

bool MediaWrapper::IsBgmFolderItem(int32_t index) {
  if (!BgmCurrentBrowseDataSource) {
    Trace("currentBrowseDataSource is null");
    return false;
  }
  return BgmPath(*this).IsFolder(index);
}

void MediaWrapper::SelectBgmItem(int32_t index) {
  // Select acts on media items only, so the index of a folder is ignored.
  if (BgmCurrentBrowseDataSource && LibraryReady("SelectBgmItem")) BgmPath(*this).Select(index);
}

}  // namespace Media
