// The wallpaper pages and the photo frame in the application group over the
// simulated set and its media library: the preferences' "Wallpaper Setup",
// the edit page's rotate and delete, and the frame's move pattern and
// automatic power-off on the set's clock.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/media_samples.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "tests/support/call_log.h"
#include "tests/support/text_fit.h"
#include "tests/units/MenuSystem/menu_support.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaSetup/PhotoFrame.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/Record/DeviceSelectDialog.h"

namespace PhotoFrameTests {

// Stands for the application root that the device interface sends the
// standby request to.
class StandbyProbe : public Core::Group {
  // Pairs with the EW_DEFINE_CLASS below the namespace, which names the same base class,
  // Core::Group.
  EW_CLASS()
 public:
  StandbyProbe(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  // Keeps the reason of a standby request and lets other events pass unrecorded. It returns itself
  // whatever the event was.
  XObject* DispatchEvent(Core::Event* event) override {
    if (auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) Reasons.push_back(standby->Reason);
    return this;
  }
  // One entry for each standby request in the order received, so a test can tell "none yet" from
  // "exactly one" and check the reason too.
  std::vector<int32_t> Reasons;
};

}  // namespace PhotoFrameTests

// Stands at global scope with the qualified name, which is why the namespace is closed above and
// opened again below.
EW_DEFINE_CLASS(PhotoFrameTests::StandbyProbe, Core::Group)

namespace PhotoFrameTests {
namespace {

using namespace MenuTests;
namespace fs = std::filesystem;
namespace MS = MenuSystem;
using MediaPlayer::PhotoFrame;
using MediaPlayer::PhotoFrameEdit;
using MediaPlayer::PhotoFrameSetup;

// A path as the set sees it. The helpers below turn it into a host path with platform::set_path
// before they touch the file system.
constexpr const char* kUserWallpaper = "/mnt/persistent/user_wallpaper.jpg";

// Puts the media bridge, the default wallpaper and the settings store under the menu page fixture,
// and offers helpers that reach the wallpaper pages by focus and OK. A helper that cannot reach
// its page returns null, so callers check the result before they use it.
class PhotoFrameTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    PSLSIM_Reset();
    // The default wallpaper has to be there before a page opens: the tests expect its path
    // whenever no user wallpaper is stored.
    ASSERT_EQ(platform::media::InstallDefaultWallpaper(), "");
    bridge = Keep(MainApp::MediaServices());
    bridge->PslInitialize(true, false);
    // A failed assertion leaves SetUp here, so the bridge is not tied to the root unless the
    // library has started.
    ASSERT_TRUE(bridge->pslInitialized);
    bridge->Initialize(root);
    device->PersistentData = MainApp::Store();
  }
  void TearDown() override {
    bridge->Reset();
    // The bridge and the device let go of their roots before the base fixture tears down. The
    // device's root may be a StandbyProbe that a test put there.
    bridge->Root = nullptr;
    device->OnSetRoot(nullptr);
    PageTest::TearDown();
    // The library's callbacks are cleared before the simulator is reset, so that nothing set up by
    // this test is called from the next one.
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    PslMediaSetListCallback(nullptr, nullptr);
    PSLSIM_Reset();
  }
  // Returns void because ASSERT_EQ can only be used in a void function. A failure ends this
  // helper, not the test that called it. The tests that need a user wallpaper call it before
  // Start().
  static void StoreUserWallpaper() {
    std::string host = platform::set_path(kUserWallpaper);
    fs::create_directories(fs::path(host).parent_path());
    ASSERT_EQ(platform::media::WriteSampleJpeg(host, 640, 480, 1, false), "");
  }
  static bool UserWallpaperStored() { return fs::exists(platform::set_path(kUserWallpaper)); }
  template <class Page>
  Page* ShownPage() {
    // Looks at the direct children of the menu group and returns the first that casts to Page.
    // Null means that no such page is open, which the tests also use to prove that a page has
    // closed.
    for (Core::View* view = menus->FirstView; view; view = view->NextView)
      if (auto* page = Ew::Cast<Page>(view)) return page;
    return nullptr;
  }
  // MENU → Preferences → "Wallpaper Setup", as the menus open it.
  PhotoFrameSetup* OpenWallpaperSetup() {
    auto* preferences = Ew::Cast<MS::PreferencesMenu>(OpenPage(&MS::PreferencesMenu::EwClass));
    if (!preferences) return nullptr;
    // The row gets the focus directly instead of through Down presses, so the helper does not
    // depend on where the row stands in the list.
    preferences->OnSetFocus(preferences->Rows[MS::PreferencesMenu::WallpaperSetup]);
    Settle();
    Press(Core::Ok);
    Settle();
    return ShownPage<PhotoFrameSetup>();
  }
  // Needs a stored user wallpaper: with only the default one the photo edit item is disabled.
  PhotoFrameEdit* OpenPhotoEdit() {
    PhotoFrameSetup* setup = OpenWallpaperSetup();
    if (!setup) return nullptr;
    setup->OnSetFocus(&setup->PhotoEditItem);
    Settle();
    Press(Core::Ok);
    Settle();
    return ShownPage<PhotoFrameEdit>();
  }
  // A running count taken from the call log, so a test compares the value before and after a step
  // instead of expecting a fixed number.
  static int Decodes() { return static_cast<int>(TestSupport::MediaLibraryCalls("PslGuiDecodeImage").size()); }

