#include "units/MediaSetup/Registration.h"

#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaSetup/ConfirmDialogs.h"
#include "units/MediaSetup/PhotoFrame.h"
#include "units/MediaSetup/SelectBGMusic.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/MediaScreens.h"
#include "units/ProductWrapper/MediaViews.h"

namespace MediaPlayer {

namespace {

XObject* NewMediumParam(int32_t medium) {
  auto* selected = Ew::New<SelectedParam>();
  selected->ItemIndex = medium;
  return selected;
}

}  // namespace

void RegisterMediaSetup() {
  SkinBin::MediaViews views = SkinBin::GetMediaViews();
  views.OpenConfirmDialog = &MediaPlayerOpenConfirmDialog::EwClass;
  views.NewSelectedParam = &NewMediumParam;
  // Yes on the USB question opens the USB media-player menu.
  RegisterUSBMediaPlayerMenu(&USBMediaPlayerMenu::EwClass);
  SkinBin::SetMediaViews(views);
  MenuSystem::MediaScreens screens = MenuSystem::RegisteredMediaScreens();
  screens.MediaPlayerSetup = &MediaPlayerSetupMenu::EwClass;
  screens.SelectMusic = &SelectBGMusicDialog::EwClass;
  screens.WallpaperSetup = &PhotoFrameSetup::EwClass;
  screens.PhotoFrame = &PhotoFrame::EwClass;
  MenuSystem::RegisterMediaScreens(screens);
  // "Photo Select" chooses the wallpaper on the photo grid, and the device
  // selection goes back to the page as to a page of its own.
  RegisterWallpaperSetupClass(&PhotoFrameSetup::EwClass);
  RegisterDeviceSelectReturnPage(&PhotoFrameSetup::EwClass);
}

}  // namespace MediaPlayer
