#include "units/MediaSetup/Registration.h"

#include "units/MediaBrowser/EntryDialogs.h"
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
}

}  // namespace MediaPlayer
