// The channel scan outside the set-up: the confirmation, the scan with its
// progress, how every way out of it gives the set back, the result list with
// its dwell tuning, and the dialog that says nothing was found.
#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/xpm_channels.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_sources.h"
#include "tests/units/Channels/channels_fixture.h"
#include "units/Events/PowerEvents.h"

namespace ChannelsTest {

// Counts the signals of a result list.
class ResultSignals : public XObject {
  EW_CLASS()
 public:
  // The object is created with Ew::New<ResultSignals>() without arguments and bound to a dialog
  // with Ew::MakeSlot.
  ResultSignals(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Both slots ignore the sender they are given. A test reads only the counters, so a signal sent
  // twice shows up as 2 and is not taken for one.
  void Exit(XObject*) { ++exits; }
  void Return(XObject*) { ++returns; }
  int exits = 0;
  int returns = 0;
};

}  // namespace ChannelsTest

// Stands at global scope with the qualified name, between two openings of the namespace; the macro
// pairs with EW_CLASS() in the class body.
EW_DEFINE_CLASS(ChannelsTest::ResultSignals, XObject)

namespace ChannelsTest {
namespace {

using Channels::AutoTuningCompleteDialog;
using Channels::AutoTuningConfirmDialog;
using Channels::AutoTuningDialog;
using Channels::AutoTuningErrorDialog;

class AutoTuningTest : public ChannelsFixture {
 protected:
  // The viewer's preset must differ from the one the scan sets itself, which is 1. Only then does
  // reading 4 after a scan prove that the picture was put back and not simply left alone.
  void SetUp() override {
    ChannelsFixture::SetUp();
    ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), kViewerPreset));
  }
  // These three look the form up by its WinID on each call and keep no pointer, so they follow one
  // dialog replacing another. Null means the dialog is not showing.
  AutoTuningDialog* Scan() { return Shown<AutoTuningDialog>(WinIDs::WIN_ID_AutoTuningDialog); }
  AutoTuningCompleteDialog* Result() { return Shown<AutoTuningCompleteDialog>(WinIDs::WIN_ID_AutoTuningCompleteDialog); }
  AutoTuningErrorDialog* Error() { return Shown<AutoTuningErrorDialog>(WinIDs::WIN_ID_AutoTuningErrorDialog); }
  // What shows after the scan: "result", "error" or "nothing".
  std::string Outcome() {
    // The result list and the error dialog are asked for first. The extra answer "scanning" is
    // expected by no case; it names a scan dialog that failed to close, so that the failure
    // message tells it apart from "nothing".
    if (Result()) return "result";
    if (Error()) return "error";
    return Scan() ? "scanning" : "nothing";
  }
  static constexpr int kViewerPreset = 4;
};

