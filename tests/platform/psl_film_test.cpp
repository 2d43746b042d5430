// A playing film on the video plane: its frames at their own pace in the
// video window, frozen while paused, cleared by stop, keyframes only while
// winding, and a new run of frames only after a seek. With a film whose
// frames show their own number: every way of playing shows the frame of the
// play's position, also with a decoder slower than the film, which drops
// frames to keep to the clock; a film played again shows none of its last
// play's frames; a film whose disk stops answering holds no other film.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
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
#include "tests/support/counted_film.h"
#include "tests/support/eventually.h"
#include "tests/support/faulty_files.h"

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
  static void Play(const char* film = kFilm) {
    int32_t playlist = 0;
    ASSERT_EQ(PslMediaPlaylistCreate(globalPsl, PSL_TYPE_VIDEO, 4, film, nullptr, &playlist), 0);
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

// A counted film of 10 frames a second with a keyframe every fifth frame,
// in a preview window of its own size: the plane tells which frame it shows.
class CountedFilmTest : public FilmOnThePlaneTest {
 protected:
  static constexpr const char* kCounted = "/mnt/removable/usba/Movies/count.mp4";
  static constexpr int kFrameMs = 100, kKeyframeMs = 500;
  void SetUp() override {
    FilmOnThePlaneTest::SetUp();
    TestSupport::CountedFilm film;
    film.sound = false;
    film.seconds = 12;
    ASSERT_EQ(TestSupport::WriteCountedFilm(platform::set_path(kCounted), film), "");
    ASSERT_EQ(XPM_SetDisplayWindow(0, 100, 50, 320, 180), 0);
  }
  void TearDown() override {
    XPMSIM_SetVideoPlaneListener(nullptr, nullptr);
    TVCTL_UseManualClock(1);
    PSLSIM_SetFilmDecodeMs(0);
    FilmOnThePlaneTest::TearDown();
  }
  // The number of the frame on the plane, drawn at half size; -1 for none.
  static int Shown() {
    std::vector<std::uint32_t> pixels(kWidth / 2 * kHeight / 2);
    XPMSIM_DrawVideoPlane(pixels.data(), kWidth / 2, kHeight / 2, kWidth / 2);
    return TestSupport::ShownFrameNumber(pixels.data(), kWidth / 2, 50, 25, 160, 90);
  }
  static void Command(int32_t code, int32_t a = 0, int32_t b = 0) {
    ASSERT_EQ(PslExternalSendNavCommand(globalPsl, code, a, b), 0);
  }
};

// Each way of playing, one after the other, with the decoder as fast as it
// is and with one that takes one and a half times a frame's time for each
// frame. The plane never shows a frame after the position; in play it shows
// the frame due there (the slow decoder drops frames and stays within the
// time between keyframes), in trick play the keyframe before it, and while
// paused, once the decoder has caught up, the frame due. A seek or a step
// shows nothing of before it.
TEST_F(CountedFilmTest, EveryWayOfPlayingShowsTheFrameOfThePositionAlsoWithADecoderSlowerThanTheFilm) {
  struct Phase {
    const char* name;
    int32_t code, a, b;
    int rate;                   // of the position against the clock
    std::int64_t position_ms;   // where the command puts the play; -1 where it was
    int draws;                  // 100 ms apart
  };
  const Phase phases[] = {{"play", 3, 0, 0, 1, 0, 30},           {"fast forward", 25, 0, 0, 2, -1, 10},
                          {"play on", 3, 0, 0, 1, -1, 10},        {"rewind", 27, 0, 0, -2, -1, 10},
                          {"play after rewinding", 3, 0, 0, 1, -1, 10}, {"pause", 7, 0, 0, 0, -1, 10},
                          {"step", 31, 0, 0, 0, -2, 12},          {"play after the step", 3, 0, 0, 1, -1, 5},
                          {"seek", 38, 2, 9, 1, 9000, 15}};
  for (const int decode_ms : {0, 150}) {
    SCOPED_TRACE(decode_ms ? "slower decoder" : "decoder as fast as it is");
    PSLSIM_SetFilmDecodeMs(decode_ms);
    PSLSIM_ClearCalls();
    std::int64_t position = 0;
    std::set<int> shown;
    int draws = 0, last = -1;
    for (const Phase& phase : phases) {
      SCOPED_TRACE(phase.name);
      if (phase.code == 3 && phase.position_ms == 0) Play(kCounted);
      else Command(phase.code, phase.a, phase.b);
      if (phase.position_ms >= 0) position = phase.position_ms;
      if (phase.position_ms == -2) position += 1000;  // a step is a second
      const bool trick = phase.rate > 1 || phase.rate < 0;
      const int before = last;
      for (int draw = 0; draw < phase.draws; ++draw) {
        if (draw > 0) {
          TVCTL_AdvanceClock(kFrameMs);
          position += phase.rate * kFrameMs;
        }
        const int number = Shown();
        // A new run of the slow decoder (a step, a seek) is black until its
        // first frame, which comes within a second: the frames from the
        // keyframe before it are decoded first.
        const bool new_run = phase.position_ms != -1 && phase.code != 3;
        if (number < 0 && decode_ms > 0 && new_run && draw * kFrameMs < 1000) continue;
        ASSERT_GE(number, 0) << "at " << position << " ms";
        const std::int64_t behind = position - number * kFrameMs;
        SCOPED_TRACE("frame " + std::to_string(number) + " at " + std::to_string(position) + " ms");
        if (trick && number == before && draw < 2) {
          // The picture of the play before stays until the first keyframe.
        } else if (trick) {
          EXPECT_EQ(number * kFrameMs % kKeyframeMs, 0) << "keyframes only";
          EXPECT_GE(behind, 0) << "never a frame after the position";
          EXPECT_LT(behind, kKeyframeMs);
        } else if (decode_ms == 0 || (phase.rate == 0 && draw == phase.draws - 1)) {
          EXPECT_GE(behind, 0) << "never a frame after the position";
          EXPECT_LT(behind, kFrameMs) << "the frame due";
        } else {
          EXPECT_GE(behind, 0) << "never a frame after the position";
          EXPECT_LT(behind, kKeyframeMs);
        }
        shown.insert(number);
        last = number;
        ++draws;
      }
    }
    const bool skipped = !CallsOf("FilmSkip").empty();
    EXPECT_EQ(skipped, decode_ms > 0) << "only a decoder slower than the film skips to keyframes";
    if (decode_ms > 0) {
      EXPECT_LT(shown.size() * 2, static_cast<std::size_t>(draws)) << "frames were dropped";
    }
    Command(5);
  }
}

// OK after a preview plays the film again from its start: the plane shows
// none of the preview's frames, whether or not it was drawn meanwhile.
TEST_F(CountedFilmTest, AFilmPlayedAgainShowsNoneOfItsLastPlaysFrames) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "the preview was drawn" : "the preview was not drawn");
    Play(kCounted);
    for (int ms = 0; ms < 1500; ms += kFrameMs) {
      TVCTL_AdvanceClock(kFrameMs);
      if (drawn) Shown();
    }
    if (drawn) {
      EXPECT_EQ(Shown(), 15);
    }
    Play(kCounted);
    EXPECT_EQ(Shown(), 0) << "the film's first frame";
    TVCTL_AdvanceClock(2000);
    EXPECT_EQ(Shown(), 20);
    Command(5);
  }
}

