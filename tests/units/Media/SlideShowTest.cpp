// The slide-show animator over real photos, on the set's clock: the show's
// pace, its end and wrap (also on a disk pulled during a repeating show),
// rotation, pictures that cannot be shown, intervals, the transition frames,
// keys, zoom, the random effect, the screen saver, and a drawn shutter frame.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ge/GenScreenshot.h"
#include "tests/support/reference_image.h"
#include "tests/units/Media/slide_show_fixture.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"

// Runs the animator against a clock that moves only inside Pass, in 10 ms cycles, so the timings
// checked here repeat exactly. A test usually jumps to a photo with StartAt, lets the decode
// finish, then steps, sets a state or calls a frame method directly. Results are read from the
// animator and its two image views, from the status events kept in root->heard, and from the
// simulator's call log. The events and the log pile up until cleared, so a test that counts them
// clears them first or allows for what came earlier.
EW_DEFINE_CLASS(SlideShowFixture::ViewerRoot, Core::Group)

namespace SlideShowTests {
namespace {

using Media::SlideShowAnimator;
using SlideShowFixture::Heard;

// Rectangles are compared as text so that a failed check prints the corners, such as (0, 0, 960,
// 540).
std::string Show(XRect r) {
  std::ostringstream text;
  text << "(" << r.Point1.X << ", " << r.Point1.Y << ", " << r.Point2.X << ", " << r.Point2.Y << ")";
  return text.str();
}

// Keeps the order of arrival and mixes dispatched and broadcast events, so comparing the result
// with a list also rules out extra events.
std::vector<int> Codes(const std::vector<Heard>& heard) {
  std::vector<int> codes;
  for (const Heard& h : heard) codes.push_back(h.code);
  return codes;
}

class SlideShow : public SlideShowFixture::SlideShowTest {
 protected:
  // The two views take turns holding the current picture, so the view is found by the identity of
  // its bitmap. Current must be set, since it is dereferenced unchecked, and imageB is also the
  // answer when neither view holds the picture.
  Media::ScalableImage* ViewOfCurrent() {
    return imageA->Bitmap.get() == show->Current->Picture.get() ? imageA : imageB;
  }
  Media::ScalableImage* OtherView() { return ViewOfCurrent() == imageA ? imageB : imageA; }
  // Reads the decoded canvas behind the view rather than the screen, so bounds, source rectangle
  // and opacity have no influence on the result.
  Gen::Image Pixels(Media::ScalableImage* view) {
    Gen::Image image;
    EXPECT_TRUE(Gen::ReadBitmap(view->Bitmap->bitmap, &image));
    return image;
  }
  // Photo 1 on screen after photo 0, playing with effects (state 1).
  bool SecondPhotoPlaying() {
    // Starting paused keeps the show from moving on by itself. Each 50 ms gives a decode time to
    // arrive, and photo 0 stays in the other view for the transition tests.
    StartAt(0, SlideShowAnimator::Paused);
    Pass(50);
    show->Next();
    Pass(50);
    show->OnSetState(SlideShowAnimator::Playing);
    return CurrentIndex() == 1;
  }
  // Passes the set's clock until `done`, at most `limitMs`.
  template <class F>
  bool PassUntil(F done, uint64_t limitMs) {
    // The condition is tested before each cycle, so one that already holds costs no time, and once
    // more after the limit.
    for (uint64_t waited = 0; waited < limitMs && !done(); waited += 10) Pass(10);
    return done();
  }
};

TEST_F(SlideShow, TenPhotosAreDecodedOneAheadAboutEveryIntervalAndTheShowEndsAfterTheLast) {
  StartAt(0);
  // The first request goes out inside StartAt, before any time passes. Pass records only what it
  // sees itself, which is why `decodes` has nine entries for ten photos.
  ASSERT_EQ(Decodes(), 1);
  const uint64_t start = NowMs();
  std::vector<uint64_t> decodes;
  // The ninth recorded request follows the first by eight display times, 24 s, so 35 s leaves room
  // for the last photos to be shown and the end to be reported.
  Pass(35000, &decodes);

  EXPECT_EQ(Decodes(), kPhotos);
  ASSERT_EQ(decodes.size(), static_cast<size_t>(kPhotos - 1));
  // The second is asked for as soon as the first shows, the others one
  // display time (3 s) after it.
  EXPECT_LT(decodes[0] - start, 100u);
  for (size_t i = 1; i < decodes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(decodes[i] - decodes[i - 1], 3000u);
    EXPECT_LE(decodes[i] - decodes[i - 1], 3100u);
  }
  EXPECT_EQ(CurrentIndex(), kPhotos - 1);
  // Code 11 reports the photo jumped to, 27 each of the nine automatic changes, and 5 the end.
  std::vector<int> expected = {11};
  expected.insert(expected.end(), kPhotos - 1, 27);
  expected.push_back(5);
  EXPECT_EQ(Codes(root->heard), expected);
  EXPECT_EQ(root->heard.front().sub[2], 1) << "the first photo's number";
  const Heard& end = root->heard.back();
  EXPECT_TRUE(end.dispatched);
  EXPECT_EQ(end.sub[2], 1);
  EXPECT_EQ(end.sub[3], 0);
  // Reaching the end is only announced: the animator stays in RunningPlain and the screen saver
  // stays held off until someone sets another state.
  EXPECT_EQ(PSLSIM_ScreenSaverOn(), 0);
  EXPECT_EQ(PSLSIM_PictureViewerState(), SlideShowAnimator::RunningPlain);

  Pass(10000);
  EXPECT_EQ(Decodes(), kPhotos) << "nothing after the end";
}

TEST_F(SlideShow, AtTheEndOfTheListTheShowEndsOrWraps) {
  struct Case {
    const char* name;
    uint16_t repeat;
    bool emptied;  // the disk is pulled first
    bool back;     // Prev from the first photo rather than Next from the last
    int decodes;
    int32_t shownAfter;
    bool ends;  // else it wraps
  } cases[] = {
      {"no repeat, next", 1, false, false, 0, 9, true},
      {"no repeat, back", 1, false, true, 0, 0, true},
      {"repeat, next", 2, false, false, 1, 0, false},
      {"repeat, back", 2, false, true, 1, 9, false},
      {"repeat, disk pulled", 2, true, false, 0, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test, so the fixture is rebuilt by hand. This restores a folder that an
    // earlier case deleted and replaces root, show and both views, so no pointer to them may be
    // kept from one round to the next.
    TearDown();
    SetUp();
    show->OnSetRepeat(c.repeat);
    StartAt(c.back ? 0 : kPhotos - 1, SlideShowAnimator::Paused);
    // Lets the starting photo's decode finish, so that its request and events fall before the logs
    // are cleared and only the step itself is counted.
    Pass(100);
    ASSERT_EQ(CurrentIndex(), c.back ? 0 : kPhotos - 1);
    root->heard.clear();
    PSLSIM_ClearCalls();
    // The photo on show is already decoded and stays up. The wrap finds nothing to go to, so this
    // case expects the same result as a show without repeat: no decode and one end event.
    if (c.emptied) std::filesystem::remove_all(Folder());
    EXPECT_EQ(TestSupport::PanicText([&] {
                if (c.back)
                  show->Prev();
                else
                  show->Next();
                Pass(100);
              }),
              "");
    EXPECT_EQ(Decodes(), c.decodes);
    EXPECT_EQ(CurrentIndex(), c.shownAfter);
    ASSERT_EQ(Codes(root->heard), std::vector<int>{c.ends ? 5 : 11});
    const Heard& heard = root->heard[0];
    if (c.ends) {
      // The end goes to the viewer alone.
      EXPECT_TRUE(heard.dispatched);
      EXPECT_EQ(heard.sub[2], 1);
      // The direction sits in a different field for each event: sub[3] for the end, sub[1] for a
      // wrap, with 1 meaning back in both.
      EXPECT_EQ(heard.sub[3], c.back ? 1 : 0);
    } else {
      // A wrap reports the photo it went to as a requested one.
      EXPECT_EQ(heard.sub[1], c.back ? 1 : 0);
      EXPECT_EQ(heard.sub[2], c.shownAfter + 1);
    }
    EXPECT_EQ(show->OnGetState(), SlideShowAnimator::Paused) << "a step back returns to the paused show";
  }
}

TEST_F(SlideShow, PullingTheDiskDuringARepeatingShowEndsIt) {
  show->OnSetRepeat(2);
  StartAt(3);
  // One display time of 3 s plus half a second brings photo 4 up before the folder disappears.
  Pass(3500);
  ASSERT_EQ(CurrentIndex(), 4);
  std::filesystem::remove_all(Folder());
  EXPECT_EQ(TestSupport::PanicText([&] { Pass(10000); }), "");
  std::vector<Heard> ends = HeardCodes(5);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].dispatched);
  EXPECT_EQ(ends[0].sub[2], 1);
  const int decodes = Decodes();
  Pass(10000);
  EXPECT_EQ(Decodes(), decodes) << "the show stays ended";
}

TEST_F(SlideShow, NextShowsAWaitingPictureAtOnceAndPrevWaitsForTheDecodeUnderWay) {
  StartAt(0);
  Pass(50);
  ASSERT_EQ(CurrentIndex(), 0);
  // Next can act within a single cycle only because photo 1 is already decoded; 50 ms is enough
  // for that and far short of the 3 s display time.
  ASSERT_TRUE(show->TransitionEffect.Enabled) << "photo 1 waits for its display time";
  root->heard.clear();
  show->Next();
  Pass(10);
  EXPECT_EQ(CurrentIndex(), 1);
  ASSERT_EQ(Codes(root->heard), std::vector<int>{11});
  EXPECT_EQ(root->heard[0].sub[1], 0);
  EXPECT_EQ(root->heard[0].sub[2], 2);
  // Photo 2 is being decoded now.
  ASSERT_NE(show->PendingItem.get(), nullptr);
  // While a decode is pending, Prev neither enters Stepping nor leaves a request in PrevRequested.
  // The step is dropped, and the show goes forward to photo 2 below.
  show->Prev();
  EXPECT_EQ(show->OnGetState(), SlideShowAnimator::RunningPlain);
  EXPECT_FALSE(show->PrevRequested);
  Pass(3100);
  EXPECT_EQ(CurrentIndex(), 2) << "the show runs on";
  // A step back shows the photo before at once and runs on from there.
  Pass(20);
  show->Prev();
  // The state changes at once, but the photo follows only in the next cycles, after which the show
  // returns to the state it had before.
  EXPECT_EQ(show->OnGetState(), SlideShowAnimator::Stepping);
  Pass(50);
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_EQ(show->OnGetState(), SlideShowAnimator::RunningPlain);
}

TEST_F(SlideShow, ThePanAndZoomWindowCirclesOverThePicture) {
  // The expected corners fit a full turn in 120 frames, with left = 192 + 192 sin a and right =
  // 768 + 192 cos a. Frame 30, a quarter turn, gives 384 and 768; frame 60 gives 192 and 576.
  struct Step {
    int32_t frame;
    XRect window;
  } steps[] = {{0, Core::MakeRect(192, 108, 960, 540)},
               {30, Core::MakeRect(384, 216, 768, 432)},
               {60, Core::MakeRect(192, 108, 576, 324)},
               {90, Core::MakeRect(0, 0, 768, 432)},
               {120, Core::MakeRect(192, 108, 960, 540)}};
  int32_t done = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.frame);
    // `done` counts the calls made so far. The loop stops short of the wanted frame and the call
    // after it produces that frame, so frame 30 is the result of the 31st call.
    for (; done < step.frame; ++done) show->IntraKenBurns();
    show->IntraKenBurns();
    ++done;
    EXPECT_EQ(Show(imageA->SourceRect), Show(step.window));
    EXPECT_EQ(Show(imageB->SourceRect), Show(step.window));
  }
  EXPECT_FALSE(show->IntraFrameTimer.Enabled) << "nothing starts the step";
}

