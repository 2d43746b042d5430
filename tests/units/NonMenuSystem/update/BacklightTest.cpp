// The backlight curve dialog: the slider of the ambient level, the slider
// chain that keeps the levels rising, Cancel back to the levels in force when
// adjusting began (also after Reset), the navigation and the sensor poll.
#include <string>
#include <vector>

#include "platform/xpm_picture_product.h"
#include "platform/xpm_sim.h"
#include "tests/support/set_root.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "tests/units/NonMenuSystem/update/update_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/BacklightAdjustment.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace UpdateTests {
namespace {

using NonMenuSystem::BacklightAdjustmentProDialog;
using PopupTests::A;
using PopupTests::S;
using Levels = std::vector<int32_t>;

// Number of levels on the curve. The tables below spell out eleven, for sliders 0 to 10, and must
// change with it.
constexpr int32_t kCount = BacklightAdjustmentProDialog::Levels;

class BacklightTest : public StoredDeviceTest {
 protected:
  BacklightTest() : StoredDeviceTest("tvset-backlight") {}
  void SetUp() override {
    StoredDeviceTest::SetUp();
    // A fatal assertion leaves only the function it fails in, so the base SetUp returns here even
    // after a failure. Going on would use a device or pop-ups that may not exist.
    if (HasFatalFailure()) return;
    UseShippedSet();
    if (HasFatalFailure()) return;
    // Mid-scale: 512 * 100 / 1023 is 50 percent. Tests that set no reading of their own therefore
    // start adjusting on slider 5.
    XPMSIM_SetLightSensor(512);
  }
  // Writes past the dialog, straight to the device, so it must come before opening for the sliders
  // to show the values. The list needs kCount entries; its length is not checked.
  void SetDeviceLevels(const Levels& levels) {
    for (int32_t i = 0; i < kCount; ++i) device->SetBacklightAdjustment(i, levels[static_cast<size_t>(i)]);
  }
  // Reads the device and not the sliders. Comparing it with SliderLevels shows whether each change
  // was written through.
  Levels DeviceLevels() {
    Levels levels;
    for (int32_t i = 0; i < kCount; ++i) levels.push_back(device->GetBacklightAdjustment(i));
    return levels;
  }
  static Levels SliderLevels(BacklightAdjustmentProDialog* dialog) {
    Levels levels;
    for (auto& slider : dialog->LevelSliders) levels.push_back(slider->Value);
    return levels;
  }
  // The dialog is looked up by its window id after the cycle and is null if it did not open, which
  // is why the tests assert on it first.
  BacklightAdjustmentProDialog* OpenDialog() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &BacklightAdjustmentProDialog::EwClass;
    popups->ChangeState(state);
    Cycle();
    return Open<BacklightAdjustmentProDialog>(WinIDs::WIN_ID_BacklightAdjustmentProDialog);
  }
  // Ambient light in percent as the dialog computes it from the raw reading.
  static int Raw(int percent) { return (percent * 1023 + 99) / 100; }
  // Each press runs its own cycle. On a focused slider one Up or Down moves the level by 1, so the
  // count is the distance.
  void Press(uint16_t key, int times) {
    for (int i = 0; i < times; ++i) Key(key);
  }

};

// Serves as a plain starting curve, and is also what Reset is expected to restore.
const Levels kRising = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