  Media::MediaWrapper* bridge = nullptr;
};

TEST_F(PhotoFrameTest, WallpaperSetupOpensFromThePreferencesOnTheMediaSourceAndBackGivesTheTvBack) {
  Start();
  // The source is noted before the page opens, so the end of the test can show that Back restored
  // that very one.
  int32_t tv = device->GetCurrentSource(0);
  PhotoFrameSetup* setup = OpenWallpaperSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(TestSupport::A(setup->Caption), "Wallpaper Setup");
  EXPECT_EQ(device->GetCurrentSource(0), SkinBin::Wrapper::GetExtSourceId());
  EXPECT_EQ(setup->Focus.get(), &setup->PhotoSelectItem);
  // Only the default wallpaper: nothing to edit.
  EXPECT_TRUE(setup->PhotoEditItem.IsDisabled);
  EXPECT_EQ(TestSupport::A(setup->WallpaperPath), "/ZELK/default_wallpaper.jpg");
  // Compares the bitmap objects themselves: the preview shows the page's own wallpaper bitmap, not
  // another one that looks the same.
  EXPECT_EQ(setup->PreviewImage.Bitmap.get(), setup->WallpaperBitmap.get());
  Press(Core::Return);
  Settle();
  EXPECT_EQ(ShownPage<PhotoFrameSetup>(), nullptr);
  EXPECT_NE(ShownPage<MS::PreferencesMenu>(), nullptr);
  EXPECT_EQ(device->GetCurrentSource(0), tv);
}

TEST_F(PhotoFrameTest, UpAndDownWrapAndStartHoldsTheFocusUntilLeft) {
  StoreUserWallpaper();
  Start();
  PhotoFrameSetup* setup = OpenWallpaperSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_FALSE(setup->PhotoEditItem.IsDisabled);
  struct Step {
    uint16_t key;
    // Each step starts where the last one ended, the first on the photo select item. Up from there
    // wraps to the automatic power-off item, and Down wraps back. Right is pressed on the photo
    // edit item, so the closing Left has to return to that row and not to the first.
    Core::View* focused;
  } steps[] = {
      {Core::Up, &setup->AutoPowerOffItem},  {Core::Down, &setup->PhotoSelectItem},
      {Core::Down, &setup->PhotoEditItem},   {Core::Down, &setup->AutoPowerOffItem},
      {Core::Up, &setup->PhotoEditItem},     {Core::Right, &setup->StartButton},
      {Core::Up, &setup->StartButton},       {Core::Down, &setup->StartButton},
      {Core::Left, &setup->PhotoEditItem},
  };
  int i = 0;
  for (const Step& step : steps) {
    Press(step.key);
    Settle();
    EXPECT_EQ(setup->Focus.get(), step.focused) << "step " << i;
    ++i;
  }
}

TEST_F(PhotoFrameTest, RotatingFourTimesComesBackDecodingAtHalfAndFullTurns) {
  StoreUserWallpaper();
  Start();
  PhotoFrameEdit* edit = OpenPhotoEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Focus.get(), &edit->RotateItem);
  EXPECT_FALSE(edit->RotateItem.IsDisabled);
  struct Turn {
    int32_t orientation;
    // Each OK adds 90 degrees to the stored value, so the fourth goes from 270 to 0 and not to
    // 360. New decodes are expected at 180 and 0 but not at 90 and 270.
    bool decodedAgain;
  } turns[] = {{90, false}, {180, true}, {270, false}, {0, true}};
  for (const Turn& turn : turns) {
    int decodes = Decodes();
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(device->OnGetWallpaperOrientation(), turn.orientation);
    EXPECT_EQ(Decodes() > decodes, turn.decodedAgain) << turn.orientation;
  }
}