TEST_F(AutoTuningTest, StartScanShowsTheProgressAndEndsInTheChannelsFound) {
  // The message marks the dialog as opened from the menu. The mark has to travel on: the scan
  // opened from here and then the result list are both checked for MenuTriggered.
  auto* confirm = Open<AutoTuningConfirmDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->WinID, WinIDs::WIN_ID_AutoTuningConfirmDialog);
  EXPECT_EQ(A(confirm->Caption), "Auto Tuning");
  EXPECT_EQ(A(confirm->WarningInfo), "Previous settings will be lost!  Press EXIT for no change. ");
  EXPECT_EQ(A(confirm->OkButton.Text), "Start Scan");

  Press(Core::Ok);
  AutoTuningDialog* scan = Scan();
  ASSERT_NE(scan, nullptr);
  EXPECT_TRUE(scan->MenuTriggered);
  EXPECT_EQ(A(scan->Caption), "Auto Tuning (Antenna) - Tuner1");
  EXPECT_TRUE(scan->WaitingText.Visible) << "drawn once before the scan starts";
  // Opening the dialog does not start the scan. The start is left to the next cycle, so the
  // "Waiting..." text gets its turn on the screen first.
  EXPECT_EQ(XPMSIM_ScanState(), 0);
  EXPECT_EQ(MainPreset(), 1) << "the scan's picture";
  Cycle();
  EXPECT_EQ(XPMSIM_ScanState(), 1);
  EXPECT_FALSE(scan->WaitingText.Visible);
  EXPECT_TRUE(device->InCriticalSection);
  // The second and third arguments ask for analog and digital channels and the fourth for an
  // additive scan, as WhatAScanLooksFor shows by varying them one setting at a time.
  EXPECT_EQ(Calls("XPM_StartChannelScan"), std::vector<std::string>{"XPM_StartChannelScan(0, 1, 1, 0, 0, 0)"});

  // Physical channels 2 to 29 of 2 to 36: ten channels on 3, 7, 8, 25, 27 and 28.
  Deliver(2800);
  // The range 2 to 36 holds 35 physical channels and 2 to 29 are 28 of them: 28 / 35 = 80%. With
  // 2800 delivered, each physical channel takes 100.
  EXPECT_EQ(A(scan->PercentText.String), "80%");
  EXPECT_EQ(scan->ProgressBar.Value, 80);
  EXPECT_EQ(A(scan->CountText.String), "10");
  EXPECT_EQ(A(scan->ChannelText.String), "Channel: 29");
  // Press() returns the object that consumed the key. Getting the scan back means that the key
  // went no further, so nothing behind the dialog can react to it.
  EXPECT_EQ(Press(Core::Down), scan) << "other keys are swallowed";
  EXPECT_EQ(Press(Core::Return), scan) << "the remote's Back does nothing";
  EXPECT_EQ(XPMSIM_ScanState(), 1);

  // Far more than the seven remaining physical channels need, so the scan runs to its own end and
  // is not cut short.
  Deliver(10000);
  EXPECT_EQ(Scan(), nullptr);
  AutoTuningCompleteDialog* result = Result();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->MenuTriggered);
  // Ten channels were counted up to physical channel 29; the other six come from 30 to 36.
  EXPECT_EQ(A(result->Title.String), "Antenna Channels Found: 16");
  EXPECT_EQ(A(result->Caption), "Auto Tuning (Antenna) - Tuner1");
  EXPECT_FALSE(device->InCriticalSection);
  EXPECT_EQ(MainPreset(), kViewerPreset) << "the viewer's picture is back";
  // Zeroed first, so a major number of 2 can only have been written by the call below.
  XPM_VirtualChannel tuned{};
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &tuned));
  EXPECT_EQ(tuned.major, 2) << "the first channel of the ring";
}

// However the scan ends it leaves the device's critical section, puts the
// viewer's picture back and stops the middleware's scan.
TEST_F(AutoTuningTest, EveryWayOutGivesTheSetBack) {
  // Each act starts with a running scan that has reported nothing yet and drives it to its end.
  // The outcome is compared with what Outcome() answers; the checks on the set itself are the same
  // for each case and stand in the loop.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* outcome;
  };
  const Case cases[] = {
      {"completed", [this] { Deliver(10000); }, "result"},
      {"Exit after some channels",
       [this] {
         Deliver(2800);
         Press(Core::Exit);
         Deliver(1000);
       },
       "result"},
      {"front-panel Menu acts as Exit",
       [this] {
         Deliver(2800);
         // The second argument of Press() marks a key of the front panel. The flag matters for
         // Back: the same key from the remote is swallowed and leaves the scan running, as the
         // test above shows.
         Press(Core::Menu, true);
         Deliver(1000);
       },
       "result"},
      {"front-panel Back acts as Exit",
       [this] {
         Deliver(2800);
         Press(Core::Return, true);
         Deliver(1000);
       },
       "result"},
      // Nothing was looked at: no claim that there is no signal.
      {"Exit before the first report",
       [this] {
         Press(Core::Exit);
         Deliver(1000);
       },
       "nothing"},
      {"key 45 before the first report",
       [this] {
         Press(Core::Clear);
         Deliver(1000);
       },
       "nothing"},
      {"standby",
       [this] {
         // At 100 for each physical channel this covers 2 to 6. Channel 3 is among them and
         // carries a station, so there is something for the result list to show.
         Deliver(500);
         auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
         root->DispatchEvent(standby);
         // The scan may react to the event but must not consume it: the application behind it has
         // to see the very same object, or the set would stay on.
         EXPECT_EQ(app->Seen.get(), standby) << "the set still goes to standby";
         Cycle();
         Deliver(1000);
       },
       "result"},
      {"every pop-up closed",
       [this] {
         // As much was scanned as in the standby case, yet no result list may follow, because the
         // pop-ups were closed from outside. The critical section and the picture still have to be
         // given back.
         Deliver(500);
         popups->ClearAll(nullptr);
         Deliver(1000);
       },
       "nothing"},
      {"no channel on the air",
       [this] {
         // The scan reports its whole range without finding a channel. That is what sets "error"
         // apart from the "nothing" of the cases that stop before the first report.
         XPMSIM_SetMediumPlugged(0, 0);
         Deliver(10000);
       },
       "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char error[256] = "";
    // Line-up and preset are set anew in each round, so that what one case scanned or changed does
    // not carry over into the next.
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), kViewerPreset));
    ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
    // This cycle starts the scan. Asserting the critical section before acting keeps the later
    // check honest: a section that was never entered would also read as left.
    Cycle();
    ASSERT_TRUE(device->InCriticalSection);
    c.act();
    EXPECT_EQ(Outcome(), c.outcome);
    EXPECT_FALSE(device->InCriticalSection);
    EXPECT_EQ(MainPreset(), kViewerPreset);
    EXPECT_EQ(XPMSIM_ScanState(), 0);
    // Closes the result or error dialog that the case ended in; left open, it would be found by
    // Outcome() in the next round.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

