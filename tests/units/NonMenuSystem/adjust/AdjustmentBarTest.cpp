// The adjustment bars: stepping, one write per step through the option's
// property, the white-balance patterns, and the way back to the screen that
// opened them with the key that closed them.
#include "adjust_fixture.h"
#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/WinIDs/WinIDs.h"

namespace AdjustTests {
namespace {

using NonMenuSystem::AdjustmentBar;
using NonMenuSystem::AdjustmentBarTint;
using NonMenuSystem::AdjustmentBarWyr;
using NonMenuSystem::NoSliderAdjustmentBar;
using NonMenuSystem::ToggleOptionOverlay;
using PopupTests::A;
namespace Ids = ::OptionDatabase;

// The screen a bar returns to: keeps what it was opened with.
class Caller : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  // CallerShown looks the window up by this same id, so the two must change together.
  Caller(XObject* link, XHandle argument) : WidgetClass(link, argument) { WinID = 0x2FFFFF0; }
  // Opened becomes null when there is no parameter or its data is of another type, so tests check
  // it before they read the open mode or the key.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    Opened = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  }
  Ew::Ref<SkinBin::UserRefInt> Opened;
};

// A registered form that keeps the ids and parameters of the messages it hears.
class Listener : public Primitives::KeyRoutingForm {
  // Registered directly with the message agent and not opened, so it hears messages without taking
  // part in focus or layers.
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
  // Appends in order of arrival and keeps duplicates, which lets a test compare the complete
  // sequence. The base class handler is not called.
  void HandleMessage(Structures::Message* message) override {
    Heard.push_back({message->Id, message->Parameter});
  }
  std::vector<std::pair<int32_t, int32_t>> Heard;
};

}  // namespace
}  // namespace AdjustTests

