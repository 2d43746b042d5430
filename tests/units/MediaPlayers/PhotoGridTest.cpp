// The photo browser's thumbnail grid over folders of photos on the sample
// disk: its pages and arrows, the thumbnails fetched one request at a time,
// the focused photo's details, the way back from the viewer, the wallpaper
// chooser, the background music that cannot play and the browse-mode switch
// to the list and back.
#include <cstdio>
#include <functional>

#include "player_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/SkinControls/SkinArt.h"

namespace PlayerTests {

// The wallpaper set-up page the chooser returns to.
class WallpaperSetupProbe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t WindowId = 0x12000071;
  WallpaperSetupProbe(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WindowId;
    OnSetTimeOutValue(0);
  }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
    OpenMode = open ? open->OpenMode : -1;
  }
  int32_t OpenMode = -1;
};

}  // namespace PlayerTests

EW_DEFINE_CLASS(PlayerTests::WallpaperSetupProbe, NonMenuSystem::WidgetClass)

namespace PlayerTests {
namespace {

using ListForm::PhotoGridItem;
using MediaPlayer::PhotoMultiView;

std::string NumberedPhoto(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "p%03d.jpg", i);
  return name;
}

class PhotoGridTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    MediaPlayer::RegisterPlayers();
    MediaPlayer::RegisterPhotoViewer();
    device->PersistentData = MainApp::Store();
    // The setting tells every registered form of its change, as in the set.
    agent_ = Ew::New<SkinBin::EventAgent>();
    EwLockObject(agent_);
    agent_->MessageAgent = MainApp::Messages();
    device->EventAgent = agent_;
    device->OnSetPhotoBrowseMode(0);
  }
  void TearDown() override {
    device->EventAgent = nullptr;
    EwUnlockObject(agent_);
    MediaPlayer::RegisterWallpaperSetupClass(nullptr);
    PlayerTest::TearDown();
  }
  // A folder of `count` photos (and `folders` sub-folders) on the disk.
  void WriteFolder(const std::string& name, int count, int folders = 0) {
    const std::string folder = platform::set_path("/mnt/removable/usba/" + name);
    fs::create_directories(folder);
    if (count > 0) {
      ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/" + NumberedPhoto(0), 320, 240, 1, true), "");
    }
    for (int i = 1; i < count; ++i) fs::copy_file(folder + "/" + NumberedPhoto(0), folder + "/" + NumberedPhoto(i));
    for (int i = 0; i < folders; ++i) fs::create_directories(folder + "/sub" + std::to_string(i));
  }
  int32_t Disk() {
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "usba") return i;
    return -1;
  }
  // The grid on the disk's top folder, its first page settled.
  PhotoMultiView* OpenGrid(SubSystem::State* state = nullptr) {
    if (!state) {
      auto* selected = Ew::New<MediaPlayer::SelectedParam>();
      selected->MediumIndex = Disk();
      selected->ReturnClass = &DeviceProbe::EwClass;
      state = Ew::New<SubSystem::State>();
      state->Class = &PhotoMultiView::EwClass;
      state->Parameter = selected;
    }
    auto* grid = Ew::Cast<PhotoMultiView>(popups->ChangeState(state));
    if (grid) grid->PrevState = &DeviceProbe::EwClass;
    Play(100);
    return grid;
  }
  PhotoMultiView* Grid() { return Open<PhotoMultiView>(WinIDs::WIN_ID_PhotoMultiView); }
  PhotoGridItem* Focused() { return Grid() ? Grid()->PhotoGrid.FocusedCell() : nullptr; }
  std::string FocusedTitle() {
    PhotoGridItem* cell = Focused();
    return cell && cell->MediaItem ? A(cell->MediaItem->Title) : "(none)";
  }
  // Moves the focus right to the entry of that title and opens it with OK.
  bool Enter(const std::string& title) {
    for (int i = 0; i < 40 && FocusedTitle() != title; ++i) {
      Key(Core::Right);
      Play(20);
    }
    if (FocusedTitle() != title) return false;
    Key(Core::Ok);
    Play(150);
    return true;
  }
  // Lets the set's clock run until the condition holds, at most a minute of it.
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 6000 && !done(); ++i) Play(10);
    return done();
  }
  // Whether every shown photo cell shows its thumbnail.
  bool ThumbnailsShown() {
    PhotoMultiView* grid = Grid();
    if (!grid) return false;
    for (Core::View* view = grid->PhotoGrid.FirstView; view; view = view->NextView) {
      auto* cell = Ew::Cast<PhotoGridItem>(view);
      if (!cell || !cell->Visible || cell->IsFolder) continue;
      if (!cell->MediaItem || !cell->MediaItem->Thumb || cell->Bitmap.get() != cell->MediaItem->Thumb.get())
        return false;
    }
    return true;
  }
  static int MetadataRequests() {
    return static_cast<int>(TestSupport::MediaLibraryCalls("PslMediaRequestMetadata(").size());
  }

 private:
  SkinBin::EventAgent* agent_ = nullptr;
};