// Once the scan has given the critical section back, nothing the dialog still
// hears leaves it again: it may be someone else's by then.
TEST_F(AutoTuningTest, TheScanLeavesTheCriticalSectionOnce) {
  AutoTuningDialog* scan = Open<AutoTuningDialog>();
  ASSERT_NE(scan, nullptr);
  // The dialog closes when the scan ends, but its methods are called afterwards. The lock keeps
  // the garbage collector from reclaiming it until EwUnlockObject() at the end.
  EwLockObject(scan);
  Cycle();
  Deliver(10000);
  ASSERT_NE(Result(), nullptr);
  // Here the test plays the next owner of the critical section. If the dialog left it a second
  // time, InCriticalSection would turn false under that owner.
  device->EnterAppCriticalSection(true);
  // A late completion event, both ways of stopping and a second Close() are tried in turn, since
  // each of them could lead back to the code that gives the set back.
  root->DispatchEvent(Ew::New<Events::XPM_EVENT_FULL_SCAN_COMPLETE>());
  scan->StopScan(nullptr);
  scan->AbortScan(nullptr);
  scan->Close();
  Cycle();
  EXPECT_TRUE(device->InCriticalSection);
  EXPECT_EQ(MainPreset(), kViewerPreset);
  // The test gives back what it entered itself, so the section does not stay taken.
  device->ExitAppCriticalSection();
  EwUnlockObject(scan);
}

TEST_F(AutoTuningTest, AScanThatCannotStartSaysSoAndGivesTheSetBack) {
  // A non-zero code makes the named call fail with it; passing 0 further down lifts the failure
  // again.
  XPMSIM_FailCall("XPM_StartChannelScan", 9);
  ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
  Cycle();
  EXPECT_EQ(Outcome(), "error");
  EXPECT_FALSE(device->InCriticalSection);
  EXPECT_EQ(MainPreset(), kViewerPreset);

  // Exit while "Waiting..." shows: the scan never starts.
  XPMSIM_FailCall("XPM_StartChannelScan", 0);
  popups->ClearAll(nullptr);
  // Clears the record of the first half, so that the empty list at the end speaks only of the
  // second dialog.
  XPMSIM_ClearCalls();
  ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
  // No Cycle() comes between opening and Exit, so the key reaches the dialog while the start is
  // still pending. The Cycle() after it is the one that would have started the scan.
  Press(Core::Exit);
  Cycle();
  EXPECT_EQ(Outcome(), "nothing");
  EXPECT_TRUE(Calls("XPM_StartChannelScan").empty()) << "stopped before it started";
}