EW_DEFINE_CLASS(AdjustTests::Caller, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(AdjustTests::Listener, Primitives::KeyRoutingForm)

namespace AdjustTests {
namespace {

class AdjustmentBarTest : public AdjustTest {
 protected:
  // The value the option stores for a slider position.
  int32_t StoredFor(int32_t id, int32_t position) {
    // Uses the option's own conversion from position to value, so the tests need no table of
    // stored numbers. It overwrites Id and Value of the object that Option returns.
    auto* option = Option(id);
    option->Id = position;
    option->Id2Value();
    return option->Value;
  }
  // Reads through the property reference rather than the option's Value field, which StoredFor
  // changes; comparing the two therefore shows what really was written.
  int32_t Stored(int32_t id) { return EwOnGetInt32(Option(id)->RefValue); }
  Caller* CallerShown() { return Open<Caller>(0x2FFFFF0); }
};

TEST_F(AdjustmentBarTest, BrightnessStepsWithLeftAndRightAndWritesEachStep) {
  auto* bar = OpenState<AdjustmentBar>(Ids::OPTION_TYPE_BRIGHTNESS, 0, true);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar, Open<AdjustmentBar>(WinIDs::WIN_ID_AdjustmentBar));
  EXPECT_EQ(64, bar->Layer);
  EXPECT_EQ((XPoint{10, 504}), Origin(bar));
  EXPECT_EQ((XPoint{490, 25}), Size(bar->Bounds));
  EXPECT_EQ("Brightness", A(bar->Caption));
  EXPECT_EQ(&bar->Slider, bar->Focus.get());

  // The bar opens on the stored value, with the option's range and step.
  int32_t start = bar->Slider.Value, step = bar->Slider.Step;
  // With a step of 0 the comparisons with start + step and start - step would pass although
  // nothing moved.
  ASSERT_GT(step, 0);
  // The start has to lie strictly inside the range, so that there is room to move both ways.
  EXPECT_LT(bar->Slider.Min, start);
  EXPECT_LT(start, bar->Slider.Max);
  EXPECT_EQ(StoredFor(Ids::OPTION_TYPE_BRIGHTNESS, start), Stored(Ids::OPTION_TYPE_BRIGHTNESS));
  EXPECT_EQ(std::to_string(start), A(bar->ValueText.String));

  // Recording starts after the bar has opened, so calls made while opening do not count. The
  // totals below keep growing: 1 after Right, 3 after two Lefts, 4 after the step at the top.
  RecordCalls();
  Key(Core::Right);
  EXPECT_EQ(start + step, bar->Slider.Value);
  EXPECT_EQ(std::to_string(start + step), A(bar->ValueText.String));
  EXPECT_EQ(StoredFor(Ids::OPTION_TYPE_BRIGHTNESS, start + step), Stored(Ids::OPTION_TYPE_BRIGHTNESS));
  EXPECT_EQ(1u, Calls("XPM_SetBrightness").size());
  // The first Left goes back to start, the second reaches start - step.
  Key(Core::Left);
  Key(Core::Left);
  EXPECT_EQ(start - step, bar->Slider.Value);
  EXPECT_EQ(StoredFor(Ids::OPTION_TYPE_BRIGHTNESS, start - step), Stored(Ids::OPTION_TYPE_BRIGHTNESS));
  EXPECT_EQ(3u, Calls("XPM_SetBrightness").size());

  // At the top the value stays, and the step is still written.
  bar->Slider.OnSetValue(bar->Slider.Max);
  // The total rises by just one for the setter and this key together, so setting the slider from
  // code is not counted as a further write.
  Key(Core::Right);
  EXPECT_EQ(bar->Slider.Max, bar->Slider.Value);
  EXPECT_EQ(StoredFor(Ids::OPTION_TYPE_BRIGHTNESS, bar->Slider.Max), Stored(Ids::OPTION_TYPE_BRIGHTNESS));
  EXPECT_EQ(4u, Calls("XPM_SetBrightness").size());
}

// Up and Down are handed on to the caller so that it can move on at once, while OK and Back arrive
// as key code 0. An open mode of 0 reaches the caller as MSG_FROM_NONMENUSYSTEM; the other modes
// pass through unchanged.
TEST_F(AdjustmentBarTest, LeavingReturnsToTheCallerWithTheKeyAndTheOpenMode) {
  struct Case {
    const char* what;
    uint16_t key;
    int32_t openMode;
    uint16_t handedOn;
    int32_t callerMode;
  } cases[] = {
      {"Down from the menu", Core::Down, Constants::MSG_FROM_MENUSYSTEM, Core::Down, Constants::MSG_FROM_MENUSYSTEM},
      {"Up from the quick menu", Core::Up, Constants::MSG_FROM_QUICKMENU, Core::Up, Constants::MSG_FROM_QUICKMENU},
      {"OK", Core::Ok, 0, 0, Constants::MSG_FROM_NONMENUSYSTEM},
      {"Back", Core::Return, Constants::MSG_FROM_MENUSYSTEM, 0, Constants::MSG_FROM_MENUSYSTEM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* bar = OpenState<AdjustmentBar>(Ids::OPTION_TYPE_CONTRAST, c.openMode, false, &Caller::EwClass);
    ASSERT_NE(bar, nullptr);
    // The bar has closed by the time Key returns, so its pointer is compared but not followed.
    EXPECT_EQ(bar, Key(c.key)) << "the key is consumed";
    EXPECT_EQ(nullptr, Open<AdjustmentBar>(WinIDs::WIN_ID_AdjustmentBar));
    Caller* caller = CallerShown();
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(caller->Opened.get(), nullptr);
    EXPECT_EQ(c.callerMode, caller->Opened->OpenMode);
    // A key event is expected even where no key is handed on; its code is then 0 and it still
    // counts as pressed.
    auto* key = Ew::Cast<Core::KeyEvent>(caller->Opened->Trigger.get());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(c.handedOn, key->KeyCode);
    EXPECT_TRUE(key->IsDown);
    // A caller left open would be found by the next case and could hide a missing return.
    caller->Close();
  }
}

TEST_F(AdjustmentBarTest, TimeOutReturnsLikeBackAndEachStepPutsItOff) {
  // The time-out depends on where the bar was opened from: 6000 by default, 60000 from the menu.
  struct Case {
    int32_t openMode;
    uint32_t timeOut;
  } cases[] = {{0, 6000}, {Constants::MSG_FROM_MENUSYSTEM, 60000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeOut);
    auto* bar = OpenState<AdjustmentBar>(Ids::OPTION_TYPE_CONTRAST, c.openMode, false, &Caller::EwClass);
    ASSERT_NE(bar, nullptr);
    // For 6000 this waits 5000, steps, and waits 5000 again. The total of 10000 would have closed
    // the bar had the step not restarted the time. The last 1001 make it 6001 since the step.
    Wait(c.timeOut - 1000);
    Key(Core::Right);
    Wait(c.timeOut - 1000);
    EXPECT_NE(nullptr, Open<AdjustmentBar>(WinIDs::WIN_ID_AdjustmentBar)) << "the step restarted the time-out";
    Wait(1001);
    EXPECT_EQ(nullptr, Open<AdjustmentBar>(WinIDs::WIN_ID_AdjustmentBar));
    Caller* caller = CallerShown();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(0, Ew::Cast<Core::KeyEvent>(caller->Opened->Trigger.get())->KeyCode);
    caller->Close();
  }
}

// Two conditions must hold for a pattern: the option is a gain or an offset, and the window is
// shown. The brightness row breaks the first, the last row the second.
TEST_F(AdjustmentBarTest, WhiteBalanceGainsAndOffsetsSetTheirPatternWhileTheWindowShows) {
  struct Case {
    int32_t id;
    bool window;
    const char* pattern;  // the call expected, or null for none
  } cases[] = {
      {Ids::OPTION_TYPE_RED_GAIN, true, "XPM_SetExtOemPathProperty(0, 122, 18)"},
      {Ids::OPTION_TYPE_GREEN_GAIN, true, "XPM_SetExtOemPathProperty(0, 122, 18)"},
      {Ids::OPTION_TYPE_BLUE_GAIN, true, "XPM_SetExtOemPathProperty(0, 122, 18)"},
      {Ids::OPTION_TYPE_RED_OFFSET, true, "XPM_SetExtOemPathProperty(0, 122, 13)"},
      {Ids::OPTION_TYPE_GREEN_OFFSET, true, "XPM_SetExtOemPathProperty(0, 122, 13)"},
      {Ids::OPTION_TYPE_BLUE_OFFSET, true, "XPM_SetExtOemPathProperty(0, 122, 13)"},
      {Ids::OPTION_TYPE_BRIGHTNESS, true, nullptr},
      {Ids::OPTION_TYPE_RED_GAIN, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.window ? " window shown" : " no window"));
    device->OnSetWB_WindowDisplay(c.window ? 1 : 0);
    // Reads the setting back first, since a setting that did not take would let the rows without a
    // pattern pass for the wrong reason.
    ASSERT_EQ(c.window ? 1 : 0, device->OnGetWB_WindowDisplay());
    auto* bar = OpenState<AdjustmentBar>(c.id);
    ASSERT_NE(bar, nullptr);
    // Starts after opening, so the single pattern call expected below belongs to the step.
    RecordCalls();
    Key(Core::Right);
    std::vector<std::string> patterns = Calls("XPM_SetExtOemPathProperty");
    if (!c.pattern) {
      // The streamed text is evaluated only when the check fails, and then the vector is not
      // empty, so front() is valid.
      EXPECT_TRUE(patterns.empty()) << patterns.front();
    } else {
      ASSERT_EQ(1u, patterns.size());
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and the recorded line may go on after the closing bracket.
      EXPECT_EQ(0u, patterns[0].rfind(c.pattern, 0)) << patterns[0];
    }
    bar->Close();
  }
}

TEST_F(AdjustmentBarTest, AnUnknownOptionKeepsTheDefaultsAndWritesNothing) {
  // An id without an option behind it: the bar opens with an empty caption and the value 0.
  auto* bar = OpenState<AdjustmentBar>(0x01000000 | 0x7F);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ("0", A(bar->ValueText.String));
  EXPECT_EQ("", A(bar->Caption));
  RecordCalls();
  Key(Core::Right);
  // The slider still works on its default step, from 0 to 1; just the write is missing.
  EXPECT_EQ(1, bar->Slider.Value);
  char line[512];
  // Walks through all recorded calls until none is left. Calls that do not begin with XPM_Set are
  // allowed.
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i)
    EXPECT_NE(0u, std::string(line).rfind("XPM_Set", 0)) << "nothing is written: " << line;
}

TEST_F(AdjustmentBarTest, TintBarLaysItsSliderBetweenTheSwatches) {
  auto* bar = OpenState<AdjustmentBarTint>(Ids::OPTION_TYPE_TINT, 0, true);
  ASSERT_NE(bar, nullptr);
  // The gaps differ: 7 after the left swatch and 5 before the right one.
  EXPECT_EQ(bar->LeftSwatch.Bounds.Point2.X + 7, bar->Slider.Bounds.Point1.X);
  EXPECT_EQ(bar->RightSwatch.Bounds.Point1.X - 5, bar->Slider.Bounds.Point2.X);
  int32_t start = bar->Slider.Value;
  RecordCalls();
  Key(Core::Left);
  EXPECT_EQ(start - bar->Slider.Step, bar->Slider.Value);
  EXPECT_EQ(1u, Calls("XPM_SetHue").size());
}

TEST_F(AdjustmentBarTest, FramedBarBringsTheMenuBackAndAnnouncesEachChange) {
  auto* listener = Ew::New<Listener>();
  // Must be registered before the bar opens and steps, or it would miss messages; it is taken out
  // again at the end.
  agent->Register(listener);
  auto* bar = OpenState<AdjustmentBarWyr>(Ids::OPTION_TYPE_SHARPNESS, Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ((XPoint{30, 470}), Origin(bar));
  EXPECT_EQ(60000, bar->TimeOutValue);
  int32_t start = bar->Slider.Value;
  RecordCalls();
  Key(Core::Right);
  EXPECT_EQ(start + bar->Slider.Step, bar->Slider.Value);
  EXPECT_EQ(1u, Calls("XPM_SetSharpness").size());
  // Unlike in AdjustmentBar, Up does not close this bar: the key is consumed and the bar stays.
  EXPECT_EQ(bar, Key(Core::Up)) << "swallowed";
  EXPECT_EQ(bar, Open<AdjustmentBarWyr>(WinIDs::WIN_ID_AdjustmentBar));
  Key(Core::Ok);
  EXPECT_EQ(nullptr, Open<AdjustmentBarWyr>(WinIDs::WIN_ID_AdjustmentBar));
  // Compares the whole list, order included, so an additional message, for instance from the
  // swallowed Up, fails the test too.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{Constants::MSG_OPTION_CHANGE, 0},
                                                      {Constants::MSG_CHANGE_APPEARANCE, 1}}),
            listener->Heard);
  agent->UnRegister(listener);
}

