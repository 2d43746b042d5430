// The browse lists of the media player: the media, the media controllers,
// the Music / Picture / Video entries of a medium, and a folder's contents
// by media kind. The folder and medium lists are external lists: they ask
// the media library for pages of entries and produce each item on demand.
#pragma once

#include <cstdint>

#include "units/ListWidgets/DataModel.h"
#include "units/Media/DataItems.h"
#include "units/Media/MediaRecords.h"

namespace Media {

class DataSource : public ListWidgets::DataSource {
  EW_CLASS()
 public:
  DataSource(XObject* link, XHandle argument) : ListWidgets::DataSource(link, argument) {}
  // The first item, walking from First, whose Uri contains `uri`; the walk
  // ends at a missing item, one that is no media item, or the loading item.
  Media::DataItem* SearchByUri(XString uri);
  Media::DataItem* Search(Media::DataItem* item);
  XClass OnGetItemClass() const { return ItemClass; }
  void OnSetItemClass(XClass value) { ItemClass = value; }

  XClass ItemClass = &MediaDataItem::EwClass;
};

// A folder's contents.
class ContainerDataSource : public DataSource {
  EW_CLASS()
 public:
  // Entries per page of a paging folder, and per block of one that does not page.
  static constexpr int32_t PageSize = 256;
  static constexpr int32_t BlockSize = 65536;

  ContainerDataSource(XObject* link, XHandle argument);
  ~ContainerDataSource() override;

  void OnSetChanged(bool value) override;
  int32_t OnGetCount() override;
  ListWidgets::DataItem* GetItemAtAbsolute(int32_t index) override;
  virtual DataItemList* OnGetFirstList();
  void OnSetFirstList(DataItemList* list) { FirstList = list; }

  // Appends a page of results that the library delivered for this list.
  void AppendList(DataItemList* list);
  ContainerDataItem* CreateContainer(XString uri, XString title, int32_t handle, int32_t count, bool canRecursiveScan,
                                     bool supportsPaging);
  MediaDataItem* CreateItem(XString uri, XString title, int32_t ignored, int32_t handle);
  uint16_t OnGetBrowseFilter() const { return BrowseFilter; }
  void OnSetBrowseFilter(uint16_t value) { BrowseFilter = value; }
  XClass OnGetContainerClass() const { return ContainerClass; }
  void OnSetContainerClass(XClass value) { ContainerClass = value; }
  ContainerDataSource* OnGetChild() const { return Child; }
  void OnSetChild(ContainerDataSource* value) { Child = value; }

  bool BrowsePending = false;
  // The library said that the folder's medium does not answer, and its
  // answer has not come since.
  bool MediumSilent = false;
  // A read of the folder's medium failed part-way: the entries are those
  // read before it.
  bool ReadCutShort = false;
  // The number of the last request to the library (0: none yet).
  std::uintptr_t BrowseNumber = 0;
  uint16_t BrowseFilter = 0;
  Ew::Ref<DataItemList> FirstList;
  XClass ContainerClass = &ContainerDataItem::EwClass;
  Ew::Ref<ContainerDataSource> Child;
};

class MusicContainerDataSource : public ContainerDataSource {
  EW_CLASS()
 public:
  MusicContainerDataSource(XObject* link, XHandle argument);
};

class PictureContainerDataSource : public ContainerDataSource {
  EW_CLASS()
 public:
  PictureContainerDataSource(XObject* link, XHandle argument);
};

class VideoContainerDataSource : public ContainerDataSource {
  EW_CLASS()
 public:
  VideoContainerDataSource(XObject* link, XHandle argument);
};

// A list of top-level entries.
class RootDataSource : public ContainerDataSource {
  EW_CLASS()
 public:
  RootDataSource(XObject* link, XHandle argument);
  RootDataItem* CreateRoot(XClass itemClass, XString uri, XString title, int32_t handle, int32_t count,
                           bool canRecursiveScan, XString ipAddress);
  virtual RootDataItem* CreateRootItem(XClass itemClass);
  bool OnGetHasCustomPlaylist() const { return HasCustomPlaylist; }
  void OnSetHasCustomPlaylist(bool value) { HasCustomPlaylist = value; }
  XClass OnGetItemMenuClass() const { return ItemMenuClass; }
  void OnSetItemMenuClass(XClass value) { ItemMenuClass = value; }
  XClass OnGetItemDataSourceClass() const { return ItemDataSourceClass; }
  void OnSetItemDataSourceClass(XClass value) { ItemDataSourceClass = value; }

  bool HasCustomPlaylist = true;
  XClass ItemMenuClass = nullptr;
  XClass ItemDataSourceClass = nullptr;
};

// The media present: fetched from the library on first use and again after
// Changed.
class MediumTopDataSource : public RootDataSource {
  EW_CLASS()
 public:
  MediumTopDataSource(XObject* link, XHandle argument) : RootDataSource(link, argument) {}
  DataItemList* OnGetFirstList() override;
  int32_t OnGetCount() override;
  void OnSetChanged(bool value) override;
  RootDataItem* CreateRootItem(XClass itemClass) override;
  bool OnGetDlnaEnabled();
  void OnSetDlnaEnabled(bool value) { DlnaEnabled = value; }

  bool DlnaEnabled = true;
};

// The media controllers of the home network, read from the library on first
// use and again after Changed.
class MediaControllorDataSource : public RootDataSource {
  EW_CLASS()
 public:
  MediaControllorDataSource(XObject* link, XHandle argument);
  DataItemList* OnGetFirstList() override;
  int32_t OnGetCount() override;
  void OnSetChanged(bool value) override;
  ListWidgets::DataItem* GetItemAtAbsolute(int32_t index) override;

  // The controllers read last, in the library's order.
  Ew::Ref<DataSource> Entries;
};

// The Music, Picture and Video entries of one medium, those it holds files of.
class MediaTopDataSource : public DataSource {
  EW_CLASS()
 public:
  MediaTopDataSource(XObject* link, XHandle argument);
  bool ItemIsVisible(ListWidgets::DataItem* item) override;
  // Format 1 music, 2 pictures, 3 movies.
  static bool isMediaFormatAvailable(RootDataItem* medium, int32_t format);

  MediaTopDataItem Music;
  MediaTopDataItem Picture;
  MediaTopDataItem Video;
};

// Hands the library's answers to the GUI: each answer becomes a
// DataItemList owned by the source that asked, broadcast to the bridge's
// root in a DataItemListEvent. An answer whose source is gone is freed.
void StartListDelivery();

}  // namespace Media
