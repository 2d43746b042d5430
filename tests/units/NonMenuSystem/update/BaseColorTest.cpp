// The base colour bar: the colour each hue id shows, the value texts of its
// fields, the steps written to the set and marked, LEFT/RIGHT round the
// three fields.
#include <string>
#include <vector>

#include "platform/xpm_sim.h"
#include "tests/support/set_root.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "tests/units/NonMenuSystem/update/update_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/BaseColorAdjustment.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace UpdateTests {
namespace {

using NonMenuSystem::BaseColorAdjustItem;
using NonMenuSystem::BaseColorAdjustmentBar;
using PopupTests::A;
using PopupTests::S;

// Holds what each test needs: the set restored from its shipped state, the option database to read
// the device's values back, and OpenBar to bring the bar up through the pop-up state machine.
class BaseColorTest : public StoredDeviceTest {
 protected:
  BaseColorTest() : StoredDeviceTest("tvset-basecolor") {}
  void SetUp() override {
    StoredDeviceTest::SetUp();
    // A failed ASSERT inside the base SetUp returns only from that function, so the failure has to
    // be asked for here before the next step builds on it. The same goes for UseShippedSet.
    if (HasFatalFailure()) return;
    UseShippedSet();
    if (HasFatalFailure()) return;
    db = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    // The garbage collector does not see the plain pointer db. The lock keeps the database alive
    // until TearDown unlocks it, which happens before the base fixture takes its own parts down.
    EwLockObject(db);
  }
  void TearDown() override {
    EwUnlockObject(db);
    StoredDeviceTest::TearDown();
  }
  // The hue id travels boxed in a UserRefInt as the state's Parameter. The bar is then looked up
  // by its window id after a cycle, so a bar that did not open comes back as null and callers must
  // test for it.
  BaseColorAdjustmentBar* OpenBar(int32_t hueId) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &BaseColorAdjustmentBar::EwClass;
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = hueId;
    state->Parameter = parameter;
    popups->ChangeState(state);
    Cycle();
    return Open<BaseColorAdjustmentBar>(WinIDs::WIN_ID_BaseColorAdjustmentBar);
  }
  // The option's value as the device has it now.
  int32_t DeviceValue(int32_t id) {
    ::OptionDatabase::OptionDataClass* option = db->GetOptionData(id);
    // -999 lies outside the range of -15 to 15, so an option that is missing or has no reference
    // cannot pass for a real value.
    return option && option->RefValue.Object ? EwOnGetInt32(option->RefValue) : -999;
  }
  int CallCount() { return XPMSIM_CallCount(); }

  SkinBin::OptionDatabaseClass* db = nullptr;
};

TEST_F(BaseColorTest, EachHueIdShowsItsColourNameAndThreeBoundFields) {
  struct Case {
    int32_t hueId;
    const char* name;
    XColor swatch;
  };
  // The last row opens the bar on an id one past green's hue. The title still says Green, while
  // the swatch keeps red because only the hue ids choose a colour.
  const Case cases[] = {
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE, "Red", {255, 0, 0, 255}},
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_GREEN_HUE, "Green", {0, 255, 0, 255}},
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_BLUE_HUE, "Blue", {0, 0, 255, 255}},
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_YELLOW_HUE, "Yellow", {255, 255, 0, 255}},
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE, "Magenta", {255, 0, 255, 255}},
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_CYAN_HUE, "Cyan", {0, 255, 255, 255}},
      // Not a hue id: the swatch stays red.
      {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_GREEN_SATURATION, "Green", {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseColorAdjustmentBar* bar = OpenBar(c.hueId);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Bounds, Core::MakeRect(5, 455, 545, 535));
    EXPECT_EQ(bar->OptionType, c.hueId);
    EXPECT_EQ(A(bar->TitleText.String), c.name);
    EXPECT_EQ(bar->ColorSwatch.Color, c.swatch);
    const BaseColorAdjustItem* items[] = {&bar->HueItem, &bar->SaturationItem, &bar->BrightnessItem};
    for (int32_t i = 0; i < 3; ++i) {
      // The three fields take consecutive option ids from the one the bar was opened on: hue at
      // +0, saturation at +1, brightness at +2. Ids that were not numbered in that order would
      // bind a field to another option.
      EXPECT_EQ(items[i]->OptionType, c.hueId + i);
      EXPECT_EQ(items[i]->Max, 15);
      EXPECT_EQ(items[i]->Min, -15);
      EXPECT_EQ(items[i]->Value, DeviceValue(c.hueId + i));
    }
    EXPECT_EQ(bar->Focus.get(), &bar->HueItem);
    EXPECT_TRUE(bar->HueItem.UpArrow.Visible);
    EXPECT_FALSE(bar->SaturationItem.UpArrow.Visible);
    // The bar has to be gone before the next pass, or OpenBar could find the old one under the
    // same window id.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(BaseColorTest, ValueTextsCarryTheirSignAndStayInTheRange) {
  auto* item = Ew::New<BaseColorAdjustItem>();
  EwLockObject(item);
  // The range is set before the first value because OnSetValue clamps to it: 16 becomes 15 and
  // reads "+15", -40 becomes -15. Zero carries no sign.
  item->OnSetMin(-15);
  item->OnSetMax(15);
  const std::pair<int32_t, const char*> cases[] = {
      {5, "+5"}, {0, "0"}, {-3, "-3"}, {15, "+15"}, {16, "+15"}, {-15, "-15"}, {-40, "-15"}, {1, "+1"},
  };
  for (const auto& [value, text] : cases) {
    item->OnSetValue(value);
    EXPECT_EQ(A(item->Text), text) << value;
    EXPECT_EQ(A(item->CaptionText.String), text) << value;
  }
  EwUnlockObject(item);
}

