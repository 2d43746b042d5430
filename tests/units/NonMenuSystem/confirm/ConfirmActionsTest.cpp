// The actions of the confirmation types against the simulated set: the
// picture reset decisions, the settings resets, PIN deletion, deletions,
// the timer-recording warning, recording stops, power, update and 3D answers.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "confirm_fixture.h"
#include "platform/tvsm_apps.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_tvstate.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Events/PowerEvents.h"
#include "units/NonMenuSystem/PowerStates.h"

namespace ConfirmTests {

// A registered form standing for the power states: keeps its messages.
class PowerListener : public Listener, public NonMenuSystem::PowerStates {
  // Gives the class its own run-time identity within the framework; it goes with the
  // EW_DEFINE_CLASS after the namespace, which also names the base class.
  EW_CLASS()
 public:
  PowerListener(XObject* link, XHandle argument) : Listener(link, argument) {}
  void EnterStandby(int32_t reason) override { StandbyReason = reason; }
  // Stays -1 until EnterStandby is called, then holds the reason passed.
  int32_t StandbyReason = -1;
};

}  // namespace ConfirmTests

// The macro is used at global scope with qualified names, which is why the namespace is closed
// before it and opened again after it.
EW_DEFINE_CLASS(ConfirmTests::PowerListener, ConfirmTests::Listener)

