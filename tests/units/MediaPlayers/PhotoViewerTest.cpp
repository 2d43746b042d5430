// The photo viewer over ten photos on the sample disk: the slide show on the
// set's clock, the end of a show without repeat, rotation and 3D, the
// banner's texts, the pop-ups that pause the show and those that do not, the
// interval setting, and what the renderer library is told of a picture.
#include "player_fixture.h"

#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/dmr_renderer.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_lineup.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaPlayers/PlayerResources.h"
#include "units/SkinControls/SkinArt.h"

namespace PlayerTests {

// A pop-up over the viewer: it takes the focus as any screen of a higher
// layer does.
class PopupProbe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  // The pause test runs the clock for seven seconds over an open pop-up and then calls Close() on
  // it, so a probe must not go away on its own before that.
  PopupProbe(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    Layer = 2;
    OnSetTimeOutValue(0);
  }
};
// The music pages hand the show's pictures and reports on to the viewer
// beneath, as the quick menu's music page does.
class MusicPageProbe : public PopupProbe {
  EW_CLASS()
 public:
  MusicPageProbe(XObject* link, XHandle argument) : PopupProbe(link, argument) { WinID = WinIDs::WIN_ID_BGM_SETUP_MENU; }
  // The three tested event types go straight to the viewer, and its return value becomes this
  // page's own. With no viewer open, or for an event of another type, the base class answers.
  // Without this hand-over the pictures would stop at the pop-up that holds the focus, and the
  // running show in the pause test would have nothing new to display.
  XObject* HandleEvent(Core::Event* event) override {
    if (Ew::Cast<Media::PictureEvent>(event) || Ew::Cast<Events::StatusEvent>(event) ||
        Ew::Cast<Media::MetadataReadyEvent>(event))
      if (auto* viewer = Ew::Cast<MediaPlayer::PhotoSingleView>(
              Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(WinIDs::WIN_ID_PhotoSingleView)))
        return viewer->HandleEvent(event);
    return PopupProbe::HandleEvent(event);
  }
};
// Inherits the hand-over of picture events and differs from its base in the window ID alone, so
// the pause test covers both IDs with the same behaviour.
class MusicChooserProbe : public MusicPageProbe {
  EW_CLASS()
 public:
  MusicChooserProbe(XObject* link, XHandle argument) : MusicPageProbe(link, argument) { WinID = WinIDs::WIN_ID_BGM_SELECT; }
};
// Derives from PopupProbe directly and so hands no picture events on. It stands for the ordinary
// pop-up, the kind that has to pause the show.
class PictureMenuProbe : public PopupProbe {
  EW_CLASS()
 public:
  PictureMenuProbe(XObject* link, XHandle argument) : PopupProbe(link, argument) { WinID = WinIDs::WIN_ID_PictureMenu; }
};

}  // namespace PlayerTests

// These lines stand at global scope because they spell out the qualified names. The second
// argument has to be the direct base of the class: MusicChooserProbe names MusicPageProbe, not
// PopupProbe. A new probe needs its own line here as well as EW_CLASS() in its body.
EW_DEFINE_CLASS(PlayerTests::PopupProbe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PlayerTests::MusicPageProbe, PlayerTests::PopupProbe)
EW_DEFINE_CLASS(PlayerTests::MusicChooserProbe, PlayerTests::MusicPageProbe)
EW_DEFINE_CLASS(PlayerTests::PictureMenuProbe, PlayerTests::PopupProbe)

namespace PlayerTests {
namespace {

using MediaPlayer::PhotoSingleView;
using Media::SlideShowAnimator;

// Photo indices run from 0 to kPhotos - 1, while the banner and the list count from one, so the
// last photo is index 9 here and item 10 there.
constexpr int kPhotos = 10;

// The number is padded to two digits so that sorting by name gives the same order as the index,
// which the tests rely on when they expect photo08 to be followed by photo09. Past 100 photos the
// two orders would part.
std::string PhotoName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "photo%02d.jpg", i);
  return name;
}

class PhotoViewerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Puts the viewer into the player registry. View() checks that the registry answers
    // PhotoSingleView for photos before it opens one.
    MediaPlayer::RegisterPlayers();
    const std::string show = platform::set_path("/mnt/removable/usba/Show");
    fs::create_directories(show);
    // Each photo is 16 pixels wider than the one before, so a size on the banner identifies its
    // photo: index 2 gives 320 + 32 = 352, the width the banner test expects.
    for (int i = 0; i < kPhotos; ++i)
      ASSERT_EQ(platform::media::WriteSampleJpeg(show + "/" + PhotoName(i), 320 + 16 * i, 240, 1, i == 0), "");
    // The store the show reads its interval from, as the root links it.
    device->PersistentData = MainApp::Store();
    // Each test starts from a three-second interval and no repeat. The time limits in the tests
    // are worked out from these values; a test that needs others sets them itself.
    device->OnSetMM_IntervalTime(0);  // 3 s
    device->OnSetPhoto_Repeat(0);
  }

  // The viewer on photo `first` of the folder, its picture shown.
  PhotoSingleView* View(int first = 0) {
    // A photo that is not in the list gives a negative index. This, a failed opening and a picture
    // that does not arrive within the minute all return null, so callers assert on the result
    // before using it.
    int32_t item = Browse("Show", MediaPlayer::PHOTO, PhotoName(first));
    if (item < 0) return nullptr;
    EXPECT_EQ(MediaPlayer::FullScreenPlayer(MediaPlayer::PHOTO), &PhotoSingleView::EwClass);
    auto* viewer = OpenPlayer<PhotoSingleView>(item);
    if (!viewer) return nullptr;
    // Opening the viewer does not mean the picture is there: decoding takes time on the set's
    // clock, so the clock has to run until the viewer reports it.
    if (!WaitFor([viewer] { return viewer->PictureShown; })) return nullptr;
    Play(20);
    return viewer;
  }
  // Looks the viewer up by its window ID at each call and gives null once it has closed. The tests
  // use this to notice the closing, as a pointer kept from View() would not change.
  PhotoSingleView* Viewer() { return Open<PhotoSingleView>(WinIDs::WIN_ID_PhotoSingleView); }
  // Lets the set's clock run until the condition holds, at most a minute of it.
  bool WaitFor(const std::function<bool()>& done) {
    // 6000 steps of 10 ms make the minute. The condition is tested before each step, so one that
    // already holds costs no time, and it is evaluated once more at the end. It must therefore
    // bear being called repeatedly, and times measured with it are exact to about one step.
    for (int i = 0; i < 6000 && !done(); ++i) Play(10);
    return done();
  }
  // Counts the picture requests logged since the last PSLSIM_ClearCalls(). Tests either clear the
  // log first or compare two counts.
  static int Decodes() { return static_cast<int>(TestSupport::MediaLibraryCalls("PslMediaRequestPictureOfUri").size()); }
  static std::string ShownPhoto(PhotoSingleView* viewer) {
    Media::PictureDataItem* current = viewer->slideshowAnimator.Current;
    // The animator has no current picture until the first one arrives. The placeholder keeps
    // callers from reading through null and cannot be mistaken for a file name.
    if (!current) return "(none)";
    std::string uri = A(current->Uri);
    // Keeps what follows the last slash. Without a slash, rfind gives npos, and npos + 1 wraps to
    // 0, so the whole string is returned.
    return uri.substr(uri.rfind('/') + 1);
  }
  // Returns the button labels in the order of the bar's child views, so comparisons also check the
  // order. A bar that is not open gives an empty list, which the tests read as hidden.
  std::vector<std::string> HelpTexts() {
    std::vector<std::string> texts;
    auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
    if (!bar) return texts;
    for (Core::View* view = bar->FirstView; view; view = view->NextView)
      if (auto* button = Ew::Cast<NonMenuSystem::HelpButton>(view)) texts.push_back(A(button->Text));
    return texts;
  }
  // Opens a probe the way the application changes screens, through a state that names its class.
  // The result is null if the form that comes back is not a T.
  template <class T>
  T* OpenOver() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    auto* form = Ew::Cast<T>(popups->ChangeState(state));
    Cycle();
    return form;
  }
};

