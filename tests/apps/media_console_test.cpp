// The media bridge in the running application: disks put in and pulled out
// and media servers that join and leave at the console reach it as the
// library's reports, so the media it lists follow them.
#include <filesystem>
#include <future>
#include <set>
#include <vector>
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/psl_worker.h"
#include "platform/set_root.h"
#include "platform/xpm_video_plane.h"
#include "ge/GenScreenshot.h"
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
  shell_test::MediaAsAtRun media_;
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

// On the GUI thread: the index of the entry titled `title` in the bridge's
// folder, -1 while it is not there (yet).
int32_t EntryTitled(const std::string& title) {
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  for (int32_t i = 0; i < bridge->GetMediaItemCount(); ++i)
    if (Media::MediaItem* item = bridge->GetMediaItem(i); item && TestSupport::A(item->Title) == title) return i;
  return -1;
}

// On the GUI thread: opens the entry titled `title`, a folder of films or a
// film that plays in one-file mode; false while it is not listed yet.
bool Open(const std::string& title) {
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  int32_t index = EntryTitled(title);
  if (index < 0) return false;
  Media::MediaItem* item = bridge->GetMediaItem(index);
  if (item->Type == Media::MediaItem::Folder) bridge->RequestBrowseFolder(item->Uri, 3);
  else bridge->RequestPlay(item, 4);
  return true;
}

TEST_F(MediaConsoleTest, AFilmPlayedThroughTheBridgeShowsUnderTheOsdInAScreenshot) {
  const std::string samples = platform::set_path("/host-media");
  ASSERT_EQ(platform::media::WriteSampleMedia(samples), "");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("usb in " + samples + "\n");
  ASSERT_TRUE(Lists("usba"));
  ASSERT_EQ(ask_gui([] {
              auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
              for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
                if (TestSupport::A(bridge->GetMedium(i)->Name) == "usba") {
                  bridge->RequestBrowseMedium(i, 3);
                  return std::string("browsing");
                }
              return std::string("no disk");
            }),
            "browsing");
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui([] { return std::string(Open("Movies") ? "y" : ""); }) == "y"; }));
  ASSERT_TRUE(shell_test::eventually([] { return ask_gui([] { return std::string(Open("pattern.mkv") ? "y" : ""); }) == "y"; }));
  auto nav = [] {
    return ask_gui([] {
      auto* info = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
      return std::to_string(info->NavStatus);
    });
  };
  ASSERT_TRUE(shell_test::eventually([&] { return nav() == "1"; })) << "the film plays";
  ask_gui([] {
    Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->RequestPause();
    return std::string();
  });
  ASSERT_EQ(nav(), "2");

  // Paused, the plane holds one frame: the screenshot shows it under the OSD.
  std::vector<std::uint32_t> plane(960 * 540);
  // Black until the library's thread has opened the film and drawn its frame;
  // a plane with nothing on it stands still too.
  const auto film_shown = [&] {
    if (XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960) != -1) return false;
    int lit = 0;
    for (int y = 0; y < 540; ++y)
      for (int x = 120; x < 840; ++x) lit += (plane[y * 960 + x] & 0x00FFFFFFu) != 0;
    return lit > 720 * 540 / 2;
  };
  ASSERT_TRUE(shell_test::eventually(film_shown)) << "a paused film stands still";
  EXPECT_EQ(plane[270 * 960 + 60], 0xFF000000u) << "a 4:3 film is pillar-boxed on the full screen";
  ASSERT_TRUE(screenshot_taken("film"));
  Gen::Image shot;
  std::string error;
  ASSERT_TRUE(Gen::ReadPng(root_ + "/film.png", &shot, &error)) << error;
  ASSERT_EQ(shot.Width, 960);
  // Where the OSD leaves the screen clear (a pop-up may ask about the disk),
  // the screenshot shows the film's frame.
  int same = 0, film = 0;
  for (int y = 0; y < 540; ++y)
    for (int x = 120; x < 840; ++x, ++film) same += (shot.Pixels[y * 960 + x] | 0xFF000000u) == plane[y * 960 + x];
  EXPECT_GT(same, film / 2);
}

// A medium's reader held up in a read, as by a disk that stopped
// answering: the console's terminate still ends the set, and the platform's
// reset at the end of the program (as after SIGTERM) waits for that reader
// only for a bounded time, leaving its work behind.
TEST_F(MediaConsoleTest, TheSetEndsWhileAMediumsReaderIsHeld) {
  start();
  ASSERT_TRUE(gui_up(1));
  PSLSIM_HoldReader("/mnt/removable/usbb", 1);
  console("terminate\n");
  application_.join();
  auto reset = std::async(std::launch::async, [] { TVCTL_ResetPlatform(); });
  // However the test ends, the reader is let go before the reset is waited for.
  struct Release {
    ~Release() { PSLSIM_HoldReader("/mnt/removable/usbb", 0); }
  } release;
  ASSERT_EQ(reset.wait_for(platform::psl::kLongestPreparationWait + std::chrono::milliseconds(TestSupport::kPatienceMs)),
            std::future_status::ready)
      << "the reset waited for the held reader";
  EXPECT_EQ(PSLSIM_ReadersLeftBehind(), 1);
  PSLSIM_HoldReader("/mnt/removable/usbb", 0);
  EXPECT_TRUE(shell_test::eventually([] { return PSLSIM_ReadersLeftBehind() == 0; }));
}

}  // namespace