namespace ConfirmTests {
namespace {

using NonMenuSystem::ConfirmMultiOptionDialog;
using List = std::vector<std::string>;

// The states given to XPMSIM_SetTVState for a single tuner.
constexpr int32_t kTimeshifting = 2, kRecording = 3;

// Tests open a confirmation, answer it by key and read the effect from the device, the settings
// store, the listeners or the middleware call log. AnswerYes covers the plain case; a test that
// needs another answer or another asking screen opens the dialog itself.
class ConfirmActionsTest : public ConfirmTest {
 protected:
  // The timers here are bare records (no start), which the set would refuse.
  void SetUp() override {
    // The base set-up comes first and the timer check is lifted after it; TearDown goes the
    // opposite way and restores the check and the tuner states before the base is taken down, so
    // the next test does not inherit them.
    ConfirmTest::SetUp();
    XPMSIM_CheckTimers(0);
  }
  void TearDown() override {
    XPMSIM_CheckTimers(1);
    XPMSIM_ResetTVState();
    ConfirmTest::TearDown();
  }
  // Opens the type and answers Yes.
  ConfirmMultiOptionDialog* AnswerYes(int32_t type) {
    ConfirmMultiOptionDialog* dialog = Confirm(type);
    EXPECT_NE(dialog, nullptr);
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // hence the EXPECT above and the explicit return.
    if (!dialog) return nullptr;
    // Focuses Yes directly, because the button focused at first differs between types: the USB
    // upgrade question, for example, starts on No.
    dialog->OnSetFocus(&dialog->YesButton);
    // Cleared between opening and answering, so the log holds only what the answer does.
    XPMSIM_ClearCalls();
    Key(Core::Ok);
    return dialog;
  }
  // The middleware writes the set refused as out of range since the last look.
  static List RefusedWrites() {
    List refused;
    char line[512];
    // Walks the log by index until the simulator has no further line.
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) {
      std::string call = line;
      // Splits a line such as "XPM_SetNoiseReduction(4, 1) = 0" at ") = "; skipping these four
      // characters leaves atoi at the result.
      size_t result = call.find(") = ");
      // "Set" has to come before the bracket, that is, in the function name and not among the
      // arguments. Without any "Set" the search gives npos, the largest value, and the line is
      // passed over. The result is parsed only when one was found.
      if (call.find("Set") < call.find('(') && result != std::string::npos &&
          std::atoi(call.c_str() + result + 4) == XPM_ERR_INVALID_ARGUMENT)
        refused.push_back(call);
    }
    return refused;
  }
  // Finds the first source of a type, so the tests need no fixed source numbers; -1 means the set
  // has none, which callers check before use.
  int32_t SourceOfType(int32_t type) {
    for (int32_t id = 0; id < SkinBin::Wrapper::SourceCount; ++id)
      if (device->GetSourceType(id) == type) return id;
    return -1;
  }
  // A recording timer of the simulated set made the active timer.
  int32_t ActiveTimer(int32_t timesType, int32_t source) {
    int32_t id = device->GetFirstAvailableTimerId();
    auto* timer = Ew::New<Structures::TimerData>();
    timer->TimerId = id;
    timer->Enable = true;
    // Must not be 0: the tests take DaysOfWeek == 0 as the sign that a timer was reset.
    timer->DaysOfWeek = 1;
    timer->Duration = 1800;
    timer->Source = source;
    // Channel 7-1 turns up again as the "7, 1" in the expected recording calls.
    timer->Major = 7;
    timer->Minor = 1;
    // The tests use 4 for a once-only timer, which No cancels, and 1 for a daily one, which No
    // leaves in place.
    timer->TimesType = timesType;
    timer->StartTime = Ew::New<Structures::LocalTime>();
    device->SetTimer(timer);
    device->TimerEditing = false;
    // The timer is stored first, so the id made active already refers to a complete record.
    device->OnSetActiveTimerId(id);
    return id;
  }
};

constexpr int32_t U = -1;  // not touched
constexpr int32_t X = -2;  // set as a side effect of another setting; not looked at

// One row of the decision table: preset, input and series go in, the remaining columns are the
// values expected after the reset. U and X are negative so that they cannot be confused with a
// setting.
struct AdvancedCase {
  const char* name;
  int32_t preset;
  bool pcInput;
  int16_t series;
  int32_t temperature, dynamicContrast, brevix;
  int32_t digitalNR, analogNR, superResolution;
  int32_t mirvane, mirvane240, film, film240, cinema, level;
};

TEST_F(ConfirmActionsTest, AdvancedPictureResetDecidesByPresetInputAndSeries) {
  const AdvancedCase cases[] = {
      {"PC preset, series 3", 7, false, 3, 7, 5, 0, 0, 0, U, X, 0, X, 0, X, U},
      {"PC input, series 3", 2, true, 3, 7, 7, 1, 0, 0, 0, X, 0, X, 1, X, 3},
      {"Lumivo, series 0", 0, false, 0, 5, 5, 1, 1, 4, 1, X, X, X, X, 1, 0},
      {"Store, series 1", 5, false, 1, 10, 10, 1, 1, 4, 1, 1, X, 1, X, X, 4},
      {"Movie 1, series 2", 3, false, 2, 2, 3, 0, 1, 4, 1, X, 1, 1, X, X, 3},
      {"Game, series 0", 6, false, 0, 7, 7, 1, 0, 0, U, X, X, X, X, 0, U},
      {"Sports on the PC input, series 1", 1, true, 1, 10, 10, 1, 0, 0, 0, 0, X, 0, X, X, 3},
      {"Movie 2, series 5", 4, false, 5, 2, 5, 1, 1, 4, 1, X, X, X, X, X, 3},
      {"PC preset, series 5", 7, false, 5, 7, 5, 0, U, U, U, X, X, X, X, X, U},
  };
  // The two sources stand for "PC input" and "any other input"; the rows choose between them with
  // pcInput.
  int32_t vga = SourceOfType(Constants::SOURCE_TYPE_VGA);
  int32_t tuner = SourceOfType(Constants::SOURCE_TYPE_TUNER);
  ASSERT_GE(vga, 0);
  ASSERT_GE(tuner, 0);
  ConfirmMultiOptionDialog* dialog = Confirm(NonMenuSystem::ConfirmTypeResetAdvancedPicture);
  ASSERT_NE(dialog, nullptr);
  for (const AdvancedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Input, series and preset have to be in place before the reset, which decides by them.
    // Setting them may write to the middleware too, so the log is cleared only afterwards.
    device->SetSource(0, c.pcInput ? vga : tuner);
    device->OnSetSeriesType(static_cast<uint16_t>(c.series));
    device->OnSetVideoPreset(c.preset);
    // 9 is a value no row expects. If it is still there after the reset, the setting was left
    // alone, which is what U stands for.
    device->SuperResolutionStatus = 9;
    device->SuperResolutionLevel = 9;
    XPMSIM_ClearCalls();
    // The slot is called directly instead of pressing OK, so one open dialog serves all rows.
    dialog->ResetAdvancedPictureSettingsSlot(nullptr);
    EXPECT_EQ(RefusedWrites(), List{}) << "the set takes every value the reset writes";
    EXPECT_EQ(device->OnGetColorTemperature(), c.temperature);
    EXPECT_EQ(device->OnGetDynamicContrast(), c.dynamicContrast);
    if (c.digitalNR != U) {
      EXPECT_EQ(device->OnGetDigitalNR(), c.digitalNR);
      EXPECT_EQ(device->OnGetAnalogNR(), c.analogNR);
    }
    // Comparing the whole list also proves that the value is written exactly once.
    EXPECT_EQ(Calls("XPM_SetColorTemperature"), List{"XPM_SetColorTemperature(" + std::to_string(c.temperature) + ")"});
    EXPECT_EQ(Calls("XPM_SetDynamicContrast"), List{"XPM_SetDynamicContrast(" + std::to_string(c.dynamicContrast) + ")"});
    EXPECT_EQ(device->Brevix, c.brevix);
    List noise;
    // Digital noise reduction is written first with a second argument of 1, then analogue with 0.
    // The row "Lumivo, series 0" gives (1, 1) and then (4, 0); a row with U must give no call at
    // all.
    if (c.digitalNR != U) noise = {"XPM_SetNoiseReduction(" + std::to_string(c.digitalNR) + ", 1)",
                                   "XPM_SetNoiseReduction(" + std::to_string(c.analogNR) + ", 0)"};
    EXPECT_EQ(Calls("XPM_SetNoiseReduction"), noise);
    EXPECT_EQ(device->SuperResolutionStatus, c.superResolution == U ? 9 : c.superResolution);
    EXPECT_EQ(device->SuperResolutionLevel, c.level == U ? 9 : c.level);
    // Which of these five settings is compared depends on the series: cinema for series 0, Mirvane
    // and film for 1, Mirvane240 and film for 2, Mirvane240 and film240 for 3, and none for 5.
    if (c.mirvane != X) {
      EXPECT_EQ(device->Mirvane, c.mirvane);
    }
    if (c.mirvane240 != X) {
      EXPECT_EQ(device->Mirvane240, c.mirvane240);
    }
    if (c.film != X) {
      EXPECT_EQ(device->FilmStabilization, c.film);
    }
    if (c.film240 != X) {
      EXPECT_EQ(device->FilmStabilization240, c.film240);
    }
    if (c.cinema != X) {
      EXPECT_EQ(device->KVN_CinemaMode, c.cinema);
    }
  }
}

TEST_F(ConfirmActionsTest, ResetsBroadcastTheOptionChangeExceptTheExpertAndBaseColourOnes) {
  // The locks reset takes in the rating reset and still tells the pages once.
  struct Case {
    int32_t type;
    int broadcasts;
  } cases[] = {{17, 1}, {18, 1}, {19, 0}, {22, 0}, {35, 1}, {51, 1}, {52, 1}, {53, 1}, {54, 1}, {60, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The listener collects messages across dialogs, so without this the count would include those
    // of the types before.
    listener->Seen.clear();
    AnswerYes(c.type);
    EXPECT_EQ(OpenConfirm(), nullptr);
    EXPECT_EQ(listener->Count(Constants::MSG_OPTION_CHANGE, -1), c.broadcasts);
  }
}

TEST_F(ConfirmActionsTest, SettingsResetsWriteTheirDefaults) {
  // The values stored here differ from the defaults checked below, so a reset that does nothing
  // cannot pass.
  store->PutInteger(S("EnableAutoInput"), 1);
  store->PutInteger(S("AutoInput_TV"), 3);
  store->PutInteger(S("CBListMask"), 5);
  store->PutInteger(S("CB_Favorites"), 1);
  store->PutInteger(S("CB_History"), 0);
  store->PutInteger(S("ScreenSaverActivationDelay"), 5);
  store->PutString(S("ScreenSaverColor"), S("06255000000"));
  AnswerYes(NonMenuSystem::ConfirmTypeResetAutoInput);
  AnswerYes(NonMenuSystem::ConfirmTypeResetChBrowser);
  AnswerYes(NonMenuSystem::ConfirmTypeResetScreenSaver);
  // The switch is removed from the store altogether, while the four input entries read -1
  // afterwards, also the three that had no value before.
  EXPECT_FALSE(store->IsStringExist(S("EnableAutoInput")));
  for (const char* key : {"AutoInput_TV", "AutoInput_Cable", "AutoInput_BD", "AutoInput_AUX"})
    EXPECT_EQ(store->GetInteger(S(key)), -1) << key;
  // The same mask the fixture gives a new set: all lists except the HDMI-CEC one.
  EXPECT_EQ(store->GetInteger(S("CBListMask")), 111);
  EXPECT_FALSE(store->IsStringExist(S("CB_Favorites")));
  EXPECT_FALSE(store->IsStringExist(S("CB_History")));
  EXPECT_EQ(store->GetInteger(S("ScreenSaverActivationDelay")), 30);
  EXPECT_EQ(A(store->GetString(S("ScreenSaverColor"))), "06017017017");

  // The expert reset: colour 50, tint 0, the test pattern off.
  device->OnSetTestPattern(1);
  AnswerYes(NonMenuSystem::ConfirmTypeResetExpertPicture);
  EXPECT_EQ(device->OnGetColor(), 50);
  EXPECT_EQ(device->OnGetTint(), 0);
  EXPECT_EQ(device->OnGetTestPattern(), 0);
}

// The rating reset's few writes unblock every TV, children's and movie
// rating the editor can block, unrated programmes too.
TEST_F(ConfirmActionsTest, RatingResetUnblocksEveryRating) {
  // kWhole has one bit in each of its seven hex digits; kL, kV and kFV are single bits out of it,
  // and so is the 1 passed to the getters below.
  constexpr int32_t kWhole = 0x1111111, kL = 0x100, kV = 0x10000, kFV = 0x1000000;
  ASSERT_EQ(0, device->SetUsAgeRating(5, kL, true, 1));    // TV-MA L
  ASSERT_EQ(0, device->SetUsAgeRating(3, kV, true, 1));    // TV-PG V, and V of TV-14 and TV-MA
  ASSERT_EQ(0, device->SetUsAgeRating(4, kWhole, true, 1));  // TV-14 and TV-MA as a whole
  ASSERT_EQ(0, device->SetUsChildRating(2, kFV, true, 1));  // TV-Y7 FV
  ASSERT_EQ(0, device->SetUsChildRating(1, kWhole, true, 1));  // TV-Y and TV-Y7
  ASSERT_EQ(0, device->SetUsMovieRating(4, true, 1));      // PG-13 and stricter
  device->SetNoneRating(true);
  // Makes sure the block took hold, otherwise the last check of the test would pass without any
  // reset.
  ASSERT_TRUE(device->GetNoneRating());

  AnswerYes(NonMenuSystem::ConfirmTypeResetRating);
  EXPECT_EQ(RefusedWrites(), List{});
  // Ages 3 to 5 are TV-PG, TV-14 and TV-MA, the ones the calls above block; each is read for its
  // lowest bit, for L and for V.
  for (int32_t age = 3; age <= 5; ++age) {
    EXPECT_FALSE(device->GetUsAgeRating(age, 1)) << age;
    EXPECT_FALSE(device->GetUsAgeRating(age, kL)) << age;
    EXPECT_FALSE(device->GetUsAgeRating(age, kV)) << age;
  }
  EXPECT_FALSE(device->GetUsChildRating(1, 1));
  EXPECT_FALSE(device->GetUsChildRating(2, 1));
  EXPECT_FALSE(device->GetUsChildRating(2, kFV));
  // The block was set from 4 upwards; the loop starts at 2 to show that the reset leaves the
  // milder ratings open as well.
  for (int32_t movie = 2; movie <= 7; ++movie) EXPECT_FALSE(device->GetUsMovieRating(movie)) << movie;
  EXPECT_FALSE(device->GetNoneRating());
}

TEST_F(ConfirmActionsTest, DeletingAPinAlsoLiftsWhatItGuarded) {
  // Both PINs exist from the start, so the first deletion can be shown to spare the other one.
  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  ASSERT_EQ(store->PutPin(S("PIN3D"), S("2468")), 0);
  // Every value set from here on is the opposite of what the two deletions must leave behind.
  device->OnSetEnableRatingBlock(1);
  device->OnSetInputLock(1);
  device->OnSetPanelLock(1);
  device->OnSetPallixIndex(3);
  device->OnSetThreeDLock(1);
  device->OnSetThreeDTimerLock(1);
  device->OnSetThreeDStartMessage(0);

  AnswerYes(NonMenuSystem::ConfirmTypeDeletePin);
  EXPECT_FALSE(device->IsPinExisting());
  EXPECT_TRUE(device->Is3DPinExisting()) << "only the parental PIN";
  EXPECT_EQ(device->OnGetEnableRatingBlock(), 0);
  EXPECT_EQ(device->OnGetInputLock(), 0);
  EXPECT_EQ(device->OnGetPanelLock(), 0);
  EXPECT_EQ(device->OnGetPallixIndex(), 0);
  EXPECT_FALSE(device->GetNoneRating()) << "the rating locks are reset too";

  AnswerYes(NonMenuSystem::ConfirmTypeDelete3DPin);
  EXPECT_FALSE(device->Is3DPinExisting());
  EXPECT_EQ(device->OnGetThreeDLock(), 0);
  EXPECT_EQ(device->OnGetThreeDTimerLock(), 0);
  // The one setting that goes to 1 instead of 0: the start message was switched off above and has
  // to be on again.
  EXPECT_EQ(device->OnGetThreeDStartMessage(), 1);
  EXPECT_EQ(device->OnGetThreeD_EnableTimer(), 0);
}

TEST_F(ConfirmActionsTest, DeletionsAskTheScreenThatAskedByKind) {
  // Pairs a confirmation type with the kind sent along with MSG_DELETE_ITEM, by which a screen can
  // tell which deletion was confirmed.
  struct Case {
    int32_t type, kind;
  } cases[] = {{59, 1}, {61, 2}, {62, 3}, {66, 4}, {67, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    listener->Seen.clear();
    AnswerYes(c.type);
    EXPECT_EQ(listener->Count(Constants::MSG_DELETE_ITEM, c.kind), 1);
    EXPECT_EQ(OpenConfirm(), nullptr);
  }
  // No deletes nothing.
  listener->Seen.clear();
  // OK is pressed without a move first, so it answers No, the button focused at the start.
  Confirm(61);
  Key(Core::Ok);
  EXPECT_EQ(listener->Count(Constants::MSG_DELETE_ITEM, 2), 0);
  EXPECT_EQ(OpenConfirm(), nullptr);
}

TEST_F(ConfirmActionsTest, UnansweredTimerWarningStartsTheRecordingAndCloses) {
  // A once-only timer on tuner 0; its id is needed below for the text of the expected call.
  int32_t id = ActiveTimer(4, 0);
  ASSERT_GE(id, 0);
  ConfirmMultiOptionDialog* dialog = Confirm(NonMenuSystem::ConfirmTypeTimerRecordWarning);
  ASSERT_NE(dialog, nullptr);
  XPMSIM_ClearCalls();
  // 14999 and the 1 after it make 15000: the recording starts exactly at the time-out and not
  // before.
  Wait(14999);
  EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{});
  Wait(1);
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_EQ(Calls("XPM_Set_Timer_Record_Valid").size(), 1u);
  EXPECT_TRUE(Called("XPM_Set_Timer_Record_Valid(1, 0, " + std::to_string(id) + ", " +
                     std::to_string(device->OnGetTimerStartEarly()) + ")"))
      << "a once-only timer on tuner 0";
  // The call begins with the tuner and the channel, 0 and 7-1, both taken from the active timer.
  EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{"XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5)"});
}

// A timer's question closed by another screen before the viewer answers it
// (the FAT32 warning of a disk put in, a clear-all) records as its time-out
// does; answered, it does only what the answer says.
TEST_F(ConfirmActionsTest, ATimerWarningPushedAsideStillRecords) {
  const struct {
    const char* name;
    // The way the question is pushed aside, run after the log has been cleared.
    std::function<void()> aside;
    int32_t left;  // the confirmation open afterwards, -1 none
  } cases[] = {
      {"FAT32 warning",
       [this] {
         popups->ClearAll(nullptr);
         popups->ShowConfirmDialog(NonMenuSystem::ConfirmTypeUSBDiskFAT32, Constants::MSG_FROM_NONMENUSYSTEM);
       },
       NonMenuSystem::ConfirmTypeUSBDiskFAT32},
      {"clear all", [this] { popups->ClearAll(nullptr); }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActiveTimer(4, 0);
    ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeTimerRecordWarning), nullptr);
    XPMSIM_ClearCalls();
    c.aside();
    // Lets pending work run without time passing, so the recording cannot come from the time-out
    // of 15000 but only from the close.
    Wait(0);
    ConfirmMultiOptionDialog* open = OpenConfirm();
    EXPECT_EQ(open ? open->ConfirmType : -1, c.left);
    EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{"XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5)"});
    EXPECT_EQ(Calls("XPM_Delete_Scheduled_Show"), List{}) << "the schedule stays";
    popups->ClearAll(nullptr);
    Wait(0);
    // Ends the recording this round has started, so the next round opens its question with the
    // tuner free again.
    XPMSIM_FinishRecordings();
  }
  // Answered No, nothing more happens when it closes.
  ActiveTimer(4, 0);
  ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeTimerRecordWarning), nullptr);
  XPMSIM_ClearCalls();
  // EXIT counts as No. The clear-all after it must not start a recording, because the question has
  // already been answered.
  Key(Core::Exit);
  popups->ClearAll(nullptr);
  Wait(0);
  EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{});
}

