// How the recording-timer screens look: reference pictures, and every text
// fits its view in English, French and Spanish.
#include "record_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/ListForm/GuideLists.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace RecordTests {
namespace {

class TimerScreensLookTest : public RecordTest {
 protected:
  Core::Group* OpenGuideTimer() {
    // This runs before the request is opened, so a timer id has been asked for by the time the
    // dialog comes up.
    device->GetFirstAvailableTimerId();
    auto* request = Ew::New<ListForm::GuideRecordRequest>();
    auto* start = Ew::New<Structures::LocalTime>();
    start->Year = 112;
    start->Day = 2;
    start->Hour = 21;
    request->StartTime = start;
    request->Duration = 3600;
    request->Caption = PopupTests::S("Evening News");
    return Ew::Cast<Core::Group>(ListForm::GetGuideRecordOpener()(popups, request));
  }
  Core::Group* OpenConflict() {
    // The timer has to be stored before Done is pressed, because the conflict screen comes up only
    // when the new recording meets one already there.
    StoreTimer(5, 2, 20, 30, 3600);
    Key(Core::Blue);
    Record::RecordTimerDialog* dialog = TimerDialog();
    if (!dialog) return nullptr;
    // Focus is put straight on the button, so Ok presses it whatever the layout and the number of
    // arrow keys it would take.
    dialog->OnSetFocus(&dialog->DoneButton);
    Key(Core::Ok);
    return Shown<Record::ConflictTimerDialog>();
  }
  Core::Group* OpenDuration() {
    Key(Core::Blue);
    Record::RecordTimerDialog* dialog = TimerDialog();
    if (!dialog) return nullptr;
    dialog->OnSetFocus(&dialog->DurationButton);
    Key(Core::Ok);
    return Shown<Record::TimerDurationDialog>();
  }

  std::vector<TestSupport::ScreenCase> Screens() {
    // Each entry pairs a name with a function that opens the screen. The functions capture this
    // and run later, so the list may be used only while the fixture lives.
    return {
        {"record_timer_dialog", [this] { Key(Core::Blue); return TimerDialog(); }},
        {"timer_duration_dialog", [this] { return OpenDuration(); }},
        {"epg_record_timer_dialog", [this] { return OpenGuideTimer(); }},
        {"conflict_timer_dialog", [this] { return OpenConflict(); }},
        {"record_options_dialog",
         [this] {
           Key(Core::Record);
           return Open<Record::RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog);
         }},
    };
  }
  void Reset() {
    // The pop-ups close first, and a cycle lets that finish before the set's state changes under
    // them. The resets then drop what an opener left behind, such as the timer of OpenConflict, so
    // each screen opens from the same state with the clock at 20:00 on the 2nd.
    popups->ClearAll(nullptr);
    Cycle();
    XPMSIM_ResetSettings();
    DBSIM_ResetSchedule();
    XPMSIM_ResetRecording();
    XPMSIM_ResetTVState();
    SetClock(2, 20, 0);
  }
  TestSupport::ScreenTour Tour() {
    // The second function ignores the screen it is given and resets everything, so no opener has
    // to clean up after itself.
    return {[] { Cycle(); }, [this](Core::Group*) { Reset(); }, {}};
  }
};

TEST_F(TimerScreensLookTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

// The caption names the channel being recorded, so it must not be cut.
TEST_F(TimerScreensLookTest, RecordOptionsCaptionShowsWholeInEachLanguage) {
  for (XLangId language : TestSupport::kScreenLanguages) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Key(Core::Record);
    auto* dialog = Open<Record::RecordOptionsDialog>(WinIDs::WIN_ID_RecordOptionsDialog);
    ASSERT_NE(dialog, nullptr);
    Cycle();
    // The helper answers with a reason, so an empty string means the caption is shown whole, and a
    // failure prints why it was not.
    EXPECT_EQ(TestSupport::WhyTextIsShortened(dialog->CaptionText), "");
    Reset();
  }
  // The language is global to the runtime and would otherwise carry over into the tests that
  // follow.
  EwSetLanguage(0);
}

TEST_F(TimerScreensLookTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace RecordTests