TEST_F(PhotoGridTest, PagesHoldTwentyEightPhotosWithArrowsTowardsTheOtherPages) {
  struct Case {
    int photos;
    int pages;
    int cellsOnLastPage;
  } cases[] = {{28, 1, 28}, {29, 2, 1}, {60, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.photos) + " photos");
    const std::string folder = "Grid" + std::to_string(c.photos);
    WriteFolder(folder, c.photos);
    PhotoMultiView* grid = OpenGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Enter(folder));
    ListForm::PhotoGridView& cells = grid->PhotoGrid;
    EXPECT_EQ(cells.PageCount, c.pages);
    EXPECT_EQ(cells.ItemNum, c.pages == 1 ? c.photos : 28);
    EXPECT_FALSE(cells.LeftArrow.Visible);
    EXPECT_EQ(cells.RightArrow.Visible, c.pages > 1);
    EXPECT_EQ(A(grid->ContentInfoText.String), "1/" + std::to_string(c.photos));
    // Cells stand 126 pixels apart in rows 96 pixels apart.
    Forms::Ctrl* eighth = cells.GetCtrlAt(8);
    ASSERT_NE(eighth, nullptr);
    EXPECT_EQ(eighth->Bounds.Point1.X, 24 + 126);
    EXPECT_EQ(eighth->Bounds.Point1.Y, 6 + 96);
    for (int page = 1; page < c.pages; ++page) {
      Key(Core::ChannelList);
      Play(20);
    }
    EXPECT_EQ(cells.CurrentPage, c.pages - 1);
    EXPECT_EQ(cells.ItemNum, c.cellsOnLastPage);
    EXPECT_EQ(cells.LeftArrow.Visible, c.pages > 1);
    EXPECT_FALSE(cells.RightArrow.Visible);
    Key(Core::Exit);
    Play(20);
    ASSERT_EQ(Grid(), nullptr);
  }
}

TEST_F(PhotoGridTest, ThumbnailsComeOneRequestAtATimeAHundredMillisecondsApart) {
  WriteFolder("Many", 30);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  // The top folder shows folders only: no metadata is asked for.
  EXPECT_EQ(MetadataRequests(), 0);
  PSLSIM_ClearCalls();
  ASSERT_TRUE(Enter("Many"));
  // The first answer comes 10 ms after its request; the next request goes
  // out 100 ms after that answer, never while one is outstanding.
  PSLSIM_ClearCalls();
  Play(60);
  EXPECT_EQ(MetadataRequests(), 0) << "the pause after the first answer";
  Play(60);
  EXPECT_EQ(MetadataRequests(), 1);
  Play(110 * 5);
  EXPECT_EQ(MetadataRequests(), 6);
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  // A photo cell holds its own thumbnail, shrunk into the cell.
  PhotoGridItem* cell = Focused();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Core::RectSize(cell->Thumbnail.Bounds).X, 112);
  EXPECT_EQ(Core::RectSize(cell->Thumbnail.Bounds).Y, 84);
  // Every cell of the page was asked for once, and nothing beyond it.
  PSLSIM_ClearCalls();
  Play(500);
  EXPECT_EQ(MetadataRequests(), 0);
  // The next page starts from placeholders and asks for its two photos.
  Key(Core::ChannelList);
  Play(20);
  EXPECT_EQ(grid->PhotoGrid.CurrentPage, 1);
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  EXPECT_EQ(MetadataRequests(), 2);
}

