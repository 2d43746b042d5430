// The video plane follows the set's state: the tuned channel's or selected
// input's card, a no-signal card, black in standby, the video window's place,
// the sub window, and a moving element that stands still while frozen.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_power.h"
#include "platform/xpm_product.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_video_plane.h"
#include "platform_fixture.h"
#include "tests/support/reference_image.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr std::uint32_t kWhiteBar = 0xFFC0C0C0u;
constexpr std::uint32_t kBlueBar = 0xFF0000C0u;
constexpr std::uint32_t kBand = 0xFF101010u;
constexpr std::uint32_t kNoSignal = 0xFF1A2030u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kText = 0xFFE8E8E8u;
constexpr std::uint32_t kTrack = 0xFF404040u;
constexpr std::uint32_t kElement = 0xFFF0F0F0u;

void* window(int number) { return reinterpret_cast<void*>(static_cast<intptr_t>(number)); }

struct Frame {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, 0x12345678u);
  int32_t next_ms = 0;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }
  // Pixels of the card's text colour in rows y1..y2.
  std::vector<size_t> text_in_rows(int y1, int y2) const {
    std::vector<size_t> found;
    for (size_t i = static_cast<size_t>(y1) * kWidth; i < static_cast<size_t>(y2) * kWidth; ++i)
      if (pixels[i] == kText) found.push_back(i);
    return found;
  }
};

Frame draw() {
  Frame frame;
  frame.next_ms = XPMSIM_DrawVideoPlane(frame.pixels.data(), kWidth, kHeight, kWidth);
  return frame;
}

class VideoPlaneTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    char error[200] = "";
    ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
    XPMSIM_ResetSettings();
    TVCTL_UseManualClock(1);
  }
  void TearDown() override {
    XPMSIM_SetVideoPlaneListener(nullptr, nullptr);
    SimulatedSet::TearDown();
  }
};

TEST_F(VideoPlaneTest, ShowsWhatTheSetIsTunedToOrWhyNot) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::uint32_t top_left;  // the first colour bar, the no-signal card or black
    bool moves;
    bool heard = moves;  // the programme's sound goes with a moving card
  };
  const Case cases[] = {
      {"the channel the set starts on", [] {}, kWhiteBar, true},
      {"an analog channel", [] { ASSERT_EQ(XPM_SetChannel(0, 3, 0), 0); }, kWhiteBar, true},
      {"a channel without signal", [] { ASSERT_EQ(XPM_SetChannel(0, 8, 0), 0); }, kNoSignal, false},
      {"a channel that loses its signal",
       [] { ASSERT_EQ(XPMSIM_SetChannelSignal(2, 1, 0), 0); }, kNoSignal, false},
      {"an input with a device", [] { ASSERT_EQ(XPM_SetSource(window(0), 17), 0); }, kWhiteBar, true},
      {"an input without one", [] { ASSERT_EQ(XPM_SetSource(window(0), 16), 0); }, kNoSignal, false},
      {"an input whose device is plugged in",
       [] {
         ASSERT_EQ(XPM_SetSource(window(0), 16), 0);
         ASSERT_EQ(XPMSIM_SetSourceSignal(16, 1), 0);
       },
       kWhiteBar, true},
      {"a locked channel", [] { ASSERT_EQ(XPM_SetChannel(0, 13, 3), 0); }, kBlack, false},
      {"a locked channel with the locks lifted",
       [] {
         ASSERT_EQ(XPM_SetChannel(0, 13, 3), 0);
         ASSERT_EQ(XPM_SetParentalLocksState(1), 0);
       },
       kWhiteBar, true},
      {"a locked input", [] {
         ASSERT_EQ(XPM_SetSourceLock(17, 1), 0);
         ASSERT_EQ(XPM_SetSource(window(0), 17), 0);
       },
       kBlack, false},
      {"standby", [] { ASSERT_EQ(XPM_StandbyMode(0, 0), 0); }, kBlack, false},
      {"switched on again",
       [] {
         ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
         XPMSIM_PowerOn();
       },
       kWhiteBar, true},
      {"muted", [] { ASSERT_EQ(XPM_SetMute(8, 1), 0); }, kWhiteBar, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char error[200] = "";
    ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
    XPMSIM_ResetSettings();
    c.act();
    Frame frame = draw();
    EXPECT_EQ(frame.at(20, 20), c.top_left);
    EXPECT_EQ(frame.at(959, 539), c.top_left == kWhiteBar ? kBand : c.top_left) << "the whole plane is drawn";
    if (c.moves) {
      EXPECT_GT(frame.next_ms, 0);
      EXPECT_LE(frame.next_ms, 100);
    } else {
      EXPECT_EQ(frame.next_ms, -1);
    }
    if (c.top_left == kBlack) {
      EXPECT_TRUE(frame.text_in_rows(0, kHeight).empty());
    }
    EXPECT_EQ(XPMSIM_ProgrammeSound(0), c.heard ? 1 : 0);
  }
}