// Icons are compared by bitmap pointer, not by pixels. That holds as long as the skin art returns
// the same object for the same resource to the test and to the banner.
Resources::Bitmap* Art(const XVariant<XResourceData>& resource) { return SkinBin::Art::Bitmap(resource); }

// The show's pace is measured by the moments at which new picture requests appear in the log, not
// by the picture on screen, since each step of the show asks for one photo.
TEST_F(PhotoViewerTest, OkRunsTheShowAPhotoEveryIntervalAndStopsItAgain) {
  PhotoSingleView* viewer = View();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(ShownPhoto(viewer), "photo00.jpg");
  EXPECT_EQ(viewer->slideshowAnimator.State, SlideShowAnimator::Paused) << "single view";
  EXPECT_EQ(HelpTexts(), (std::vector<std::string>{"Previous/Next", "Rotate", "Slide Show", "Features", "Back"}));

  PSLSIM_ClearCalls();
  Key(Core::Ok);
  EXPECT_TRUE(viewer->IsSlideshow);
  EXPECT_TRUE(device->OnGetIsSlideshow());
  EXPECT_EQ(viewer->Banner->SlideshowIcon.Bitmap.get(), Art(MediaPlayers::MediaPlayerSlideshow));
  EXPECT_EQ(HelpTexts(), (std::vector<std::string>{"Previous/Next", "Rotate", "Single View", "Features", "Back"}));
  std::vector<uint64_t> times;
  // 1300 steps of 10 ms give 13 seconds, room for four requests three seconds apart. The loop ends
  // early once it has them.
  for (int i = 0; i < 1300 && times.size() < 4; ++i) {
    int before = Decodes();
    Play(10);
    if (Decodes() > before) times.push_back(platform::clock::now_us() / 1000u);
  }
  ASSERT_GE(times.size(), 4u);
  for (size_t i = 1; i < times.size(); ++i) {
    // For an interval of 3000 ms the gap may be 100 ms short or 500 ms long, which leaves room for
    // the sampling step and the decoding. The wait from OK to the first request is not checked.
    EXPECT_GE(times[i] - times[i - 1], 2900u) << i;
    EXPECT_LE(times[i] - times[i - 1], 3500u) << i;
  }
  EXPECT_NE(ShownPhoto(viewer), "photo00.jpg");

  Key(Core::Ok);
  EXPECT_FALSE(viewer->IsSlideshow);
  EXPECT_FALSE(device->OnGetIsSlideshow());
  EXPECT_EQ(viewer->Banner->SlideshowIcon.Bitmap.get(), Art(MediaPlayers::MediaPlayerSlideshowGray));
  // The photo decoded ahead may still come in; then the show stands still.
  Play(3500);
  std::string stopped = ShownPhoto(viewer);
  int decodes = Decodes();
  // Ten seconds are more than three intervals, so a timer still running would have changed the
  // photo or asked for another.
  Play(10000);
  EXPECT_EQ(ShownPhoto(viewer), stopped);
  EXPECT_EQ(Decodes(), decodes);
}

