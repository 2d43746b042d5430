// The player banners from the playback data they are given: the play-state
// icon and the speed, the times and the progress, n of m and the repeat
// mode, and the grouped file size.
#include "player_fixture.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/SkinControls/SkinArt.h"

namespace PlayerTests {

// A movie banner whose playback data the test writes instead of the library.
class ScriptedBanner : public MediaPlayer::MovieMusicFullViewBanner {
  EW_CLASS()
 public:
  ScriptedBanner(XObject* link, XHandle argument) : MovieMusicFullViewBanner(link, argument) {}
  // Left empty so that the PlaybackInfo fields a test has written are still there when the banner
  // refreshes; filling them here would overwrite the scripted values.
  void GetPlaybackInfo() override {}
};

}  // namespace PlayerTests

// The class name is given fully qualified from global scope, which is why the namespace is closed
// before this line and opened again after it.
EW_DEFINE_CLASS(PlayerTests::ScriptedBanner, MediaPlayer::MovieMusicFullViewBanner)

namespace PlayerTests {
namespace {

// Resolves a resource to its bitmap object, so the tests can compare icons by pointer with what
// the banner holds.
Resources::Bitmap* Icon(const XVariant<XResourceData>& resource) { return SkinBin::Art::Bitmap(resource); }

class BannerTest : public PlayerTest {
 protected:
  // The banner gets its parent before it is opened, and it has had no refresh yet when it is
  // returned.
  ScriptedBanner* NewBanner() {
    auto* banner = Ew::New<ScriptedBanner>();
    banner->OnSetParent(app);
    banner->Open();
    return banner;
  }
  // The library reports a state and a rate; the banner refreshes from them.
  static void Report(ScriptedBanner* banner, uint16_t status, int32_t rate) {
    // Only these two fields change; everything else in PlaybackInfo and the banner's current icon
    // carry over, so consecutive reports act as a transition.
    banner->PlaybackInfo.NavStatus = status;
    banner->PlaybackInfo.PlayRate = rate;
    banner->RefreshBannerInfo();
  }
};

TEST_F(BannerTest, ThePlayStateChoosesTheIconAndTrickPlayShowsItsSpeed) {
  struct Case {
    const char* name;
    // Reported in order to one banner; only the outcome after the last report is checked.
    std::vector<std::pair<uint16_t, int32_t>> reports;  // state, rate
    const XVariant<XResourceData>* icon;                // null: no icon
    const char* speed;
  };
  // The speed shows only for states 3 and 4 at a step rate: {3, 3} falls back to the play icon
  // with the speed hidden. States 10 and 12 keep the icon that was there, so {2, 0} then {12, 0}
  // still shows pause, whereas state 5 removes it.
  const Case cases[] = {
      {"fast forward x8", {{3, 8}}, &Bitmaps::MediaForward, "x8"},
      {"rewind x2", {{1, 1}, {4, 2}}, &Bitmaps::MediaBackward, "x2"},
      {"rewind after fast forward at the same rate", {{3, 2}, {4, 2}}, &Bitmaps::MediaBackward, "x2"},
      {"fast forward x32", {{3, 32}}, &Bitmaps::MediaForward, "x32"},
      {"a rate that is no step", {{3, 3}}, &Bitmaps::MediaPlay, "(hidden)"},
      {"back to play", {{3, 8}, {1, 1}}, &Bitmaps::MediaPlay, "(hidden)"},
      {"paused", {{1, 1}, {2, 0}}, &Bitmaps::MediaPause, "(hidden)"},
      {"stopped", {{1, 1}, {7, 0}}, &Bitmaps::MediaStop, "(hidden)"},
      {"ended", {{1, 1}, {8, 0}}, &Bitmaps::MediaStop, "(hidden)"},
      {"next requested", {{2, 0}, {12, 0}}, &Bitmaps::MediaPause, "(hidden)"},
      {"previous requested", {{1, 1}, {10, 1}}, &Bitmaps::MediaPlay, "(hidden)"},
      {"a state without an icon", {{1, 1}, {5, 0}}, nullptr, "(hidden)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh banner for each case, because some states keep the previous icon and would otherwise
    // pick up the one from the case before.
    ScriptedBanner* banner = NewBanner();
    for (const auto& [status, rate] : c.reports) Report(banner, status, rate);
    EXPECT_EQ(banner->PlayStateIcon.Bitmap.get(), c.icon ? Icon(*c.icon) : nullptr);
    EXPECT_EQ(Shown(banner->SpeedText), c.speed);
    banner->Close();
  }
}

TEST_F(BannerTest, TheTimesAndTheProgressOfTheChapter) {
  struct Case {
    uint32_t current, total;
    int32_t progress;
    const char* elapsed;
    const char* length;
  };
  // Progress is a whole percentage, rounded down: 3725 of 7200 is 51.7 and gives 51. A position
  // past the end, 250 of 200, resets both progress and elapsed time to zero but keeps the length,
  // and a total of zero gives zero.
  const Case cases[] = {
      {50, 200, 25, "00:00:50", "00:03:20"},
      {200, 200, 100, "00:03:20", "00:03:20"},  // the end of a file is all of it
      {250, 200, 0, "00:00:00", "00:03:20"},
      {0, 0, 0, "00:00:00", "00:00:00"},
      {3725, 7200, 51, "01:02:05", "02:00:00"},
  };
  // One banner serves all the cases, so each refresh must also replace the previous figures: 250
  // of 200 has to bring the bar down from 100.
  ScriptedBanner* banner = NewBanner();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
    banner->PlaybackInfo.CurrentTime = c.current;
    banner->PlaybackInfo.TotalTime = c.total;
    banner->RefreshBannerInfo();
    EXPECT_EQ(banner->ProgressBar.Value, c.progress);
    EXPECT_EQ(Shown(banner->ElapsedText), c.elapsed);
    EXPECT_EQ(Shown(banner->TotalText), c.length);
  }
}

TEST_F(BannerTest, TheItemCountAndTheRepeatModeShowOutsideRendererPlaybackOnly) {
  ScriptedBanner* banner = NewBanner();
  EXPECT_EQ(Shown(banner->IndexText), "(hidden)") << "the information shows with the first refresh";
  EXPECT_EQ(Shown(banner->TitleText), "(hidden)");
  banner->PlaybackInfo.CurrentItem = 3;
  banner->PlaybackInfo.TotalItems = 12;
  banner->PlaybackInfo.Title = S("Holiday.mkv");
  struct Mode {
    uint16_t mode;
    const XVariant<XResourceData>* icon;
  };
  // Modes 1 and 0 share the disabled icon.
  for (const Mode& m : {Mode{2, &Bitmaps::MediaPlayerRepeatAll}, Mode{7, &Bitmaps::MediaPlayerRepeatOne},
                        Mode{1, &Bitmaps::MediaPlayerRepeatDisable}, Mode{0, &Bitmaps::MediaPlayerRepeatDisable}}) {
    banner->PlaybackInfo.RepeatMode = m.mode;
    banner->RefreshBannerInfo();
    EXPECT_EQ(banner->RepeatIcon.Bitmap.get(), Icon(*m.icon)) << "repeat mode " << m.mode;
  }
  EXPECT_EQ(Shown(banner->IndexText), "3/12");
  EXPECT_EQ(Shown(banner->TitleText), "Holiday.mkv");
  EXPECT_TRUE(banner->RepeatIcon.Visible);
  // Renderer playback hides the item count and the repeat icon at the next refresh, while the
  // title stays.
  device->OnSetIsInDmrPlay(true);
  banner->RefreshBannerInfo();
  EXPECT_EQ(Shown(banner->IndexText), "(hidden)");
  EXPECT_FALSE(banner->RepeatIcon.Visible);
  EXPECT_EQ(Shown(banner->TitleText), "Holiday.mkv");
  // The checks above are EXPECTs, so a failed one still reaches this reset of the device's flag.
  device->OnSetIsInDmrPlay(false);
}

TEST_F(BannerTest, AFilmsMetadataShowItsSizeAsTheSetReadsIt) {
  ScriptedBanner* banner = NewBanner();
  // Without an item the label stands alone, with no colon or figure.
  EXPECT_EQ(Shown(banner->FileSizeText), "File Size");
  auto* item = Ew::New<Media::MediaItem>();
  item->Uri = S("/mnt/removable/usba/Movies/clip.avi");
  banner->UpdateMetadata(item);
  // The item carries the path as the set knows it; set_path turns the same path into the one the
  // test can measure.
  auto bytes = fs::file_size(platform::set_path("/mnt/removable/usba/Movies/clip.avi"));
  // The grouping below inserts a single comma, which is right only up to six digits.
  ASSERT_LT(bytes, 1000000u);
  std::string digits = std::to_string(bytes);
  // 12345 becomes "12,345"; three digits or fewer stay as they are.
  if (digits.size() > 3) digits.insert(digits.size() - 3, ",");
  EXPECT_EQ(Shown(banner->FileSizeText), "File Size: " + digits + "Byte");
  banner->UpdateMetadata(nullptr);
  EXPECT_EQ(Shown(banner->FileSizeText), "File Size: " + digits + "Byte") << "no item changes nothing";
}

}  // namespace
}  // namespace PlayerTests