TEST_F(SlideShow, QuarterTurnsTurnThePictureInPlaceAndHalfTurnsDecodeItAgain) {
  StartAt(2, SlideShowAnimator::Paused);
  Pass(100);
  ASSERT_EQ(CurrentIndex(), 2);
  const Gen::Image decoded = Pixels(ViewOfCurrent());
  const int32_t width = show->Current->Width, height = show->Current->Height;
  // Photo 2 is written 400 + 40 * 2 = 480 wide and 300 high; the unequal sides make a swap of
  // width and height visible.
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 300);
  PSLSIM_ClearCalls();
  // Both counts add up over the steps. Going to 180 costs a decode and a turn, going back to 0 a
  // decode alone, and the quarter positions a turn alone.
  struct Step {
    int32_t rotation;
    int decodes;
    size_t turns;
    bool upright;
  } steps[] = {{90, 0, 1, false}, {180, 1, 2, true}, {270, 1, 3, false}, {0, 2, 3, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rotation);
    show->RotatePicture(0);
    Pass(100);
    EXPECT_EQ(show->Current->Rotation, step.rotation);
    EXPECT_EQ(Decodes(), step.decodes);
    EXPECT_EQ(Calls("PslGuiRotateImage").size(), step.turns);
    EXPECT_EQ(show->Current->Width, step.upright ? width : height);
    EXPECT_EQ(show->Current->Height, step.upright ? height : width);
    EXPECT_EQ(Pixels(ViewOfCurrent()).Pixels == decoded.Pixels, step.rotation == 0);
  }
  // The angle changes at once, without a cycle, and wraps from 0 to 270. Only the pixels need the
  // time passed after the reset.
  show->RotatePicture(1);
  EXPECT_EQ(show->Current->Rotation, 270) << "the other way round";
  show->ResetOrentation();
  Pass(100);
  EXPECT_EQ(show->Current->Rotation, 0);
  EXPECT_EQ(Pixels(ViewOfCurrent()).Pixels, decoded.Pixels);
}

