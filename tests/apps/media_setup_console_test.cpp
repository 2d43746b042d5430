// The media player's set-up screens in the running application, reached
// from the console as at `make run`: the preferences' "Wallpaper Setup" and
// its photo frame, and the applications' media "Setup" page.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ge/GenScreenshot.h"
#include "menu_console_fixture.h"
#include "tests/support/xstring.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/xpm_playback.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "platform/set_root.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaSetup/ConfirmDialogs.h"
#include "units/MediaSetup/SelectBGMusic.h"
#include "units/MediaSetup/PhotoFrame.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"

namespace media_setup_console {

MenuSystem::MenuSystem* Menus() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data)) return menus;
  return nullptr;
}

// On the GUI thread: the class of the menu page with the focus and the text
// of its focused control, "frame" while the photo frame shows, else "none".
std::string FocusedPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_PhotoFrame)) return "frame";
  if (auto* question = Ew::Cast<MediaPlayer::MediaPlayerOpenConfirmDialog>(
          widgets->FindForm(WinIDs::WIN_ID_OpenConfirmDialog))) {
    auto* focused = Ew::Cast<Button::ButtonClass>(question->Focus.get());
    return "question / " + (focused ? TestSupport::A(focused->Text) : std::string("-"));
  }
  if (auto* format = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
          widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog)))
    return "confirm " + std::to_string(format->ConfirmType);
  MenuSystem::MenuSystem* menus = Menus();
  auto* page = menus ? Ew::Cast<SubSystem::MenuClass>(menus->Focus.get()) : nullptr;
  if (!page) return "none";
  std::string shown = EwClassOf(page)->Name;
  if (auto* control = Ew::Cast<Button::ButtonClass>(page->Focus.get())) shown += " / " + TestSupport::A(control->Text);
  return shown;
}

// On the GUI thread: the photo frame's wallpaper as shown, "frame W x H",
// once it is decoded; "no frame" without the frame.
std::string FrameWallpaper() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* frame = Ew::Cast<MediaPlayer::PhotoFrame>(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame));
  if (!frame) return "no frame";
  Media::ExternalBitmap* bitmap = frame->WallpaperBitmap;
  if (!bitmap || frame->WallpaperImage.Bitmap.get() != bitmap) return "frame";
  return "frame " + std::to_string(bitmap->PictureWidth) + " x " + std::to_string(bitmap->PictureHeight);
}

// The animated main menu is open and neither turns nor still has its arc to open.
bool MainMenuStill() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  return widgets->FindForm(WinIDs::WIN_ID_MainMenu) && !shell_test::MenusMoving();
}

// On the GUI thread: the music chooser and its folder line, else the quick
// menu pop-up with its focused item, else the photo viewer's state.
std::string MusicWalk() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* chooser = Ew::Cast<MediaPlayer::SelectBGMusicDialog>(widgets->FindForm(WinIDs::WIN_ID_BGM_SELECT))) {
    std::string shown = "chooser " + TestSupport::A(chooser->FolderText.String);
    if (ListForm::MediaContentListItem* row = chooser->MusicList.Visible ? chooser->MusicList.FocusedItem() : nullptr)
      shown += " at " + TestSupport::A(row->Text);
    return shown;
  }
  for (int32_t id : {WinIDs::WIN_ID_BGM_SETUP_MENU, WinIDs::WIN_ID_QuickMenu})
    if (auto* popup = widgets->FindForm(id)) {
      auto* item = Ew::Cast<Button::ButtonClass>(popup->Focus.get());
      return std::string(id == WinIDs::WIN_ID_QuickMenu ? "quick" : "music page") + " / " +
             (item ? TestSupport::A(item->Text) : std::string("-"));
    }
  auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleView));
  if (viewer) return viewer->IsSlideshow ? "show" : "single";
  auto* photos = Ew::Cast<MediaPlayer::PhotoListView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (photos && photos->MediaList.Visible && photos->MediaList.FocusedItem())
    return "list at " + TestSupport::A(photos->MediaList.FocusedItem()->Text);
  return photos ? "list" : "none";
}