// The window draws the plane only when told. A decoder slower than the film
// is behind when the film is paused: the picture that stands is told again
// until it shows the frame of the position, once the set runs on the host's
// clock and the decoder catches up.
TEST_F(CountedFilmTest, APausedPictureIsToldAgainUntilItShowsTheFrameOfThePosition) {
  PSLSIM_SetFilmDecodeMs(kFrameMs * 3 / 2);
  Play(kCounted);
  for (int ms = 0; ms < 1300; ms += kFrameMs) {
    TVCTL_AdvanceClock(kFrameMs);
    Shown();
  }
  Command(7);
  constexpr int kDue = 13;
  const int stale = Shown();
  ASSERT_GE(stale, 0);
  ASSERT_LT(stale, kDue) << "the slow decoder is behind the position";
  std::atomic<int> told{0};
  XPMSIM_SetVideoPlaneListener([](void* count) { ++*static_cast<std::atomic<int>*>(count); }, &told);
  TVCTL_UseManualClock(0);
  for (;;) {
    const int before = told.load();
    const int shown = Shown();
    if (shown == kDue) break;
    ASSERT_GE(shown, stale);
    ASSERT_LT(shown, kDue) << "never a frame after the position";
    ASSERT_TRUE(TestSupport::eventually([&] { return told.load() > before; }))
        << "frame " << shown << " stands and the plane is not told of the next";
  }
}