TEST_F(AutoTuningTest, WhatAScanLooksFor) {
  struct Case {
    const char* name;
    int32_t addAnalog, addDigital, additive;  // -1: never stored
    const char* call;
  };
  const Case cases[] = {
      {"defaults", -1, -1, -1, "XPM_StartChannelScan(0, 1, 1, 0, 0, 0)"},
      {"digital only", 0, 1, -1, "XPM_StartChannelScan(0, 0, 1, 0, 0, 0)"},
      {"analog only, added to the map", 1, 0, 1, "XPM_StartChannelScan(0, 1, 0, 1, 0, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keys are removed, not set to a value: -1 checks what is used when nothing is stored,
    // which is analog 1, digital 1 and additive 0. It also keeps the values of one round out of
    // the next.
    for (const char* key : {"AddAnalog", "AddDigital", "AdditiveScan"}) store->RemoveString(S(key));
    if (c.addAnalog >= 0) Store("AddAnalog", c.addAnalog);
    if (c.addDigital >= 0) Store("AddDigital", c.addDigital);
    if (c.additive >= 0) Store("AdditiveScan", c.additive);
    XPMSIM_ClearCalls();
    ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
    Cycle();
    // The three settings land in the second, third and fourth argument: analog 1, digital 0,
    // additive 1 gives "(0, 1, 0, 1, 0, 0)".
    EXPECT_EQ(Calls("XPM_StartChannelScan"), std::vector<std::string>{c.call});
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(AutoTuningTest, ADigitalTunerLooksForDigitalChannelsOnly) {
  const std::string path = std::string(scratch.path()) + "/digital_lineup.txt";
  {
    std::ofstream out(path);
    // The line-up has a single source, a digital one with the id 7, and starts on it. The id
    // differs from 0 on purpose for the caption check below.
    out << "source 7 12 1 Digital\nrange ant 2 4\nchannel ant 3 3-1 atsc 80 - 0 A\nstart source 0 7\n";
  }
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(path.c_str(), error, sizeof error)) << error;
  // The stored setting asks for analog channels, but the call still carries 0 for them: the kind
  // of tuner overrules the setting.
  Store("AddAnalog", 1);
  auto* scan = Open<AutoTuningDialog>();
  ASSERT_NE(scan, nullptr);
  Cycle();
  EXPECT_EQ(Calls("XPM_StartChannelScan"), std::vector<std::string>{"XPM_StartChannelScan(0, 0, 1, 0, 0, 0)"});
  EXPECT_EQ(A(scan->Caption), "Auto Tuning (Antenna) - Tuner2") << "the source shown is not source 0";
}

TEST_F(AutoTuningTest, DigitalTuningModeCountsNoAnalogStationOnTheAntenna) {
  Store("ChannelTuningMode", 2);
  auto* scan = Open<AutoTuningDialog>();
  ASSERT_NE(scan, nullptr);
  Cycle();
  struct Case {
    int32_t scanType;
    int32_t physical;
    const char* count;
  };
  // Both reports carry two channels. The one with ScanType 1 leaves the count at 0, the one with
  // ScanType 2 raises it to 2, so the count adds up over the reports and skips only the first
  // kind.
  for (const Case& c : {Case{1, 3, "0"}, Case{2, 7, "2"}}) {
    // The reports are built and dispatched by hand, which lets the test choose the scan type and
    // the channel number of each.
    auto* progress = Ew::New<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>();
    progress->PhysicalChannel = c.physical;
    progress->Percent = 10 * c.physical;
    progress->ScanType = c.scanType;
    for (int i = 0; i < 2; ++i) {
      progress->FoundChannels[i] = Ew::New<Structures::VirtualChannel>();
      progress->FoundChannels[i]->Major = c.physical;
    }
    // Count has to agree with the entries filled above; the rest of FoundChannels is left as it
    // was created.
    progress->Count = 2;
    EXPECT_EQ(root->DispatchEvent(progress), scan);
    Cycle();
    EXPECT_EQ(A(scan->CountText.String), c.count);
    EXPECT_EQ(A(scan->ChannelText.String), "Channel: " + std::to_string(c.physical)) << "the texts still follow";
    EXPECT_EQ(A(scan->PercentText.String), std::to_string(10 * c.physical) + "%");
  }
}

TEST_F(AutoTuningTest, VideoPlusInputLockLocksChannelsThreeAndFourAfterTheScan) {
  Store("InputLock", 2);
  ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
  Cycle();
  Deliver(10000);
  // The arguments are major number, minor number and lock. Exactly these two calls are expected,
  // in this order.
  EXPECT_EQ(Calls("XPM_SetChannelLock"),
            (std::vector<std::string>{"XPM_SetChannelLock(3, 0, 1)", "XPM_SetChannelLock(4, 0, 1)"}))
      << "also when they were not found";
}

TEST_F(AutoTuningTest, TheResultListGoesBackOrLeaves) {
  auto* signals = Ew::New<ResultSignals>();
  // The test uses this object across several cycles, in which the garbage collector may run, so it
  // is locked until the end.
  EwLockObject(signals);
  AutoTuningCompleteDialog* result = Open<AutoTuningCompleteDialog>();
  ASSERT_NE(result, nullptr);
  result->OnSetOnExit(Ew::MakeSlot<&ResultSignals::Exit>(signals));
  result->OnSetOnReturn(Ew::MakeSlot<&ResultSignals::Return>(signals));
  // No scan ran here, so the list counts the line-up as it was loaded: 14 channels, against the 16
  // a full scan of the antenna ends with.
  EXPECT_EQ(A(result->Title.String), "Antenna Channels Found: 14");
  EXPECT_EQ(result->List.ItemNum, 8) << "eight rows a page";
  Press(Core::Return);
  EXPECT_EQ(signals->returns, 1);
  EXPECT_EQ(Result(), nullptr);
  // Return does two things: it sends its signal and leads back to the confirmation, from where
  // another scan can be started.
  EXPECT_NE(Shown<AutoTuningConfirmDialog>(WinIDs::WIN_ID_AutoTuningConfirmDialog), nullptr);

  ASSERT_EQ(0, XPM_SetMedium(1));
  int second = -1;
  // Asks for the id of the second source instead of assuming it, then puts that source on window
  // 0. The caption follows both changes: medium 1 reads "Cable" and the source "Tuner2".
  ASSERT_EQ(0, XPM_GetSourceID(1, &second));
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), second));
  result = Open<AutoTuningCompleteDialog>();
  ASSERT_NE(result, nullptr);
  result->OnSetOnExit(Ew::MakeSlot<&ResultSignals::Exit>(signals));
  EXPECT_EQ(A(result->Caption), "Auto Tuning (Cable) - Tuner2");
  EXPECT_EQ(A(result->Title.String), "Cable Channels Found: 12");
  Press(Core::Exit);
  EXPECT_EQ(signals->exits, 1);
  EXPECT_EQ(Result(), nullptr);
  // Exit leaves altogether. Unlike Return above, it must not bring the confirmation up.
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AutoTuningConfirmDialog), nullptr);
  EwUnlockObject(signals);
}