TEST_F(PhotoFrameTest, AStoredOrientationThatIsNoQuarterTurnReadsAsNoTurn) {
  StoreUserWallpaper();
  Start();
  // 225 is two quarter turns and 45 degrees over. It reads as 0, so the first OK below stores 90
  // and not 315.
  device->OnSetWallpaperOrientation(225);
  EXPECT_EQ(MediaPlayer::WallpaperOrientation(), 0);
  PhotoFrameEdit* edit = OpenPhotoEdit();
  ASSERT_NE(edit, nullptr);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(device->OnGetWallpaperOrientation(), 90);
}

TEST_F(PhotoFrameTest, DeleteAsksAndOnlyYesBringsTheDefaultWallpaperBack) {
  StoreUserWallpaper();
  Start();
  // A value other than 0 lets the test tell the two answers apart: the second choice must leave 90
  // alone, and Yes must set it back to 0.
  device->OnSetWallpaperOrientation(90);
  PhotoFrameEdit* edit = OpenPhotoEdit();
  ASSERT_NE(edit, nullptr);
  // The second choice keeps the wallpaper; the focus goes back to "Delete".
  edit->OnSetFocus(&edit->DeleteItem);
  Settle();
  Press(Core::Ok);
  Settle();
  // The open question holds the focus of the edit page, so it is found there and not among the
  // menu pages.
  auto* question = Ew::Cast<MediaPlayer::DeletePhotoFramePhotoDialog>(edit->Focus.get());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->DeleteOption.CurrentChoice, 1) << "the question opens on the second choice";
  Press(Core::Ok);
  Settle();
  EXPECT_TRUE(UserWallpaperStored());
  EXPECT_EQ(edit->Focus.get(), &edit->DeleteItem);
  EXPECT_EQ(device->OnGetWallpaperOrientation(), 90);
  // Yes: the user wallpaper is gone and the edit items with it.
  Press(Core::Ok);
  Settle();
  // The second OK on "Delete" opens the question anew, so it is looked up again instead of using
  // the earlier pointer.
  question = Ew::Cast<MediaPlayer::DeletePhotoFramePhotoDialog>(edit->Focus.get());
  ASSERT_NE(question, nullptr);
  Press(Core::Left);
  Settle();
  EXPECT_EQ(question->DeleteOption.CurrentChoice, 0);
  Press(Core::Ok);
  Settle();
  EXPECT_FALSE(UserWallpaperStored());
  EXPECT_EQ(device->OnGetWallpaperOrientation(), 0);
  EXPECT_EQ(TestSupport::A(edit->WallpaperPath), "/ZELK/default_wallpaper.jpg");
  EXPECT_TRUE(edit->RotateItem.IsDisabled);
  EXPECT_TRUE(edit->DeleteItem.IsDisabled);
}