TEST_F(PhotoGridTest, PagingWhileARequestIsOutstandingAsksForTheNewPageAtOnce) {
  WriteFolder("Many", 40);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Many"));
  ASSERT_TRUE(WaitFor([] { return MetadataRequests() > 0; }));
  // Let the library be slow, page while the request is out.
  PSLSIM_SetFileDelay(300);
  PSLSIM_ClearCalls();
  Play(150);
  ASSERT_EQ(MetadataRequests(), 1);
  ASSERT_TRUE(grid->PhotoGrid.IsMetadataPending);
  Key(Core::ChannelList);
  Play(20);
  PSLSIM_SetFileDelay(10);
  PSLSIM_ClearCalls();
  // The answer for the old page finds no cell: the new page's first photo
  // is asked for in the same cycle, not a pause later, so a request is out
  // all the while.
  for (int step = 0; step < 100 && MetadataRequests() == 0; ++step) {
    Play(10);
    ASSERT_TRUE(grid->PhotoGrid.IsMetadataPending) << "after " << (step + 1) * 10 << " ms";
  }
  ASSERT_EQ(MetadataRequests(), 1);
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  EXPECT_EQ(grid->PhotoGrid.CurrentPage, 1);
}

TEST_F(PhotoGridTest, TheFocusedPhotoShowsItsNamePositionResolutionAndSize) {
  WriteFolder("Mixed", 3, 1);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Mixed"));
  // Folders come first: the folder shows its name and place only.
  EXPECT_EQ(FocusedTitle(), "sub0");
  EXPECT_EQ(Shown(grid->NameText), "sub0");
  EXPECT_EQ(Shown(grid->ContentInfoText), "1/4");
  EXPECT_EQ(Shown(grid->ResolutionText), "(hidden)");
  EXPECT_EQ(Shown(grid->FileSizeText), "(hidden)");
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  Key(Core::Right);
  Play(20);
  EXPECT_EQ(Shown(grid->NameText), NumberedPhoto(0));
  EXPECT_EQ(Shown(grid->ContentInfoText), "2/4");
  EXPECT_EQ(Shown(grid->ResolutionText), "Resolution: 320 X 240");
  EXPECT_EQ(Shown(grid->FileSizeText).rfind("File Size: ", 0), 0u) << Shown(grid->FileSizeText);
  EXPECT_NE(Shown(grid->FileSizeText), "File Size: ");
  // A picture whose size is not known keeps its name, place and size.
  auto* picture = Ew::Cast<Media::PictureMetadata>(Focused()->MediaItem->Metadata.get());
  ASSERT_NE(picture, nullptr);
  picture->PictureWidth = 0;
  grid->UpdateMediaInfo();
  EXPECT_EQ(Shown(grid->ResolutionText), "(hidden)");
  EXPECT_EQ(Shown(grid->NameText), NumberedPhoto(0));
  EXPECT_NE(Shown(grid->FileSizeText), "(hidden)");
  EXPECT_FALSE(grid->SpareInfoText.Visible);
}

// A picture that cannot be read (a 28-byte broken JPEG) has no resolution,
// but its file still tells its size.
TEST_F(PhotoGridTest, ABrokenPictureStillShowsItsFileSize) {
  WriteFolder("Mixed", 2);
  std::ofstream(platform::set_path("/mnt/removable/usba/Mixed/zz_broken.jpg"), std::ios::binary)
      << std::string("\xFF\xD8\xFF\xE0 broken picture, 28 bytes", 28);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Mixed"));
  for (int i = 0; i < 5 && FocusedTitle() != "zz_broken.jpg"; ++i) {
    Key(Core::Right);
    Play(20);
  }
  ASSERT_EQ(FocusedTitle(), "zz_broken.jpg");
  ASSERT_TRUE(WaitFor([&] { return !grid->PhotoGrid.IsMetadataPending; }));
  EXPECT_EQ(Shown(grid->NameText), "zz_broken.jpg");
  EXPECT_EQ(Shown(grid->ContentInfoText), "3/3");
  EXPECT_EQ(Shown(grid->ResolutionText), "(hidden)");
  EXPECT_EQ(Shown(grid->FileSizeText), "File Size: 28Byte");
}

// An empty folder shows no photo: nothing of the folder left stays on screen.
TEST_F(PhotoGridTest, AnEmptyFolderShowsNoFiguresOfTheFolderLeft) {
  WriteFolder("Mixed", 3, 1);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Mixed"));
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  Key(Core::Right);
  Play(20);
  ASSERT_EQ(Shown(grid->ContentInfoText), "2/4");
  ASSERT_NE(Shown(grid->FileSizeText), "(hidden)");
  Key(Core::Left);
  Play(20);
  ASSERT_TRUE(Enter("sub0"));
  EXPECT_FALSE(grid->PhotoGrid.Visible);
  for (Views::Text* text : {&grid->ContentInfoText, &grid->NameText, &grid->ResolutionText, &grid->FileSizeText})
    EXPECT_EQ(Shown(*text), "(hidden)");
}