// Started before the last photo or on it, also before that photo came in,
// a show without repeat keeps the last photo for one interval and goes back
// to the list.
TEST_F(PhotoViewerTest, AShowWithoutRepeatGoesBackToTheListOneIntervalAfterTheLastPhoto) {
  struct Case {
    int first;
    bool beforeItShows;  // OK while the photo is still being decoded
  };
  // The first case passes through photo08 to photo09, the second starts on the last photo, and the
  // third presses OK on that photo before its picture has arrived.
  for (const Case& c : {Case{kPhotos - 2, false}, Case{kPhotos - 1, false}, Case{kPhotos - 1, true}}) {
    SCOPED_TRACE(PhotoName(c.first) + (c.beforeItShows ? " at once" : ""));
    // View() waits until the picture shows, which would spoil the third case, so that one opens
    // the player directly and goes on at once.
    PhotoSingleView* viewer = c.beforeItShows
                                  ? OpenPlayer<PhotoSingleView>(Browse("Show", MediaPlayer::PHOTO, PhotoName(c.first)))
                                  : View(c.first);
    ASSERT_NE(viewer, nullptr);
    Key(Core::Ok);
    std::vector<std::string> shown;
    ASSERT_TRUE(WaitFor([&] {
      // Collects each photo name once, in order of appearance, and leaves out the time before the
      // first picture. The first case ends with photo08 and photo09, the others with photo09
      // alone.
      if (ShownPhoto(viewer) != "(none)" && (shown.empty() || shown.back() != ShownPhoto(viewer)))
        shown.push_back(ShownPhoto(viewer));
      return ShownPhoto(viewer) == PhotoName(kPhotos - 1);
    }));
    EXPECT_EQ(shown.front(), PhotoName(c.first)) << "the show begins where the viewer is";
    // Taken when the wait above ends. If the show starts on a last photo that is already
    // displayed, this is the moment right after OK, so the interval counts from the start of the
    // show.
    uint64_t lastShown = platform::clock::now_us() / 1000u;
    ASSERT_TRUE(WaitFor([&] { return Viewer() == nullptr; }));
    uint64_t gone = platform::clock::now_us() / 1000u;
    // The end of the list is known once the last photo shows; the viewer
    // keeps that photo for one interval more.
    EXPECT_GE(gone - lastShown, 2900u);
    EXPECT_LE(gone - lastShown, 3600u);
    ASSERT_NE(List(), nullptr);
    // The list counts from one: the last photo, index 9, is item 10.
    EXPECT_EQ(List()->FocusedItem, kPhotos) << "the list focuses the last photo";
    List()->Close();
    Play(20);
  }
}

