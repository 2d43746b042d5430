/*
 * Supplies the lists behind the media screens. Reading a folder entry that no page holds sends a
 * browse request and returns the shared loading item; the library answers through ReceiveList,
 * which finds the list by its request number and passes the page on, and AppendList chains the
 * page and ends the wait. StartListDelivery has to run before answers can arrive. The medium and
 * controller lists are instead read directly on first use and again after a change, while the
 * Music, Picture and Video list is fixed and hides what the medium does not offer.
 */
#include "units/Media/DataSources.h"

#include <cstdint>
#include <unordered_map>

#include "platform/psl.h"
#include "platform/psl_renderer.h"
#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"
#include "units/Core/Group.h"
#include "units/Media/MediaWrapper.h"
#include "units/Resources/Resources.h"

EW_DEFINE_CLASS(Media::DataSource, ListWidgets::DataSource)
EW_DEFINE_CLASS(Media::ContainerDataSource, Media::DataSource)
EW_DEFINE_CLASS(Media::MusicContainerDataSource, Media::ContainerDataSource)
EW_DEFINE_CLASS(Media::PictureContainerDataSource, Media::ContainerDataSource)
EW_DEFINE_CLASS(Media::VideoContainerDataSource, Media::ContainerDataSource)
EW_DEFINE_CLASS(Media::RootDataSource, Media::ContainerDataSource)
EW_DEFINE_CLASS(Media::MediumTopDataSource, Media::RootDataSource)
EW_DEFINE_CLASS(Media::MediaControllorDataSource, Media::RootDataSource)
EW_DEFINE_CLASS(Media::MediaTopDataSource, Media::DataSource)

