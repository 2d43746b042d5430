// The media bridge in the running application: disks put in and pulled out
// and media servers that join and leave at the console reach it as the
// library's reports, so the media it lists follow them.
#include <filesystem>
#include <set>
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/paths.h"
#include "platform/set_root.h"
#include "units/Media/MediaWrapper.h"

namespace {

// On the GUI thread: the names of the media the bridge lists, sorted.
std::string ListedMedia() {
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  std::set<std::string> names;
  int32_t count = bridge->GetMediumCount();
  for (int32_t i = 0; i < count; ++i)
    if (Media::MediumDevice* medium = bridge->GetMedium(i)) names.insert(TestSupport::A(medium->Name));
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
  return listed;
}

class MediaConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  // The program reads the media of real folders, as `make run` does.
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    platform::media::set_source(nullptr);
  }
  static ::testing::AssertionResult Lists(const std::string& expected) { return ShowsOn(ListedMedia, expected); }
};

TEST_F(MediaConsoleTest, DisksAndServersOfTheConsoleComeAndGoInTheBridgesMedia) {
  std::filesystem::create_directories(platform::set_path("/srv/den"));
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  // A new set has no disk in and no server on its network.
  ASSERT_TRUE(Lists(""));
  type("usb in\n");
  EXPECT_TRUE(Lists("usba"));
  type("server add \"Den PC\" 10.0.0.2 00:11:22:33:44:55 /srv/den\n");
  EXPECT_TRUE(Lists("Den PC, usba"));
  type("server remove Den PC\n");
  EXPECT_TRUE(Lists("usba"));
  type("usb out\n");
  EXPECT_TRUE(Lists(""));
}

}  // namespace