TEST_F(VideoPlaneTest, EachChannelAndInputHasItsOwnCard) {
  // The text sits in the band under the bars; the moving element below it.
  auto card_text = [] { return draw().text_in_rows(360, 480); };
  std::vector<std::vector<size_t>> cards;
  ASSERT_EQ(XPM_SetChannel(0, 2, 1), 0);
  cards.push_back(card_text());
  ASSERT_EQ(XPM_SetChannel(0, 4, 1), 0);
  cards.push_back(card_text());
  ASSERT_EQ(XPM_SetChannel(0, 4, 2), 0);
  cards.push_back(card_text());
  ASSERT_EQ(XPM_SetChannelName(4, 2, "COZI TV"), 0);
  cards.push_back(card_text());
  ASSERT_EQ(XPM_SetSource(window(0), 15), 0);
  cards.push_back(card_text());
  ASSERT_EQ(XPM_SetSource(window(0), 17), 0);
  cards.push_back(card_text());
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_FALSE(cards[i].empty()) << "card " << i << " has a label";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(cards[i], cards[j]) << "cards " << j << " and " << i;
  }
  ASSERT_EQ(XPM_SetSource(window(0), 15), 0);
  EXPECT_EQ(card_text(), cards[4]) << "the same input draws the same card";

  // The no-signal card names what has no signal.
  ASSERT_EQ(XPM_SetSource(window(0), 16), 0);
  std::vector<size_t> hdmi2 = draw().text_in_rows(0, kHeight);
  ASSERT_EQ(XPM_SetSource(window(0), 18), 0);
  std::vector<size_t> hdmi4 = draw().text_in_rows(0, kHeight);
  EXPECT_FALSE(hdmi2.empty());
  EXPECT_NE(hdmi2, hdmi4);
}

