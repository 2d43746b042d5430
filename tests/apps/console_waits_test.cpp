// The console's waits on a condition, which let a script step the screens on
// a busy machine as on an idle one: `wait still` until no menu rolls and no
// screen waits for what it shows, `wait screen` until a screen shows. A
// script that waited a fixed time instead lost the arrow pressed during a
// roll, or the keys meant for a question that came later.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "menu_console_fixture.h"
#include "apps/console.h"
#include "platform/media_samples.h"
#include "units/Media/MediaRecords.h"
#include "units/MediaBrowser/PhotoGrid.h"
#include "units/MediaBrowser/PhotoMultiView.h"

namespace {

using shell_test::MainMenuColumnEntry;

// On the GUI thread: how many cells the photo grid shows and how many of
// them hold their photo's metadata and thumbnail.
std::string GridCells() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* view = Ew::Cast<MediaPlayer::PhotoMultiView>(widgets->FindForm(WinIDs::WIN_ID_PhotoMultiView));
  if (!view || !view->PhotoGrid.Visible) return "no grid";
  int shown = 0, ready = 0;
  for (Core::View* child = view->PhotoGrid.FirstView; child; child = child->NextView) {
    auto* cell = Ew::Cast<ListForm::PhotoGridItem>(child);
    if (!cell || !cell->Visible) continue;
    ++shown;
    ready += cell->MediaItem && cell->MediaItem->Flag ? 1 : 0;
  }
  return std::to_string(ready) + " of " + std::to_string(shown) + " cells with their thumbnails";
}

std::string Moving() { return shell_test::MenusMoving() ? "moving" : "still"; }
// Whether the menus stand still and their icons have played.
std::string Still() { return shell::menus_moving() || shell::screens_settling() ? "moving" : "still"; }

class ConsoleWaitsTest : public shell_test::MenuConsoleFixture {
 protected:
  // What the console answers to the script's lines.
  static std::string console_says(const std::string& script) {
    std::string text = script;
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    char* said = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&said, &size);
    if (input && out) shell::run_console(input, out);
    if (input) std::fclose(input);
    if (out) std::fclose(out);
    std::string answer = said ? std::string(said, size) : "no console";
    std::free(said);
    return answer;
  }
  // Runs the script on a thread of its own, while the test moves the set's clock.
  static std::future<std::string> console_in_background(const std::string& script) {
    return std::async(std::launch::async, [script] { return console_says(script); });
  }
  static bool answered(std::future<std::string>& script) {
    return script.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // From here on the set's clock moves only as the test moves it, until
  // the end of the scope of the returned guard. Declared after a script's
  // future, the guard gives the clock back first, so that a failed test
  // does not wait for ever for the script.
  struct SetClock {
    SetClock() { use_set_clock(); }
    ~SetClock() { use_host_clock(); }
    SetClock(const SetClock&) = delete;
    SetClock& operator=(const SetClock&) = delete;
  };
};

// The arrow after `wait still` waits for the roll of the arrow before: on the
// set's clock the roll stands until the test moves the clock, and an arrow
// pressed meanwhile would be swallowed.
TEST_F(ConsoleWaitsTest, WaitStillHoldsTheNextArrowUntilTheRollHasEnded) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\n");
  ASSERT_TRUE(ShowsOn(MainMenuColumnEntry, "1"));
  std::future<std::string> script;
  {
    SetClock clock;
    type("d\n");
    ASSERT_EQ(ask_gui(Moving), "moving");
    script = console_in_background("wait still\nd\n");
    ASSERT_TRUE(advance_until([] { return ask_gui(Still) == "still"; }));
    ASSERT_TRUE(shell_test::eventually([&script] { return answered(script); }));
    EXPECT_EQ(script.get(), "");
    EXPECT_TRUE(advance_until([] { return ask_gui(MainMenuColumnEntry) == "3" && ask_gui(Moving) == "still"; }))
        << "both arrows moved the column: entry " << ask_gui(MainMenuColumnEntry);
  }
  stop();
}

// A script as the README's: the question a FAT disk brings is waited for
// before Exit closes it, and the menus step on `wait still` alone. Then a
// screen that never comes: the wait gives up on the set's clock and says so.
TEST_F(ConsoleWaitsTest, WaitScreenWaitsForTheDisksQuestionAndGivesUpOnTheSetsClock) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  const std::string said = console_says(
      "usb in\nwait screen ConfirmMultiOptionDialog\nexit\n"
      "menu\nwait still\nd\nwait still\nd\nwait still\nd\nwait still\n");
  EXPECT_EQ(said.find("no screen"), std::string::npos) << said;
  EXPECT_EQ(said.find("still move"), std::string::npos) << said;
  EXPECT_EQ(ask_gui(MainMenuColumnEntry), "4");
  EXPECT_EQ(shell::status_line().find("ConfirmMultiOptionDialog"), std::string::npos) << "Exit closed the question";

  std::future<std::string> script;
  {
    SetClock clock;
    script = console_in_background("wait screen NoSuchScreen\n");
    // The clock moves on, a second at a time, until the script answers
    // (whenever its thread began to wait).
    ASSERT_TRUE(shell_test::eventually([&script] {
      if (answered(script)) return true;
      advance(1000, 1000);
      return false;
    }));
    EXPECT_EQ(script.get(), "console: no screen NoSuchScreen after 120 s\n");
  }
  stop();
}

// A screenshot's script waits for the photo grid to show its photos: each
// shown cell asks for its thumbnail in turn, 100 ms apart.
TEST_F(ConsoleWaitsTest, WaitStillWaitsForThePhotoGridsThumbnails) {
  shell_test::MediaAsAtRun media;
  const std::string folder = root_ + "/host-photos";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ("", platform::media::WriteSampleJpeg(folder + "/photo" + std::to_string(i) + ".jpg", 320, 240, 1, false));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  // The main menu's media entry, its Photo row, the first disk (ours): the
  // keys of the README's example.
  const std::string said = console_says(
      "usb in " + folder + "\nwait screen ConfirmMultiOptionDialog\nexit\nmenu\nwait still\n"
      "d\nwait still\nd\nwait still\nd\nwait still\nd\nwait still\nd\nwait still\nok\nwait still\n"
      "d\nwait still\nd\nwait still\nok\nwait screen MediaDeviceSelectDialog\nok\n"
      "wait screen PhotoMultiView\nwait still\n");
  EXPECT_EQ(said.find("no screen"), std::string::npos) << said;
  EXPECT_EQ(said.find("still move"), std::string::npos) << said;
  EXPECT_EQ(ask_gui(GridCells), "8 of 8 cells with their thumbnails");
  stop();
}

}  // namespace
