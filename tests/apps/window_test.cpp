// The application in its window on an X display (run under xvfb-run): keys
// typed into the window drive it, and the window shows what the console's
// screenshot holds: the on-screen display over the set's video plane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ge/GenScreenshot.h"
#include "platform/xpm_video_plane.h"
#include "process_support.h"
#include "x_client.h"

namespace {

namespace fs = std::filesystem;
using process_test::Child;
using process_test::run_command;

// A window dump of xwd in the ZPixmap format with 32 bits a pixel, as opaque
// 0xFFRRGGBB pixels.
bool read_xwd(const std::string& path, Gen::Image* image, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](std::size_t index) {
    std::size_t at = index * 4;
    return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 |
           data[at + 3];
  };
  if (data.size() < 100) {
    *error = "no window dump";
    return false;
  }
  std::uint32_t header = word(0), format = word(2), width = word(4), height = word(5), byte_order = word(7),
                bits = word(11), line = word(12), red = word(14), green = word(15), blue = word(16),
                colours = word(19);
  if (format != 2 || bits != 32) {
    *error = "not a 32-bit ZPixmap dump";
    return false;
  }
  std::size_t offset = header + std::size_t{colours} * 12;
  if (data.size() < offset + std::size_t{line} * height) {
    *error = "the dump is cut";
    return false;
  }
  auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
    int shift = __builtin_ctz(mask);
    return (pixel & mask) >> shift;
  };
  image->Width = static_cast<std::int32_t>(width);
  image->Height = static_cast<std::int32_t>(height);
  image->Pixels.assign(std::size_t{width} * height, 0);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &data[offset + y * line + x * 4];
      std::uint32_t pixel = byte_order == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24)
                                            : (std::uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      image->Pixels[std::size_t{y} * width + x] =
          0xFF000000u | channel(pixel, red) << 16 | channel(pixel, green) << 8 | channel(pixel, blue);
    }
  return true;
}

// Pixels where the window differs from the screenshot by more than one
// step, but for the track of the video card's moving element, which steps
// on between the two.
int differences(const Gen::Image& window, const Gen::Image& screenshot) {
  if (window.Width != screenshot.Width || window.Height != screenshot.Height) return -1;
  int32_t track[4];
  XPMSIM_VideoPlaneMovingArea(window.Width, window.Height, track);
  int count = 0;
  for (std::size_t i = 0; i < window.Pixels.size(); ++i) {
    int x = static_cast<int>(i % static_cast<std::size_t>(window.Width));
    int y = static_cast<int>(i / static_cast<std::size_t>(window.Width));
    if (x >= track[0] && x < track[0] + track[2] && y >= track[1] && y < track[1] + track[3]) continue;
    std::uint32_t a = window.Pixels[i];
    std::uint32_t b = screenshot.Pixels[i];
    for (int shift : {16, 8, 0})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) {
        ++count;
        break;
      }
  }
  return count;
}

using Clock = std::chrono::steady_clock;