TEST_F(AdjustmentBarTest, NumberBarShowsOnlyTheArrowsThatLeadSomewhere) {
  auto* bar = OpenState<NoSliderAdjustmentBar>(Ids::OPTION_TYPE_SHARPNESS, 0, false, &Caller::EwClass);
  ASSERT_NE(bar, nullptr);
  ASSERT_LT(bar->Min, bar->Max);
  RecordCalls();
  int32_t steps = 0;
  // Steps down to the minimum from whatever value is stored. The limit of 200 ends the test if the
  // value stops moving, where the loop would otherwise run for ever.
  while (bar->Value > bar->Min) {
    Key(Core::Left);
    ASSERT_LT(++steps, 200);
  }
  EXPECT_FALSE(bar->LeftArrow.Visible);
  EXPECT_TRUE(bar->RightArrow.Visible);
  EXPECT_EQ(std::to_string(bar->Min), A(bar->ValueText.String));
  // One write for each step taken, however many the stored value needed.
  EXPECT_EQ(static_cast<size_t>(steps), Calls("XPM_SetSharpness").size());
  Key(Core::Right);
  // Both arrows show one step above the minimum, which relies on a range wider than a single step.
  EXPECT_TRUE(bar->LeftArrow.Visible);
  EXPECT_TRUE(bar->RightArrow.Visible);
  // The setter limits the value, so Max + 5 ends at Max, and it updates the arrows without a key.
  bar->OnSetValue(bar->Max + 5);
  EXPECT_EQ(bar->Max, bar->Value);
  EXPECT_TRUE(bar->LeftArrow.Visible);
  EXPECT_FALSE(bar->RightArrow.Visible);
  Key(Core::Down);
  Caller* caller = CallerShown();
  ASSERT_NE(caller, nullptr);
  EXPECT_EQ(Core::Down, Ew::Cast<Core::KeyEvent>(caller->Opened->Trigger.get())->KeyCode);
}