TEST_F(AutoTuningTest, ARestingFocusTunesItsChannelOnceAndNeverTheOneOn) {
  const std::string path = std::string(scratch.path()) + "/big_lineup.txt";
  {
    std::ofstream out(path);
    out << "source 0 1 1 Tuner 1\nrange ant 2 69\n";
    // Each major number takes 50 minors: i = 0 is 100-1, i = 49 is 100-50, i = 50 is 101-1 and i =
    // 319 is 106-20. The physical channels repeat from 2 to 61 and so stay inside the range 2 to
    // 69.
    for (int i = 0; i < 320; ++i)
      out << "channel ant " << (2 + i % 60) << " " << (100 + i / 50) << "-" << (1 + i % 50) << " atsc 80 - 0 S" << i
          << "\n";
    // Starts on 100-1, the first row of the list, so the row focused on opening is the channel
    // already on.
    out << "start medium ant\nstart source 0 0\nstart channel 100-1\n";
  }
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(path.c_str(), error, sizeof error)) << error;
  AutoTuningCompleteDialog* result = Open<AutoTuningCompleteDialog>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(A(result->Title.String), "Antenna Channels Found: 320");
  XPMSIM_ClearCalls();
  // Twice the delay of 1500 ms, so a missing call means that the channel was compared with the one
  // on, not that the time was too short.
  Wait(3000);
  EXPECT_TRUE(Calls("XPM_SetChannel(").empty()) << "the first row is the channel on";

  // Past the first page: the focus rests 1500 ms after the last move.
  for (int i = 0; i < 9; ++i) {
    // Nine steps from the first row end on the tenth, 100-10, beyond the eight rows of a page.
    // Each pause is shorter than the delay, so each step has to restart it; 9 seconds pass in all
    // without a call.
    Press(Core::Down);
    Wait(1000);
  }
  EXPECT_TRUE(Calls("XPM_SetChannel(").empty());
  // The loop already waited 1000 ms after its last step. With 499 more it is 1499 ms and still
  // quiet; the next millisecond completes the 1500.
  Wait(499);
  EXPECT_TRUE(Calls("XPM_SetChannel(").empty());
  Wait(1);
  EXPECT_EQ(Calls("XPM_SetChannel("), std::vector<std::string>{"XPM_SetChannel(0, 100, 10)"});
  Wait(5000);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 1u) << "once";

  // Away and back before the delay: the channel on stays on.
  Press(Core::Down);
  // The focus visits 100-11 for only 500 ms and then rests on 100-10, which is the channel on
  // since the call above. The long rest must not tune it again.
  Wait(500);
  Press(Core::Up);
  Wait(3000);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 1u);
}