TEST_F(ConfirmActionsTest, TimerWarningAnswers) {
  // Yes on the second tuner's timer stops that tuner's time-shift first.
  ActiveTimer(4, 1);
  // The tuner state has to match the timer's source, 1, since only the time-shift on that tuner
  // stands in the way of the recording.
  XPMSIM_SetTVState(1, kTimeshifting);
  AnswerYes(NonMenuSystem::ConfirmTypeTimerRecordWarning);
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_EQ(Calls("XPM_TIMESHIFT_STOP_USER").size(), 1u) << "time-shift stopped";
  EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{"XPM_RECORDING_START_WITH_TRY(1, 7, 1, 0, 5)"});
  // Otherwise tuner 1 would still carry its simulated state into the cases that follow.
  XPMSIM_ResetTVState();

  // No, EXIT and BACK cancel a once-only timer: it is checked in, reset and
  // its schedule deleted; for a daily timer they only close.
  struct Case {
    uint16_t key;
    bool right;  // move to No first
    int32_t timesType;
    bool cancels;
  } cases[] = {{Core::Ok, true, 4, true},     {Core::Exit, false, 4, true}, {Core::Return, false, 4, true},
               {Core::Ok, true, 1, false},    {Core::Exit, false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " times type " + std::to_string(c.timesType));
    int32_t id = ActiveTimer(c.timesType, 0);
    ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeTimerRecordWarning), nullptr);
    XPMSIM_ClearCalls();
    // Yes is focused when the warning opens, so one step right is needed before OK can mean No;
    // EXIT and BACK need no move.
    if (c.right) Key(Core::Right);
    Key(c.key);
    EXPECT_EQ(OpenConfirm(), nullptr);
    EXPECT_EQ(Calls("XPM_Delete_Scheduled_Show").size(), c.cancels ? 1u : 0u);
    Structures::TimerData* timer = device->GetTimer(id);
    ASSERT_NE(timer, nullptr);
    // ActiveTimer stores 1 here, so 0 shows a reset; a daily timer must still have its 1.
    EXPECT_EQ(timer->DaysOfWeek == 0, c.cancels) << "the timer is reset";
    EXPECT_EQ(Calls("XPM_RECORDING_START_WITH_TRY"), List{});
  }
}

