// The slide show's background-music chooser: the music folders and files
// of the browsed medium, opened from the quick menu's background-music page
// while the slide show goes on behind it.
#pragma once

#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/MediaContentList.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

class BGMListItem : public MediaContentListItem {
  EW_CLASS()
 public:
  BGMListItem(XObject* link, XHandle argument) : MediaContentListItem(link, argument) {}
};

// The background-music browse list of the media bridge: no preview, no
// metadata; OK hands the row to the chooser.
class BGMList : public MediaContentList {
  EW_CLASS()
 public:
  BGMList(XObject* link, XHandle argument);

  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void forceReload(XObject* sender) override;
  void DoOnActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;
  void UpdateGroupInfo() override {}
  static XObject* GetBgmListItemData(ListDataSource* source, int32_t row);
};

}  // namespace ListForm

namespace MediaPlayer {

class SelectBGMusicDialog : public MediaPlayerDialogTemplate {
  EW_CLASS()
 public:
  SelectBGMusicDialog(XObject* link, XHandle argument);

  // Starts the browse at the medium's top folder.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;

  // A folder opens; a music file's folder becomes the music of the show.
  void DoItemActivate(XObject* item);
  void UpdateList();
  void UpdateFolderInfo();
  // Values of 0 or more go to the waiting circle (1 shows, 0 clears it).
  void OnSetShowWaiting(int32_t value);
  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void ExitByDeviceRemoved();

  ListForm::BGMList MusicList{this, 0};
  Views::Image FolderIcon{this, 0};
  Views::Text FolderText{this, 0};
  int32_t ShowWaiting = -1;

 private:
  void LeaveToQuickMenu();
  // Hands a slide-show event to the photo viewer behind the dialog.
  XObject* PassToPhotoView(Core::Event* event);
};

}  // namespace MediaPlayer