TEST_F(PhotoFrameTest, TheFrameMovesFourPixelsATickAndGoesToStandbyAfterTheShortestPowerOff) {
  StoreUserWallpaper();
  Start();
  auto* standby = Keep(Ew::New<StandbyProbe>());
  // With the probe as the device's root, a standby request ends up in Reasons, where the loop can
  // watch for it.
  device->OnSetRoot(standby);
  device->OnSetTV_Auto_PowerOff(1);
  PhotoFrameSetup* setup = OpenWallpaperSetup();
  ASSERT_NE(setup, nullptr);
  Press(Core::Right);
  Settle();
  Press(Core::Ok);
  Settle();
  auto* frame = Ew::Cast<PhotoFrame>(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame));
  ASSERT_NE(frame, nullptr);
  // Held: the last tick closes it while the test still reads its picture.
  Keep(frame);
  // Setting 1 gives six move ticks before the power-off, which is why the table and the loop below
  // have six entries.
  EXPECT_EQ(frame->PowerOffCount, 6);
  EXPECT_EQ(device->GetCurrentSource(0), SkinBin::Wrapper::GetExtSourceId());
  // Offsets from the starting place, not steps. From the second to the third entry, {8, 4} to {8,
  // 0}, the picture moves up by four pixels and not sideways.
  const XPoint expected[] = {{4, 4}, {8, 4}, {8, 0}, {8, -4}, {4, -4}, {4, -8}};
  XPoint start = frame->WallpaperImage.Bounds.Point1;
  for (int tick = 0; tick < 6; ++tick) {
    SCOPED_TRACE(tick);
    // Checked at the start of each round, so the first five ticks are shown to send nothing and
    // only the sixth may ask for standby.
    EXPECT_TRUE(standby->Reasons.empty());
    // Stops 10 ms short of the period to show that the tick has not come yet, then plays the
    // missing 10 ms. Each round thus takes exactly one period and the next starts in step.
    // MoveStep equals the number of ticks already done.
    Advance(PhotoFrame::MovePeriod - 10);
    Cycle();
    EXPECT_EQ(frame->MoveStep, tick) << "no tick before five minutes";
    Advance(10);
    Cycle();
    XPoint at = frame->WallpaperImage.Bounds.Point1;
    EXPECT_EQ(at.X - start.X, expected[tick].X);
    EXPECT_EQ(at.Y - start.Y, expected[tick].Y);
  }
  EXPECT_EQ(standby->Reasons, std::vector<int32_t>{2});
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame), nullptr);
  EXPECT_NE(device->GetCurrentSource(0), SkinBin::Wrapper::GetExtSourceId());
}

TEST_F(PhotoFrameTest, WithoutAutomaticPowerOffTheFrameCirclesForEver) {
  Start();
  auto* standby = Keep(Ew::New<StandbyProbe>());
  device->OnSetRoot(standby);
  device->OnSetTV_Auto_PowerOff(0);
  PhotoFrameSetup* setup = OpenWallpaperSetup();
  ASSERT_NE(setup, nullptr);
  setup->DoStart(&setup->StartButton);
  Settle();
  auto* frame = Ew::Cast<PhotoFrame>(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame));
  ASSERT_NE(frame, nullptr);
  // With the setting at 0 the count is -1 instead of a number of ticks, and no standby follows.
  EXPECT_EQ(frame->PowerOffCount, -1);
  XPoint start = frame->WallpaperImage.Bounds.Point1;
  // After the first step the pattern of sixteen comes back to where it was.
  Advance(PhotoFrame::MovePeriod);
  Cycle();
  // The comparison starts from here and not from the opening position. Sixteen more ticks,
  // seventeen in all, must bring the picture back to this point, while the limits of eight pixels
  // are measured from the opening position.
  XPoint first = frame->WallpaperImage.Bounds.Point1;
  for (int tick = 0; tick < 16; ++tick) {
    Advance(PhotoFrame::MovePeriod);
    Cycle();
    XPoint at = frame->WallpaperImage.Bounds.Point1;
    EXPECT_LE(std::abs(at.X - start.X), 8);
    EXPECT_LE(std::abs(at.Y - start.Y), 8);
  }
  EXPECT_EQ(frame->WallpaperImage.Bounds.Point1.X, first.X);
  EXPECT_EQ(frame->WallpaperImage.Bounds.Point1.Y, first.Y);
  EXPECT_TRUE(standby->Reasons.empty());
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame), nullptr);
  EXPECT_FALSE(menus->MenuOpen()) << "no hidden menu keeps the keys";
}