TEST_F(ConfirmActionsTest, RecordingStops) {
  // Stop Record stops the current tuner and clears the record flag.
  popups->ShowWaitingCircle(NonMenuSystem::WaitingCircleShow, 2);
  // The waiting circle is put up beforehand so that its removal by the answer can be seen.
  AnswerYes(NonMenuSystem::ConfirmTypeStopRecord);
  EXPECT_EQ(Calls("XPM_RECORDING_STOP"), List{"XPM_RECORDING_STOP(" + std::to_string(device->GetCurrentTunerId()) + ")"});
  EXPECT_EQ(popups->Circle.get(), nullptr);

  // The record sleep warning stops each tuner by what it does, then asks for
  // standby with the sleep-timer reason.
  XPMSIM_SetTVState(0, kTimeshifting);
  XPMSIM_SetTVState(1, kRecording);
  AnswerYes(NonMenuSystem::ConfirmTypeRecordSleepWarning);
  // Tuner 1 is recording and gets the recording stop; tuner 0 is only time-shifting and gets the
  // time-shift stop, so there is one call of each.
  EXPECT_EQ(Calls("XPM_RECORDING_STOP"), List{"XPM_RECORDING_STOP(1)"});
  EXPECT_EQ(Calls("XPM_TIMESHIFT_STOP_USER").size(), 1u);
  // The standby request arrives at the application as an event; the cast gives null if something
  // else was seen last.
  auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
  ASSERT_NE(standby, nullptr);
  EXPECT_EQ(standby->Reason, 5);

  // No keeps recording and lets the set power off later.
  app->Seen = nullptr;
  // The last event was cleared just before, so the null at the end shows that No sends no standby
  // request.
  ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeRecordSleepWarning), nullptr);
  XPMSIM_ClearCalls();
  Key(Core::Right);
  Key(Core::Ok);
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_EQ(Calls("XPM_RECORDING_STOP"), List{});
  EXPECT_EQ(app->Seen.get(), nullptr);
}