// On the GUI thread: the photo browse screen ("grid", "list" or "none"),
// then the quick menu's focused item with its value and whether the quick
// menu holds the focus of its group.
std::string BrowseModeWalk() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  Primitives::KeyRoutingForm* photos = widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView);
  auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(photos);
  auto* list = Ew::Cast<MediaPlayer::PhotoListView>(photos);
  std::string shown = grid ? "grid" : list ? "list" : "none";
  // Until its folder is read a browse screen shows no entry and takes no keys.
  if ((grid && !(grid->PhotoGrid.Visible && grid->PhotoGrid.FocusedCell())) ||
      (list && !(list->MediaList.Visible && list->MediaList.FocusedItem())))
    shown += " (reading)";
  auto* quick = widgets->FindForm(WinIDs::WIN_ID_QuickMenu);
  if (!quick) return shown;
  shown += ", quick / ";
  if (auto* option = Ew::Cast<QuickMenu::QuickOptionItem>(quick->Focus.get()))
    shown += TestSupport::A(option->Text) + " " + TestSupport::A(option->ValueString);
  else if (auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(quick->Focus.get()))
    shown += TestSupport::A(item->Text);
  auto* group = quick->ParentGroup.get();
  if (group && group->Focus.get() != quick) shown += " (not focused)";
  return shown;
}

// On the GUI thread: "usb menu" while the USB media-player menu is open,
// else what `FocusedPage` shows.
std::string UsbWalk() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  for (int32_t i = 1; i <= widgets->Length(); ++i)
    if (Ew::Cast<MediaPlayer::USBMediaPlayerMenu>(widgets->GetNode(i)->data)) return "usb menu";
  return FocusedPage();
}

// On the GUI thread: whether the media bridge lists the disk.
std::string DiskListed(const char* disk) {
  Media::MediaWrapper* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
    if (Media::MediumDevice* medium = bridge->GetMedium(i); medium && TestSupport::A(medium->Name) == disk)
      return "listed";
  return "not listed";
}
// The set's own USB disk, and the sample disk beside it.
std::string UsbDiskListed() { return DiskListed("usba"); }
std::string SampleDiskListed() { return DiskListed("usbb"); }

// On the GUI thread: the photo grid with its mode and focused cell, else the
// focused menu page as `FocusedPage` shows it.
std::string ChooserWalk() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* grid = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView))) {
    std::string shown = grid->IsWallpaperSelect ? "chooser" : "grid";
    ListForm::PhotoGridItem* cell = grid->PhotoGrid.Visible ? grid->PhotoGrid.FocusedCell() : nullptr;
    if (cell && cell->MediaItem) shown += " at " + TestSupport::A(cell->MediaItem->Title);
    return shown;
  }
  if (Ew::Cast<MediaPlayer::PhotoListView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView))) return "list";
  return FocusedPage();
}

// The first bytes of a file of the set, or "" when it cannot be read.
std::string SetFileStart(const char* setPath, std::size_t length) {
  std::ifstream file(platform::set_path(setPath), std::ios::binary);
  std::string start(length, '\0');
  if (!file.read(start.data(), static_cast<std::streamsize>(length))) return "";
  return start;
}

class MediaSetupConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  static std::string Focused() { return ask_gui(FocusedPage); }
  // Down on the focused page until the row of that text has the focus.
  static ::testing::AssertionResult DownTo(const std::string& page, const std::string& row) {
    // The page first, so that no key meant for it goes to the one before.
    if (!shell_test::eventually([&page] { return Focused().rfind(page + " / ", 0) == 0; }))
      return ::testing::AssertionFailure() << page << " did not open: " << Focused();
    for (int move = 0; move < 20; ++move) {
      std::string seen = Focused();
      if (seen == page + " / " + row) return ::testing::AssertionSuccess();
      type("d\n");
      // One key at a time: keys typed ahead of the page would pass the row.
      if (!shell_test::eventually([&seen] { return Focused() != seen; })) break;
    }
    if (Focused() == page + " / " + row) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no row \"" << row << "\" on " << page << ": " << Focused();
  }
  // The key, a move at a time, until the walk shows `expected`.
  static ::testing::AssertionResult MoveUntil(std::string (*walk)(), const char* key, const std::string& expected) {
    for (int move = 0; move < 12; ++move) {
      std::string before = ask_gui(walk);
      if (before == expected) return ::testing::AssertionSuccess();
      type(std::string(key) + "\n");
      if (!shell_test::eventually([walk, &before] { return ask_gui(walk) != before; })) break;
    }
    std::string seen = ask_gui(walk);
    if (seen == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the walk shows \"" << seen << "\"";
  }
  static ::testing::AssertionResult DownUntil(const std::string& expected) { return MoveUntil(MusicWalk, "d", expected); }
  static ::testing::AssertionResult RightUntil(const std::string& expected) {
    return MoveUntil(ChooserWalk, "r", expected);
  }
  // The animated main menu's Preferences, then "Wallpaper Setup" on it.
  static ::testing::AssertionResult OpenWallpaperSetup() {
    OpenSettingsEntry(3);
    if (auto shown = ShowsOn(FocusedPage, "MenuSystem::PreferencesMenu / 3D Setup"); !shown) return shown;
    if (auto row = DownTo("MenuSystem::PreferencesMenu", "Wallpaper Setup"); !row) return row;
    type("ok\n");
    return ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Select");
  }
  // The set past its first-time set-up, its media read from the disks'
  // folders with the sample disk in.
  ::testing::AssertionResult StartWithSampleDisk() {
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    start();
    if (!gui_up(1)) return ::testing::AssertionFailure() << "the GUI did not come up";
    if (std::string why = platform::media::EnsureSampleDisk(); !why.empty())
      return ::testing::AssertionFailure() << why;
    FinishSetup();
    return ::testing::AssertionSuccess();
  }
  void TearDown() override {
      shell_test::MenuConsoleFixture::TearDown();
  }
  // A setting of the set, written on the GUI thread as its page would.
  static void Set(void (SkinBin::Wrapper::*setter)(int32_t), int32_t value) {
    ask_gui([setter, value] {
      (MainApp::DeviceInterface()->*setter)(value);
      return std::string();
    });
  }
  // The animated main menu's Settings arc, its entry of that number (0 the first).
  static void OpenSettingsEntry(int entry) {
    type("mainmenu\n");
    std::string keys = "u\n";
    for (int i = 0; i < entry; ++i) keys += "r\n";
    type_when(&MainMenuStill, keys + "ok\n");
  }
};

// The frame starts from the wallpaper set-up; Exit and TV each leave it,
// and the menus behind it, for television.
TEST_F(MediaSetupConsoleTest, PreferencesWallpaperSetupStartsThePhotoFrame) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  const std::string watched = shell::status_line().substr(0, shell::status_line().find(" clock="));
  for (const char* key : {"exit", "tv"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(OpenWallpaperSetup());
    if (std::string(key) == "exit") {
      EXPECT_TRUE(screenshot_taken("wallpaper_setup"));
    }
    type("r\n");
    ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Start"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(FocusedPage, "frame"));
    if (std::string(key) == "exit") {
      EXPECT_TRUE(screenshot_taken("photo_frame"));
    }
    type(std::string(key) + "\n");
    EXPECT_TRUE(ShowsOn(FocusedPage, "none"));
    EXPECT_TRUE(shell_test::eventually([&] {
      const std::string line = shell::status_line();
      return line.substr(0, line.find(" clock=")) == watched;
    })) << shell::status_line() << "\nnot " << watched;
  }
  stop();
}