// The show decodes each photo ahead while the one before still shows: the
// banner tells the size and resolution of the photo on screen, and a photo
// that cannot be shown gives no figures, not those of the photo before.
TEST_F(PhotoViewerTest, TheBannerTellsTheFiguresOfThePhotoOnScreen) {
  const std::string folder = platform::set_path("/mnt/removable/usba/Figures");
  fs::create_directories(folder);
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/a.jpg", 640, 480, 1, true), "");
  // Ten bytes that open like a JPEG with no picture behind them, so the file is listed as a photo
  // but cannot be decoded. Binary mode keeps the bytes as written.
  std::ofstream(folder + "/b.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF broken", 10);
  ASSERT_EQ(platform::media::WriteSampleJpeg(folder + "/c.jpg", 800, 600, 1, false), "");
  auto figures = [&folder](const std::string& name) -> std::string {
    if (name == "b.jpg") return "(hidden) ";
    const char* size = name == "a.jpg" ? "640 X 480" : "800 X 600";
    std::string bytes = std::to_string(fs::file_size(folder + "/" + name)), grouped;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // A comma goes in where the number of digits left is a multiple of three: for 12345 that is
      // at i = 2, giving 12,345. The test for i > 0 keeps a six-digit size from starting with a
      // comma.
      if (i > 0 && (bytes.size() - i) % 3 == 0) grouped += ',';
      grouped += bytes[i];
    }
    return "File Size: " + grouped + "Byte Resolution: " + size;
  };
  int32_t item = Browse("Figures", MediaPlayer::PHOTO, "a.jpg");
  auto* viewer = OpenPlayer<PhotoSingleView>(item);
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(WaitFor([viewer] { return viewer->PictureShown; }));
  Key(Core::Ok);
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  std::vector<std::string> shown;
  // Twelve seconds at most, enough for two changes of photo. Viewer() is asked before the kept
  // pointer is used, so the loop ends if the viewer closes early.
  for (int i = 0; i < 1200 && Viewer() && ShownPhoto(viewer) != "c.jpg"; ++i) {
    Play(10);
    if (shown.empty() || shown.back() != ShownPhoto(viewer)) shown.push_back(ShownPhoto(viewer));
    // Checked at each 10 ms step, not just after a change, so figures that switch as soon as the
    // next photo is decoded fail while the old photo is still displayed.
    ASSERT_EQ(Shown(banner->FileSizeText) + " " + A(banner->ResolutionText.String), figures(ShownPhoto(viewer)))
        << "at " << platform::clock::now_us() / 1000u << " ms";
  }
  Play(100);
  EXPECT_EQ(Shown(banner->FileSizeText) + " " + A(banner->ResolutionText.String), figures("c.jpg"));
  EXPECT_EQ(shown, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(PhotoViewerTest, InSingleViewRightPastTheLastPhotoReturnsAtOnce) {
  PhotoSingleView* viewer = View(kPhotos - 1);
  ASSERT_NE(viewer, nullptr);
  // Goes one photo back and forward again first, to show that moving within the list keeps the
  // viewer open and that only the step beyond the last photo closes it.
  Key(Core::Left);
  ASSERT_TRUE(WaitFor([&] { return ShownPhoto(viewer) == PhotoName(kPhotos - 2); }));
  EXPECT_TRUE(viewer->Banner->Visible);
  Key(Core::Right);
  ASSERT_TRUE(WaitFor([&] { return ShownPhoto(viewer) == PhotoName(kPhotos - 1); }));
  uint64_t pressed = platform::clock::now_us() / 1000u;
  Key(Core::Right);
  EXPECT_TRUE(WaitFor([&] { return Viewer() == nullptr; }));
  // The limit of one second lies well below the three-second interval, so a viewer that waited out
  // the interval as a show does would fail here.
  EXPECT_LT(platform::clock::now_us() / 1000u - pressed, 1000u) << "no interval waited";
  EXPECT_NE(List(), nullptr);
}

TEST_F(PhotoViewerTest, UpFourTimesTurnsThePhotoRoundDecodingOnlyAtHalfAndFullTurns) {
  PhotoSingleView* viewer = View();
  ASSERT_NE(viewer, nullptr);
  struct Press {
    int32_t rotation;
    bool decoded;
  };
  // Each row gives the angle after one more press and whether that press asked for the picture
  // again. The fourth press wraps from 270 to 0.
  const Press presses[] = {{90, false}, {180, true}, {270, false}, {0, true}};
  for (const Press& press : presses) {
    SCOPED_TRACE(press.rotation);
    PSLSIM_ClearCalls();
    Key(Core::Up);
    Play(100);
    EXPECT_EQ(viewer->slideshowAnimator.Current->Rotation, press.rotation);
    EXPECT_EQ(Decodes() > 0, press.decoded);
  }
  // From 0 the angle wraps downwards to 270 and does not become negative.
  Key(Core::Down);
  Play(100);
  EXPECT_EQ(viewer->slideshowAnimator.Current->Rotation, 270);
}

TEST_F(PhotoViewerTest, In3DRotationIsRefusedAndEntering3DTurnsThePhotoBack) {
  PhotoSingleView* viewer = View();
  ASSERT_NE(viewer, nullptr);
  // The photo has to be turned before 3D is switched on, since the same key is refused afterwards.
  Key(Core::Up);
  Play(100);
  ASSERT_EQ(viewer->slideshowAnimator.Current->Rotation, 90);
  ASSERT_EQ(XPM_3DTV_SetMode(3), 0);
  ASSERT_EQ(XPM_3DTV_SetOutput(1), 0);
  device->ThreeDState.RefreshState();
  Play(100);
  ASSERT_TRUE(viewer->Is3DMode());
  // Cleared after the switch to 3D, so the single request counted below belongs to the message
  // that 3D has started.
  PSLSIM_ClearCalls();
  MainApp::SendMessage(Constants::MSG_3D_STARTED, 1, nullptr);
  Play(100);
  EXPECT_EQ(viewer->slideshowAnimator.Current->Rotation, 0);
  EXPECT_EQ(Decodes(), 1) << "decoded again unrotated";
  for (uint16_t key : {Core::Up, Core::Down}) {
    // Key() returns the object that handled the key. The viewer itself must come back: it consumes
    // the key even though the angle stays at 0.
    EXPECT_EQ(Key(key), viewer) << "taken";
    Play(100);
    EXPECT_EQ(viewer->slideshowAnimator.Current->Rotation, 0);
  }
}

TEST_F(PhotoViewerTest, TheBannerTellsNumberSizeRepeatShowAndMusic) {
  device->OnSetPhoto_Repeat(1);
  PhotoSingleView* viewer = View(2);
  ASSERT_NE(viewer, nullptr);
  MediaPlayer::PhotoFullViewBanner* banner = viewer->Banner;
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->Visible);
  EXPECT_EQ(Shown(banner->IndexText), "3/10");
  EXPECT_EQ(Shown(banner->ResolutionText), "Resolution: 352 X 240");
  EXPECT_EQ(banner->RepeatIcon.Bitmap.get(), Art(Bitmaps::MediaPlayerRepeatAll));
  EXPECT_EQ(banner->BgmIcon.Bitmap.get(), Art(MediaPlayers::BgmGrayout));
  EXPECT_EQ(banner->SlideshowIcon.Bitmap.get(), Art(MediaPlayers::MediaPlayerSlideshowGray));

  struct Size {
    int32_t width, height;
    const char* text;
  };
  // If either side is zero the text is empty, with no half-filled "0 X 480".
  for (const Size& size : {Size{0, 480, ""}, Size{640, 0, ""}, Size{4000, 3000, "Resolution: 4000 X 3000"}}) {
    banner->UpdateResolution(size.width, size.height);
    EXPECT_EQ(A(banner->ResolutionText.String), size.text) << size.width << "x" << size.height;
  }
  banner->OnSetIsBGM(true);
  EXPECT_EQ(banner->BgmIcon.Bitmap.get(), Art(MediaPlayers::MediaPlayerBGM));

  Play(8100);
  EXPECT_FALSE(banner->Visible) << "eight seconds after opening";
  EXPECT_TRUE(HelpTexts().empty()) << "the help bar goes with it";
  Key(Core::Info);
  EXPECT_TRUE(banner->Visible);
  EXPECT_FALSE(HelpTexts().empty());
  Play(59000);
  EXPECT_TRUE(banner->Visible) << "INFO keeps it up for a minute";
  // The banner still has about a second of its minute left, so it is this key and not the time-out
  // that hides it.
  Key(Core::Info);
  EXPECT_FALSE(banner->Visible);
  EXPECT_TRUE(HelpTexts().empty());
}