namespace Media {

namespace {

XString SourceText(const char* text) { return EwNewStringAnsi(text); }

// The folder lists waiting for an answer, by the number of their request:
// the library hands the number back with the answer. A list's address would
// not do, since a new list is often made where a freed one was, and would
// take the answer meant for the freed one (the wrong folder's entries).
std::unordered_map<std::uintptr_t, ContainerDataSource*>& PendingBrowses() {
  static std::unordered_map<std::uintptr_t, ContainerDataSource*> pending;
  return pending;
}

std::uintptr_t NextBrowseNumber() {
  static std::uintptr_t last = 0;
  // Counts up from 1, so each request gets a number of its own and a late answer to an older
  // request finds no entry.
  return ++last;
}

MediaWrapper* Bridge() { return Ew::GetAutoObject<MediaWrapper>(Wrapper); }

// Hands a page to the bridge's root, or straight to its list without one.
void Deliver(DataItemList* page, ContainerDataSource* owner) {
  Core::Group* root = Bridge()->Root;
  if (!root) {
    owner->AppendList(page);
    return;
  }
  // The page travels as an event, and appending it to its owner is left to the bridge.
  CoreGroup__Broadcast(root, Ew::New<DataItemListEvent>()->Initialize(page));
}

void ReceiveList(void*, const PslList* list) {
  if (!list) return;
  // A list that is gone, or that asked again or no longer waits, gets no
  // answer: the library's list is freed.
  auto found = PendingBrowses().find(reinterpret_cast<std::uintptr_t>(list->owner));
  // The entry is not removed here, so a waiting word and the later answer to the same request both
  // find their list. The list's next request or its destructor removes it.
  ContainerDataSource* owner = found != PendingBrowses().end() ? found->second : nullptr;
  if (!owner || !owner->BrowsePending) {
    // A word that the medium does not answer holds no list of the library.
    if (list->state != PSL_LIST_WAITING) PslMediaDeleteObjectList(globalPsl, list->handle);
    return;
  }
  auto* page = Ew::New<DataItemList>();
  page->Handle = list->handle;
  page->Count = list->count;
  // The list found in the table, since list->owner holds only the request number and must not be
  // used as a pointer.
  page->Owner = owner;
  page->Start = list->start;
  page->Requested = list->requested;
  page->State = list->state;
  page->Total = list->total;
  Deliver(page, owner);
}

bool SupportsPaging(ListWidgets::DataItem* parent) {
  auto* folder = Ew::Cast<ContainerDataItem>(parent);
  // A parent that is missing or is no folder counts as not paging and is read in blocks.
  return folder && folder->SupportsPaging;
}

}  // namespace

// One callback serves all folder lists. Without it a list that has asked would go on showing the
// loading item.
void StartListDelivery() { PslMediaSetListCallback(&ReceiveList, nullptr); }

Media::DataItem* DataSource::SearchByUri(XString uri) {
  // An entry matches when its URI contains the wanted text, and the first match in list order is
  // returned.
  Media::DataItem* loading = GetLoadingDataItem();
  for (ListWidgets::DataItem* walk = OnGetFirst(); walk; walk = walk->OnGetNext()) {
    auto* item = Ew::Cast<Media::DataItem>(walk);
    // The loading item means that the entries from here on have not been delivered, so null can
    // also mean "not found yet".
    if (!item || item == loading) return nullptr;
    if (EwStringFind(item->Uri, uri, 0) >= 0) return item;
  }
  return nullptr;
}

Media::DataItem* DataSource::Search(Media::DataItem* item) { return item ? SearchByUri(item->Uri) : nullptr; }

ContainerDataSource::ContainerDataSource(XObject* link, XHandle argument) : DataSource(link, argument) {
  // External makes GetItemAtAbsolute read through the pages; with another type it falls back to
  // the base list.
  Type = External;
}

// A request may still be out when the list dies. With its entry gone, the answer finds no owner
// and is freed instead of reaching a dead list.
ContainerDataSource::~ContainerDataSource() { PendingBrowses().erase(BrowseNumber); }

void ContainerDataSource::OnSetChanged(bool value) { DataSource::OnSetChanged(value); }

DataItemList* ContainerDataSource::OnGetFirstList() { return FirstList; }

int32_t ContainerDataSource::OnGetCount() {
  // At -1 the count is taken from the parent folder and kept here, so that AppendList can lower it
  // without the folder item's figure coming back.
  if (Count == -1) {
    if (auto* folder = Ew::Cast<ContainerDataItem>(Parent)) {
      Count = folder->Count;
      return Count;
    }
  }
  return DataSource::OnGetCount();
}

// Answers from the page that covers the index; otherwise it asks the library for the part of the
// folder around it and returns the loading item. A list has one request out at a time: while it
// waits, a miss elsewhere sends nothing and has to be read again after the next Notify.
ListWidgets::DataItem* ContainerDataSource::GetItemAtAbsolute(int32_t index) {
  if (Type != External) return DataSource::GetItemAtAbsolute(index);
  DataItemList* first = OnGetFirstList();
  int32_t count = OnGetCount();
  // A medium not counted yet is no empty one: its first block is asked for
  // and tells how many entries it holds.
  const bool known = count != PSL_COUNT_NOT_KNOWN;
  if (known && count < 1) {
    EwTrace("%s%i", SourceText("Count -> "), count);
    auto* empty = Ew::New<DataItemList>();
    empty->Count = 0;
    empty->Owner = this;
    // The bridge appends the empty page, which tells the screens the folder is empty.
    Deliver(empty, this);
    return nullptr;
  }
  if (index < 0) return nullptr;
  for (DataItemList* page = first; page; page = page->Next) {
    // A page with Start 64 and Count 64 covers 64 to 127, so index 70 is its entry 6.
    if (index >= page->Start && index - page->Start < page->Count) {
      ListWidgets::DataItem* item = page->GetObjectAt(index - page->Start);
      // The UID is the position in the whole folder, not the one within the page.
      if (item) item->UID = index;
      return item;
    }
  }
  Media::DataItem* loading = GetLoadingDataItem();
  if (BrowsePending) return loading;
  // Only the local count is filled in, to get a sensible request size; the member stays unknown
  // until the first answer settles it in AppendList.
  if (!known) count = BlockSize;
  int32_t start = 0, size = count;
  // Rounds the index down to the start of its page or block. With a size of 50, index 120 gives
  // 120 / 50 * 50 = 100, so entries 100 to 149 are asked for. A folder shorter than that is asked
  // for whole, from 0.
  if (SupportsPaging(Parent)) {
    if (count >= PageSize) {
      start = index / PageSize * PageSize;
      size = PageSize;
    }
  } else if (count > BlockSize - 1) {
    start = index / BlockSize * BlockSize;
    size = BlockSize;
  }
  EwTrace("%s%i%i%i", SourceText(">>>>>ContainerDataSource.GetItemAtAbsolute(): call PslMediaRequestBrowse <<<<<"),
          static_cast<int32_t>(BrowseFilter), start, size);
  auto* folder = Ew::Cast<Media::DataItem>(Parent);
  // The old number goes before a new one is drawn, so that a late answer to the earlier request is
  // not taken for this one.
  PendingBrowses().erase(BrowseNumber);
  BrowseNumber = NextBrowseNumber();
  int32_t status = PslMediaRequestBrowse(globalPsl, reinterpret_cast<void*>(BrowseNumber),
                                         folder ? static_cast<uint32_t>(folder->Handle) : 0u, BrowseFilter, start, size);
  // A refused request is asked again on the next read instead of waiting for ever.
  if (status == 0) {
    // Set only once the library has accepted the request, so a refused one leaves neither a
    // waiting flag nor a table entry.
    BrowsePending = true;
    PendingBrowses()[BrowseNumber] = this;
  } else {
    EwTrace("%s%i", SourceText("PslMediaRequestBrowse() error, return"), status);
  }
  return loading;
}

void ContainerDataSource::AppendList(DataItemList* list) {
  if (!list) return;
  if (list->State == PSL_LIST_WAITING) {
    // No entries yet: the medium does not answer. The request stays out,
    // and its answer is appended when the medium answers.
    MediumSilent = true;
    Notify();
    return;
  }
  MediumSilent = false;
  if (list->State == PSL_LIST_CUT_SHORT) ReadCutShort = true;
  // Without a total from the library, the end of this block serves as the count: start 0 with 20
  // entries gives 20.
  if (Count == PSL_COUNT_NOT_KNOWN) Count = list->Total >= 0 ? list->Total : list->Start + list->Count;
  DataItemList* first = OnGetFirstList();
  // Pages are chained in the order they arrive, not by Start, because the user may jump about in
  // the folder. PageIndex therefore numbers arrivals, and a lookup has to test each page's range.
  if (!first) {
    OnSetFirstList(list);
    list->PageIndex = 0;
  } else {
    DataItemList* last = first;
    while (last->Next) last = last->Next;
    last->Next = list;
    list->PageIndex = last->PageIndex + 1;
  }
  list->Owner = this;
  // A block shorter than asked ends the folder there; a full block leaves
  // the count alone, so a paging folder keeps its tail (300 entries show 300).
  int32_t count = OnGetCount();
  // If 64 entries were asked for from 128 and 20 came, the end is 148, and a count of 300 drops to
  // 148. The count is only ever lowered here, and a page with Requested 0 skips the test.
  if (list->Requested > 0 && list->Count < list->Requested) {
    int32_t end = list->Start + list->Count;
    if (end < count) Count = end;
  }
  // Cleared before Notify, so that a screen reading on during the notification can already send
  // the next request.
  BrowsePending = false;
  Notify();
}

ContainerDataItem* ContainerDataSource::CreateContainer(XString uri, XString title, int32_t handle, int32_t count,
                                                        bool canRecursiveScan, bool supportsPaging) {
  auto* item = Ew::Cast<ContainerDataItem>(Make(ContainerClass));
  // Also reached when ContainerClass names something that is no folder class, since the cast then
  // gives null.
  if (!item) EwPanicAnsi("container class invalid");
  item->Uri = uri;
  item->Title = title;
  // Goes through the setter and not the field, so that the item's share in the library object is
  // counted.
  item->OnSetHandle(handle);
  item->Count = count;
  item->CanRecursiveScan = canRecursiveScan;
  item->SupportsPaging = supportsPaging;
  item->Caption = item->Title;
  item->group = this;
  return item;
}

// The unnamed third argument is not used: ItemClass alone decides what kind of file item is made.
MediaDataItem* ContainerDataSource::CreateItem(XString uri, XString title, int32_t, int32_t handle) {
  auto* item = Ew::Cast<MediaDataItem>(Make(ItemClass));
  if (!item) EwPanicAnsi("item class invalid");
  item->Uri = uri;
  item->Title = title;
  item->OnSetHandle(handle);
  item->Caption = item->Title;
  item->group = this;
  return item;
}

MusicContainerDataSource::MusicContainerDataSource(XObject* link, XHandle argument)
    : ContainerDataSource(link, argument) {
  // The filter goes out with each browse request. Item and folder class match it, so a folder
  // opened from this list is again a music list; the picture and video lists follow the same
  // pattern.
  BrowseFilter = 1;
  ItemClass = &MusicDataItem::EwClass;
  ContainerClass = &MusicContainerDataItem::EwClass;
}

PictureContainerDataSource::PictureContainerDataSource(XObject* link, XHandle argument)
    : ContainerDataSource(link, argument) {
  BrowseFilter = 2;
  ItemClass = &PictureDataItem::EwClass;
  ContainerClass = &PictureContainerDataItem::EwClass;
}

VideoContainerDataSource::VideoContainerDataSource(XObject* link, XHandle argument)
    : ContainerDataSource(link, argument) {
  BrowseFilter = 3;
  ItemClass = &VideoDataItem::EwClass;
  ContainerClass = &VideoContainerDataItem::EwClass;
}

RootDataSource::RootDataSource(XObject* link, XHandle argument) : ContainerDataSource(link, argument) {
  // With a count set from the start, OnGetCount does not take one from a parent item, which it
  // does only at -1.
  Count = 65536;
  ItemClass = &RootDataItem::EwClass;
  // Entries at this level are made by CreateRoot, so there is no folder class for CreateContainer
  // to use.
  ContainerClass = nullptr;
}

RootDataItem* RootDataSource::CreateRoot(XClass itemClass, XString uri, XString title, int32_t handle, int32_t count,
                                         bool canRecursiveScan, XString ipAddress) {
  // Made through the virtual hook, so that MediumTopDataSource can put in a class of its own.
  RootDataItem* item = CreateRootItem(itemClass);
  if (!item) EwPanicAnsi("root class invalid");
  item->Uri = uri;
  item->OnSetHandle(handle);
  item->Title = title;
  item->Count = count;
  item->CanRecursiveScan = canRecursiveScan;
  item->Caption = item->Title;
  item->group = this;
  item->IpAddr = ipAddress;
  // An item whose constructor chose a list class, as the top media do, keeps it; others get this
  // list's default.
  if (!item->DataSourceClass) item->DataSourceClass = ItemDataSourceClass;
  return item;
}

RootDataItem* RootDataSource::CreateRootItem(XClass itemClass) {
  return Ew::Cast<RootDataItem>(Make(itemClass));
}

DataItemList* MediumTopDataSource::OnGetFirstList() {
  if (!FirstList) {
    auto* list = Ew::New<DataItemList>();
    list->Count = 0;
    PslList filled{};
    // If the call fails, the empty list is kept all the same, and the library is not asked again
    // until OnSetChanged(true) drops it.
    if (PslMediaGetMediumList(globalPsl, 0, &filled) == 0) {
      list->Handle = filled.handle;
      list->Count = filled.count;
      list->Requested = filled.count;
    }
    // Read together with the list, so that the flag describes the moment the list was made.
    DlnaEnabled = Bridge()->dlnaEnabled;
    list->Owner = this;
    FirstList = list;
  }
  return FirstList;
}

int32_t MediumTopDataSource::OnGetCount() { return OnGetFirstList()->Count; }

void MediumTopDataSource::OnSetChanged(bool value) {
  // Dropped before the base call, so that whoever reads the list from there on fetches a fresh
  // one.
  if (value) FirstList = nullptr;
  RootDataSource::OnSetChanged(value);
}

RootDataItem* MediumTopDataSource::CreateRootItem(XClass itemClass) {
  // Swaps the class for the one that opens into Music, Picture and Video. The comparison is exact,
  // so other classes, derived ones included, pass through unchanged.
  if (itemClass == &UsbRootDataItem::EwClass) itemClass = &UsbTopDataItem::EwClass;
  else if (itemClass == &ServerRootDataItem::EwClass) itemClass = &ServerTopDataItem::EwClass;
  else if (itemClass == &OpticalRootDataItem::EwClass) itemClass = &OpticalTopDataItem::EwClass;
  return RootDataSource::CreateRootItem(itemClass);
}

bool MediumTopDataSource::OnGetDlnaEnabled() {
  // Called for its effect: DlnaEnabled is filled in while the list is made.
  OnGetFirstList();
  return DlnaEnabled;
}

MediaControllorDataSource::MediaControllorDataSource(XObject* link, XHandle argument)
    : RootDataSource(link, argument) {
  ItemClass = &DmcRootDataItem::EwClass;
}

DataItemList* MediaControllorDataSource::OnGetFirstList() {
  if (!FirstList) {
    auto* list = Ew::New<DataItemList>();
    list->Count = 0;
    list->Owner = this;
    // The items live in this inner list, while FirstList carries only their count and marks that
    // the fetch was done.
    auto* entries = Ew::New<DataSource>();
    entries->Type = ListWidgets::DataSource::Dynamic;
    entries->ItemClass = &DmcRootDataItem::EwClass;
    int32_t count = 0;
    if (globalPsl && PslMediaControllerCount(globalPsl, &count) == 0) {
      for (int32_t i = 0; i < count; ++i) {
        PslController found{};
        // Stops at the first controller that cannot be read. If number 2 of 5 fails, items 0 and 1
        // remain and Count is 2.
        if (PslMediaGetController(globalPsl, i, &found) != 0) break;
        auto* item = Ew::Cast<DmcRootDataItem>(Make(&DmcRootDataItem::EwClass));
        item->Title = EwNewStringUtf8(found.name);
        item->Caption = item->Title;
        item->IpAddr = EwNewStringAnsi(found.ip);
        item->Initialize(nullptr, EwNewStringAnsi(found.mac), found.approved != 0);
        item->UID = i;
        entries->Insert(item, nullptr, entries->OnGetLast());
        // Set after the insertion, so that the item names this list and not the inner one that
        // holds it.
        item->group = this;
        list->Count = i + 1;
      }
    }
    Entries = entries;
    FirstList = list;
    EwTrace("%s%i", SourceText("Get DMC list, cout = "), list->Count);
  }
  return FirstList;
}

ListWidgets::DataItem* MediaControllorDataSource::GetItemAtAbsolute(int32_t index) {
  // Makes sure that Entries belongs to the current fetch before it is read.
  OnGetFirstList();
  return Entries ? Entries->GetItemAtAbsolute(index) : nullptr;
}

int32_t MediaControllorDataSource::OnGetCount() { return OnGetFirstList()->Count; }

void MediaControllorDataSource::OnSetChanged(bool value) {
  // Entries stays until the next read, which replaces it together with FirstList.
  if (value) FirstList = nullptr;
  RootDataSource::OnSetChanged(value);
}

MediaTopDataSource::MediaTopDataSource(XObject* link, XHandle argument)
    : DataSource(link, argument), Music(this, 0), Picture(this, 0), Video(this, 0) {
  auto* bitmap =
      static_cast<Resources::Bitmap*>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass));
  struct Row {
    MediaTopDataItem* item;
    int32_t uid;
    const char* caption;
    XClass dataSource;
  } rows[] = {{&Music, 1, "Music", &MusicContainerDataSource::EwClass},
              {&Picture, 2, "Picture", &PictureContainerDataSource::EwClass},
              {&Video, 3, "Video", &VideoContainerDataSource::EwClass}};
  for (const Row& row : rows) {
    // The numbers 1 to 3 must match the cases in isMediaFormatAvailable, since ItemIsVisible
    // passes the UID as the format.
    row.item->UID = row.uid;
    row.item->Caption = SourceText(row.caption);
    row.item->DataSourceClass = row.dataSource;
    row.item->Bitmap = bitmap;
  }
  // The items are members of this list and are linked by hand, so they live exactly as long as it
  // does.
  Music.Next = &Picture;
  Picture.Next = &Video;
  First = &Music;
}