TEST_F(AutoTuningTest, NothingFoundOffersAnotherScanOrLeaves) {
  AutoTuningErrorDialog* error = Open<AutoTuningErrorDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(A(error->Message.String),
            "No broadcast signals could be found. Please ensure your cable  is connected correctly.");
  EXPECT_FALSE(error->HasCaption);
  int32_t mode = 0, major = 0, minor = 0;
  XPMSIM_GetFrontDisplay(&mode, &major, &minor);
  EXPECT_EQ(mode, 1) << "the front display shows no channel";
  EXPECT_EQ(error->Focus.get(), &error->OkButton);
  Press(Core::Left);
  // Left on the first button wraps to the last and Right on the last wraps to the first, so with
  // two buttons either key reaches the other one.
  EXPECT_EQ(error->Focus.get(), &error->ExitButton) << "round the first button";
  Press(Core::Right);
  EXPECT_EQ(error->Focus.get(), &error->OkButton) << "round the last button";
  Press(Core::Ok);
  AutoTuningDialog* scan = Scan();
  ASSERT_NE(scan, nullptr) << "a new scan";
  // The error dialog was opened from the menu, and the scan it starts keeps that origin.
  EXPECT_TRUE(scan->MenuTriggered);
  popups->ClearAll(nullptr);
  Cycle();

  // Leaving with channels in the map searches nothing.
  XPMSIM_ClearCalls();
  ASSERT_NE(Open<AutoTuningErrorDialog>(), nullptr);
  // Moves from the scan button, focused on opening, to the exit button; the Ok that follows leaves
  // the dialog.
  Press(Core::Right);
  Press(Core::Ok);
  EXPECT_EQ(Outcome(), "nothing");
  EXPECT_TRUE(Calls("XPM_StartChannelDiscovery").empty());

  // With an empty map it searches physical channel 2 first.
  XPMSIM_SetMediumPlugged(0, 0);
  // Opening the error dialog alone would leave the loaded channels in the map. A full scan of the
  // unplugged antenna is run to get both the empty map and the dialog.
  ASSERT_NE(Open<AutoTuningDialog>(), nullptr);
  Cycle();
  Deliver(10000);
  ASSERT_NE(Error(), nullptr);
  Press(Core::Right);
  Press(Core::Ok);
  EXPECT_EQ(Outcome(), "nothing");
  EXPECT_EQ(Calls("XPM_StartChannelDiscovery"), std::vector<std::string>{"XPM_StartChannelDiscovery(2, 1, 1, 1, 0, 0)"});
}

}  // namespace
}  // namespace ChannelsTest
