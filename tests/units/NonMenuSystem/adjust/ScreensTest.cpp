// How the adjustment pop-ups look: reference pictures, and every text fits
// its view in English, French and Spanish.
#include "adjust_fixture.h"
#include "platform/xpm.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "tests/support/screen_checks.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/DateTimeDialog.h"
#include "units/NonMenuSystem/PictureSizeDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"

// Opens the adjustment pop-ups from one list and checks that their texts fit and that they match
// their reference pictures. SetUp pins the clock, the update choice, the source and the signal,
// since these decide what the screens show. Screens pairs each name with a function that opens the
// pop-up, and Tour tells the shared checks how to let a screen settle and how to clear it away.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace AdjustTests {
namespace {

namespace Ids = ::OptionDatabase;
using namespace NonMenuSystem;

class AdjustScreensTest : public AdjustTest {
 protected:
  void SetUp() override {
    AdjustTest::SetUp();
    // This is 28 September 2030, 21:05, as months count from 0 and years from 1900. A fixed start
    // keeps the texts the same from run to run.
    ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 5, 21, 28, 8, 130, 0, 0, 0}));
    // With status 0 the date and time buttons are enabled, which OpenSpinners needs to reach them.
    ASSERT_EQ(0, XPM_SetAutoTimeUpdate(0));
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
    int32_t video[12] = {1920, 1080, 2, 0, 0, 0, 7, 0, 0, 0, 0, 0};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, video));
  }
  template <class T>
  T* Shown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<T>(view)) return form;
    return nullptr;
  }
  DateTimeDialog* OpenDateTime() { return OpenState<DateTimeDialog>(0, Constants::MSG_FROM_MENUSYSTEM); }
  // OK on the date (or time) button of an open date and time dialog.
  Core::Group* OpenSpinners(bool time) {
    Key(Core::Up);
    if (time) Key(Core::Right);
    Key(Core::Ok);
    // The casts give both branches one type; the result is null when the pop-up did not open.
    return time ? static_cast<Core::Group*>(Shown<TimeSettingDialog>())
                : static_cast<Core::Group*>(Shown<DateSettingDialog>());
  }
  Core::Group* OpenPictureSize() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &PictureSizeDialog::EwClass;
    Core::Group* dialog = popups->ChangeState(state);
    Cycle();
    return dialog;
  }

  std::vector<TestSupport::ScreenCase> Screens() {
    // The functions capture the fixture and run when a check calls them, so they must not outlive
    // the test. The two spinner entries return null if the dialog beneath them fails to open.
    return {
        {"adjustment_bar", [this] { return OpenState<AdjustmentBar>(Ids::OPTION_TYPE_BRIGHTNESS, 0, true); }},
        {"adjustment_bar_tint", [this] { return OpenState<AdjustmentBarTint>(Ids::OPTION_TYPE_TINT, 0, true); }},
        {"adjustment_bar_framed", [this] { return OpenState<AdjustmentBarWyr>(Ids::OPTION_TYPE_SHARPNESS); }},
        {"adjustment_bar_number", [this] { return OpenState<NoSliderAdjustmentBar>(Ids::OPTION_TYPE_SHARPNESS); }},
        {"toggle_option_overlay",
         [this] { return OpenState<ToggleOptionOverlay>(SkinBin::OPTION_TYPE_PICTURE_MODE); }},
        {"date_time_dialog", [this] { return OpenDateTime(); }},
        {"date_setting_dialog", [this] { return OpenDateTime() ? OpenSpinners(false) : nullptr; }},
        {"time_setting_dialog", [this] { return OpenDateTime() ? OpenSpinners(true) : nullptr; }},
        {"picture_size_dialog", [this] { return OpenPictureSize(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); },
            [this](Core::Group*) {
              // Clears the whole group instead of the form passed in, because a spinner pop-up has
              // the date and time dialog open beneath it.
              popups->ClearAll(nullptr);
              Cycle();
            },
            {}};
  }
};

TEST_F(AdjustScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

// The check boxes name the clock's source; a cut caption hides which is which.
TEST_F(AdjustScreensTest, DateTimeCheckBoxCaptionsShowWholeInEachLanguage) {
  for (XLangId language : TestSupport::kScreenLanguages) {
    SCOPED_TRACE("language " + std::to_string(language));
    // Set before the dialog opens, so that it is built in this language.
    EwSetLanguage(language);
    DateTimeDialog* dialog = OpenDateTime();
    ASSERT_NE(dialog, nullptr);
    Cycle();
    // The helper answers with a reason, empty when the caption shows whole, so a failed comparison
    // prints why the text was cut.
    EXPECT_EQ(TestSupport::WhyTextIsShortened(dialog->ChannelUpdateCheckBox.CaptionText), "");
    EXPECT_EQ(TestSupport::WhyTextIsShortened(dialog->NTPUpdateCheckBox.CaptionText), "");
    // Clear of the dialog's rounded edges, as the labels above them are.
    EXPECT_EQ(Core::RectWidth(dialog->Bounds), 380);
    for (const auto* box : {&dialog->ChannelUpdateCheckBox, &dialog->NTPUpdateCheckBox}) {
      // With a width of 380, a box must lie between 20 and 360.
      EXPECT_GE(box->Bounds.Point1.X, 20);
      EXPECT_LE(box->Bounds.Point2.X, Core::RectWidth(dialog->Bounds) - 20);
    }
    popups->ClearAll(nullptr);
    Cycle();
  }
  // The loop leaves its last language set, so the default is put back for whatever runs next.
  EwSetLanguage(0);
}

TEST_F(AdjustScreensTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace AdjustTests