TEST_F(BaseColorTest, UpAndDownWriteEachStepAndMarkThePictureChanged) {
  const int32_t hue = SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE;
  BaseColorAdjustmentBar* bar = OpenBar(hue);
  ASSERT_NE(bar, nullptr);
  // The mark is taken off first, so finding it set further down proves that the key steps set it.
  device->SetOptionChange(S("AdvancedPicture"), false);
  Key(Core::Right);
  ASSERT_EQ(bar->Focus.get(), &bar->SaturationItem);
  int32_t start = bar->SaturationItem.Value;
  Key(Core::Up);
  EXPECT_EQ(bar->SaturationItem.Value, start + 1);
  EXPECT_EQ(DeviceValue(hue + 1), start + 1);
  // One step up and two down from start end at start + 1 - 2 = start - 1, each step reaching the
  // device at once.
  Key(Core::Down);
  Key(Core::Down);
  EXPECT_EQ(DeviceValue(hue + 1), start - 1);
  EXPECT_EQ(DeviceValue(hue), bar->HueItem.Value) << "the other fields are untouched";
  EXPECT_TRUE(device->IsOptionChanged(S("AdvancedPicture")));

  // At the top: the value stays, yet the option is written and marked again
  // and the bar's time-out restarts.
  bar->SaturationItem.OnSetValue(15);
  // Comes before the mark and the recorded calls are cleared, so whatever it writes or marks is
  // not counted for the Up key below.
  bar->SaturationItem.ChangeValue();
  device->SetOptionChange(S("AdvancedPicture"), false);
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  // The Up key falls 5 s into the time-out. The bar is still open 5 s after the key, 10 s after
  // this wait began, and gone at 6 s, so the count-down must have started afresh at the key.
  Wait(5000);
  Key(Core::Up);
  EXPECT_EQ(A(bar->SaturationItem.Text), "+15");
  EXPECT_EQ(DeviceValue(hue + 1), 15);
  EXPECT_GT(CallCount(), 0) << "written again";
  EXPECT_TRUE(device->IsOptionChanged(S("AdvancedPicture"))) << "marked again";
  Wait(5000);
  EXPECT_NE(Open<BaseColorAdjustmentBar>(WinIDs::WIN_ID_BaseColorAdjustmentBar), nullptr) << "time-out restarted";
  Wait(1000);
  EXPECT_EQ(Open<BaseColorAdjustmentBar>(WinIDs::WIN_ID_BaseColorAdjustmentBar), nullptr);
}

TEST_F(BaseColorTest, LeftAndRightGoRoundTheFieldsAndOkOnlyRestartsTheTimeOut) {
  BaseColorAdjustmentBar* bar = OpenBar(SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE);
  ASSERT_NE(bar, nullptr);
  struct Step {
    uint16_t key;
    Core::View* focused;
  };
  // From the hue field, LEFT wraps to brightness and then goes to saturation; RIGHT goes back to
  // brightness and wraps to hue. OK leaves the focus where it is.
  const Step steps[] = {
      {Core::Left, &bar->BrightnessItem}, {Core::Left, &bar->SaturationItem}, {Core::Right, &bar->BrightnessItem},
      {Core::Right, &bar->HueItem},       {Core::Ok, &bar->HueItem},
  };
  for (const Step& step : steps) {
    // The bar closes within 6 s of its last key. Five waits of 5 s therefore get through only if
    // each key before them, whether it moved or wrapped, restarted the time-out.
    Wait(5000);
    EXPECT_EQ(Key(step.key), bar);
    EXPECT_EQ(bar->Focus.get(), step.focused) << step.key;
    // The cast holds because the steps name only the bar's three fields, which are
    // BaseColorAdjustItem objects.
    auto* item = static_cast<BaseColorAdjustItem*>(step.focused);
    EXPECT_TRUE(item->UpArrow.Visible && item->DownArrow.Visible);
  }
  // The walk ends on the hue field, so the two fields it passed through must have hidden their
  // arrows again.
  EXPECT_FALSE(bar->SaturationItem.UpArrow.Visible);
  EXPECT_FALSE(bar->BrightnessItem.DownArrow.Visible);
  Key(Core::Exit);
  EXPECT_EQ(Open<BaseColorAdjustmentBar>(WinIDs::WIN_ID_BaseColorAdjustmentBar), nullptr);
}

TEST_F(BaseColorTest, MatchesItsReferenceAndFitsItsTexts) {
  BaseColorAdjustmentBar* bar = OpenBar(SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_YELLOW_HUE);
  ASSERT_NE(bar, nullptr);
  Key(Core::Right);
  Key(Core::Up);
  // Draws the pending changes into the canvas; the comparison reads the canvas, not the views.
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "base_color_bar"));
  popups->ClearAll(nullptr);
  Cycle();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    // The language changes while no bar is open, so the bar measured next is built in that
    // language from the start.
    EwSetLanguage(language);
    bar = OpenBar(SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(bar), std::vector<std::string>{});
    popups->ClearAll(nullptr);
    Cycle();
  }
}

}  // namespace
}  // namespace UpdateTests
