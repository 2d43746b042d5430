// The time-shift bar: the buffer window, the position bar, its marker and
// clock times from the set's status; the trick keys reaching the set with
// the rates they show; and the ways it opens.
#include "disk_fixture.h"

namespace RecordTests {
namespace {

using Record::TimeshiftStatusDialog;

class TimeshiftBarTest : public DiskTest {
 protected:
  void SetUp() override {
    DiskTest::SetUp();
    // The value is in minutes: 30 gives the 1800 s window that the tests below measure against.
    device->OnSetTimeshiftDuration(30);
  }
  // The set's status answers: buffered seconds, position, play state and rate step.
  static void Status(int32_t buffered, int32_t position, int32_t state = 2, int32_t step = 1) {
    // The set's answers go by index: position at 1, buffered seconds at 2, the distance behind the
    // live end at 3, play state at 7 and rate step at 8. Status(600, 300) thus sends 1, 300, 600,
    // 300, 0, 30, 0, 2, 1. Changing the order feeds the bar wrong values without any error.
    const int32_t answers[9] = {1, position, buffered, buffered - position, state == 1, 30, 0, state, step};
    XPMSIM_SetTimeshiftAnswers(answers);
  }
  TimeshiftStatusDialog* Bar() { return Open<TimeshiftStatusDialog>(WinIDs::WIN_ID_TimeshiftStatusDialog); }
  TimeshiftStatusDialog* OpenBar() {
    // Opened this way the bar has no screen to go back to, and the cycle lets it settle before a
    // test reads its fields.
    Record::OpenTimeshiftStatus(popups, Constants::MSG_FROM_NONMENUSYSTEM, nullptr);
    Cycle();
    return Bar();
  }
  static int32_t MarkerX(TimeshiftStatusDialog* bar) { return bar->PositionMarker.Point1.X; }
};

// The worked examples: a 1800 s window, and one buffered past its length.
TEST_F(TimeshiftBarTest, TheBarDrawsBufferPositionAndMarker) {
  // The clock stands at 20:00. With 2000 s buffered, the oldest 200 s have left the window, so it
  // starts at 19:30 and position 1900 becomes 1700, which is 19:58:20 and reads 07:58PM. The
  // marker figures fit 160 + 12 + position * 470 / 1800 in whole pixels: 300 gives 250 and 1700
  // gives 615. Position 1800 would give 642, but the marker stops at 630.
  struct Case {
    const char* what;
    int32_t buffered, position;
    int32_t bufferValue, positionValue, marker;
    const char* start;
    const char* end;
    const char* at;
  } cases[] = {
      {"600 s of 1800, at 300", 600, 300, 600, 300, 160 + 90, "07:50PM", "08:20PM", "07:55PM"},
      {"2000 s buffered, at 1900", 2000, 1900, 1800, 1700, 160 + 455, "07:30PM", "08:00PM", "07:58PM"},
      {"at the live end of a full window", 2000, 2000, 1800, 1800, 630, "07:30PM", "08:00PM", "08:00PM"},
      {"a failed read", 0, 0, 0, 0, 160 + 12, "08:00PM", "08:30PM", "08:00PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answers must be in place before the bar opens, since it is checked right after opening,
    // without waiting for a later poll.
    Status(c.buffered, c.position);
    TimeshiftStatusDialog* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->DurationSeconds, 1800);
    EXPECT_EQ(bar->BufferBar.Max, 1800);
    EXPECT_EQ(bar->BufferBar.Value, c.bufferValue);
    EXPECT_EQ(bar->PositionBar.Value, c.positionValue);
    EXPECT_EQ(MarkerX(bar), c.marker);
    EXPECT_EQ(bar->PositionMarker.Point2.X, c.marker);
    EXPECT_EQ(c.start, A(bar->WindowStartText.String));
    EXPECT_EQ(c.end, A(bar->WindowEndText.String));
    EXPECT_EQ(c.at, A(bar->PositionTimeText.String));
    EXPECT_EQ(bar->PositionTimeText.Bounds.Point1.X, c.marker) << "the time starts at the marker";
    // The bar is closed after each row, so the next one opens afresh and carries nothing over.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

// A duration the bar does not know leaves it without a window: nothing is
// divided by its length of 0.
TEST_F(TimeshiftBarTest, AnUnknownDurationGivesAnEmptyWindow) {
  // This replaces the 30 from SetUp. The status still reports 600 s buffered, so the zeros below
  // come from the unknown duration and not from an empty buffer. The marker rests at its start,
  // and the window ends at the clock's own time.
  device->OnSetTimeshiftDuration(7);
  Status(600, 300);
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->DurationSeconds, 0);
  EXPECT_EQ(bar->BufferBar.Value, 0);
  EXPECT_EQ(MarkerX(bar), 160 + 12);
  EXPECT_EQ("08:00PM", A(bar->WindowEndText.String));
}

TEST_F(TimeshiftBarTest, TheStatusIsPolledEverySecond) {
  // No canned answers here: the simulated set runs its own time-shift. Five minutes of play bring
  // buffer and position to 300 s; after the pause, five more minutes raise only the buffer, to
  // 600.
  ASSERT_EQ(0, device->StartTimeshift());
  XPMSIM_Pump(300000);
  ASSERT_EQ(0, device->TimeshiftKeyProc(1));  // pause
  XPMSIM_Pump(300000);
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->BufferBar.Value, 600);
  EXPECT_EQ(bar->PositionBar.Value, 300);
  EXPECT_EQ(MarkerX(bar), 160 + 90);
  EXPECT_EQ(bar->PlayState, Record::XPM_TIMESHIFT_PLAY_STATE_PAUSE);
  // Pumping moves the set on by a minute, but the bar learns of it only when its own timer next
  // reads the status, hence the extra second of GUI time.
  XPMSIM_Pump(60000);
  Run(1000);
  EXPECT_EQ(bar->BufferBar.Value, 660) << "the buffer grows while paused";
  EXPECT_EQ(bar->PositionBar.Value, 300);
}

// Each trick key shows its state and rate at once and reaches the set.
TEST_F(TimeshiftBarTest, EveryTrickKeyReachesTheSet) {
  Status(600, 300);
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    uint16_t key;
    const char* code;
  } cases[] = {{Core::Play, "0x66"},        {Core::Pause, "0x68"},    {Core::FastForward, "0x6e"},
               {Core::Rewind, "0x6d"},      {Core::SkipForward, "0x6c"}, {Core::SkipBack, "0x6b"},
               {Core::Yellow, "0x72"},      {Core::Blue, "0x73"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Recording the calls anew for each key keeps the count at one per press. The comparison with
    // rfind at position 0 is a starts-with test, so whatever the log adds after the key code does
    // not matter.
    RecordCalls();
    EXPECT_EQ(Key(c.key), bar);
    std::vector<std::string> calls = Calls("Timeshift_KeyProc");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind(std::string("Timeshift_KeyProc(") + c.code + ")", 0), 0u) << calls[0];
  }
}

TEST_F(TimeshiftBarTest, FastForwardStepsThroughTheRatesAndWraps) {
  Status(600, 300);
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> rates;
  // Eight presses double the rate from x2 to x256, the ninth returns to normal speed with the rate
  // hidden, noted here as an empty string, and the tenth begins again at x2.
  for (int press = 0; press < 10; ++press) {
    Key(Core::FastForward);
    rates.push_back(bar->RateText.Visible ? A(bar->RateText.String) : "");
  }
  EXPECT_EQ(rates, (std::vector<std::string>{"x2", "x4", "x8", "x16", "x32", "x64", "x128", "x256", "", "x2"}));
  EXPECT_EQ(bar->PlayState, Record::XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD);
  // Changing direction starts again at x2 instead of keeping the rate reached before. Pause hides
  // the rate, and a second Pause goes back to playing.
  Key(Core::Rewind);
  EXPECT_EQ(bar->PlayState, Record::XPM_TIMESHIFT_PLAY_STATE_FAST_BACKWARD);
  EXPECT_EQ("x2", A(bar->RateText.String));
  Key(Core::Pause);
  EXPECT_EQ(bar->PlayState, Record::XPM_TIMESHIFT_PLAY_STATE_PAUSE);
  EXPECT_FALSE(bar->RateText.Visible);
  Key(Core::Pause);
  EXPECT_EQ(bar->PlayState, Record::XPM_TIMESHIFT_PLAY_STATE_PLAY);
}

TEST_F(TimeshiftBarTest, SlowSpeedsReadAsFractions) {
  // No key is pressed here: the state and the rate step come from the status alone, and step 3 of
  // slow backward reads x1/4.
  Status(600, 300, Record::XPM_TIMESHIFT_PLAY_STATE_SLOW_BACKWARD, 3);
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->RateText.Visible);
  EXPECT_EQ("x1/4", A(bar->RateText.String));
}