TEST_F(AdjustmentBarTest, ToggleOverlayWrapsRoundTheChoicesAndWritesEach) {
  auto* overlay = OpenState<ToggleOptionOverlay>(SkinBin::OPTION_TYPE_PICTURE_MODE);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay, Open<ToggleOptionOverlay>(WinIDs::WIN_ID_ToggleOptionOverlay));
  // With a single choice the first would also be the last, and wrapping could not be seen.
  ASSERT_GE(overlay->Count, 2);
  EXPECT_TRUE(overlay->LeftArrow.Visible);
  auto* option = Option(SkinBin::OPTION_TYPE_PICTURE_MODE);
  // Fetches the text from the option itself by selecting the index and loading its data, so it
  // does not depend on what the overlay shows. It leaves the option's Id on that index.
  auto choiceText = [&](int32_t index) {
    option->Id = index;
    option->GetData();
    return A(Ew::Cast<::OptionDatabase::OptionCourier>(option->Data.get())->Text);
  };
  RecordCalls();
  // Set directly so that the very first key has to wrap. With 5 choices Left goes from 0 to 4 and
  // Right from 4 back to 0.
  overlay->Index = 0;
  Key(Core::Left);
  EXPECT_EQ(overlay->Count - 1, overlay->Index) << "back from the first is the last";
  EXPECT_EQ(choiceText(overlay->Count - 1), A(overlay->ChoiceText.String));
  Key(Core::Right);
  EXPECT_EQ(0, overlay->Index) << "on from the last is the first";
  EXPECT_EQ(choiceText(0), A(overlay->ChoiceText.String));
  EXPECT_EQ(2u, Calls("XPM_SetVideoPreset").size());
  // Index is read after a key that the overlay does not consume; the lock keeps the object alive
  // even if that key closes it.
  EwLockObject(overlay);
  EXPECT_NE(overlay, Key(Core::ClosedCaption)) << "the caption key belongs to the caption overlay only";
  EXPECT_EQ(0, overlay->Index);
  EwUnlockObject(overlay);
}