// A name longer than its row ends with an ellipsis before the resolution
// beside it, in every language.
TEST_F(PhotoGridTest, ALongNameEndsBeforeTheResolutionBesideIt) {
  const std::string folder = platform::set_path("/mnt/removable/usba/Long");
  fs::create_directories(folder);
  const std::string name = "Holidays at the seaside with the whole family and the dog, summer of the long drought.jpg";
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/" + name, 4000, 3000, 1, true), "");
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Long"));
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  struct BackToEnglish {
    ~BackToEnglish() { EwSetLanguage(0); }
  } english;
  for (XLangId language : TestSupport::kScreenLanguages) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    grid->UpdateMediaInfo();
    Play(20);
    ASSERT_TRUE(grid->ResolutionText.Visible);
    EXPECT_EQ(A(grid->NameText.String), name);
    EXPECT_LE(grid->NameText.Bounds.Point2.X + TestSupport::kTextNeighbourGap, grid->ResolutionText.Bounds.Point1.X);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(grid), std::vector<std::string>{});
  }
}

// A folder's name too long for its tile ends with an ellipsis inside it,
// not cut in the middle of a letter at the tile's edge.
TEST_F(PhotoGridTest, ALongFolderNameEndsWithAnEllipsisInsideItsTile) {
  fs::create_directories(platform::set_path("/mnt/removable/usba/level-one-folder-very-long-name"));
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  for (int i = 0; i < 40 && FocusedTitle() != "level-one-folder-very-long-name"; ++i) {
    Key(Core::Right);
    Play(20);
  }
  PhotoGridItem* cell = Focused();
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->IsFolder);
  const Views::Text& caption = cell->CaptionText;
  const std::string shown = A(caption.DisplayedString);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
  EXPECT_EQ(shown.rfind("level-one-fold", 0), 0u) << shown;
  EXPECT_LE(caption.Font->GetTextWidth(caption.DisplayedString, 0, EwGetStringLength(caption.DisplayedString)),
            caption.Bounds.Point2.X - caption.Bounds.Point1.X);
  EXPECT_LE(caption.Bounds.Point2.X, cell->Bounds.Point2.X - cell->Bounds.Point1.X);
}

TEST_F(PhotoGridTest, BackFromTheViewerFocusesThePhotoItShowedLast) {
  WriteFolder("Sixty", 60);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(Enter("Sixty"));
  // Photo 35 is the seventh of page 2.
  Key(Core::ChannelList);
  Play(20);
  for (int i = 0; i < 6; ++i) {
    Key(Core::Right);
    Play(20);
  }
  ASSERT_EQ(FocusedTitle(), NumberedPhoto(34));
  Key(Core::Ok);
  Play(20);
  EXPECT_EQ(Grid(), nullptr) << "the viewer replaces the grid";
  auto* viewer = Open<MediaPlayer::PhotoSingleView>(WinIDs::WIN_ID_PhotoSingleView);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(WaitFor([viewer] { return viewer->PictureShown; }));
  Key(Core::Return);
  Play(100);
  grid = Grid();
  ASSERT_NE(grid, nullptr) << "Back returns to the grid";
  EXPECT_EQ(grid->PhotoGrid.CurrentPage, 1);
  EXPECT_EQ(FocusedTitle(), NumberedPhoto(34));
  EXPECT_EQ(Shown(grid->ContentInfoText), "35/60");
  EXPECT_TRUE(grid->PhotoGrid.LeftArrow.Visible);
  EXPECT_TRUE(grid->PhotoGrid.RightArrow.Visible);
}