TEST_F(SlideShow, APictureThatCannotBeShownGetsTheNoticeAndTheShowGoesOn) {
  struct Case {
    const char* name;
    bool damaged;       // photo 1 is no JPEG
    bool neverAnswers;  // the library hangs on photo 1
    // A damaged file is refused quickly, so only photo 0's display time passes. Without an answer
    // the decode timeout runs out first and the 3 s come on top.
    uint64_t shownAfterMs;
  } cases[] = {
      {"damaged file", true, false, 3000},
      {"decode never answers", false, true, SlideShowAnimator::DecodeTimeoutMs + 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    show->InvalidText.OnSetString(EwNewStringAnsi("Unsupported File"));
    // The file has to be spoiled before the start, because photo 1 is requested as soon as photo 0
    // shows.
    if (c.damaged) std::ofstream(PhotoPath(1), std::ios::trunc) << "not a picture";
    StartAt(0);
    // Switched on after photo 0 has been requested and off again once photo 1's request is out, so
    // the photos before and after the hanging one are still answered.
    PSLSIM_LosePictureAnswers(c.neverAnswers);
    Pass(50);
    ASSERT_EQ(CurrentIndex(), 0);
    PSLSIM_LosePictureAnswers(0);
    const uint64_t start = NowMs();
    ASSERT_TRUE(PassUntil([&] { return !HeardCodes(1).empty(); }, 30000));
    EXPECT_GE(NowMs() - start, c.shownAfterMs - 100);
    EXPECT_LE(NowMs() - start, c.shownAfterMs + 200);
    // Copied rather than bound by reference, since front() refers into a temporary vector that is
    // gone after this statement.
    const Heard failed = HeardCodes(1).front();
    EXPECT_EQ(failed.sub[0], 1);
    EXPECT_EQ(failed.sub[3], 1);
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_EQ(show->Current->PictureState, Media::PictureDataItem::Failed);
    // The notice, white on an emptied canvas.
    const Gen::Image notice = Pixels(ViewOfCurrent());
    EXPECT_EQ(notice.At(10, 10), 0u);
    // Counts near-white pixels in a strip around the centre of the 960 x 540 canvas. The threshold
    // proves that text was drawn without depending on exact glyph shapes.
    int white = 0;
    for (int32_t x = 300; x < 660; ++x)
      for (int32_t y = 255; y < 285; ++y) {
        const uint32_t pixel = notice.At(x, y);
        white += (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel & 0xFF) > 200;
      }
    EXPECT_GT(white, 20);
    ASSERT_TRUE(PassUntil([&] { return CurrentIndex() == 2; }, 3300)) << "one interval later";
  }
}

TEST_F(SlideShow, TheDisplayTimeComesFromTheSettingAndABadOneUsesTheDefault) {
  struct Case {
    // The stored value is an index into the interval table, not a time: 2 means 10 s, while 7, -1
    // and 1000 fall outside it and give 5 s.
    int32_t stored;
    int32_t seconds;
  } cases[] = {{0, 3}, {2, 10}, {6, 90}, {7, 5}, {-1, 5}, {1000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The setting is read when the show enters Playing, so it must be stored first. Stopping at
    // the end of the round makes the next Playing a new start.
    Store()->PutInteger(EwNewStringAnsi("MM_IntervalTime"), c.stored);
    root->heard.clear();
    show->OnSetState(SlideShowAnimator::Playing);
    std::vector<Heard> started = HeardCodes(30);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].sub[0], c.seconds);
    EXPECT_EQ(show->Intervals[show->OnGetSpeed()], c.seconds * 1000);
    show->OnSetState(SlideShowAnimator::Stopped);
  }
  Store()->PutInteger(EwNewStringAnsi("MM_IntervalTime"), 0);
  show->OnSetState(SlideShowAnimator::Playing);
  // 7 and -1 are out of range, and 0 is the speed just taken from the setting, so none of them may
  // announce a new interval.
  for (int32_t refused : {7, -1, 0}) {
    root->heard.clear();
    show->OnSetSpeed(refused);
    EXPECT_TRUE(HeardCodes(30).empty()) << refused;
  }
}