TEST_F(AdjustmentBarTest, CaptionOverlayStepsOnTheCaptionKeyAndHidesArrowsWithoutChoices) {
  auto* overlay = OpenState<ToggleOptionOverlay>(SkinBin::OPTION_TYPE_CC_KEY);
  ASSERT_NE(overlay, nullptr);
  ASSERT_GE(overlay->Count, 2);
  int32_t start = overlay->Index;
  RecordCalls();
  EXPECT_EQ(overlay, Key(Core::ClosedCaption));
  // The start depends on the stored setting, so the expected index is worked out. With 3 choices
  // and a start of 2, the first press gives 3, which wraps to 0, and the second gives 4 % 3 = 1.
  EXPECT_EQ(start + 1 >= overlay->Count ? 0 : start + 1, overlay->Index);
  EXPECT_EQ(overlay, Key(Core::ClosedCaption));
  EXPECT_EQ(start + 2 >= overlay->Count ? (start + 2) % overlay->Count : start + 2, overlay->Index);
  overlay->Close();

  // The unknown id gives an overlay without choices: both arrows are hidden, and a step leaves
  // Index at 0 instead of wrapping to Count - 1 or moving to 1.
  auto* empty = OpenState<ToggleOptionOverlay>(0x01000000 | 0x7F);
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->LeftArrow.Visible);
  EXPECT_FALSE(empty->RightArrow.Visible);
  Key(Core::Right);
  EXPECT_EQ(0, empty->Index);
}

}  // namespace
}  // namespace AdjustTests