// Looks at `condition` every `pause_ms` until it holds or `limit_ms` have
// passed on the wall clock; the last answer.
template <class Condition>
bool within(int limit_ms, int pause_ms, Condition condition) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "run this program under xvfb-run";
    for (const char* tool : {"xdotool", "xwd"})
      ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
          << tool << " is missing: make setup installs it";
    folder_ = fs::path(TV_BUILD_DIR) / ("window_run_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "root");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A console screenshot, read back.
  Gen::Image screenshot(Child& app, const std::string& name) {
    std::string path = (folder_ / name).string();
    app.write("screenshot " + path + "\n");
    Gen::Image image;
    std::string error;
    EXPECT_TRUE(app.read_until("screenshot written to " + path)) << app.output();
    EXPECT_TRUE(Gen::ReadPng(path, &image, &error)) << error;
    return image;
  }

  // The application's window. Asked once the application has said how the
  // set went down last: its window is open by then, and a helper window of
  // SDL's that shares its name has gone.
  static std::string find_window() {
    // A search that meets a window closing under it (SDL opens and closes
    // helper windows while it starts) ends with an X error, so search again.
    return run_command(
        "for i in $(seq 900); do w=$(xdotool search --name '^LCD TV$' 2>/dev/null | head -n 1);"
        " [ -n \"$w\" ] && echo \"$w\" && exit 0; sleep 0.2; done");
  }

  void type(const std::string& window, const std::string& key) {
    int status = 0;
    run_command("xdotool windowfocus --sync " + window + " key " + key, &status);
    EXPECT_EQ(status, 0) << key;
  }

  struct PowerState {
    bool on = false;
    long stale_keys = 0;
  };

  // The set's power and the count of keys it dropped as too old, from its
  // status line.
  static bool power_state(Child& app, PowerState* state) {
    app.write("status\n");
    if (!app.read_until("status: power=") || !app.read_until(" screens=")) return false;
    const std::string& out = app.output();
    const std::size_t start = out.rfind("status: power=");
    const std::string line = out.substr(start, out.find(" screens=", start) - start);
    const std::size_t stale = line.find(" stale_keys=");
    if (stale == std::string::npos) return false;
    state->on = line.compare(14, 3, "on ") == 0;
    state->stale_keys = std::strtol(line.c_str() + stale + 12, nullptr, 10);
    return true;
  }

  // Types a power key until the set switches. The set drops a key that
  // waited over 100 ms for its GUI, which a loaded machine can make it do;
  // a viewer would press again, and so does this, but only for a key the
  // set reports dropped.
  bool switch_power(Child& app, const std::string& window, const std::string& key, bool on) {
    for (int presses = 0; presses < 5; ++presses) {
      PowerState before;
      if (!power_state(app, &before)) return false;
      type(window, key);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
      PowerState now;
      do {
        if (!power_state(app, &now)) return false;
        if (now.on == on) return true;
        if (now.stale_keys > before.stale_keys) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      } while (std::chrono::steady_clock::now() < deadline);
      if (now.stale_keys == before.stale_keys) return false;
    }
    return false;
  }

  // Waits until the screen is black (the set in standby) or not.
  bool screen_becomes(Child& app, bool black) {
    // A bound in time, not in attempts: under the sanitizers on a loaded
    // machine one screenshot alone can take seconds, and a key typed while
    // the set is still switching is not the one this test means.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    do {
      Gen::Image shot = screenshot(app, "power.png");
      bool all_black = !shot.Pixels.empty() && std::all_of(shot.Pixels.begin(), shot.Pixels.end(),
                                                           [](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
      if (all_black == black) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  fs::path folder_;
};

TEST_F(WindowRun, KeysTypedIntoTheWindowDriveTheScreenItShows) {
  Child app(TV_TVAPP, {{"TV_SET_ROOT=" + (folder_ / "root").string()}, {"TV_DFB_SYSTEM", "DFBARGS"}, false});
  ASSERT_TRUE(app.started());
  int status = 0;
  ASSERT_TRUE(app.read_until("(APP:ew_task: Started)")) << app.output();
  ASSERT_GE(app.read_until_any(process_test::kPowerDownReports), 0) << app.output();
  const std::string window = find_window();
  ASSERT_FALSE(window.empty()) << "no window appeared: " << app.output();
  EXPECT_EQ(run_command("xdotool getwindowgeometry " + window + " | grep Geometry"), "  Geometry: 960x540");

  // The set-up's language screen, in English.
  Gen::Image before = screenshot(app, "before.png");
  ASSERT_EQ(before.Width, 960);

  // Down moves the focus (and the language) to the second button. The set
  // drops a key that waited over 100 ms for the GUI, as a busy machine can
  // make a typed key wait: Down is typed again only when the set reports
  // that it dropped it, as a viewer would press again.
  Gen::Image after;
  bool changed = false;
  // The card's moving element changes the picture on its own: only a
  // change outside its track is the key's.
  auto shows_the_key = [&] {
    after = screenshot(app, "after.png");
    return differences(after, before) != 0;
  };
  for (int typed = 0; typed < 5 && !changed; ++typed) {
    PowerState before_key;
    ASSERT_TRUE(power_state(app, &before_key)) << app.output();
    run_command("xdotool windowfocus --sync " + window + " key Down", &status);
    ASSERT_EQ(status, 0);
    bool dropped = false;
    ASSERT_TRUE(within(TestSupport::kPatienceMs, 100, [&] {
      PowerState now;
      dropped = power_state(app, &now) && now.stale_keys > before_key.stale_keys;
      changed = !dropped && shows_the_key();
      return dropped || changed;
    })) << "the key typed into the window reached the application";
  }
  ASSERT_TRUE(changed) << "the key typed into the window reached the application";
  // Settled: the screen may take more than one redraw to show the key.
  ASSERT_TRUE(within(TestSupport::kPatienceMs, 500, [&] {
    Gen::Image again = screenshot(app, "again.png");
    bool same = differences(again, after) == 0;
    after = again;
    return same;
  })) << "the screen settles";

  // The window follows the flip shortly after; then it holds the screenshot's pixels.
  int different = -1;
  std::string error;
  EXPECT_TRUE(within(TestSupport::kPatienceMs, 100, [&] {
    std::string dump = (folder_ / "window.xwd").string();
    run_command("xwd -silent -id " + window + " -out " + dump, &status);
    Gen::Image shown;
    different = read_xwd(dump, &shown, &error) ? differences(shown, after) : -1;
    return different == 0;
  })) << "pixels where the window differs from the screenshot: " << different << " " << error;
  EXPECT_NE(differences(Gen::Image{after}, before), 0);

  // With no key and no flip, the card's moving element still moves in the window.
  auto track_pixels = [&](std::vector<std::uint32_t>* pixels) {
    std::string dump = (folder_ / "window.xwd").string();
    run_command("xwd -silent -id " + window + " -out " + dump, &status);
    Gen::Image shown;
    if (!read_xwd(dump, &shown, &error)) return false;
    int32_t track[4];
    XPMSIM_VideoPlaneMovingArea(shown.Width, shown.Height, track);
    pixels->clear();
    for (int y = track[1]; y < track[1] + track[3]; ++y)
      for (int x = track[0]; x < track[0] + track[2]; ++x) pixels->push_back(shown.At(x, y));
    return true;
  };
  std::vector<std::uint32_t> first, later;
  ASSERT_TRUE(track_pixels(&first)) << error;
  EXPECT_TRUE(within(TestSupport::kPatienceMs, 50, [&] { return track_pixels(&later) && later != first; }))
      << "the window shows the video plane's moving element " << error;

  app.write("terminate\n");
  EXPECT_EQ(app.wait(), 0) << app.output();
}

// POWER typed into the window takes the set's key path, as the console's
// keys do: it switches the set to standby and wakes it again, from the
// remote's key (P) and from the front panel's (F5) alike.
TEST_F(WindowRun, PowerTypedIntoTheWindowSwitchesTheSetOffAndOn) {
  Child app(TV_TVAPP, {{"TV_SET_ROOT=" + (folder_ / "root").string()}, {"TV_DFB_SYSTEM", "DFBARGS"}, false});
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.read_until("(APP:ew_task: Started)")) << app.output();
  ASSERT_GE(app.read_until_any(process_test::kPowerDownReports), 0) << app.output();
  const std::string window = find_window();
  ASSERT_FALSE(window.empty()) << "no window appeared: " << app.output();
  ASSERT_TRUE(screen_becomes(app, false)) << "the set starts on";
  for (const char* key : {"p", "F5"}) {
    ASSERT_TRUE(switch_power(app, window, key, false)) << key << " switches the set to standby";
    EXPECT_TRUE(screen_becomes(app, true)) << key << " leaves the screen black in standby";
    ASSERT_TRUE(switch_power(app, window, key, true)) << key << " wakes the set";
    EXPECT_TRUE(screen_becomes(app, false)) << key << " shows a picture again";
  }
  app.write("terminate\n");
  EXPECT_EQ(app.wait(), 0) << app.output();
}

// However the window goes, the set stops in order: status 0, no crash, and
// the next start finds a normal power-down.
TEST_F(WindowRun, ClosingTheWindowByAnyMeansStopsTheSetInOrder) {
  using process_test::WindowEnd;
  struct Case {
    const char* what;
    WindowEnd how;
  };
  const Case cases[] = {{"closed as a window manager asks", WindowEnd::kCloseRequest},
                        {"destroyed by another client", WindowEnd::kDestroy},
                        {"its connection killed (xkill, xdotool windowkill)", WindowEnd::kKillClient}};
  const std::string root = "TV_SET_ROOT=" + (folder_ / "root").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Child app(TV_TVAPP, {{root}, {"TV_DFB_SYSTEM", "DFBARGS", "TV_TRACES"}, false});
    ASSERT_TRUE(app.started());
    ASSERT_GE(app.read_until_any(process_test::kPowerDownReports), 0) << app.output();
    const std::string window = find_window();
    ASSERT_FALSE(window.empty()) << "no window appeared: " << app.output();
    std::string error;
    ASSERT_TRUE(process_test::end_window(std::stoul(window), c.how, &error)) << error;
    EXPECT_EQ(app.wait(), 0) << app.output();
    EXPECT_NE(app.output().find("(APP:main(): Stopped)"), std::string::npos) << app.output();
    EXPECT_EQ(app.output().find("Auto Reboot"), std::string::npos) << app.output();

    Child next(TV_TVAPP, {{root}, {"DISPLAY", "TV_DFB_SYSTEM", "DFBARGS", "TV_TRACES"}, false});
    EXPECT_EQ(next.read_until_any(process_test::kPowerDownReports), 0) << next.output();
    next.write("terminate\n");
    EXPECT_EQ(next.wait(), 0) << next.output();
  }
}

}  // namespace