TEST_F(VideoPlaneTest, TheMovingElementMovesWithTheClockAndStopsWhenFrozen) {
  int32_t area[4];
  XPMSIM_VideoPlaneMovingArea(kWidth, kHeight, area);
  const int track_y = area[1] + area[3] / 2;
  auto element_x = [track_y](const Frame& frame) {
    for (int x = 0; x < kWidth; ++x)
      if (frame.at(x, track_y) == 0xFFF0F0F0u) return x;
    return -1;
  };
  auto outside_track = [&area](const Frame& frame) {
    std::vector<std::uint32_t> rest;
    for (int y = 0; y < kHeight; ++y)
      if (y < area[1] || y >= area[1] + area[3])
        for (int x = 0; x < kWidth; ++x) rest.push_back(frame.at(x, y));
    return rest;
  };

  Frame first = draw();
  int x1 = element_x(first);
  ASSERT_GE(x1, area[0]);
  TVCTL_AdvanceClock(static_cast<uint32_t>(first.next_ms) - 1);
  EXPECT_EQ(element_x(draw()), x1) << "still within its step";
  TVCTL_AdvanceClock(1);
  Frame second = draw();
  int x2 = element_x(second);
  EXPECT_NE(x2, x1) << "the next step is due";
  EXPECT_EQ(second.next_ms, 100);
  EXPECT_EQ(outside_track(second), outside_track(first)) << "only the element moves";

  // It sweeps the track to and fro, never leaving it.
  int lowest = x2, highest = x2;
  for (int step = 0; step < 100; ++step) {
    TVCTL_AdvanceClock(100);
    int x = element_x(draw());
    ASSERT_GE(x, area[0]);
    ASSERT_LE(x + area[3], area[0] + area[2]);
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_EQ(lowest, area[0]);
  EXPECT_EQ(highest, area[0] + area[2] - area[3]);

  // A frozen picture keeps the element where the freeze caught it.
  ASSERT_EQ(XPM_SetVideoFreezeState(1), 0);
  Frame frozen = draw();
  EXPECT_EQ(frozen.next_ms, -1);
  // An odd number of steps: the sweep cannot be back at the same place.
  TVCTL_AdvanceClock(1100);
  EXPECT_EQ(draw().pixels, frozen.pixels);
  ASSERT_EQ(XPM_SetVideoFreezeState(0), 0);
  EXPECT_NE(element_x(draw()), element_x(frozen));
}

TEST_F(VideoPlaneTest, TheVideoWindowAndTheSubWindowArePlacedWhereTheSetPutsThem) {
  // The guide's preview rectangle: black around it, the card inside.
  ASSERT_EQ(XPM_SetDisplayWindow(0, 10, 324, 366, 206), 0);
  Frame preview = draw();
  EXPECT_EQ(preview.at(5, 5), kBlack);
  EXPECT_EQ(preview.at(500, 300), kBlack);
  EXPECT_EQ(preview.at(12, 326), kWhiteBar);
  EXPECT_EQ(preview.at(370, 326), kBlueBar);
  EXPECT_EQ(preview.at(12, 528), kBand);
  EXPECT_EQ(preview.at(380, 326), kBlack);
  ASSERT_EQ(XPM_SetDisplayWindow(0, 0, 0, 960, 540), 0);
  EXPECT_EQ(draw().at(750, 300), 0xFFC00000u) << "full screen again";

  // Picture-in-picture: the sub window's picture in its corner, over the main one.
  ASSERT_EQ(XPM_SetDualWindow(1), 0);
  ASSERT_EQ(XPM_SetPipPosition(3), 0);
  ASSERT_EQ(XPM_SetSource(window(1), 16), 0);  // no device behind it
  Frame pip = draw();
  EXPECT_EQ(pip.at(20, 20), kWhiteBar);
  EXPECT_EQ(pip.at(750, 420), kNoSignal);
  EXPECT_EQ(pip.at(930, 510), kNoSignal);
  EXPECT_EQ(pip.at(740, 420), kBand);
  ASSERT_EQ(XPM_SetPipSize(2), 0);
  EXPECT_EQ(draw().at(650, 360), kNoSignal) << "the large size";
  ASSERT_EQ(XPM_SetDualWindow(0), 0);
  EXPECT_EQ(draw().at(750, 420), kBand);
}

TEST_F(VideoPlaneTest, ALockedChannelStaysBlackBesideAnOpenSubWindow) {
  ASSERT_EQ(XPM_SetChannel(0, 13, 3), 0);
  ASSERT_EQ(XPM_SetDualWindow(1), 0);
  ASSERT_EQ(XPM_SetPipPosition(3), 0);
  ASSERT_EQ(XPM_SetSource(window(1), 17), 0);
  Frame frame = draw();
  EXPECT_EQ(frame.at(20, 20), kBlack);
  EXPECT_EQ(frame.at(750, 420), kWhiteBar) << "the sub window's input is not locked";
  // The moving element stands wherever the clock has it: the picture keeps its track alone.
  Gen::Image plane;
  plane.Width = kWidth;
  plane.Height = kHeight;
  plane.Pixels = frame.pixels;
  for (std::uint32_t& pixel : plane.Pixels)
    if (pixel == kElement) pixel = kTrack;
  EXPECT_TRUE(TestSupport::MatchesReference(plane, TV_PLATFORM_REFERENCE_DIR, "video_plane_locked_channel", 0));
  ASSERT_EQ(XPM_SetParentalLocksState(1), 0);
  EXPECT_EQ(draw().at(20, 20), kWhiteBar) << "the right PIN lifts the locks";
}

TEST_F(VideoPlaneTest, DrawsAtAnySizeAndRefusesBadBuffers) {
  std::vector<std::uint32_t> half(481 * 270);
  ASSERT_GT(XPMSIM_DrawVideoPlane(half.data(), 480, 270, 481), 0);
  EXPECT_EQ(half[10 * 481 + 10], kWhiteBar);
  EXPECT_EQ(half[10 * 481 + 475], kBlueBar);
  EXPECT_EQ(half[10 * 481 + 480], 0u) << "the row's padding is left alone";
  EXPECT_EQ(XPMSIM_DrawVideoPlane(nullptr, 480, 270, 480), -2);
  EXPECT_EQ(XPMSIM_DrawVideoPlane(half.data(), 0, 270, 480), -2);
  EXPECT_EQ(XPMSIM_DrawVideoPlane(half.data(), 480, 270, 479), -2);
}

TEST_F(VideoPlaneTest, TellsItsListenerWhenThePictureMayHaveChanged) {
  static int calls = 0;
  calls = 0;
  XPMSIM_SetVideoPlaneListener([](void* context) { *static_cast<int*>(context) += 1; }, &calls);
  const std::pair<const char*, std::function<int()>> changes[] = {
      {"tune", [] { return XPM_SetChannel(0, 4, 1); }},
      {"source", [] { return XPM_SetSource(window(0), 15); }},
      {"signal", [] { return XPMSIM_SetSourceSignal(15, 0); }},
      {"video window", [] { return XPM_SetDisplayWindow(0, 10, 324, 366, 206); }},
      {"freeze", [] { return XPM_SetVideoFreezeState(1); }},
      {"standby", [] { return XPM_StandbyMode(0, 0); }},
      {"power on", [] { XPMSIM_PowerOn(); return 0; }},
  };
  for (const auto& [what, change] : changes) {
    int before = calls;
    ASSERT_EQ(change(), 0) << what;
    EXPECT_GT(calls, before) << what;
  }
  XPMSIM_SetVideoPlaneListener(nullptr, nullptr);
  int before = calls;
  ASSERT_EQ(XPM_SetSource(window(0), 17), 0);
  EXPECT_EQ(calls, before);
}

}  // namespace