// Into and out of winding the play's picture stays until the film's worker
// has a frame of the new run, also while the worker is held up in a read.
TEST_F(CountedFilmTest, IntoAndOutOfWindingThePictureStaysUntilTheWorkerHasANewOne) {
  const struct {
    const char* name;
    int32_t before, code;  // the command the film plays with, and the one that changes it
  } cases[] = {{"into winding", 3, 25}, {"out of winding", 25, 3}};
  // Its frames fill the input's buffer within a second or so: the worker reads on.
  const char* textured = "/mnt/removable/usba/Movies/textured.mp4";
  TestSupport::CountedFilm film;
  film.sound = false;
  film.textured = true;
  ASSERT_EQ(TestSupport::WriteCountedFilm(platform::set_path(textured), film), "");
  TestSupport::FaultyFilesInUse disk;
  TVCTL_UseManualClock(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Play(textured);
    ASSERT_TRUE(TestSupport::eventually([] { return Shown() >= 0; }));
    Command(c.before);
    disk.files.Stall("usba/Movies/textured.mp4");
    ASSERT_TRUE(TestSupport::eventually([&] {
      Shown();
      return disk.files.Held() == 1;
    })) << "the worker reads on";
    Command(c.code);
    EXPECT_GE(Shown(), 0) << "black while the worker is held up";
    disk.files.Release();
    Command(5);
  }
}

// A film whose disk stops answering holds its own worker only: another film
// plays at once, a reset does not wait for the read, and the worker ends
// once the read returns.
TEST_F(CountedFilmTest, AFilmWhoseDiskStopsAnsweringHoldsNoOtherFilm) {
  const std::string other = "/mnt/removable/usbb/Movies/count.mp4";
  std::filesystem::create_directories(std::filesystem::path(platform::set_path(other)).parent_path());
  std::filesystem::copy_file(platform::set_path(kCounted), platform::set_path(other));
  TestSupport::FaultyFilesInUse disk;
  disk.files.Stall("usba/Movies/count.mp4");
  Play(kCounted);
  ASSERT_TRUE(TestSupport::eventually([&] { return disk.files.Held() == 1; }));
  PslPlaybackInfo info{};
  ASSERT_EQ(PslGuiPlaybackGetInfo(globalPsl, &info), 0);
  EXPECT_EQ(info.nav_status, 7) << "the film does not play before it is read";

  Play(other.c_str());
  EXPECT_EQ(Shown(), 0);
  TVCTL_AdvanceClock(1000);
  EXPECT_EQ(Shown(), 10);
  EXPECT_EQ(disk.files.Held(), 1);

  auto reset = std::async(std::launch::async, [] { PSLSIM_Reset(); });
  EXPECT_EQ(reset.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)), std::future_status::ready);
  EXPECT_EQ(PSLSIM_FilmWorkersEnding(), 1) << "the held worker is left to end on its own";
  disk.files.Release();
  EXPECT_TRUE(TestSupport::eventually([] { return PSLSIM_FilmWorkersEnding() == 0; }));
  ASSERT_EQ(PslInit(), 0);
}

}  // namespace