TEST_F(SlideShow, EachTransitionFramePlacesBothPictures) {
  const XRect full = Core::MakeRect(0, 0, 960, 540);
  const XRect none = Core::MakeRect(0, 0, 0, 0);
  struct Case {
    const char* name;
    uint16_t effect;
    // Progress out of 255. The horizontal scroll at 128 has moved 960 * 128 / 255 = 481, so the
    // current picture spans -479 to 481 and the other starts at 481. The vertical one at 64 has
    // moved 540 * 64 / 255 = 135.
    int32_t value;
    // The shutter closes over the first 127 steps: at 64 the inset is 480 * 64 / 127 = 241,
    // leaving 241 to 719. While opening, 255 - value takes its place, so 191 gives the same 64 and
    // the same rectangle, now for the current picture.
    XRect current, other;
    // In the fades the two opacities add up to 255: 102 leaves 153 for the other picture.
    int32_t currentOpacity, otherOpacity;
    bool otherVisible;
  } cases[] = {
      {"none", 0, 0, full, full, 255, 255, false},
      {"unknown effect", 9, 120, full, full, 255, 255, false},
      {"fade", 2, 102, full, full, 102, 153, true},
      {"pan and zoom fades", 3, 51, full, full, 51, 204, true},
      {"horizontal scroll", 1, 128, Core::MakeRect(-479, 0, 481, 540), Core::MakeRect(481, 0, 1441, 540), 255, 255, true},
      {"vertical scroll", 5, 64, Core::MakeRect(0, -405, 960, 135), Core::MakeRect(0, 135, 960, 675), 255, 255, true},
      // Both halves of the shutter show a picture.
      {"shutter closing", 4, 64, none, Core::MakeRect(241, 136, 719, 404), 255, 255, true},
      {"shutter closed", 4, 127, none, Core::MakeRect(480, 270, 480, 270), 255, 255, true},
      {"shutter opening", 4, 191, Core::MakeRect(241, 136, 719, 404), none, 255, 255, true},
      {"shutter open", 4, 255, full, none, 255, 255, true},
  };
  ASSERT_TRUE(SecondPhotoPlaying());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show->OnSetEffect(c.effect);
    // A marker that differs from the expected rectangles, to show whether setting the value
    // rewrites the source. It must come after OnSetEffect and before OnSetEffectValue.
    ViewOfCurrent()->OnSetSourceRect(Core::MakeRect(1, 2, 3, 4));
    show->OnSetEffectValue(c.value);
    Media::ScalableImage* current = ViewOfCurrent();
    Media::ScalableImage* other = OtherView();
    EXPECT_EQ(Show(current->Bounds), Show(c.current));
    EXPECT_EQ(Show(other->Bounds), Show(c.other));
    EXPECT_EQ(current->Opacity, c.currentOpacity);
    EXPECT_EQ(other->Opacity, c.otherOpacity);
    EXPECT_TRUE(current->Visible);
    EXPECT_EQ(other->Visible, c.otherVisible);
    // Pan and zoom keeps its own source rectangle; scrolls show whole pictures.
    XRect source = c.effect == 3 ? Core::MakeRect(1, 2, 3, 4) : c.effect == 1 || c.effect == 5 ? full : c.current;
    // For the remaining effects source and bounds are equal, so the shutter uncovers part of the
    // picture instead of squeezing the whole into the gap.
    EXPECT_EQ(Show(current->SourceRect), Show(source));
  }
  show->OnSetState(SlideShowAnimator::RunningPlain);
  show->OnSetEffect(2);
  EXPECT_EQ(show->OnGetEffect(), 0) << "effects play in state 1 alone";
}