bool MediaTopDataSource::ItemIsVisible(ListWidgets::DataItem* item) {
  // The entry stays in the chain and is only reported as hidden, so the answer can change when the
  // medium's content does.
  return item && isMediaFormatAvailable(Ew::Cast<RootDataItem>(Parent), item->UID);
}

bool MediaTopDataSource::isMediaFormatAvailable(RootDataItem* medium, int32_t format) {
  auto* availability = Ew::New<MediaAvailability>();
  PslAvailability counts{};
  // The library is asked anew at each call; a missing medium is passed as handle 0.
  if (PslMediaGetAvailabilityPerMedium(globalPsl, medium ? static_cast<uint32_t>(medium->Handle) : 0u, &counts) == 0) {
    availability->Value = counts.value;
    // The order must match the rows of the library's counts: row 0 goes to music, 1 to pictures, 2
    // to movies, 3 to Flash and 4 to AVCHD.
    MediaCount* records[] = {&availability->Music, &availability->Pictures, &availability->Movies, &availability->Flash,
                             &availability->Avchd};
    for (int kind = 0; kind < 5; ++kind)
      for (int counter = 0; counter < 4; ++counter) records[kind]->Counters[counter] = counts.counts[kind][counter];
  }
  switch (format) {
    case 1: return availability->isMusicAvailable();
    case 2: return availability->arePicturesAvailable();
    case 3: return availability->areMoviesAvailable();
    default: return false;
  }
}

}  // namespace Media