TEST_F(ConfirmActionsTest, TimerStandbyAnswers) {
  // No stops the pending power-down with the dialog; Yes powers down at once.
  popups->StandbyTimer.OnSetEnabled(true);
  ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeTimerStandby), nullptr);
  // Moves to No, since this question opens with Yes focused.
  Key(Core::Right);
  Key(Core::Ok);
  // The timer is switched off by both answers; what tells them apart is the standby event, sent
  // only for Yes.
  EXPECT_FALSE(popups->StandbyTimer.Enabled);
  EXPECT_EQ(app->Seen.get(), nullptr);

  // No has just switched the timer off, so it is enabled again for the second answer.
  popups->StandbyTimer.OnSetEnabled(true);
  AnswerYes(NonMenuSystem::ConfirmTypeTimerStandby);
  EXPECT_FALSE(popups->StandbyTimer.Enabled);
  EXPECT_NE(Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get()), nullptr);
}

TEST_F(ConfirmActionsTest, YahooResetShowsPleaseWaitThenDeactivatesTwoCyclesLater) {
  // Counts are compared with the value before the answer, so resets counted earlier do not matter.
  int before = TVCTL_ConnectedAppsResets(3);
  AnswerYes(NonMenuSystem::ConfirmTypeYahooReset);
  auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypePleaseWait);
  EXPECT_EQ(TVCTL_ConnectedAppsResets(3), before) << "not yet";
  // The reset is put off for two cycles, during which the wait message is up; the second one
  // performs it and takes the message down.
  Cycle();
  Cycle();
  EXPECT_EQ(TVCTL_ConnectedAppsResets(3), before + 1);
  EXPECT_EQ(Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);

  // Netflix and VUDU are deactivated at once.
  for (auto [type, application] : {std::pair{3, 0}, std::pair{5, 1}}) {
    // Type 3 raises the count of application 0 and type 5 that of application 1, with no cycle in
    // between.
    int count = TVCTL_ConnectedAppsResets(application);
    AnswerYes(type);
    EXPECT_EQ(TVCTL_ConnectedAppsResets(application), count + 1) << type;
  }
}

