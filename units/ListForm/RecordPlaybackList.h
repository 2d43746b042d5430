// The recordings of one USB disk folder, one row each, in the recording
// playback screen. Resting on a row for half a second previews that
// recording; OK hands the row to the owner. An empty disk hides the list and
// tells the registered forms that there is nothing to play.
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"

namespace ListForm {

class RecordPlaybackListItemCourier : public ListCourier {
  EW_CLASS()
 public:
  RecordPlaybackListItemCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  Ew::String FilePath;
  int32_t ShowId = 0;
  int32_t LastPosition = 0;
};

class RecordPlaybackListItem : public ListItem {
  EW_CLASS()
 public:
  RecordPlaybackListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  Ew::String FilePath;
  int32_t ShowId = 0;
  int32_t LastPosition = 0;
};

class RecordPlaybackList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t PreviewDelay = 500;

  RecordPlaybackList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Loads the recordings of FolderPath in the set's sort order and sizes the
  // list; with none it hides itself and sends the no-media message.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void forceReload(XObject* sender) override;

  void DoFocus(XObject* sender);
  void StartToPlay(XObject* sender);
  void DoOnActivate(XObject* sender);
  // Stops the preview when one plays.
  void StopPreview();

  // The focused row, or null.
  RecordPlaybackListItem* FocusedItem() const;
  static XObject* GetRecordPlaybackItemData(ListDataSource* source, int32_t row);

  bool OnGetIsPlayOnFocus() const { return IsPlayOnFocus; }
  void OnSetIsPlayOnFocus(bool value) { IsPlayOnFocus = value; }
  bool OnGetIsPreviewStarted() const { return IsPreviewStarted; }
  void OnSetIsPreviewStarted(bool value) { IsPreviewStarted = value; }
  int32_t OnGetPrevFocusedItemIndex() const { return PrevFocusedItemIndex; }
  void OnSetPrevFocusedItemIndex(int32_t value) { PrevFocusedItemIndex = value; }
  void OnSetOnFocusChanged(XSlot value) { OnFocusChanged = value; }
  // OK on a row: the owner plays it (sender: the row).
  void OnSetOnItemActivate(XSlot value) { OnItemActivate = value; }

  bool Reloaded = false;
  bool IsPreviewStarted = false;
  bool IsPlayOnFocus = true;
  int32_t PlayingItemIndex = -1;
  Core::Timer PreviewTimer{this, 0};
  int32_t PrevFocusedItemIndex = -1;
  Forms::ImageIndicator PrevIndicator{this, 0};
  Forms::ImageIndicator NextIndicator{this, 0};
  Ew::String FolderPath;
  XSlot OnFocusChanged;
  XSlot OnItemActivate;
};

}  // namespace ListForm