// tower.jpg as the wallpaper: stored on its side (EXIF orientation 6), it
// shows upright in the frame, its pattern's red corner at the top left;
// rotated once on "Photo Edit", it fills the frame's height as a landscape
// picture, the red corner at the top right.
TEST_F(MediaSetupConsoleTest, TheWallpaperShowsUprightAndFillsTheFrameOnceRotated) {
  ASSERT_TRUE(StartWithSampleDisk());
  const std::string wallpaper = platform::set_path("/mnt/persistent/user_wallpaper.jpg");
  std::filesystem::create_directories(std::filesystem::path(wallpaper).parent_path());
  std::filesystem::copy_file(platform::set_path("/mnt/removable/usbb/Photos/tower.jpg"), wallpaper,
                             std::filesystem::copy_options::overwrite_existing);
  Set(&SkinBin::Wrapper::OnSetWallpaperOrientation, 0);
  auto red = [](std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
  };
  auto frame = [this](const std::string& name) {
    Gen::Image image;
    EXPECT_TRUE(screenshot_taken(name));
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(root_ + "/" + name + ".png", &image, &error)) << error;
    return [image](int x, int y) { return image.Pixels.empty() ? 0u : image.Pixels[static_cast<size_t>(y) * 960 + x]; };
  };
  struct Case {
    bool rotate;        // "Photo Edit", "Rotate" first
    const char* shown;  // the wallpaper's size as the frame shows it
    int left, right;    // the picture's columns on the screen
    bool cornerLeft;    // the red corner at the top left, else the top right
  } cases[] = {{false, "frame 1200 x 1600", 277, 682, true}, {true, "frame 1600 x 1200", 120, 840, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(OpenWallpaperSetup());
    if (c.rotate) {
      type("d\n");
      ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Edit"));
      type("ok\n");
      ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameEdit / Rotate"));
      type("ok\n");
      ASSERT_TRUE(shell_test::eventually([] {
        return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetWallpaperOrientation()); }) == "90";
      }));
      type("return\n");
    }
    ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Select"));
    type("r\n");
    ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Start"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(FrameWallpaper, c.shown));
    auto at = frame(std::string("wallpaper_") + (c.cornerLeft ? "upright" : "rotated"));
    EXPECT_EQ(at(c.left - 8, 270), 0xFF000000u) << "black beside the picture";
    EXPECT_NE(at(c.left + 8, 270), 0xFF000000u) << "the picture from x " << c.left;
    EXPECT_NE(at(c.right - 8, 270), 0xFF000000u) << "the picture up to x " << c.right;
    EXPECT_TRUE(red(at(c.cornerLeft ? c.left + 15 : c.right - 15, 15))) << std::hex << at(c.left + 15, 15);
    EXPECT_FALSE(red(at(c.cornerLeft ? c.right - 15 : c.left + 15, 15)));
    type("exit\n");
    ASSERT_TRUE(ShowsOn(FocusedPage, "none"));
  }
  EXPECT_EQ(ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetWallpaperOrientation()); }), "90");
  stop();
  Set(&SkinBin::Wrapper::OnSetWallpaperOrientation, 0);
  std::remove(wallpaper.c_str());
}

// A disk plugged in while the wallpaper page shows: the page offers the
// media player (the set's own disk is a FAT disk, which elsewhere, with the
// USB pop-up message off, is offered for formatting).
TEST_F(MediaSetupConsoleTest, ADiskPluggedInOnTheWallpaperPageIsOfferedToTheMediaPlayer) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("usb out\n");
  ASSERT_TRUE(OpenWallpaperSetup());
  type("usb in\n");
  EXPECT_TRUE(ShowsOn(FocusedPage, "question / Yes"));
  EXPECT_TRUE(screenshot_taken("usb_question"));
  type("exit\n");
  stop();
}

