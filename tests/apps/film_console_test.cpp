// Films as a viewer watches them, in the running application on the set's
// clock: a film whose frames show their own number, read back from the
// console's screenshots. The film list's preview shows it; OK after a
// preview of 15 s plays it from its first frame, then in step with the
// banner; fast forward, rewind and a pause show the frame of the position.
// All of it also with a decoder slower than the film, which drops frames
// to keep to the clock.
#include <filesystem>
#include <string>

#include "ge/GenScreenshot.h"
#include "menu_console_fixture.h"
#include "platform/psl.h"
#include "platform/set_root.h"
#include "tests/support/counted_film.h"
#include "tests/support/xstring.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using TestSupport::A;

constexpr int kFrameMs = 100, kKeyframeMs = 500;

// On the GUI thread: the film list's focused row and its preview's elapsed
// time, or the player's banner: its index, title and elapsed time.
std::string Screen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* player = Ew::Cast<MediaPlayer::MovieFullScreenPlay>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayer))) {
    MediaPlayer::MovieMusicFullViewBanner* banner = player->Banner;
    if (!banner) return "player";
    return "player " + A(banner->IndexText.String) + " " + A(banner->TitleText.String) + " " +
           A(banner->ElapsedText.String);
  }
  auto* movies = Ew::Cast<MediaPlayer::MovieListView>(widgets->FindForm(WinIDs::WIN_ID_MovieListView));
  if (!movies) return "none";
  if (!movies->MediaList.Visible || !movies->MediaList.FocusedItem()) return "list";
  return "list at " + A(movies->MediaList.FocusedItem()->Text) + " " + A(movies->ElapsedText.String);
}

// On the GUI thread: the library's play state and position in seconds.
std::string Library() {
  auto* info = MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>());
  return std::to_string(info->NavStatus) + " at " + std::to_string(info->CurrentTime);
}

std::string Clock(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "00:00:%02d", seconds);
  return text;
}

class FilmConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void TearDown() override {
    PSLSIM_SetFilmDecodeMs(0);
    MenuConsoleFixture::TearDown();
  }
  // The number of the film's frame that a screenshot shows in the area
  // {x, y, width, height}; -1 for none.
  int Shown(const std::string& name, int x, int y, int width, int height) {
    const std::string path = root_ + "/" + name + ".png";
    EXPECT_TRUE(screenshot_taken(name));
    Gen::Image image;
    std::string error;
    EXPECT_TRUE(Gen::ReadPng(path, &image, &error)) << name << ": " << error;
    if (image.Width != 960 || image.Height != 540) return -1;
    return TestSupport::ShownFrameNumber(image.Pixels.data(), image.Width, x, y, width, height);
  }
  int InPreview(const std::string& name) { return Shown(name, 465, 86, 400, 225); }
  int FullScreen(const std::string& name) { return Shown(name, 0, 0, 960, 540); }
  shell_test::MediaAsAtRun media_;
};

TEST_F(FilmConsoleTest, ThePreviewAndThePlayerShowTheFilmsOwnFramesAtTheBannersPosition) {
  TestSupport::CountedFilm film;
  film.seconds = 40;
  std::filesystem::create_directories(platform::set_path("/mnt/removable/usbb/Movies"));
  ASSERT_EQ(TestSupport::WriteCountedFilm(platform::set_path("/mnt/removable/usbb/Movies/Countdown.mp4"), film), "");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nd\nok\n");
  ASSERT_TRUE(ShowsOn(Screen, "list at Movies 00:00:00"));
  use_set_clock();
  type("ok\n");
  for (const int decode_ms : {0, 150}) {
    SCOPED_TRACE(decode_ms ? "a decoder slower than the film" : "the decoder as fast as it is");
    PSLSIM_SetFilmDecodeMs(decode_ms);
    // Back from the first case's player, the list previews the film again.
    if (decode_ms > 0) type("return\n");
    ASSERT_TRUE(advance_until([] { return ask_gui(Screen) == "list at Countdown.mp4 00:00:00"; })) << ask_gui(Screen);
    // A frame dropped by the slow decoder is at most a keyframe's distance behind.
    const int behind_ms = decode_ms > 0 ? kKeyframeMs : kFrameMs;

    // The preview, in its window of the list, at the time it tells.
    ASSERT_TRUE(advance_until([] { return ask_gui(Screen) == "list at Countdown.mp4 " + Clock(2); }));
    const int previewed = InPreview("film_preview");
    EXPECT_GE(previewed * kFrameMs, 2000 - behind_ms) << "the preview shows the film's frame of its time";
    EXPECT_LT(previewed * kFrameMs, 3000);
    ASSERT_TRUE(advance_until([] { return ask_gui(Screen) == "list at Countdown.mp4 " + Clock(15); }, 20000));
    EXPECT_GE(InPreview("film_preview_15") * kFrameMs, 15000 - behind_ms);

    // OK: the player plays the film from its start, at once.
    const std::uint32_t ok_ms = set_clock_ms();
    type("ok\n");
    ASSERT_EQ(ask_gui(Screen), "player 1/1 Countdown.mp4 00:00:00");
    EXPECT_EQ(ask_gui(Library), "1 at 0") << "the film plays from OK on";
    // Its first second within a second, none of the preview's frames: at
    // once, or once the slow decoder has decoded the new run's first frame.
    int first = FullScreen("film_ok");
    std::int64_t position = 0;
    for (; first < 0 && position < 1000; position += kFrameMs) {
      advance(kFrameMs, kFrameMs);
      first = FullScreen("film_ok");
    }
    if (decode_ms == 0) {
      EXPECT_EQ(first, 0) << "at once, the film's first frame";
    }
    EXPECT_GE(first, 0) << "a picture within a second";
    EXPECT_LE(first * kFrameMs, position) << "of the film's first second";
    // Then in step with the banner's position.
    for (const int second : {2, 5, 10}) {
      SCOPED_TRACE(second);
      advance(static_cast<std::uint32_t>(second * 1000 - position), kFrameMs);
      position = set_clock_ms() - ok_ms;
      ASSERT_EQ(position, second * 1000);
      EXPECT_EQ(ask_gui(Screen), "player 1/1 Countdown.mp4 " + Clock(second));
      const int shown = FullScreen("film_at_" + std::to_string(second));
      EXPECT_LE(shown * kFrameMs, position) << "no frame after the position";
      EXPECT_GT(shown * kFrameMs, position - behind_ms);
    }

    // Fast forward, rewind, play on and a pause: the frame of the position.
    const struct {
      const char* key;
      int rate;  // of the position against the clock
      bool keyframes;
    } steps[] = {{"ff", 2, true}, {"rew", -2, true}, {"play", 1, false}, {"pause", 0, false}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key);
      type(std::string(step.key) + "\n");
      advance(1000, kFrameMs);
      position += step.rate * 1000;
      const int shown = FullScreen(std::string("film_") + step.key);
      EXPECT_LE(shown * kFrameMs, position) << "no frame after the position";
      if (step.keyframes) {
        EXPECT_EQ(shown * kFrameMs % kKeyframeMs, 0) << "a keyframe";
        EXPECT_GT(shown * kFrameMs, position - kKeyframeMs);
      } else {
        // Paused, even the slow decoder has come to the frame due.
        EXPECT_GT(shown * kFrameMs, position - (step.rate == 0 ? kFrameMs : behind_ms));
      }
      const std::string library = ask_gui(Library);
      EXPECT_EQ(library.substr(library.find(" at ")), " at " + std::to_string(position / 1000));
    }
    type("play\n");
  }
  use_host_clock();
  stop();
}

}  // namespace
