// The maximum volume's dialog: opened by OK on the renderer page's row and
// by the installation after access control, its value button stepping the
// stored maximum over 0 to 100 with both arrows always shown, OK handing it
// to the renderer, which then holds a controller's push at it.
#include <memory>
#include <string>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_servers.h"
#include "platform/media_source.h"
#include "platform/xpm_volume.h"
#include "renderer_fixture.h"
#include "units/RendererSetup/MaximumVolume.h"

namespace RendererTests {
namespace {

using MediaPlayer::MaximumVolumeSetupDialog;
using MediaPlayer::MediaRenderSetupMenu;

class MaximumVolumeTest : public RendererTest {
 protected:
  // OK on the page's maximum-volume row.
  MaximumVolumeSetupDialog* OpenFromPage() {
    MediaRenderSetupMenu* page = RendererPage();
    if (!page) return nullptr;
    ActivateRow(page, MediaRenderSetupMenu::MaximumVolume);
    return FrontForm<MaximumVolumeSetupDialog>();
  }
  // The installation: renderer on, the name kept, access control off.
  MaximumVolumeSetupDialog* OpenFromInstallation() {
    MediaRenderSetupMenu* page = RendererPage();
    if (!page) return nullptr;
    ActivateRow(page, MediaRenderSetupMenu::Installation);
    Press(Core::Left);
    Press(Core::Ok);  // On
    Settle();
    Press(Core::Down);
    Press(Core::Ok);  // Done
    Settle();
    if (!FrontForm<MediaPlayer::AccessControlSelectDialog>()) return nullptr;
    Press(Core::Ok);  // Off, which has the focus
    Settle();
    return FrontForm<MaximumVolumeSetupDialog>();
  }
  MediaRenderSetupMenu* ShownPage() { return Ew::Cast<MediaRenderSetupMenu>(menus->Focus.get()); }
};

// Left and Right step the stored maximum within 0 to 100, every step kept at
// once; OK hands the value to the renderer and returns to the page.
TEST_F(MaximumVolumeTest, TheValueButtonStepsTheStoredMaximumAndOkHandsItOn) {
  struct Case {
    int start;
    std::vector<uint16_t> keys;
    int kept;
  } cases[] = {
      {0, {Core::Left}, 0},
      {100, {Core::Right}, 100},
      {99, {Core::Right, Core::Right}, 100},
      {1, {Core::Left, Core::Left}, 0},
      {50, {Core::Left, Core::Left, Core::Left, Core::Right}, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    device->OnSetMax_Volume_Setup(c.start);
    MaximumVolumeSetupDialog* dialog = OpenFromPage();
    ASSERT_NE(dialog, nullptr) << FrontClass();
    MediaPlayer::AdjustArrowButton& button = dialog->VolumeButton;
    EXPECT_EQ(button.Min, 0);
    EXPECT_EQ(button.Max, 100);
    EXPECT_EQ(button.Value, c.start);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_EQ(button.Value, c.kept);
    EXPECT_EQ(store->GetInteger(MenuTests::S("MaxVolSetupDefault")), c.kept);
    EXPECT_TRUE(button.LeftArrow.Visible && button.RightArrow.Visible) << "both arrows stay at the ends";
    PSLSIM_ClearCalls();
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(TestSupport::MediaLibraryCalls("PslMediaSetMaxDmcVolume"),
              std::vector<std::string>{"PslMediaSetMaxDmcVolume(" + std::to_string(c.kept) + ") = 0"});
    EXPECT_EQ(FrontForm<MaximumVolumeSetupDialog>(), nullptr);
    ASSERT_NE(ShownPage(), nullptr);
    menus->TearDownMenus();
    Settle();
  }
}

// In the installation the dialog follows access control Off: Back returns
// to that question, OK ends the installation on the page.
TEST_F(MaximumVolumeTest, InTheInstallationBackReturnsToAccessControlAndOkToThePage) {
  MaximumVolumeSetupDialog* dialog = OpenFromInstallation();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  EXPECT_TRUE(device->OnGetIsMediaRenderInstallation());
  Press(Core::Return);
  Settle();
  ASSERT_NE(FrontForm<MediaPlayer::AccessControlSelectDialog>(), nullptr) << FrontClass();
  Press(Core::Ok);  // Off again
  Settle();
  ASSERT_NE(FrontForm<MaximumVolumeSetupDialog>(), nullptr) << FrontClass();
  Press(Core::Ok);
  Settle();
  ASSERT_NE(ShownPage(), nullptr) << FrontClass();
  EXPECT_FALSE(device->OnGetIsMediaRenderInstallation());

  // Opened from the page, Back goes back to the page.
  ASSERT_NE(OpenFromPage(), nullptr) << FrontClass();
  Press(Core::Return);
  Settle();
  EXPECT_EQ(FrontForm<MaximumVolumeSetupDialog>(), nullptr);
  EXPECT_NE(ShownPage(), nullptr);
}

// The maximum set in the dialog holds a controller's push below it.
TEST_F(MaximumVolumeTest, APushIsHeldAtTheMaximumSetOnScreen) {
  platform::media::set_source(std::make_shared<platform::media::FileSource>());
  ASSERT_EQ(platform::media::EnsureSampleDisk(), "");
  ASSERT_EQ(platform::media::AddNetworkDevice({true, "Phone", "192.168.1.30", "00:11:22:33:44:66", ""}), "");
  MediaPlayer::ApplyRenderer(true);
  bridge->SetDmcAccessControl(false);

  device->OnSetMax_Volume_Setup(40);
  MaximumVolumeSetupDialog* dialog = OpenFromPage();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  for (int step = 0; step < 5; ++step) Press(Core::Right);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(store->GetInteger(MenuTests::S("MaxVolSetupDefault")), 45);

  struct Case {
    int asked;
    int played;
  } cases[] = {{90, 45}, {45, 45}, {30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ASSERT_EQ(PSLSIM_ControllerPush("Phone", PSL_RENDERER_VIDEO, "/mnt/removable/usbb/Movies/pattern.mkv", "Film",
                                    c.asked),
              0);
    int volume = -1;
    ASSERT_EQ(XPM_GetVolume(&volume), 0);
    EXPECT_EQ(volume, c.played);
  }
  platform::media::RemoveNetworkDevice("Phone");
  platform::media::set_source(nullptr);
}

class MaximumVolumeLookTest : public MaximumVolumeTest {
 protected:
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"renderer_maximum_volume", [this] { return OpenFromPage(); }}};
  }
  TestSupport::ScreenTour Tour() {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    tour.close = [this](Core::Group*) {
      Press(Core::Exit);
      if (menus) menus->TearDownMenus();
      Settle();
    };
    return tour;
  }
};

TEST_F(MaximumVolumeLookTest, LooksAsItsReference) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(MaximumVolumeLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace RendererTests