TEST_F(PhotoViewerTest, AnyPopupButTheMusicPagesPausesTheShowAndItsClosingResumesIt) {
  struct Case {
    const char* name;
    std::function<Primitives::KeyRoutingForm*()> open;
    bool runsOn;
  };
  const Case cases[] = {
      {"quick menu's music page", [this] { return OpenOver<MusicPageProbe>(); }, true},
      {"music chooser", [this] { return OpenOver<MusicChooserProbe>(); }, true},
      {"picture menu", [this] { return OpenOver<PictureMenuProbe>(); }, false},
  };
  // Each round opens a viewer of its own and leaves it again at the end, so one case cannot pass
  // its pause or its photo on to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoSingleView* viewer = View();
    ASSERT_NE(viewer, nullptr);
    Key(Core::Ok);
    ASSERT_EQ(viewer->slideshowAnimator.State, SlideShowAnimator::RunningPlain);
    Primitives::KeyRoutingForm* popup = c.open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(Viewer(), nullptr) << "the viewer stays beneath";
    std::string before = ShownPhoto(viewer);
    Play(7000);
    // Seven seconds hold two intervals of three. A running show must have moved on by then, and in
    // ten photos it cannot have come round to the same one; a paused show must still have the same
    // photo.
    EXPECT_EQ(ShownPhoto(viewer) != before, c.runsOn);
    popup->Close();
    Cycle();
    EXPECT_EQ(viewer->slideshowAnimator.State, SlideShowAnimator::RunningPlain) << "runs again";
    // Read again because the show went on beneath the music pages; the earlier name would make the
    // next comparison pass without any further change.
    before = ShownPhoto(viewer);
    Play(7000);
    EXPECT_NE(ShownPhoto(viewer), before);
    Key(Core::Exit);
    Play(100);
    ASSERT_EQ(Viewer(), nullptr);
  }
}