// As a new user would: MENU, Preferences, "Wallpaper Setup", "Photo Select";
// the set's one disk skips the device selection, the grid opens as the
// chooser although photos are browsed as a list, and OK on a picture copies
// it as the wallpaper and comes back to the page. A PNG is stored as JPEG.
TEST_F(MediaSetupConsoleTest, PhotoSelectChoosesTheWallpaperOnTheGrid) {
  ASSERT_TRUE(StartWithSampleDisk());
  std::remove(platform::set_path("/mnt/persistent/user_wallpaper.jpg").c_str());
  Set(&SkinBin::Wrapper::OnSetPhotoBrowseMode, 1);
  ASSERT_TRUE(OpenWallpaperSetup());
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(ChooserWalk).rfind("chooser at ", 0) == 0; }))
      << ask_gui(ChooserWalk);
  ASSERT_TRUE(RightUntil("chooser at Photos"));
  type("ok\n");
  ASSERT_TRUE(RightUntil("chooser at sunset.png"));
  EXPECT_TRUE(screenshot_taken("wallpaper_chooser"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Select"));
  EXPECT_EQ(SetFileStart("/mnt/persistent/user_wallpaper.jpg", 3), "\xFF\xD8\xFF") << "a JPEG file";
  EXPECT_EQ(ask_gui([] { return TestSupport::A(MainApp::MediaServices()->GetWallpaperPath()); }),
            "/mnt/persistent/user_wallpaper.jpg");
  // The page shows the new wallpaper: "Photo Edit" is open to it now.
  type_when_still("d\n");
  EXPECT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::PhotoFrameSetup / Photo Edit"));
  type("exit\n");
  stop();
  std::remove(platform::set_path("/mnt/persistent/user_wallpaper.jpg").c_str());
}

// The set's own disk, a FAT disk, plugged in with "USB Pop up Message" on:
// the media question comes first, Yes focused, and Yes opens the USB menu;
// pulling another disk leaves the question, pulling this one closes it; No
// brings the offer to format it; with auto start off nothing shows.
TEST_F(MediaSetupConsoleTest, UsbInOffersTheMediaPlayer) {
  ASSERT_TRUE(StartWithSampleDisk());
  type("usb out\n");
  ASSERT_TRUE(ShowsOn(UsbDiskListed, "not listed"));
  // The media menu's "USB Pop up Message", off on a new set.
  Set(&SkinBin::Wrapper::OnSetEnablePopMessage, 1);
  type("usb in\n");
  ASSERT_TRUE(ShowsOn(UsbWalk, "question / Yes"));
  // The sample disk beside it is pulled and put back.
  ASSERT_EQ(0, XPMSIM_UnplugDisk("usbb"));
  ASSERT_TRUE(ShowsOn(SampleDiskListed, "not listed"));
  EXPECT_EQ(ask_gui(UsbWalk), "question / Yes") << "another disk pulled";
  ASSERT_EQ(0, XPMSIM_PlugDisk("usbb"));
  ASSERT_TRUE(ShowsOn(SampleDiskListed, "listed"));
  type("usb out\n");
  ASSERT_TRUE(ShowsOn(UsbDiskListed, "not listed"));
  EXPECT_EQ(ask_gui(UsbWalk), "none") << "pulling the offered disk closes the question";
  type("usb in\n");
  ASSERT_TRUE(ShowsOn(UsbWalk, "question / Yes"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(UsbWalk, "usb menu"));
  type("exit\n");
  ASSERT_TRUE(ShowsOn(UsbWalk, "none"));
  type("usb out\nusb in\n");
  ASSERT_TRUE(ShowsOn(UsbWalk, "question / Yes"));
  type("r\nok\n");
  EXPECT_TRUE(ShowsOn(UsbWalk, "confirm " + std::to_string(NonMenuSystem::ConfirmTypeUSBDiskFAT32)));
  type("exit\n");
  ASSERT_TRUE(ShowsOn(UsbWalk, "none"));
  Set(&SkinBin::Wrapper::OnSetUSBSDAutoStart, 0);
  type("usb out\n");
  ASSERT_TRUE(ShowsOn(UsbDiskListed, "not listed"));
  type("usb in\n");
  ASSERT_TRUE(ShowsOn(UsbDiskListed, "listed"));
  EXPECT_EQ(ask_gui(UsbWalk), "none");
  stop();
}

// The quick menu over the photo grid: its "Browse Mode" switches to the
// list and back, the quick menu staying open with the focus each time.
TEST_F(MediaSetupConsoleTest, TheQuickMenusBrowseModeSwitchesThePhotoScreenBothWays) {
  ASSERT_TRUE(StartWithSampleDisk());
  Set(&SkinBin::Wrapper::OnSetPhotoBrowseMode, 0);
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nd\nok\n");
  ASSERT_TRUE(ShowsOn(BrowseModeWalk, "grid"));
  type("quick\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(BrowseModeWalk).rfind("grid, quick / ", 0) == 0; }))
      << ask_gui(BrowseModeWalk);
  for (int move = 0; move < 10 && ask_gui(BrowseModeWalk).find("Browse Mode") == std::string::npos; ++move) {
    std::string before = ask_gui(BrowseModeWalk);
    type("d\n");
    ASSERT_TRUE(shell_test::eventually([&before] { return ask_gui(BrowseModeWalk) != before; }));
  }
  std::string grid = ask_gui(BrowseModeWalk);
  ASSERT_EQ(grid.rfind("grid, quick / Browse Mode ", 0), 0u) << grid;
  type("r\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(BrowseModeWalk).rfind("list", 0) == 0; }))
      << ask_gui(BrowseModeWalk);
  std::string list = ask_gui(BrowseModeWalk);
  EXPECT_EQ(list.rfind("list, quick / Browse Mode ", 0), 0u) << list;
  EXPECT_EQ(list.find("not focused"), std::string::npos) << list;
  EXPECT_EQ(ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetPhotoBrowseMode()); }), "1");
  type("l\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(BrowseModeWalk).rfind("grid", 0) == 0; }))
      << ask_gui(BrowseModeWalk);
  EXPECT_EQ(ask_gui(BrowseModeWalk), grid);
  EXPECT_EQ(ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetPhotoBrowseMode()); }), "0");
  type("exit\n");
  stop();
}