namespace {

// What PICSIZE and PICMODE did shows on the card: each picture size frames
// it its own way and names itself at the top left of the band, the picture
// mode names itself at the top right. One sheet: the seven sizes in the
// standard mode, then two modes at full screen, each drawn at a third of
// the screen.
TEST_F(VideoPlaneTest, PictureSizeAndModeShowOnTheCard) {
  constexpr int kColumns = 3;
  constexpr int kCellWidth = kWidth / kColumns;
  constexpr int kCellHeight = kHeight / 3;
  struct Look {
    int view_mode;
    int preset;
  };
  const Look looks[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {1, 2}};
  Gen::Image sheet;
  sheet.Width = kWidth;
  sheet.Height = kHeight;
  sheet.Pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
  Frame full_screen = draw();
  for (int index = 0; index < static_cast<int>(std::size(looks)); ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(XPM_SetViewMode(window(0), looks[index].view_mode), 0);
    ASSERT_EQ(XPM_SetVideoPreset(window(0), looks[index].preset), 0);
    std::uint32_t* cell = sheet.Pixels.data() + static_cast<size_t>(index / kColumns) * kCellHeight * kWidth +
                          static_cast<size_t>(index % kColumns) * kCellWidth;
    EXPECT_GT(XPMSIM_DrawVideoPlane(cell, kCellWidth, kCellHeight, kWidth), 0) << "the card still moves";
    Frame frame = draw();
    // A pillar-boxed or pixel-for-pixel card leaves black at the left edge.
    bool boxed = looks[index].view_mode == 0 || looks[index].view_mode == 5 || looks[index].view_mode == 6;
    EXPECT_EQ(frame.at(2, kHeight / 4) == kBlack, boxed);
    // Any other size or mode than full screen standard changes the picture.
    bool standard = looks[index].view_mode == 1 && looks[index].preset == 0;
    EXPECT_EQ(frame.pixels == full_screen.pixels, standard);
  }
  // The moving element stands wherever the clock has it: the sheet keeps its track alone.
  for (std::uint32_t& pixel : sheet.Pixels)
    if (pixel == kElement) pixel = kTrack;
  EXPECT_TRUE(TestSupport::MatchesReference(sheet, TV_PLATFORM_REFERENCE_DIR, "video_plane_sizes_and_modes", 0));
}

TEST_F(VideoPlaneTest, AThreeDPictureShowsItsHalvesAndItsMode) {
  constexpr int kColumns = 2;
  constexpr int kCellWidth = kWidth / kColumns;
  constexpr int kCellHeight = kHeight / 2;
  struct Look {
    int mode, output;
  };
  // 2D, side by side, top and bottom, 2D made 3D.
  const Look looks[] = {{1, 0}, {2, 1}, {3, 1}, {1, 1}};
  Gen::Image sheet;
  sheet.Width = kWidth;
  sheet.Height = kHeight;
  sheet.Pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
  Frame flat = draw();
  for (int index = 0; index < static_cast<int>(std::size(looks)); ++index) {
    SCOPED_TRACE(index);
    ASSERT_EQ(XPM_3DTV_SetMode(looks[index].mode), 0);
    ASSERT_EQ(XPM_3DTV_SetOutput(looks[index].output), 0);
    std::uint32_t* cell = sheet.Pixels.data() + static_cast<size_t>(index / kColumns) * kCellHeight * kWidth +
                          static_cast<size_t>(index % kColumns) * kCellWidth;
    EXPECT_GT(XPMSIM_DrawVideoPlane(cell, kCellWidth, kCellHeight, kWidth), 0);
    Frame frame = draw();
    EXPECT_EQ(frame.pixels == flat.pixels, index == 0) << "every 3D look differs from the 2D card";
    // Side by side the bars start again at the middle; top and bottom they stop half-way down.
    EXPECT_EQ(frame.at(kWidth / 2 + 4, 200) == kWhiteBar, looks[index].mode == 2 && looks[index].output);
    EXPECT_EQ(frame.at(4, kHeight * 3 / 4) == kWhiteBar, looks[index].mode == 3 && looks[index].output);
  }
  for (std::uint32_t& pixel : sheet.Pixels)
    if (pixel == kElement) pixel = kTrack;
  EXPECT_TRUE(TestSupport::MatchesReference(sheet, TV_PLATFORM_REFERENCE_DIR, "video_plane_3d", 0));
  // A model without a 3D panel shows 2D whatever was asked before.
  ASSERT_EQ(XPM_SetExtOemProperty(38, 6), 0);
  EXPECT_EQ(draw().pixels, flat.pixels);
  ASSERT_EQ(XPM_SetExtOemProperty(38, 0), 0);
}

}  // namespace