// A disk plugged in while the frame shows: with automatic start on, the frame
// gives way to the open-media-player question; with it off the frame stays.
TEST_F(PhotoFrameTest, ADiskPluggedInUnderTheFrameIsOfferedOnlyWithAutomaticStart) {
  Start();
  // Off comes first, then on. Both rounds share one set-up, so each has to close whatever it left
  // on the screen.
  for (int32_t autoStart : {0, 1}) {
    SCOPED_TRACE(autoStart);
    device->OnSetUSBSDAutoStart(autoStart);
    PhotoFrameSetup* setup = OpenWallpaperSetup();
    ASSERT_NE(setup, nullptr);
    setup->DoStart(&setup->StartButton);
    Settle();
    Primitives::KeyRoutingForm* frame = widgets->FindForm(WinIDs::WIN_ID_PhotoFrame);
    ASSERT_NE(frame, nullptr);
    // The event goes straight to the frame's form. The 242 in it is the code that the question
    // must carry as its RemovableCode.
    frame->HandleEvent(Ew::New<Events::StatusEvent>()->Initialize(18, 4, 0, 242, 0));
    Settle();
    auto* question = Ew::Cast<MediaPlayer::MediaPlayerOpenConfirmDialog>(
        widgets->FindForm(WinIDs::WIN_ID_OpenConfirmDialog));
    // Comparing two truth values covers both rounds in one line: the frame must be gone exactly
    // when automatic start is on, and the question must be there in the same case.
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame) == nullptr, autoStart == 1);
    ASSERT_EQ(question != nullptr, autoStart == 1);
    if (question) {
      EXPECT_EQ(question->RemovableCode, 242);
    }
    popups->ClearAll(nullptr);
    // In the round with automatic start off the frame is still open and has to be closed here, or
    // it would still be found in the next round.
    if (Primitives::KeyRoutingForm* left = widgets->FindForm(WinIDs::WIN_ID_PhotoFrame)) left->Close();
    menus->TearDownMenus();
    Settle();
  }
}

// The animated main menu's Wallpaper entry shows the frame; its media arc's
// entries open the device selection for their kinds.
TEST_F(PhotoFrameTest, TheMainMenusWallpaperAndMediaEntriesOpenTheirScreens) {
  Start();
  // Chosen before the menu opens, so that it opens with the Wallpaper entry focused. The text
  // check below proves that before OK is pressed.
  menus->SetMenuIndex(1, 4);
  app->OnSetFocus(menus);
  MS::OpenAnimatedMainMenu(menus);
  Wait(2000);
  Settle();
  auto* main = Ew::Cast<MS::MainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  ASSERT_NE(main, nullptr);
  auto* focused = Ew::Cast<Button::ButtonClass>(main->Focus.get());
  ASSERT_NE(focused, nullptr);
  ASSERT_EQ(TestSupport::A(focused->Text), "Wallpaper");
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_MainMenu), nullptr);
  ASSERT_NE(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame), nullptr);
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PhotoFrame), nullptr);

  struct Kind {
    int32_t entry;
    int32_t mediaKind;
  } kinds[] = {{0, 2}, {1, 3}, {2, 1}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.entry);
    auto* arc = Keep(Ew::New<MS::MediaPlayerMenu>());
    // The arc is made by the test and not opened by the menus, so it is given its menu system by
    // hand before OpenEntry runs.
    arc->MenuSystem = menus;
    auto* entry = Ew::Cast<MS::SecondaryMenuItem>(arc->GetCtrlAt(kind.entry));
    ASSERT_NE(entry, nullptr);
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = entry->OptionType;
    auto* dialog = Ew::Cast<MediaPlayer::MediaDeviceSelectDialog>(arc->OpenEntry(entry, open));
    ASSERT_NE(dialog, nullptr);
    // Without a medium the dialog closes, so what it would open is read now.
    EXPECT_EQ(dialog->NextState, MediaPlayer::BrowseScreenOf(kind.mediaKind));
    Settle();
    popups->ClearAll(nullptr);
    Settle();
  }
}