TEST_F(MediaSetupConsoleTest, ApplicationsMediaPlayerSetupShowsUsbAutoStart) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  OpenSettingsEntry(2);
  ASSERT_TRUE(ShowsOn(FocusedPage, "MenuSystem::ApplicationsMenu / Widgets"));
  ASSERT_TRUE(DownTo("MenuSystem::ApplicationsMenu", "Media Player"));
  type("ok\n");
  ASSERT_TRUE(DownTo("MenuSystem::AppMediaPlayerMenu", "Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FocusedPage, "MediaPlayer::MediaPlayerSetupMenu / USB Auto Start"));
  EXPECT_TRUE(screenshot_taken("media_player_setup"));
  type("exit\n");
  stop();
}

// MENU, the media page's Photo row, a photo, OK for the show, then the quick
// menu's Background Music and its Select Music: the chooser opens over the
// running show, a song is chosen, and the show goes on with its music.
TEST_F(MediaSetupConsoleTest, SelectMusicOpensTheChooserOverARunningSlideShow) {
  ASSERT_TRUE(StartWithSampleDisk());
  // Photos browsed as a list.
  Set(&SkinBin::Wrapper::OnSetPhotoBrowseMode, 1);
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nd\nok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(MusicWalk).rfind("list at ", 0) == 0; }));
  ASSERT_TRUE(DownUntil("list at Photos"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] {
    std::string shown = ask_gui(MusicWalk);
    return shown.rfind("list at ", 0) == 0 && shown != "list at Photos";
  }));
  ASSERT_TRUE(DownUntil("list at beach.jpg"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MusicWalk, "single"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MusicWalk, "show"));
  type("quick\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(MusicWalk).rfind("quick / ", 0) == 0; }));
  ASSERT_TRUE(DownUntil("quick / Background Music"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MusicWalk, "music page / Background Music"));
  ASSERT_TRUE(DownUntil("music page / Select Music"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(MusicWalk).rfind("chooser / at ", 0) == 0; }))
      << ask_gui(MusicWalk);
  EXPECT_TRUE(screenshot_taken("music_chooser"));
  ASSERT_TRUE(DownUntil("chooser / at Music"));
  type("ok\n");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui(MusicWalk).rfind("chooser /Music at ", 0) == 0; }))
      << ask_gui(MusicWalk);
  type("ok\n");
  ASSERT_TRUE(ShowsOn(MusicWalk, "music page / Background Music"));
  EXPECT_TRUE(ask_gui([] { return std::string(MainApp::MediaServices()->IsBgmSelected() ? "chosen" : "none"); }) ==
              "chosen");
  type("exit\n");
  stop();
}

}  // namespace media_setup_console
