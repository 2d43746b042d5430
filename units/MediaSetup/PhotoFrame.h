// The photo frame and its menu pages: "Wallpaper Setup" with its preview,
// "Photo Edit" (rotate, delete) and the delete question, and the frame that
// shows the wallpaper full screen, moves it a little every five minutes and
// sends the set to standby after the automatic power-off time.
#pragma once

#include "units/Core/Timer.h"
#include "units/Media/ScalableImage.h"
#include "units/MediaSetup/ConfirmDialogs.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinControls.h"
#include "units/SubSystem/Menu.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

// A menu page with a picture preview and an Up/Down that wraps between the
// page's top and bottom controls.
class PreviewMenuTemplate : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  PreviewMenuTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  Forms::Ctrl* SelectUpper() override;
  Forms::Ctrl* SelectLower() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void DoActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;

  void OnSetCaption(XString value);
  XString OnGetCaption() const { return Caption; }
  void OnSetLowerestItem(Forms::Ctrl* value) { LowerestItem = value; }
  Forms::Ctrl* OnGetLowerestItem() const { return LowerestItem; }
  void OnSetUpperestItem(Forms::Ctrl* value) { UpperestItem = value; }
  Forms::Ctrl* OnGetUpperestItem() const { return UpperestItem; }

  Views::Rectangle BackgroundRect{this, 0};
  Views::Rectangle HeaderRect{this, 0};
  Views::Border PreviewBorder{this, 0};
  Views::MultilineText CaptionText{this, 0};
  Media::ScalableImage PreviewImage{this, 0};
  Ew::String Caption;
  Views::Image UpArrow{this, 0};
  Views::Image DownArrow{this, 0};
  Ew::Ref<Forms::Ctrl> LowerestItem;
  Ew::Ref<Forms::Ctrl> UpperestItem;

 protected:
  // Passes the page's own handling of a key on to the enclosing groups.
  XObject* FormHandling(Core::Event* event);
};

// The preview page that shows the wallpaper.
class PhotoFrameMenuTemplate : public PreviewMenuTemplate {
  EW_CLASS()
 public:
  PhotoFrameMenuTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // Decodes the wallpaper into WallpaperBitmap.
  void LoadWallpaper(XObject* sender);
  // Turns the decoded picture by the stored orientation and shows it.
  void Update(XObject* sender);
  bool IsDefaultWallpaper() const;

  Ew::Ref<Media::ExternalBitmap> WallpaperBitmap;
  Ew::String WallpaperPath;
};

// "Wallpaper Setup".
class PhotoFrameSetup : public PhotoFrameMenuTemplate {
  EW_CLASS()
 public:
  PhotoFrameSetup(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EwReInit() override;
  // Opens the frame.
  void DoStart(XObject* button);

  MenuSystem::SubMenuItem PhotoSelectItem{this, 0};
  MenuSystem::SubMenuItem PhotoEditItem{this, 0};
  SkinBin::Button StartButton{this, 0};
  MenuSystem::SubMenuItemValueSelect AutoPowerOffItem{this, 0};
};

// "Photo Edit": turn the user wallpaper by 90 degrees, or delete it.
class PhotoFrameEdit : public PhotoFrameMenuTemplate {
  EW_CLASS()
 public:
  PhotoFrameEdit(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EwReInit() override;
  void DoRotate(XObject* sender);
  void DoDelete(XObject* sender);

  MenuSystem::SubMenuItem DeleteItem{this, 0};
  MenuSystem::SubMenuItem RotateItem{this, 0};
};

// "Are you sure you want to delete?" over "Photo Edit".
class DeletePhotoFramePhotoDialog : public MediaPlayerConfirmDialogTemplate {
  EW_CLASS()
 public:
  DeletePhotoFramePhotoDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Open() override;
  void DoActivate_delete(XObject* button);

  SkinBin::OptionButton DeleteOption{this, 0};
};

// The wallpaper full screen.
class PhotoFrame : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t MovePeriod = 300000;

  PhotoFrame(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;

  void LoadWallpaper(XObject* sender);
  void Update(XObject* sender);
  // Every five minutes: the next step of the move pattern, and one tick
  // nearer the automatic power-off.
  void MoveTimerSlot(XObject* sender);

  Views::Image WallpaperImage{this, 0};
  Core::Timer MoveTimer{this, 0};
  int32_t MoveStep = 0;
  Ew::Ref<Media::ExternalBitmap> WallpaperBitmap;
  int32_t PowerOffCount = -1;
  Ew::String WallpaperPath;
};

// The stored wallpaper orientation; a value that is no quarter turn reads 0.
int32_t WallpaperOrientation();

}  // namespace MediaPlayer