TEST_F(PhotoGridTest, TheChooserCopiesThePictureAndReturnsWhenItsCopyIsDone) {
  WriteFolder("Walls", 3, 1);
  MediaPlayer::RegisterWallpaperSetupClass(&WallpaperSetupProbe::EwClass);
  PhotoMultiView* grid = OpenGrid(MediaPlayer::NewWallpaperChooserState(Disk()));
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->IsWallpaperSelect);
  EXPECT_TRUE(grid->PhotoSelectText.Visible);
  ASSERT_TRUE(Enter("Walls"));
  // OK on a folder browses into it, as when browsing.
  ASSERT_EQ(FocusedTitle(), "sub0");
  Key(Core::Ok);
  Play(100);
  EXPECT_NE(A(grid->FolderText.String).find("sub0"), std::string::npos) << A(grid->FolderText.String);
  Key(Core::Return);
  Play(100);
  ASSERT_TRUE(WaitFor([this] { return ThumbnailsShown(); }));
  // A picture answer before any choice, or for another picture, leaves the
  // chooser open.
  auto* other = Ew::New<Media::PictureDataItem>();
  other->UID = 99;
  root->DispatchEvent(Ew::New<Media::PictureEvent>()->Initialize(other));
  Play(20);
  ASSERT_EQ(Grid(), grid);
  const std::string wallpaper = platform::set_path("/mnt/persistent/user_wallpaper.jpg");
  fs::remove(wallpaper);
  device->OnSetWallpaperOrientation(2);
  Key(Core::Right);
  Play(20);
  ASSERT_EQ(FocusedTitle(), NumberedPhoto(0));
  Key(Core::Ok);
  Play(5);
  EXPECT_TRUE(grid->WallpaperItem) << "the copy runs";
  EXPECT_EQ(device->OnGetWallpaperOrientation(), 0);
  ASSERT_TRUE(WaitFor([this] { return Grid() == nullptr; }));
  auto* setup = Open<WallpaperSetupProbe>(WallpaperSetupProbe::WindowId);
  ASSERT_NE(setup, nullptr) << "the chooser returns to the set-up page";
  EXPECT_EQ(setup->OpenMode, Constants::MSG_FROM_NONMENUSYSTEM);
  EXPECT_TRUE(fs::is_regular_file(wallpaper));
  EXPECT_EQ(bridge->GetCurMedium(), nullptr) << "the medium is left";
  EXPECT_EQ(Open<MediaPlayer::PhotoSingleView>(WinIDs::WIN_ID_PhotoSingleView), nullptr);
}

TEST_F(PhotoGridTest, ProhibitedBackgroundMusicGoesOnToTheNextSong) {
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "music playing" : "no music");
    bridge->bgmPlaying = playing;
    PSLSIM_ClearCalls();
    auto* status = Ew::New<Events::StatusEvent>()->Initialize(1, 0, 0, 0, 0);
    EXPECT_EQ(grid->HandleEvent(status), grid) << "consumed";
    EXPECT_EQ(Commands(),
              playing ? std::vector<std::string>{"PslExternalSendNavCommand(21, 0, 0)"} : std::vector<std::string>{});
  }
  bridge->bgmPlaying = false;
}

TEST_F(PhotoGridTest, TheBrowseModeSettingSwitchesBetweenGridAndListOnTheSameMedium) {
  WriteFolder("Switch", 3);
  EXPECT_EQ(MediaPlayer::BrowseScreenOf(MediaPlayer::PHOTO), &PhotoMultiView::EwClass);
  PhotoMultiView* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  device->OnSetPhotoBrowseMode(1);
  Play(100);
  EXPECT_EQ(Grid(), nullptr);
  auto* list = Open<MediaPlayer::PhotoListView>(WinIDs::WIN_ID_PhotoMultiView);
  ASSERT_NE(list, nullptr) << "the list replaces the grid";
  EXPECT_EQ(list->PrevState, &DeviceProbe::EwClass);
  EXPECT_NE(bridge->GetCurMedium(), nullptr);
  EXPECT_TRUE(list->MediaList.Visible);
  EXPECT_EQ(MediaPlayer::BrowseScreenOf(MediaPlayer::PHOTO), &MediaPlayer::PhotoListView::EwClass);
  // Another list setting leaves the list alone; the grid setting brings the grid back.
  device->OnSetPhotoBrowseMode(1);
  Play(20);
  EXPECT_EQ(Open<MediaPlayer::PhotoListView>(WinIDs::WIN_ID_PhotoMultiView), list);
  device->OnSetPhotoBrowseMode(0);
  Play(100);
  grid = Grid();
  ASSERT_NE(grid, nullptr) << "the grid replaces the list";
  EXPECT_EQ(grid->PrevState, &DeviceProbe::EwClass);
  EXPECT_TRUE(grid->PhotoGrid.Visible);
}

}  // namespace
}  // namespace PlayerTests
