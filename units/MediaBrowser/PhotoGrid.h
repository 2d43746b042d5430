// The thumbnail grid of the photo browser: pages of 7 x 4 cells over the
// media bridge's browse list. Each cell starts with a placeholder; the grid
// then asks for the metadata of one shown cell at a time, 100 ms apart, and
// each answer brings that cell's thumbnail.
#pragma once

#include "units/Core/Timer.h"
#include "units/ListForm/GridView.h"
#include "units/Media/ScalableImage.h"
#include "units/MediaBrowser/MediaContentList.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"

namespace ListForm {

class PhotoGridItem : public MediaListItem {
  EW_CLASS()
 public:
  PhotoGridItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  void Refresh() override;
  void OnSetIsFolder(bool value) override;
  void UpdateMetadata(Media::MediaItem* item) override;
  void OnSetBitmap(Resources::Bitmap* value);

  Media::ScalableImage Thumbnail{this, 0};
  Ew::Ref<Resources::Bitmap> Bitmap;
};

class PhotoGridView : public GridView {
  EW_CLASS()
 public:
  static constexpr int32_t ThumbnailPause = 100;

  PhotoGridView(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void forceReload(XObject* sender) override;
  void updateScrollBars(XObject* sender = nullptr) override;

  void DoFocus(XObject* sender);
  void DoOnActivate(XObject* sender);
  void StartRetrieveThumb(XObject* sender);
  void LoadItemMetadata();
  // Takes a metadata answer: true when a shown cell was waiting for it.
  bool UpdateItemMetadata(Media::MetadataReadyEvent* event);
  // Shows the page of the 0-based row and focuses its cell.
  void FocusItem(int32_t index);
  // The focused cell, or null.
  PhotoGridItem* FocusedCell() const;

  bool IsMetadataPending = false;
  uint16_t Filter = 2;
  Views::Image RightArrow{this, 0};
  Views::Image LeftArrow{this, 0};
  SkinBin::FocusFrame CellFocusFrame{this, 0};
  Core::Timer ThumbTimer{this, 0};
};

}  // namespace ListForm