// Each screen of the wallpaper set-up as the viewer sees it, and its texts
// (and the help bar's) in every language.
TEST_F(PhotoFrameTest, EachScreenLooksAsItsReferenceAndItsTextsFitInEachLanguage) {
  StoreUserWallpaper();
  Start();
  struct ScreenCase {
    const char* name;
    // Called once for the picture and once for each of the three languages, so it must work again
    // and again from closed menus.
    std::function<Core::Group*()> open;
  } screens[] = {
      {"wallpaper_setup", [this] { return OpenWallpaperSetup(); }},
      {"wallpaper_photo_edit", [this] { return OpenPhotoEdit(); }},
      {"wallpaper_delete_question",
       [this]() -> Core::Group* {
         // The return type is spelled out because this lambda returns both nullptr and a dialog
         // pointer, from which no single type could be deduced.
         PhotoFrameEdit* edit = OpenPhotoEdit();
         if (!edit) return nullptr;
         edit->OnSetFocus(&edit->DeleteItem);
         Settle();
         Press(Core::Ok);
         Settle();
         return Ew::Cast<MediaPlayer::DeletePhotoFramePhotoDialog>(edit->Focus.get());
       }},
      {"photo_frame",
       [this]() -> Core::Group* {
         PhotoFrameSetup* setup = OpenWallpaperSetup();
         if (!setup) return nullptr;
         setup->DoStart(&setup->StartButton);
         Settle();
         return widgets->FindForm(WinIDs::WIN_ID_PhotoFrame);
       }},
  };
  auto close = [this] {
    Press(Core::Exit);
    Settle();
    // Exit may already have closed the frame, so it is looked up again and closed only if it is
    // still there. The menus go last.
    if (Primitives::KeyRoutingForm* frame = widgets->FindForm(WinIDs::WIN_ID_PhotoFrame)) frame->Close();
    menus->TearDownMenus();
    Settle();
  };
  for (const ScreenCase& screen : screens) {
    SCOPED_TRACE(screen.name);
    Core::Group* shown = screen.open();
    ASSERT_NE(shown, nullptr);
    Settle();
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), screen.name));
    close();
  }
  for (XLangId language : {0, 1, 2}) {
    // The language is switched while the screens are closed, so each one is opened afresh in the
    // language under test.
    EwSetLanguage(language);
    for (const ScreenCase& screen : screens) {
      SCOPED_TRACE(std::string(screen.name) + " in language " + std::to_string(language));
      Core::Group* shown = screen.open();
      ASSERT_NE(shown, nullptr);
      Settle();
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(shown), std::vector<std::string>{});
      // The help bar is a form of its own and not part of the group that open() returns, so it is
      // checked separately, and only when there is one.
      if (auto* bar = widgets->FindForm(WinIDs::WIN_ID_HelpBar)) {
        EXPECT_EQ(TestSupport::TextsThatDoNotFit(bar), std::vector<std::string>{});
      }
      close();
    }
  }
  // The loop ends on language 2, so language 0 is put back for the tests that run afterwards.
  EwSetLanguage(0);
}

}  // namespace
}  // namespace PhotoFrameTests
