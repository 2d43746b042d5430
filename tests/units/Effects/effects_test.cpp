// Each effect's sequence of written values on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/runtime_fixture.h"
#include "units/Effects/Effects.h"

namespace EffectsTest {
namespace {

// The animated object: records every value written to its properties.
class Target : public XObject {
  EW_CLASS()
 public:
  Target(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t OnGetLevel() { return Level; }
  void OnSetLevel(int32_t value) {
    Level = value;
    levels.push_back(value);
  }
  XRect OnGetArea() { return Area; }
  void OnSetArea(XRect value) {
    Area = value;
    areas.push_back(value);
  }
  XBool OnGetShown() { return Shown; }
  void OnSetShown(XBool value) {
    Shown = value;
    shown.push_back(value != 0);
  }
  void OnTrigger(XObject*) { ++triggers; }
  void OnFinished(XObject* sender) {
    // Stores how many values had been written by then, so {11} after eleven values proves that
    // OnFinished followed the last write. The count spans all three lists, so a test that checks
    // it has to clear the ones it uses between cases.
    finishedAt.push_back(static_cast<int>(levels.size() + areas.size() + shown.size()));
    lastSender = sender;
  }
  int32_t Level = 0;
  XRect Area{{0, 0}, {0, 0}};
  XBool Shown = 1;
  std::vector<int32_t> levels;
  std::vector<XRect> areas;
  std::vector<bool> shown;
  std::vector<int> finishedAt;  // values written when each run finished
  int triggers = 0;
  XObject* lastSender = nullptr;
};
EW_DEFINE_CLASS(Target, XObject)

class EffectsTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
    target = Ew::New<Target>();
    EwLockObject(target);
  }
  void TearDown() override {
    EwUnlockObject(target);
    RuntimeTest::TearDown();
  }
  // Creates an effect with a period of 10 ms and connects it to the target. The lock holds the
  // effect while it runs, as the test has only a raw pointer. Values not set here or by the test
  // keep the effect's defaults.
  template <class E>
  E* Make(XRef actor) {
    E* effect = Ew::New<E>();
    EwLockObject(effect);
    locked.push_back(effect);
    effect->OnSetPeriod(10);
    effect->OnSetActor(actor);
    effect->OnTrigger = Ew::MakeSlot<&Target::OnTrigger>(target);
    effect->OnFinished = Ew::MakeSlot<&Target::OnFinished>(target);
    return effect;
  }
  // The effect reads and writes the target only through this reference, so its writes end up in
  // the recorded lists.
  XRef Level() { return Ew::MakeRef<&Target::OnGetLevel, &Target::OnSetLevel>(target); }
  XRef Area() { return Ew::MakeRef<&Target::OnGetArea, &Target::OnSetArea>(target); }
  XRef Shown() { return Ew::MakeRef<&Target::OnGetShown, &Target::OnSetShown>(target); }
  // TearDown releases only the target, so each test that uses Make calls this itself, once per
  // case in the loops.
  void UnlockAll() {
    for (XObject* o : locked) EwUnlockObject(o);
    locked.clear();
  }
  Target* target = nullptr;
  std::vector<XObject*> locked;
};

TEST_F(EffectsTest, Int32FrameSequences) {
  // Linear mode adds distance * frame / frames, cut towards zero: 255 * 1 / 10 gives 25, and
  // downward -10 * 1 / 4 gives -2, so 8. Approach adds the remaining distance divided by the
  // factor, but at least 1: from 0 to 10 with factor 3 it steps 3, 2, 1, 1, 1, 1, 1. It stops on
  // reaching the end or at the last frame, as at 70 of 100. Toggle takes the start on even frames
  // and the end on odd ones. A full run writes frames + 1 values.
  struct Case {
    const char* what;
    uint16_t mode;
    int32_t start, end, frames, factor;
    std::vector<int32_t> written;
  } cases[] = {
      {"linear", 0, 0, 255, 10, 3, {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}},
      {"linear downward", 0, 10, 0, 4, 3, {10, 8, 5, 3, 0}},
      {"linear with equal ends stops at once", 0, 7, 7, 10, 3, {7}},
      {"approach", 1, 0, 10, 10, 3, {0, 3, 5, 6, 7, 8, 9, 10}},
      {"approach downward", 1, 10, 0, 10, 2, {10, 5, 3, 2, 1, 0}},
      {"approach cut off at the last frame", 1, 0, 100, 3, 3, {0, 33, 55, 70}},
      {"toggle runs to the last frame", 2, 1, 9, 4, 3, {1, 9, 1, 9, 1}},
      {"unknown mode writes 0", 7, 1, 9, 2, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    target->levels.clear();
    target->finishedAt.clear();
    target->triggers = 0;
    auto* effect = Make<Effects::Int32Effect>(Level());
    effect->OnSetMode(c.mode);
    effect->OnSetStartValue(c.start);
    effect->OnSetEndValue(c.end);
    effect->OnSetNoOfFrames(c.frames);
    effect->OnSetFactor(c.factor);
    effect->OnSetEnabled(true);
    // 300 ms is room for 30 periods, far more than the longest case needs, so a write after the
    // finish would show in the list.
    Run(10 * 30);
    EXPECT_EQ(target->levels, c.written) << c.what;
    EXPECT_EQ(target->triggers, static_cast<int>(c.written.size())) << c.what;
    EXPECT_EQ(target->finishedAt, (std::vector<int>{static_cast<int>(c.written.size())})) << c.what;
    EXPECT_EQ(target->lastSender, effect) << c.what;
    EXPECT_FALSE(effect->Enabled) << c.what;
    // The frame is back at 0, ready for the next run.
    EXPECT_EQ(effect->CurrentFrame, 0) << c.what;
    UnlockAll();
  }
}

TEST_F(EffectsTest, RectFramesWorkPerComponent) {
  // The expected values rest on the effect's defaults, from (0,0,100,100) to (100,100,200,200). In
  // approach mode each edge follows the integer rule on its own, 33, 55, 70 and so on, and is cut
  // off at 97 by frame 10.
  struct Case {
    const char* what;
    uint16_t mode;
    int32_t frames;
    std::vector<XRect> written;
  } cases[] = {
      {"linear", 0, 2, {{{0, 0}, {100, 100}}, {{50, 50}, {150, 150}}, {{100, 100}, {200, 200}}}},
      {"approach", 1, 10,
       {{{0, 0}, {100, 100}}, {{33, 33}, {133, 133}}, {{55, 55}, {155, 155}}, {{70, 70}, {170, 170}},
        {{80, 80}, {180, 180}}, {{86, 86}, {186, 186}}, {{90, 90}, {190, 190}}, {{93, 93}, {193, 193}},
        {{95, 95}, {195, 195}}, {{96, 96}, {196, 196}}, {{97, 97}, {197, 197}}}},
      {"toggle", 2, 2, {{{0, 0}, {100, 100}}, {{100, 100}, {200, 200}}, {{0, 0}, {100, 100}}}},
      {"unknown mode", 3, 1, {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    target->areas.clear();
    target->finishedAt.clear();
    auto* effect = Make<Effects::RectEffect>(Area());
    effect->OnSetMode(c.mode);
    effect->OnSetNoOfFrames(c.frames);
    effect->OnSetEnabled(true);
    Run(10 * 30);
    EXPECT_EQ(target->areas, c.written) << c.what;
    EXPECT_EQ(target->finishedAt.size(), 1u) << c.what;
    UnlockAll();
  }
}

// With nothing to write to, each effect triggers once, finishes and disables itself instead of
// running through its frames.
TEST_F(EffectsTest, WithoutActorFinishesAtTheFirstTrigger) {
  auto* number = Make<Effects::Int32Effect>(XRef());
  auto* area = Make<Effects::RectEffect>(XRef());
  number->OnSetEnabled(true);
  area->OnSetEnabled(true);
  Run(100);
  EXPECT_EQ(target->triggers, 2);
  EXPECT_EQ(target->finishedAt.size(), 2u);
  EXPECT_FALSE(number->Enabled);
  EXPECT_FALSE(area->Enabled);
  UnlockAll();
}

TEST_F(EffectsTest, TimingAndEndlessRuns) {
  auto* effect = Make<Effects::Int32Effect>(Level());
  effect->OnSetNoOfFrames(2);
  effect->OnSetEndValue(100);
  effect->OnSetBegin(50);
  // Replaces the 10 ms set by Make.
  effect->OnSetPeriod(20);
  effect->OnSetEndless(true);
  effect->OnSetEnabled(true);
  // Frame 0 comes after Begin, then one frame per Period; every run starts again at 0.
  struct Point {
    uint32_t after;
    std::vector<int32_t> written;
  } points[] = {{40, {}}, {10, {0}}, {20, {0, 50}}, {20, {0, 50, 100}}, {50, {0, 50, 100, 0}}};
  for (const Point& p : points) {
    Run(p.after);
    EXPECT_EQ(target->levels, p.written) << Ew::ManualClock::Now;
  }
  // Even an endless effect reports each completed run, here once after three values.
  EXPECT_EQ(target->finishedAt, (std::vector<int>{3}));
  EXPECT_TRUE(effect->Enabled);
  // Disabling stops at once without OnFinished.
  effect->OnSetEnabled(false);
  Run(200);
  EXPECT_EQ(target->levels.size(), 4u);
  EXPECT_EQ(target->finishedAt.size(), 1u);
  UnlockAll();
}

// Values below 1 are raised to 1, not refused.
TEST_F(EffectsTest, SettersKeepFramesAndFactorPositive) {
  auto* effect = Make<Effects::Int32Effect>(Level());
  auto* blink = Make<Effects::BoolEffect>(Shown());
  effect->OnSetNoOfFrames(0);
  effect->OnSetFactor(-4);
  blink->OnSetNoOfFrames(0);
  EXPECT_EQ(effect->NoOfFrames, 1);
  EXPECT_EQ(effect->Factor, 1);
  EXPECT_EQ(blink->NoOfFrames, 1);
  UnlockAll();
}

TEST_F(EffectsTest, BoolEffectBlinks) {
  // Here NoOfFrames counts the writes themselves, so 3 gives three values and not four. An even
  // number ends at true, where the target began. The endless case writes every 10 ms, so 60 ms
  // hold three runs of two and three finishes.
  struct Case {
    const char* what;
    int32_t toggles;
    bool endless;
    uint32_t runFor;
    std::vector<bool> written;
    size_t finished;
  } cases[] = {
      {"three toggles", 3, false, 200, {false, true, false}, 1},
      {"ten toggles end where they began", 10, false, 300,
       {false, true, false, true, false, true, false, true, false, true}, 1},
      {"endless starts over", 2, true, 60, {false, true, false, true, false, true}, 3},
  };
  for (const Case& c : cases) {
    target->shown.clear();
    target->finishedAt.clear();
    // Written to the field directly, so the reset does not appear in the recorded list.
    target->Shown = 1;
    auto* blink = Make<Effects::BoolEffect>(Shown());
    blink->OnSetNoOfFrames(c.toggles);
    blink->OnSetEndless(c.endless);
    blink->OnSetEnabled(true);
    Run(c.runFor);
    EXPECT_EQ(target->shown, c.written) << c.what;
    EXPECT_EQ(target->finishedAt.size(), c.finished) << c.what;
    EXPECT_EQ(blink->Enabled, c.endless) << c.what;
    // The endless effect is still enabled here and has to stop, or it would go on writing during
    // the next case.
    blink->OnSetEnabled(false);
    UnlockAll();
  }
  // Without an actor the first trigger finishes.
  target->finishedAt.clear();
  auto* idle = Make<Effects::BoolEffect>(XRef());
  idle->OnSetEnabled(true);
  Run(10);
  EXPECT_EQ(target->finishedAt.size(), 1u);
  EXPECT_FALSE(idle->Enabled);
  UnlockAll();
}

}  // namespace
}  // namespace EffectsTest

inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
  return os << "(" << r.Point1.X << "," << r.Point1.Y << "," << r.Point2.X << "," << r.Point2.Y << ")";
}