TEST_F(BacklightTest, OpensOnTheDeviceLevelsAndFocusesTheSliderOfTheAmbientLight) {
  struct Case {
    int raw;
    uint16_t ambient;
    int32_t slider;
  };
  // The slider is the ambient percentage rounded to the nearest ten: 44 gives slider 4 and 45
  // gives slider 5. A reading above 1023 is held at 100 percent, as 4000 shows.
  const Case cases[] = {{Raw(44), 44, 4}, {Raw(45), 45, 5}, {0, 0, 0}, {1023, 100, 10}, {4000, 100, 10}};
  // Uneven levels, so that sliders filled from a default curve or in the wrong order would be
  // noticed.
  SetDeviceLevels({5, 15, 20, 33, 40, 41, 60, 72, 80, 95, 99});
  for (const Case& c : cases) {
    SCOPED_TRACE("raw " + std::to_string(c.raw));
    XPMSIM_SetLightSensor(c.raw);
    BacklightAdjustmentProDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Bounds, Core::MakeRect(5, 235, 505, 535));
    EXPECT_EQ(SliderLevels(dialog), DeviceLevels());
    EXPECT_EQ(dialog->AmbientLevel, c.ambient);
    EXPECT_EQ(dialog->AmbientMeter.Value, c.ambient);
    EXPECT_FALSE(dialog->InAdjusting);
    EXPECT_FALSE(dialog->LevelSliders[0]->Visible);
    EXPECT_FALSE(dialog->CancelButton.Visible);
    EXPECT_EQ(dialog->LevelCurve.Color, (XColor{23, 86, 140, 255}));
    // Points lie 26 pixels apart, so point 3 is at x 78. Level 33 gives y = 13 * 67 / 10, which is
    // 87 in whole numbers.
    EXPECT_EQ(dialog->LevelCurve.Points[3], (XPoint{78, 13 * (100 - 33) / 10}));
    Key(Core::Ok);
    EXPECT_TRUE(dialog->InAdjusting);
    EXPECT_TRUE(dialog->LevelSliders[0]->Visible);
    EXPECT_EQ(dialog->Focus.get(), dialog->LevelSliders[c.slider].get());
    EXPECT_EQ(A(dialog->ValueText.String), std::to_string(dialog->LevelSliders[c.slider]->Value));
    EXPECT_EQ(dialog->LevelCurve.Color, (XColor{204, 204, 204, 255}));
    // The next row needs a new dialog, because it changes the sensor and expects the reading taken
    // at opening.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(BacklightTest, ASliderDrawsItsNeighboursAlongSoTheLevelsNeverFall) {
  struct Case {
    const char* name;
    int32_t slider;
    int32_t target;
    Levels after;
  };
  // Only neighbours in the way are moved. Raising slider 3 from 30 to 80 lifts 4 to 7 and leaves
  // 8, already at 80, and those above. Lowering slider 7 to 20 pulls 3 to 6 down and stops at 2.
  const Case cases[] = {
      {"slider 3 up to 80", 3, 80, {0, 10, 20, 80, 80, 80, 80, 80, 80, 90, 100}},
      {"slider 7 down to 20", 7, 20, {0, 10, 20, 20, 20, 20, 20, 20, 80, 90, 100}},
      {"slider 0 up to 100", 0, 100, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDeviceLevels(kRising);
    // A reading of ten times the index puts the focus on that slider when adjusting starts,
    // without any arrow keys.
    XPMSIM_SetLightSensor(Raw(c.slider * 10));
    BacklightAdjustmentProDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Key(Core::Ok);
    ASSERT_EQ(dialog->Focus.get(), dialog->LevelSliders[c.slider].get());
    int32_t from = kRising[static_cast<size_t>(c.slider)];
    // One press per level: slider 3 needs 50 presses of Up to get from 30 to 80.
    Press(c.target > from ? Core::Up : Core::Down, std::abs(c.target - from));
    EXPECT_EQ(SliderLevels(dialog), c.after);
    EXPECT_EQ(DeviceLevels(), c.after);
    EXPECT_EQ(A(dialog->ValueText.String), std::to_string(c.target));
    // The curve has to follow the neighbours too, not only the slider moved. Level 100 lies at y 0
    // and level 0 at y 130.
    for (int32_t i = 0; i < kCount; ++i)
      EXPECT_EQ(dialog->LevelCurve.Points[i], (XPoint{26 * i, 13 * (100 - c.after[static_cast<size_t>(i)]) / 10}));
    // Changing a level must also mark the picture option as changed on the device.
    EXPECT_TRUE(device->IsOptionChanged(S("AdvancedPicture")));
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(BacklightTest, CancelRestoresTheLevelsOfTheStartOfAdjustingAlsoAfterReset) {
  const Levels start = {3, 12, 25, 30, 44, 50, 61, 70, 85, 90, 97};
  SetDeviceLevels(start);
  XPMSIM_SetLightSensor(Raw(50));
  BacklightAdjustmentProDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // Entering adjusting records the levels that Cancel returns to, so it has to come before the
  // first change.
  Key(Core::Ok);
  // Slider 5 starts at 50. On its way to 80 it takes along 6 from 61 and 7 from 70, while 8 stays
  // at 85.
  Press(Core::Up, 30);  // slider 5 to 80: 6 and 7 follow
  ASSERT_EQ(DeviceLevels()[7], 80);
  // Right from slider 5 past the last slider to the buttons; down to Reset.
  Press(Core::Right, 6);
  // Five presses reach slider 10 and the sixth enters the buttons. Cancel is the one focused at
  // first; later entries return to the button used last.
  ASSERT_EQ(dialog->Focus.get(), &dialog->CancelButton);
  Key(Core::Down);
  ASSERT_EQ(dialog->Focus.get(), &dialog->ResetButton);
  Key(Core::Ok);
  EXPECT_TRUE(dialog->InAdjusting) << "OK on a button presses it";
  EXPECT_EQ(SliderLevels(dialog), kRising) << "the factory curve";
  EXPECT_EQ(DeviceLevels(), kRising);
  Key(Core::Up);
  ASSERT_EQ(dialog->Focus.get(), &dialog->CancelButton);
  Key(Core::Ok);
  // Reset changed the levels but must not replace the recorded ones, or Cancel would give back the
  // factory curve.
  EXPECT_EQ(SliderLevels(dialog), start);
  EXPECT_EQ(DeviceLevels(), start);
  // Level 97 gives y = 13 * 3 / 10, which is 3 in whole numbers.
  EXPECT_EQ(dialog->LevelCurve.Points[10], (XPoint{260, 3}));

  // Leaving adjusting keeps what is set, and that becomes what Cancel restores.
  Press(Core::Left, 6);  // to slider 5
  // The first Left goes from the buttons to slider 10 and five more lead to slider 5. This works
  // because Cancel does not end adjusting.
  ASSERT_EQ(dialog->Focus.get(), dialog->LevelSliders[5].get());
  Press(Core::Down, 10);
  Levels kept = DeviceLevels();
  ASSERT_EQ(kept[5], 40);
  // Leaving and entering again records the levels anew, now with slider 5 at 40. The 20 presses
  // that follow are undone to that point, not to the first start.
  dialog->OnSetInAdjusting(false);
  dialog->OnSetInAdjusting(true);
  Press(Core::Down, 20);
  // Called directly, which spares the walk to the button; its argument is not needed here.
  dialog->CancelSlot(nullptr);
  EXPECT_EQ(DeviceLevels(), kept);
  EXPECT_EQ(SliderLevels(dialog), kept);
}

TEST_F(BacklightTest, ArrowsWalkTheSlidersAndTheButtons) {
  SetDeviceLevels(kRising);
  // No light selects slider 0, the starting point of the walk below.
  XPMSIM_SetLightSensor(0);
  BacklightAdjustmentProDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // Viewing: the arrows do nothing, and are taken.
  EXPECT_EQ(Key(Core::Left), dialog);
  EXPECT_EQ(Key(Core::Up), dialog);
  EXPECT_EQ(DeviceLevels(), kRising);
  Key(Core::Ok);
  // The declared return type turns the slider reference into a plain view pointer, so sliders and
  // buttons fit in one table.
  auto slider = [dialog](int i) -> Core::View* { return dialog->LevelSliders[i].get(); };
  struct Step {
    uint16_t key;
    Core::View* focused;
  };
  // The order matters, as each row starts where the one before ended. Right from slider 10 reaches
  // Reset, not Cancel, because Reset was the last button focused.
  const Step steps[] = {
      {Core::Left, &dialog->CancelButton},  // from the first slider to the last button
      {Core::Up, &dialog->ResetButton},     // Up on Cancel moves to Reset
      {Core::Left, slider(10)},             // from the last button to the last slider
      {Core::Right, &dialog->ResetButton},  // from the last slider back to it
      {Core::Right, slider(0)},             // and on to the first slider
      {Core::Right, slider(1)},
      {Core::Left, slider(0)},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Key(step.key), dialog);
    EXPECT_EQ(dialog->Focus.get(), step.focused) << step.key;
  }
  EXPECT_EQ(DeviceLevels(), kRising) << "no level moved";
  // The walk ends on slider 0, whose level is 0. One more Left goes to a button, where there is no
  // level to show.
  EXPECT_EQ(A(dialog->ValueText.String), "0");
  Key(Core::Left);
  EXPECT_EQ(A(dialog->ValueText.String), "---") << "on a button";
}

TEST_F(BacklightTest, OutOfAdjustingTheHiddenSlidersTakeNoKeys) {
  SetDeviceLevels(kRising);
  BacklightAdjustmentProDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Ok);
  ASSERT_TRUE(dialog->InAdjusting);
  Key(Core::Up);
  Levels adjusted = DeviceLevels();
  EXPECT_NE(adjusted, kRising) << "while adjusting UP raises the focused level";
  // With a slider focused OK ends adjusting, whereas on a button it would press that button.
  Key(Core::Ok);
  ASSERT_FALSE(dialog->InAdjusting);
  for (auto& slider : dialog->LevelSliders) {
    EXPECT_FALSE(slider->Visible);
    EXPECT_FALSE(slider->Enabled);
    EXPECT_NE(dialog->Focus.get(), slider.get()) << "a hidden slider keeps no focus";
  }
  // Two Ups against one Down: a slider that still took the keys would end a level higher, so the
  // changes cannot cancel out.
  for (uint16_t key : {Core::Up, Core::Down, Core::Up, Core::Left, Core::Right}) Key(key);
  EXPECT_EQ(DeviceLevels(), adjusted);
  EXPECT_EQ(SliderLevels(dialog), adjusted);
}

TEST_F(BacklightTest, TheSensorIsPolledWhileViewingOnly) {
  XPMSIM_SetLightSensor(Raw(20));
  BacklightAdjustmentProDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  XPMSIM_SetLightSensor(Raw(70));
  // The poll period is 1500 ms. After 1400 the old reading still stands, and the next 100 bring
  // the new one.
  Wait(1400);
  EXPECT_EQ(dialog->AmbientLevel, 20);
  Wait(100);
  EXPECT_EQ(dialog->AmbientLevel, 70);
  XPMSIM_SetLightSensor(Raw(90));
  Wait(1500);
  EXPECT_EQ(dialog->AmbientMeter.Value, 90) << "re-armed by each poll";
  Key(Core::Ok);
  XPMSIM_SetLightSensor(Raw(10));
  // Two full periods, so a poll still running would have shown the 10 percent.
  Wait(3000);
  EXPECT_EQ(dialog->AmbientLevel, 90) << "no poll while adjusting";
  Key(Core::Ok);
  // Leaving adjusting starts the poll again, and one period later the reading made meanwhile is
  // shown.
  Wait(1500);
  EXPECT_EQ(dialog->AmbientLevel, 10);
}

TEST_F(BacklightTest, MatchesItsReferencesAndFitsItsTexts) {
  SetDeviceLevels({10, 14, 20, 30, 45, 55, 62, 70, 80, 92, 100});
  // 38 percent rounds to slider 4, which the adjusting image therefore shows focused. Changing
  // this reading changes both pictures.
  XPMSIM_SetLightSensor(Raw(38));
  BacklightAdjustmentProDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // The canvas holds the last painting, so it must be updated before each comparison.
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "backlight_curve"));
  Key(Core::Ok);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "backlight_curve_adjusting"));
  popups->ClearAll(nullptr);
  Cycle();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
    // The texts are measured again while adjusting, when the sliders appear and the layout differs
    // from the viewing state.
    Key(Core::Ok);
    Key(Core::Left);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
    popups->ClearAll(nullptr);
    Cycle();
  }
}

}  // namespace
}  // namespace UpdateTests