TEST_F(SlideShow, AFadeFrameMixesTheTwoPictures) {
  ASSERT_TRUE(SecondPhotoPlaying());
  show->OnSetEffect(SlideShowAnimator::EffectFade);
  show->OnSetEffectValue(128);
  const Gen::Image newer = Pixels(ViewOfCurrent()), older = Pixels(OtherView());
  auto* screen = Keep(Ew::New<Graphics::Canvas>());
  screen->OnSetSize(XPoint{960, 540});
  const XRect full = Core::MakeRect(0, 0, 960, 540);
  screen->DrawRectangle(full, full, XColor{0, 0, 0, 255}, 0);
  root->Draw(screen, full, XPoint{0, 0});
  Gen::Image drawn;
  ASSERT_TRUE(Gen::ReadBitmap(screen->bitmap, &drawn));
  // The older picture laid over black at 127, the newer one over it at 128.
  for (XPoint at : {XPoint{480, 270}, XPoint{300, 100}, XPoint{700, 400}}) {
    SCOPED_TRACE(testing::Message() << at.X << ", " << at.Y);
    for (int shift : {0, 8, 16}) {
      const int old = static_cast<int>(older.At(at.X, at.Y) >> shift & 0xFF);
      const int now = static_cast<int>(newer.At(at.X, at.Y) >> shift & 0xFF);
      // The weights lie one below the opacities 127 and 128. An old value of 200 and a new one of
      // 50 give 200 * 126 / 256 = 98, then 98 - 48 * 127 / 256 = 75; the tolerance of 3 absorbs
      // rounding.
      const int under = old * 126 / 256;
      EXPECT_NEAR(static_cast<int>(drawn.At(at.X, at.Y) >> shift & 0xFF), under + (now - under) * 127 / 256, 3);
    }
  }
}