// The pop-up subsystem opens the bar when time-shift starts and on a trick
// key during time-shift; the bar closes by itself after 5 s.
TEST_F(TimeshiftBarTest, TimeshiftStartAndTrickKeysOpenTheBar) {
  auto* started = Ew::New<Events::PVRRecordStatusEvent>();
  started->Status = 13;
  Deliver(started);
  ASSERT_NE(Bar(), nullptr);
  // The bar's 5 s run on the GUI's clock, so running that clock is enough to close it.
  Run(5000);
  EXPECT_EQ(Bar(), nullptr);

  // The second half needs the set really in time-shift and paused, which the live state confirms
  // before the key is pressed. The key that opens the bar also steers the set, and the single call
  // shows that the opened bar does not send it again.
  ASSERT_EQ(0, device->StartTimeshift());
  ASSERT_EQ(0, device->TimeshiftKeyProc(1));
  ASSERT_EQ(device->GetLiveTVState(0), 2);
  RecordCalls();
  Key(Core::FastForward);
  EXPECT_NE(Bar(), nullptr);
  EXPECT_EQ(Calls("Timeshift_KeyProc").size(), 1u) << "the key steered the set once";
}

TEST_F(TimeshiftBarTest, BackReturnsWhereTheBarWasOpenedFrom) {
  Status(600, 300);
  // The class passed here is the screen that Return brings back. Opening from the quick menu also
  // leaves IsShortcut false.
  TimeshiftStatusDialog* bar = Record::OpenTimeshiftStatus(popups, Constants::MSG_FROM_QUICKMENU,
                                                           &Record::USBDiskStatusDialog::EwClass);
  Cycle();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsShortcut);
  Key(Core::Return);
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_NE(Shown<Record::USBDiskStatusDialog>(), nullptr) << "the opener's screen comes back";
}

TEST_F(TimeshiftBarTest, TheBannerShowsTheChannelAndItsProgramme) {
  TimeshiftStatusDialog* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  // Positions are checked along with the texts: the number starts at 45, the name ends at 150 and
  // the date ends at 707, so a change of layout must be carried over here.
  EXPECT_EQ("2-1", A(bar->ChannelNumberText.String));
  EXPECT_EQ(bar->ChannelNumberText.Bounds.Point1.X, 37 + 8);
  EXPECT_EQ(bar->ChannelNameText.Bounds.Point2.X, 150);
  EXPECT_EQ("Mon, Jan 2, 08:00PM", A(bar->DateText.String));
  EXPECT_EQ(bar->DateText.Bounds.Point2.X, 707);
  // The guide database holds no programme here: title and times stay hidden.
  EXPECT_FALSE(bar->HasProgram);
  EXPECT_FALSE(bar->ProgramTitleText.Visible);
  EXPECT_FALSE(bar->ProgramTimesText.Visible);
}

}  // namespace
}  // namespace RecordTests
