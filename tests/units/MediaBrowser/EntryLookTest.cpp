// How the way into the media player and the browse lists look: the device
// selection, the USB media-player menu, the device information, and the
// movie, music and photo lists in a folder of the sample disk, the music
// list also in its folder of accented names; and every text of theirs fits
// in English, French and Spanish.
#include "entry_fixture.h"

#include "ge/GenScreenshot.h"
#include "tests/support/screen_checks.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace EntryTests {
namespace {

class EntryLookTest : public EntryTest {
 protected:
  static constexpr const char* kLongFolder = "Films of the summer holidays at the seaside with the whole family";
  // The video plane beneath the on-screen display, black with no picture.
  void SetUp() override {
    EntryTest::SetUp();
    plane_ = Ew::New<Views::Rectangle>();
    EwLockObject(plane_);
    plane_->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    plane_->OnSetColor(XColor{0, 0, 0, 255});
    root->Add(plane_, 0);
    root->RestackBehind(plane_, app);
  }
  void TearDown() override {
    root->Remove(plane_);
    EwUnlockObject(plane_);
    EntryTest::TearDown();
  }
  Core::Group* DeviceInformation() {
    AddServer();
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "Den NAS") bridge->RequestBrowseMedium(i, MediaPlayer::MOVIE);
    Play(100);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::DmsDeviceInfo::EwClass;
    Core::Group* info = popups->ChangeState(state);
    Play(20);
    return info;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"media_device_selection",
         [this]() -> Core::Group* {
           Plug("usbb");
           AddServer();
           OpenSelection(MediaPlayer::MOVIE);
           return Selection();
         }},
        {"media_usb_menu", [this] { return MediaPlayer::OpenUSBMediaPlayerMenu(popups, 0); }},
        {"media_device_information", [this] { return DeviceInformation(); }},
        {"media_movie_list", [this] { return OpenListIn(MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView, "Movies"); }},
        {"media_music_list", [this] { return OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Music"); }},
        // Opened over the list from its quick menu: in front, on its own ground.
        {"media_device_information_over_list",
         [this]() -> Core::Group* {
           if (!OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Music")) return nullptr;
           auto* state = Ew::New<SubSystem::State>();
           state->Class = &MediaPlayer::DmsDeviceInfo::EwClass;
           Core::Group* info = popups->ChangeState(state);
           Play(20);
           return info;
         }},
        // Names and tags beyond ASCII, as the disk and the song give them.
        {"media_music_list_accented",
         [this] { return OpenListIn(MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView, "Été"); }},
        // A name in a script the screen font lacks: one mark a character.
        {"media_photo_list_accented",
         [this] {
           MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
           return OpenListIn(MediaPlayer::PHOTO, WinIDs::WIN_ID_PhotoMultiView, "\xC3\x89t\xC3\xA9");
         }},
        {"media_photo_list",
         [this] {
           // Photos browse as a grid unless the list is chosen.
           MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
           return OpenListIn(MediaPlayer::PHOTO, WinIDs::WIN_ID_PhotoMultiView, "Photos", 1);
         }},
        // A folder named longer than the list is wide: its line ends with an
        // ellipsis inside the list, clear of the film's title beside it. Shown
        // before the preview starts, which opens the film on the host's time.
        {"media_movie_list_long_folder",
         [this]() -> MediaPlayer::MediaListViewTemplate* {
           const std::string disk = platform::set_path("/mnt/removable/usba/");
           std::filesystem::create_directories(disk + kLongFolder);
           std::filesystem::copy_file(disk + "Movies/clip.avi", disk + kLongFolder + "/clip.avi",
                                      std::filesystem::copy_options::overwrite_existing);
           return OpenListIn(MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView, kLongFolder, 0, 100);
         }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              Key(Core::Exit);
              Play(20);
              bridge->RequestBrowseMedium(-1, MediaPlayer::MOVIE);
              XPMSIM_UnplugDisk("usbb");
              platform::media::RemoveNetworkDevice("Den NAS");
              Play(20);
            },
            [this]() -> std::vector<Core::Group*> {
              auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
              if (bar && bar->Visible) return {bar};
              return {};
            }};
  }

 private:
  Views::Rectangle* plane_ = nullptr;
};

// The shown text view that reads `shown`, in the group or below it.
Views::Text* TextShowing(Core::Group* group, const std::string& shown) {
  for (Core::View* view = group->FirstView; view; view = view->NextView) {
    if (!view->Visible) continue;
    if (auto* text = Ew::Cast<Views::Text>(view); text && TestSupport::Utf8(text->String) == shown) return text;
    if (auto* inner = Ew::Cast<Core::Group>(view))
      if (Views::Text* found = TextShowing(inner, shown)) return found;
  }
  return nullptr;
}

// A file named in a script the screen font lacks shows one mark for each of
// its characters before the ending the font has: the row of 日本.jpg draws
// more than a row of .jpg would, by about two marks.
TEST_F(EntryLookTest, ANameInAScriptTheFontLacksShowsAMarkForEachCharacter) {
  MainApp::DeviceInterface()->OnSetPhotoBrowseMode(1);
  Core::Group* list = OpenListIn(MediaPlayer::PHOTO, WinIDs::WIN_ID_PhotoMultiView, "\xC3\x89t\xC3\xA9");
  ASSERT_NE(list, nullptr);
  Views::Text* row = TextShowing(list, "\xE6\x97\xA5\xE6\x9C\xAC.jpg");
  ASSERT_NE(row, nullptr) << "the photo is listed by its name";
  XPoint origin = row->Bounds.Point1;
  for (Core::Group* group = row->ParentGroup; group && group != root; group = group->ParentGroup)
    origin = Core::PointAdd(origin, group->Bounds.Point1);
  const XPoint size = Core::RectSize(row->Bounds);
  // The columns of the row's area that differ from the row without a text.
  auto drawn = [&](const char16_t* text) {
    row->OnSetString(EwNewString(reinterpret_cast<const XChar*>(text)));
    root->Update();
    Gen::Image image;
    Gen::ReadBitmap(root->Canvas->bitmap, &image);
    std::vector<uint32_t> pixels;
    for (int32_t y = origin.Y; y < origin.Y + size.Y; ++y)
      for (int32_t x = origin.X; x < origin.X + size.X; ++x) pixels.push_back(image.At(x, y));
    return pixels;
  };
  const std::vector<uint32_t> blank = drawn(u"");
  auto inkColumns = [&](const std::vector<uint32_t>& pixels) {
    int32_t columns = 0;
    for (int32_t x = 0; x < size.X; ++x) {
      bool lit = false;
      for (int32_t y = 0; y < size.Y; ++y) lit |= pixels[static_cast<size_t>(y * size.X + x)] != blank[static_cast<size_t>(y * size.X + x)];
      columns += lit;
    }
    return columns;
  };
  const int32_t ending = inkColumns(drawn(u".jpg"));
  const int32_t name = inkColumns(drawn(u"\u65E5\u672C.jpg"));
  const int32_t mark = row->Font->GetTextWidth(EwNewString(reinterpret_cast<const XChar*>(u"\uFFFD")), 0, 1);
  ASSERT_GT(ending, 0);
  ASSERT_GT(mark, 0);
  EXPECT_GE(name - ending, mark) << "the two marks draw ink";
  EXPECT_LE(name - ending, 2 * mark + 2) << "and no more than their room";
}

TEST_F(EntryLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(EntryLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace EntryTests
