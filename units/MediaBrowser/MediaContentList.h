// The file and folder list of the media browse screens: the rows of the media
// bridge's current browse list. Resting on a file for half a second previews
// it; the metadata of the shown rows is asked for one row at a time.
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Media/MediaRecords.h"

namespace ListForm {

class MediaContentListItemCourier : public ListCourier {
  EW_CLASS()
 public:
  MediaContentListItemCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}
  Ew::Ref<Media::MediaItem> MediaItem;
};

// The row base shared with the photo grid.
class MediaListItem : public ListItem {
  EW_CLASS()
 public:
  MediaListItem(XObject* link, XHandle argument);
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  virtual void OnSetIsFolder(bool value) { IsFolder = value; }
  virtual void UpdateMetadata(Media::MediaItem* item);
  // Asks for the row's metadata when it still lacks it; true when asked.
  bool LoadMetadata();

  bool IsFolder = false;
  Ew::Ref<Media::MediaItem> MediaItem;
};

// The metadata loader the file list and the photo grid share: one request
// at a time, for the shown rows of `rows` in their order.
// Asks for the first shown row that lacks its metadata; true when one asked.
bool LoadFirstMissingMetadata(Core::Group& rows);
// Hands the answer to the shown row that asked for its item; that row, or
// null when none (it left the page meanwhile).
MediaListItem* TakeMetadataAnswer(Core::Group& rows, Media::MetadataReadyEvent* event);

class MediaContentListItem : public MediaListItem {
  EW_CLASS()
 public:
  MediaContentListItem(XObject* link, XHandle argument);
  void Refresh() override;
  void OnSetIsFolder(bool value) override;
  void UpdateMetadata(Media::MediaItem* item) override;
  // "hh:mm:ss" with the hours taken modulo 100; null below 0.
  static XString FormatDuration(int32_t seconds);

  bool IsLast = false;
  Views::Image FolderIcon{this, 0};
};

class MediaContentList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t PreviewDelay = 500;
  static constexpr int32_t ThumbnailPause = 100;

  MediaContentList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  void forceReload(XObject* sender) override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  virtual void DoOnActivate(XObject* sender);
  virtual void DoFocus(XObject* sender);
  virtual void UpdateGroupInfo();
  void UpdateContentInfo();
  void StartToPlay(XObject* sender);
  void StartRetrieveThumb(XObject* sender);
  void LoadItemMetadata();
  bool UpdateItemMetadata(Media::MetadataReadyEvent* event);
  // The focused row, or null.
  MediaContentListItem* FocusedItem() const;
  static XObject* GetMediaListItemData(ListDataSource* source, int32_t row);

  bool HasReloaded = false;
  bool LoadMetadataEnable = true;
  bool IsPreviewStarted = false;
  bool IsMetadataPending = false;
  bool IsPlayOnFocus = true;
  uint16_t Filter = 3;
  Ew::Ref<MediaContentListItem> LastItem;
  int32_t PreviewItemIndex = -1;
  Core::Timer PreviewTimer{this, 0};
  int32_t PrevFocusedItemIndex = -1;
  Forms::ImageIndicator PrevIndicatorView{this, 0};
  Forms::ImageIndicator NextIndicatorView{this, 0};
  Core::Timer ThumbTimer{this, 0};
};

}  // namespace ListForm