TEST_F(SlideShow, ArrowKeysStepAndZoomMovesAClampedWindow) {
  StartAt(0, SlideShowAnimator::Paused);
  Pass(50);
  // Each key starts from the photo the one before it left, 0 to 1, 2, 1 and 2, so the order of the
  // rows matters.
  struct KeyCase {
    uint16_t key;
    int32_t shownAfter;
  } keys[] = {{7, 1}, {7, 2}, {6, 1}, {40, 2}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.key);
    root->heard.clear();
    auto* key = Ew::New<Core::KeyEvent>();
    key->KeyCode = k.key;
    key->IsDown = true;
    EXPECT_EQ(show->HandleEvent(key), show);
    Pass(50);
    ASSERT_FALSE(root->heard.empty());
    EXPECT_EQ(root->heard.front().code, 47);
    EXPECT_EQ(CurrentIndex(), k.shownAfter);
  }

  // The window measures 960 x 540 halved once per factor: 480 x 270 for 1, 240 x 135 for 2, the
  // whole picture for 0. Directions 3 and 4 end at the left and right edges here, and 2 moves the
  // window down by 20.
  struct ZoomCase {
    uint16_t factor;
    int32_t direction;
    XRect before, after;
  } zooms[] = {
      {1, 3, Core::MakeRect(20, 0, 500, 270), Core::MakeRect(0, 0, 480, 270)},
      {1, 4, Core::MakeRect(460, 0, 940, 270), Core::MakeRect(480, 0, 960, 270)},
      {2, 2, Core::MakeRect(100, 100, 340, 235), Core::MakeRect(100, 120, 340, 255)},
      {0, 1, Core::MakeRect(100, 100, 340, 235), Core::MakeRect(0, 0, 960, 540)},
  };
  for (const ZoomCase& z : zooms) {
    SCOPED_TRACE(Show(z.before));
    root->heard.clear();
    // Written directly so that a row does not depend on where the previous one left the window.
    show->ZoomRect = z.before;
    show->HandleZoomChange(z.factor, z.direction);
    EXPECT_EQ(Show(show->ZoomRect), Show(z.after));
    EXPECT_EQ(Show(ViewOfCurrent()->SourceRect), Show(z.after));
    std::vector<Heard> zoomed = HeardCodes(31);
    ASSERT_EQ(zoomed.size(), 1u);
    EXPECT_EQ(zoomed[0].sub[0], z.factor);
  }
}