TEST_F(PhotoViewerTest, TheIntervalSettingReachesTheOpenShow) {
  PhotoSingleView* viewer = View();
  ASSERT_NE(viewer, nullptr);
  // Set after the viewer has opened, so the value has to reach the animator that already exists
  // and not just the next one created.
  device->OnSetMM_IntervalTime(2);  // 10 s
  EXPECT_EQ(viewer->slideshowAnimator.OnGetSpeed(), 2);
  Key(Core::Ok);
  std::string first = ShownPhoto(viewer);
  // Nine seconds are three of the old intervals but less than one new one, so an animator still on
  // three seconds would have changed the photo.
  Play(9000);
  EXPECT_EQ(ShownPhoto(viewer), first);
  EXPECT_TRUE(WaitFor([&] { return ShownPhoto(viewer) != first; }));
}

TEST_F(PhotoViewerTest, APulledDiskEndsARepeatingShow) {
  // With repeat on, the end of the list is no reason to close, so the viewer can only have closed
  // because of the disk.
  device->OnSetPhoto_Repeat(1);
  PhotoSingleView* viewer = View(kPhotos - 1);
  ASSERT_NE(viewer, nullptr);
  Key(Core::Ok);
  Play(500);
  ASSERT_EQ(XPMSIM_UnplugDisk("usba"), 0);
  ASSERT_TRUE(WaitFor([&] { return Viewer() == nullptr; }));
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeDeviceRemoved);
  EXPECT_EQ(List(), nullptr) << "the media player is left";
  // Twenty seconds cover several intervals, in which a timer left over from the show could still
  // act.
  Play(20000);
  EXPECT_EQ(Viewer(), nullptr);
}

// Needs no viewer and no disk, so it runs without the fixture and calls the reporting function
// directly.
TEST(PhotoRendererReport, ThePictureStateGivesTheRenderersValue) {
  struct Case {
    uint16_t pictureState;
    int32_t reported;
    const char* logged;
  };
  // A decoded picture reports 2; one not yet decoded and a failed one both report 1. The value 3
  // is none of the states listed: the function returns -1 and the library must not be called.
  const Case cases[] = {
      {Media::PictureDataItem::Decoded, 2, "updateDMRState(2) = 0"},
      {Media::PictureDataItem::NotDecoded, 1, "updateDMRState(1) = 0"},
      {Media::PictureDataItem::Failed, 1, "updateDMRState(1) = 0"},
      {3, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictureState);
    XPMSIM_ClearCalls();
    XPMSIM_SetCallRecording(1);
    EXPECT_EQ(MediaPlayer::ReportPictureToRenderer(c.pictureState), c.reported);
    std::vector<std::string> calls = TestSupport::LoggedCalls("updateDMRState(");
    // Recording stops before the checks, so a failed expectation does not leave it switched on for
    // later tests.
    XPMSIM_SetCallRecording(0);
    if (c.logged)
      EXPECT_EQ(calls, std::vector<std::string>{c.logged});
    else
      EXPECT_TRUE(calls.empty());
  }
}

}  // namespace
}  // namespace PlayerTests
