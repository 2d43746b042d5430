// The photo browser as a paged grid of thumbnails, and the same screen as
// the wallpaper set-up's picture chooser: OK on a picture then copies it as
// the user wallpaper and goes back to the set-up page once the copy is done.
#pragma once

#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoGrid.h"

namespace SubSystem {
class State;
}

namespace MediaPlayer {

class PhotoMultiView : public MediaPlayerTemplate {
  EW_CLASS()
 public:
  PhotoMultiView(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void LaunchFullScreenPlayer(XObject* sender) override;
  void UpdateMediaInfo() override;
  void UpdateMediaList() override;
  ListForm::MediaListItem* GetFocusItem() override;
  void HideMediaInfo() override;
  void ShowHelpBar() override;

  bool IsWallpaperSelect = false;
  Views::Text SpareInfoText{this, 0};
  Views::Text ResolutionText{this, 0};
  Views::Text NameText{this, 0};
  ListForm::PhotoGridView PhotoGrid{this, 0};
  Ew::Ref<ListForm::MediaListItem> WallpaperItem;
  Views::Text PhotoSelectText{this, 0};

 private:
  // Fits the header and the position line to their texts.
  void LayOutTexts();
  // Gives the name the row up to the resolution beside it.
  void FitName();
  // The copy of the chosen picture is done: back to the set-up page.
  void FinishWallpaperSelect();
};

// The set-up page the chooser returns to lives in a higher unit, which
// registers its class at start; null withdraws it.
void RegisterWallpaperSetupClass(XClass setupPage);
XClass WallpaperSetupClass();

// Opens the grid as the wallpaper chooser over the medium at `mediumIndex`
// of the media bridge's medium list; it returns to the registered set-up
// page when a copy is done, or goes back as a browse screen does.
SubSystem::State* NewWallpaperChooserState(int32_t mediumIndex);

// Replaces one photo browse screen by the other on the same medium, as a
// change of the "PhotoBrowseMode" setting asks.
void SwitchPhotoBrowser(MediaPlayerTemplate& from, XClass to);

// The photo browse screen the "PhotoBrowseMode" setting asks for: the grid
// for 0, the list otherwise.
XClass PhotoBrowseScreen();

}  // namespace MediaPlayer