TEST_F(SlideShow, TheRandomEffectIsOneOfTheSixAndSixMeansNone) {
  show->OnSetState(SlideShowAnimator::Playing);
  bool sawSix = false, sawOther = false;
  for (unsigned seed = 1; seed < 200 && !(sawSix && sawOther); ++seed) {
    // Seeding twice with the same value lets the test draw the number that the animator will draw
    // next. This holds only while nothing else calls random() in between and the animator uses its
    // first draw modulo 7.
    srandom(seed);
    const long number = random() % 7;
    srandom(seed);
    show->OnSetEffect(1);
    EwSignal(show->GetRandomEffect, show);
    EXPECT_EQ(show->OnGetEffect(), number == 6 ? 0 : number);
    (number == 6 ? sawSix : sawOther) = true;
  }
  EXPECT_TRUE(sawSix && sawOther);
}

TEST_F(SlideShow, TheScreenSaverIsHeldOffWhileTheShowPlaysAndTheLibraryHearsEachState) {
  // The expected codes depend on the state before: pausing after RunningPlain reports nothing,
  // pausing after Playing reports 2. The saver returns only with Stopped, not with Paused.
  struct Step {
    uint16_t state;
    int saver;
    std::vector<int> codes;
  } steps[] = {
      {SlideShowAnimator::RunningPlain, 0, {}}, {SlideShowAnimator::Paused, 0, {}},
      {SlideShowAnimator::Playing, 0, {30}},    {SlideShowAnimator::Paused, 0, {2}},
      {SlideShowAnimator::Stopped, 1, {5}},     {SlideShowAnimator::Playing, 0, {30}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.state);
    root->heard.clear();
    show->OnSetState(step.state);
    Pass(50);
    EXPECT_EQ(PSLSIM_ScreenSaverOn(), step.saver);
    EXPECT_EQ(PSLSIM_PictureViewerState(), step.state);
    std::vector<int> codes;
    // 11 and 27 report photo changes, which depend on timing rather than on the state being set.
    for (int code : Codes(root->heard))
      if (code != 11 && code != 27) codes.push_back(code);
    EXPECT_EQ(codes, step.codes);
  }
  EXPECT_EQ(TestSupport::PanicText([&] { show->OnSetState(3); }), "Invalid state");
  EXPECT_EQ(TestSupport::PanicText([&] { show->OnSetRepeat(7); }), "Invalid repeat mode");
  EXPECT_EQ(TestSupport::PanicText([&] { show->OnSetRandom(3); }), "Invalid random mode");
}

TEST_F(SlideShow, AShutterFrameShowsTheOldPictureClosingAndTheNewOneOpening) {
  StartAt(0, SlideShowAnimator::Paused);
  Pass(50);
  show->OnSetState(SlideShowAnimator::Playing);
  show->OnSetEffect(SlideShowAnimator::EffectShutter);
  auto* screen = Keep(Ew::New<Graphics::Canvas>());
  screen->OnSetSize(XPoint{960, 540});
  const XRect full = Core::MakeRect(0, 0, 960, 540);
  struct Frame {
    const char* reference;
    // The first cycle at or past this value is drawn, and the manual clock makes it the same one
    // in every run. At 96 the old picture is inset by 480 * 96 / 127 = 362 on each side; 160 lies
    // in the opening half.
    int32_t from;
  } frames[] = {{"slide_show_shutter_closing", 96}, {"slide_show_shutter_opening", 160}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.reference);
    ASSERT_TRUE(PassUntil([&] { return show->EffectValue >= f.from; }, 5000));
    // The shutter covers only the middle of the screen, so without this fill the previous frame
    // would remain around it.
    screen->DrawRectangle(full, full, XColor{0, 0, 0, 255}, 0);
    root->Draw(screen, full, XPoint{0, 0});
    EXPECT_TRUE(TestSupport::MatchesReference(screen->bitmap, TV_MEDIA_REFERENCE_DIR, f.reference, 2));
  }
  ASSERT_TRUE(PassUntil([&] { return !show->TransitionEffect.Enabled; }, 1000));
  EXPECT_EQ(CurrentIndex(), 1);
}

}  // namespace
}  // namespace SlideShowTests
