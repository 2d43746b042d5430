// A playing film on the video plane: its frames at their own pace in the
// video window, frozen while paused, cleared by stop, keyframes only while
// winding, and a new run of frames only after a seek.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/media_disks.h"
#include "platform/media_read.h"
#include "platform/media_samples.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "platform_fixture.h"
#include "tests/support/call_log.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr const char* kFilm = "/mnt/removable/usba/Movies/pattern.mkv";

struct Plane {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0x12345678u);
  std::int32_t next_ms = 0;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  // The pixels of a rectangle, row by row.
  std::vector<std::uint32_t> area(int x, int y, int width, int height) const {
    std::vector<std::uint32_t> out;
    for (int row = y; row < y + height; ++row)
      out.insert(out.end(), pixels.begin() + row * kWidth + x, pixels.begin() + row * kWidth + x + width);
    return out;
  }
};

Plane Draw() {
  Plane plane;
  plane.next_ms = XPMSIM_DrawVideoPlane(plane.pixels.data(), kWidth, kHeight, kWidth);
  return plane;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Largest difference of one colour channel between two pictures of one size.
int Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(Channel(a[i], shift) - Channel(b[i], shift)));
  return a.size() == b.size() ? most : 256;
}

std::vector<std::string> CallsOf(const std::string& prefix) { return TestSupport::MediaLibraryCalls(prefix); }

class FilmOnThePlaneTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    char error[200] = "";
    ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
    XPMSIM_ResetSettings();
    TVCTL_UseManualClock(1);
    PSLSIM_Reset();
    ASSERT_EQ(PslInit(), 0);
    ASSERT_EQ(platform::media::WriteSampleMedia(platform::set_path("/mnt/removable/usba")), "");
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
  }
  void TearDown() override {
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    SimulatedSet::TearDown();
  }
  static void Play() {
    int32_t playlist = 0;
    ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, kFilm, nullptr, &playlist), 0);
    ASSERT_EQ(PslMediaSetPlaylist(globalPsl, playlist, PSL_TYPE_VIDEO, 4), 0);
    ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  }
  // The film's own frame at `ms`, decoded apart from the plane.
  static std::vector<std::uint32_t> Reference(std::int64_t ms) {
    std::string host;
    EXPECT_TRUE(platform::media::ResolveMediaUri(kFilm, &host));
    platform::media::Pixels frame;
    EXPECT_TRUE(platform::media::DecodeFilmFrame(host, ms, {320, 240}, &frame));
    return frame.argb;
  }
};

TEST_F(FilmOnThePlaneTest, FramesShowInThePreviewWindowAtTheirOwnPaceFreezeWhilePausedAndStopClearsThem) {
  // A preview window of the film's own size: its frames land there as decoded.
  ASSERT_EQ(XPM_SetDisplayWindow(0, 100, 50, 320, 240), 0);
  Play();
  Plane first = Draw();
  EXPECT_LE(Difference(first.area(100, 50, 320, 240), Reference(0)), 2);
  EXPECT_EQ(first.at(99, 50), kBlack) << "nothing of the film outside its window";
  EXPECT_EQ(first.at(420, 289), kBlack);
  EXPECT_GT(first.next_ms, 0);
  EXPECT_LE(first.next_ms, 100);

  // One second of the set's time, looked at every 20 ms.
  std::set<std::vector<std::uint32_t>> distinct;
  for (int ms = 0; ms < 1000; ms += 20) {
    TVCTL_AdvanceClock(20);
    distinct.insert(Draw().area(100, 50, 320, 240));
  }
  EXPECT_GE(distinct.size(), 5u);
  // The sample's frames lie up to 10 ms after their tenth of a second.
  TVCTL_AdvanceClock(10);
  EXPECT_LE(Difference(Draw().area(100, 50, 320, 240), Reference(1000)), 2) << "the frame due at 1 s";
  EXPECT_TRUE(CallsOf("Film").empty()) << "plain play neither seeks nor skips to keyframes";

  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 7, 0, 0), 0);
  Plane paused = Draw();
  EXPECT_EQ(paused.next_ms, -1);
  TVCTL_AdvanceClock(700);
  EXPECT_EQ(Draw().area(100, 50, 320, 240), paused.area(100, 50, 320, 240));

  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 5, 0, 0), 0);
  Plane stopped = Draw();
  EXPECT_EQ(stopped.area(100, 50, 320, 240), std::vector<std::uint32_t>(320 * 240, kBlack));
  EXPECT_EQ(stopped.next_ms, -1);
}

TEST_F(FilmOnThePlaneTest, AFullScreenFilmKeepsItsShapeAndASeekStartsFromTheFrameAsked) {
  ASSERT_EQ(XPM_SetDisplayWindow(0, 0, 0, 960, 540), 0);
  Play();
  Plane full = Draw();
  // 4:3 on 16:9: pillars either side of 720 x 540.
  EXPECT_EQ(full.at(60, 270), kBlack);
  EXPECT_EQ(full.at(900, 270), kBlack);
  EXPECT_NE(full.at(121, 270), kBlack);
  EXPECT_NE(full.at(838, 270), kBlack);

  ASSERT_EQ(XPM_SetDisplayWindow(0, 100, 50, 320, 240), 0);
  PSLSIM_ClearCalls();
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 38, 2, 1), 0);
  Draw();
  EXPECT_EQ(CallsOf("FilmSeek"), std::vector<std::string>{"FilmSeek(1000) = 0"});
  TVCTL_AdvanceClock(10);
  EXPECT_LE(Difference(Draw().area(100, 50, 320, 240), Reference(1000)), 2);
  EXPECT_EQ(CallsOf("FilmSeek").size(), 1u);
}

TEST_F(FilmOnThePlaneTest, WindingShowsKeyframesOnlyAndPlayGoesOnFromWhereItGot) {
  ASSERT_EQ(XPM_SetDisplayWindow(0, 100, 50, 320, 240), 0);
  Play();
  Draw();
  PSLSIM_ClearCalls();
  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 25, 0, 0), 0);  // twice the speed
  std::set<std::vector<std::uint32_t>> shown;
  for (int step = 0; step < 8; ++step) {
    TVCTL_AdvanceClock(100);
    shown.insert(Draw().area(100, 50, 320, 240));
  }
  std::vector<std::string> keyframes = CallsOf("FilmKeyframe");
  ASSERT_FALSE(keyframes.empty());
  std::set<long> times;
  for (const std::string& line : keyframes) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.ends_with(", 1) = 0")) << "every frame shown is a keyframe";
    times.insert(std::strtol(line.c_str() + std::string("FilmKeyframe(").size(), nullptr, 10));
  }
  // The sample film has a keyframe every fifth frame, half a second apart.
  for (long time : times) EXPECT_EQ((time - *times.begin()) % 500, 0) << time;
  EXPECT_GE(shown.size(), 2u) << "winding moves through the film";
  EXPECT_TRUE(CallsOf("FilmSeek").empty());

  ASSERT_EQ(PslExternalSendNavCommand(globalPsl, 3, 0, 0), 0);
  PSLSIM_ClearCalls();
  Draw();
  EXPECT_EQ(CallsOf("FilmSeek").size(), 1u) << "plain play starts a new run once";
  TVCTL_AdvanceClock(100);
  Draw();
  EXPECT_EQ(CallsOf("FilmSeek").size(), 1u);
  EXPECT_TRUE(CallsOf("FilmKeyframe").empty());
}

}  // namespace