TEST_F(ConfirmActionsTest, QuickSetupRestartsTheSetUpOrAsksForThePinFirst) {
  auto* power = Ew::New<PowerListener>();
  // The lock keeps the framework from reclaiming the object while the test still uses it, and has
  // to be paired with the unlock at the end.
  EwLockObject(power);
  agent->Register(power);
  // No PIN is stored yet, so Yes restarts the set-up at once.
  AnswerYes(NonMenuSystem::ConfirmTypeQuickSetup);
  EXPECT_EQ(power->Count(Constants::MSG_RESTART_INITIAL_SETUP, -1), 1);
  EXPECT_EQ(listener->Count(Constants::MSG_RESTART_INITIAL_SETUP, -1), 0) << "only the power states hear it";

  ASSERT_EQ(store->PutPin(S("Password"), S("1357")), 0);
  // Opened by hand rather than with AnswerYes, which has no way to pass the asking screen. Here No
  // is focused first, so Left goes to Yes.
  ConfirmMultiOptionDialog* dialog = Confirm(NonMenuSystem::ConfirmTypeQuickSetup, Constants::MSG_FROM_QUICKMENU);
  ASSERT_NE(dialog, nullptr);
  Key(Core::Left);
  Key(Core::Ok);
  auto* pin = Open<NonMenuSystem::EnterPinDialog>(WinIDs::WIN_ID_PinEntry);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->EnterPinType, NonMenuSystem::PinTypeQuickSetup);
  // The 1 is still the restart from the first half; a second one may come only after the PIN has
  // been entered.
  EXPECT_EQ(power->Count(Constants::MSG_RESTART_INITIAL_SETUP, -1), 1) << "not before the PIN";
  // Taken off the agent's list before the lock is released, so the agent does not go on sending to
  // an object that may be reclaimed.
  agent->UnRegister(power);
  EwUnlockObject(power);
}

TEST_F(ConfirmActionsTest, UpdateAnswers) {
  // The stored path stands for an update waiting on a USB disk; answering No has to remove it.
  store->PutString(S("USBUpdate"), S("/mnt/removable/usba/update.bin"));
  ASSERT_NE(Confirm(NonMenuSystem::ConfirmTypeUSBUpgrade), nullptr);
  Key(Core::Ok);  // No is focused
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_FALSE(store->IsStringExist(S("USBUpdate")));

  // The long-upgrade question asks the USB upgrade question next.
  AnswerYes(NonMenuSystem::ConfirmTypeLongUpgrade);
  // The dialog is looked up afresh, because the one AnswerYes opened has given way to the next
  // question.
  ConfirmMultiOptionDialog* next = OpenConfirm();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->ConfirmType, NonMenuSystem::ConfirmTypeUSBUpgrade);
}

TEST_F(ConfirmActionsTest, ThreeDViewingTimeAnswers) {
  // EXIT closes everything and goes back to 2D.
  device->ThreeDLockMinutes = 90;
  // The display state starts at 1 and has to read 2 after EXIT, which is the 2D state; the lock
  // minutes go from 90 to 0.
  device->ThreeDState.DisplayState = 1;
  ASSERT_NE(Confirm(NonMenuSystem::ConfirmType3DTimeElapsed, Constants::MSG_FROM_MENUSYSTEM), nullptr);
  Key(Core::Exit);
  EXPECT_EQ(OpenConfirm(), nullptr);
  EXPECT_EQ(device->ThreeDLockMinutes, 0);
  EXPECT_EQ(device->ThreeDState.DisplayState, 2);

  // Yes with the timer lock on asks for the 3D PIN.
  device->OnSetThreeDTimerLock(1);
  // Opened as if asked from the menu system, which AnswerYes cannot do; Left then moves from No to
  // Yes.
  ConfirmMultiOptionDialog* dialog = Confirm(NonMenuSystem::ConfirmType3DTimeElapsed, Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  Key(Core::Left);
  Key(Core::Ok);
  auto* pin = Open<NonMenuSystem::EnterPinDialog>(WinIDs::WIN_ID_PinEntry);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->EnterPinType, NonMenuSystem::PinType3DViewing);
  // Closes the PIN entry. If it stayed open, the check further down that no PIN is asked for would
  // find this one.
  popups->ClearAll(nullptr);
  Cycle();

  // Yes without the lock starts a new viewing period.
  device->OnSetThreeDTimerLock(0);
  device->OnSetThreeD_EnableTimer(1);
  // With the timer enabled and no time left, any remaining time above 0 after the answer must come
  // from the new period.
  device->OnSetRemain3DTime(0);
  dialog = Confirm(NonMenuSystem::ConfirmType3DTimeElapsed, Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(Open<NonMenuSystem::EnterPinDialog>(WinIDs::WIN_ID_PinEntry), nullptr);
  EXPECT_GT(device->OnGetRemain3DTime(), 0);
  // Turns the viewing timer off again, so it does not stay enabled after the test.
  device->OnSetThreeD_EnableTimer(0);
}

}  // namespace
}  // namespace ConfirmTests
