// The set-up from the medium on, under the set-up group's own wiring: the
// medium of one tuner or of both, the confirmation that stores the end of the
// set-up, the scan of one tuner or both in turn, its result and the screen
// that says nothing was found.
#include <functional>
#include <string>
#include <vector>

#include "platform/xpm_channels.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/scan_reports.h"
#include "tests/units/InitialSetup/setup_fixture.h"
#include "units/InitialSetup/ScanDialogs.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/PersistentData/PersistentData.h"

namespace SetupTest {
namespace {

using namespace InitialSetup;

// The group keeps its own slots in these tests. Screens are opened with Step() and not with
// Show(), so "next" and "prev" really move the group from screen to screen, and a test follows it
// by looking at the group's focus.
class ScanStepsTest : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    // Only the group's own completion goes to the recorder, so a "complete" entry means that the
    // whole set-up has ended and not just one screen.
    host->OnSetOnCompleteSetup(Ew::MakeSlot<&Recorder::Complete>(recorder));
    // The stored step starts at 1, so a 9 read later must have been written by a screen. This has
    // to follow the base SetUp, which initializes the store.
    MainApp::Store()->PutInteger(EwNewStringAnsi("SetupStep"), 1);
  }
  // Opens a step screen through the set-up group, as going on or back does.
  template <class D>
  D* Step() {
    // The request names only a class and carries no form, unlike the one in Show(), so the screen
    // comes from the group. The result is null if that screen is not a D.
    auto* request = Ew::New<SubSystem::State>();
    request->Class = &D::EwClass;
    auto* dialog = Ew::Cast<D>(host->ChangeState(request));
    Cycle();
    return dialog;
  }
  InitialSetupDialog* ShownDialog() { return Ew::Cast<InitialSetupDialog>(host->Focus); }
  template <class D>
  bool Showing() {
    return Ew::Cast<D>(host->Focus) != nullptr;
  }
  bool Completed() const {
    // The whole list is searched, so an entry stays visible until Seen is cleared. A test that
    // ends the set-up more than once has to clear it in between.
    for (const auto& seen : recorder->Seen)
      if (seen.first == "complete") return true;
    return false;
  }
  static int Medium() {
    // The start value -1 is neither antenna (0) nor cable (1), so a call that fails to fill it in
    // cannot pass for a medium.
    int medium = -1;
    EXPECT_EQ(0, XPM_GetMedium(&medium));
    return medium;
  }
  static int ShownSource() {
    int source = -1;
    EXPECT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
    return source;
  }
  static int SourceAt(int position) {
    int source = -1;
    EXPECT_EQ(0, XPM_GetSourceID(position, &source));
    return source;
  }
  static int StoredStep() { return MainApp::Store()->GetInteger(EwNewStringAnsi("SetupStep")); }
  // From the confirmation: "Start Scan", then the scan's first report.
  AutoTuningDialog* StartScan() {
    Press(Core::Ok);
    // Null if the confirmation did not lead to the scan, so callers check the result before they
    // use it.
    auto* scan = Ew::Cast<AutoTuningDialog>(host->Focus);
    Cycle();
    return scan;
  }
  TestSupport::ScanReports reports;
};

TEST_F(ScanStepsTest, TheMediumScreenSetsTheMediumAndGoesToTheConfirmation) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int medium;
  };
  const Case cases[] = {{"antenna", {Core::Ok}, 0}, {"cable", {Core::Down, Core::Ok}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The opposite medium is set first: for antenna, 0, the case starts from 1. The check below
    // can then pass only if the screen really wrote its choice.
    ASSERT_EQ(0, XPM_SetMedium(1 - c.medium));
    ASSERT_NE(Step<WyrAntennaCableDialog>(), nullptr);
    EXPECT_EQ(ShownHelp(), (Help{0x40200, "Enter,Back"}));
    Press(Core::Exit);
    EXPECT_TRUE(Showing<WyrAntennaCableDialog>()) << "Exit does nothing before the scan";
    for (uint16_t key : c.keys) Press(key);
    EXPECT_EQ(Medium(), c.medium);
    EXPECT_TRUE(Showing<AutoTuningConfirmDialog>());
  }
  // The last case left its confirmation open, so the walk back starts there: first to the medium,
  // then to the tuner choice.
  Press(Core::Return);
  EXPECT_TRUE(Showing<WyrAntennaCableDialog>());
  Press(Core::Return);
  EXPECT_TRUE(Showing<TunerSelectDialog>());
}

TEST_F(ScanStepsTest, BothTunersAskForEachTunersMediumInPairs) {
  ASSERT_NE(Step<TunerSelectDialog>(), nullptr);
  // The tuner choice opens on Tuner 1, so two steps down reach "Both".
  Press(Core::Down);
  Press(Core::Down);
  Press(Core::Ok);
  EXPECT_TRUE(host->BothTuners);
  // The tuner screen's own next state is the single medium screen. With BothTuners set, the group
  // has to open the screen for both media in its place.
  auto* both = Ew::Cast<BothMediumSelectDialog>(host->Focus);
  ASSERT_NE(both, nullptr);
  // Index 0 is tuner 1 and index 1 is tuner 2. Both start on antenna.
  EXPECT_TRUE(both->AntennaBoxes[0].IsChecked);
  EXPECT_FALSE(both->CableBoxes[1].IsChecked);

  // Tuner 2 on cable; the box that is set stays set.
  both->OnSetFocus(&both->CableBoxes[1]);
  // The two boxes of one tuner exclude each other: checking cable clears antenna for tuner 2 and
  // leaves tuner 1 alone. The second OK lands on a box already checked and must not clear it, or
  // the tuner would be left with no medium.
  Press(Core::Ok);
  Press(Core::Ok);
  EXPECT_TRUE(both->CableBoxes[1].IsChecked);
  EXPECT_FALSE(both->AntennaBoxes[1].IsChecked);
  EXPECT_EQ(host->Tuner2Medium, 1);
  both->OnSetFocus(&both->AntennaBoxes[0]);
  Press(Core::Ok);
  EXPECT_TRUE(both->AntennaBoxes[0].IsChecked);
  EXPECT_EQ(host->Tuner1Medium, 0);

  // The choice is kept: a new screen shows it.
  Press(Core::Return);
  Press(Core::Down);
  Press(Core::Down);
  Press(Core::Ok);
  // Going back and forward again makes a new screen, so the pointer is fetched again. The boxes
  // must now come from the media kept in the group.
  both = Ew::Cast<BothMediumSelectDialog>(host->Focus);
  ASSERT_NE(both, nullptr);
  EXPECT_TRUE(both->CableBoxes[1].IsChecked);
  EXPECT_TRUE(both->AntennaBoxes[0].IsChecked);
  // The screen opens on its Next button, so a single OK goes on without changing a box.
  ASSERT_EQ(both->Focus.get(), both->NextButton.get());
  Press(Core::Ok);
  EXPECT_TRUE(Showing<AutoTuningConfirmDialog>());
  Press(Core::Return);
  EXPECT_TRUE(Showing<WyrAntennaCableDialog>()) << "back to the single medium, also after \"Both\"";

  // "Both", back, then Tuner 1: one tuner only.
  Press(Core::Return);
  // One step back from the medium screen is the tuner choice with Tuner 1 focused. Choosing it
  // must clear the flag that "Both" set, or the scan would still take in both tuners.
  Press(Core::Ok);
  EXPECT_FALSE(host->BothTuners);
}

TEST_F(ScanStepsTest, TheConfirmationEndsTheSetUpForGoodOrLeavesWithoutAScan) {
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  // No key has been pressed yet: opening the confirmation is enough to change the stored step from
  // 1 to 9.
  EXPECT_EQ(StoredStep(), 9) << "the set-up will not come back after a power cycle";
  // The running step is 5 and differs from the stored 9. Exit ends the set-up from step 5 on,
  // which the key press below relies on.
  EXPECT_EQ(host->SetupStep, 5);
  EXPECT_EQ(ShownHelp(), (Help{0x40200, "Enter,Back"}));
  Press(Core::Exit);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(XPMSIM_ScanState(), 0) << "no scan";
}

TEST_F(ScanStepsTest, OneTunerIsScannedAndItsChannelsListed) {
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  AutoTuningDialog* scan = StartScan();
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(ShownHelp(), (Help{0x80000, "Stop"}));
  EXPECT_TRUE(scan->Scan.IsInitialSetup);
  EXPECT_EQ(XPMSIM_ScanState(), 1);
  EXPECT_EQ(Press(Core::Ok), &scan->Scan) << "keys are swallowed";
  // Enough reports for the scan to run to its end, so the result takes its place without a key.
  reports.Deliver(root, 10000);
  Cycle();
  auto* result = Ew::Cast<AutoTuningCompleteDialog>(host->Focus);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(ShownHelp(), (Help{0x40A00, "Watch TV,Page,Back"}));
  // The critical section is held while a scan runs and must be given back once it is over.
  EXPECT_FALSE(device->InCriticalSection);
  Press(Core::Return);
  EXPECT_TRUE(Showing<TunerSelectDialog>()) << "the result goes back to the tuner choice";
  EXPECT_FALSE(Completed());
}

TEST_F(ScanStepsTest, ExitOnTheResultEndsTheSetUp) {
  // The result is opened without a scan before it, so the completion can only come from the Exit
  // key.
  ASSERT_NE(Step<AutoTuningCompleteDialog>(), nullptr);
  Press(Core::Exit);
  EXPECT_TRUE(Completed());
}

TEST_F(ScanStepsTest, BothTunersAreScannedInTurnAndExitOnlyEndsAPass) {
  host->BothTuners = true;
  host->Tuner1Medium = 0;
  host->Tuner2Medium = 1;
  // The set starts on tuner 2's source. Seeing tuner 1's source after the start then proves that
  // the scan switched it.
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), SourceAt(1)));
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  AutoTuningDialog* scan = StartScan();
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(ShownSource(), SourceAt(0)) << "tuner 1 first";
  EXPECT_EQ(Medium(), 0);
  reports.Deliver(root, 1500);
  // With both tuners chosen, this Exit ends only the first pass. The reports delivered after it
  // let the stop take effect before the checks.
  Press(Core::Exit);
  reports.Deliver(root, 100);
  // The change of pass is given two cycles, where the end of the whole scan below gets one, so
  // that the second scan is already running when it is checked.
  Cycle();
  Cycle();
  EXPECT_TRUE(scan->Scan.SecondTunerPass) << "the second tuner is still scanned";
  EXPECT_EQ(ShownSource(), SourceAt(1));
  EXPECT_EQ(Medium(), 1);
  EXPECT_EQ(A(scan->Scan.Caption), "Auto Tuning (Cable) - Tuner2");
  EXPECT_EQ(XPMSIM_ScanState(), 1);
  reports.Deliver(root, 3000);
  Press(Core::Exit);
  reports.Deliver(root, 100);
  Cycle();
  EXPECT_TRUE(Showing<AutoTuningCompleteDialog>()) << "a second Exit ends the scan";
  // The second pass left tuner 2 shown, so the scan must have switched back. Channels found in a
  // pass that was cut short still count.
  EXPECT_EQ(ShownSource(), SourceAt(0)) << "tuner 1 found channels";
  EXPECT_FALSE(device->InCriticalSection);
}

TEST_F(ScanStepsTest, OnlyTunerTwoFindingChannelsLeavesItShown) {
  host->BothTuners = true;
  host->Tuner2Medium = 1;
  // Unplugs the antenna, medium 0, which tuner 1 uses by default. Tuner 2 is on cable and still
  // finds channels, so it alone decides which source stays shown.
  XPMSIM_SetMediumPlugged(0, 0);
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  AutoTuningDialog* scan = StartScan();
  ASSERT_NE(scan, nullptr);
  reports.Deliver(root, 10000);
  Cycle();
  Cycle();
  reports.Deliver(root, 20000);
  Cycle();
  EXPECT_TRUE(Showing<AutoTuningCompleteDialog>());
  EXPECT_EQ(ShownSource(), SourceAt(1));
}

TEST_F(ScanStepsTest, NothingFoundStartsAgainFromTheTunerChoiceOrEndsTheSetUp) {
  XPMSIM_SetMediumPlugged(0, 0);
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  ASSERT_NE(StartScan(), nullptr);
  reports.Deliver(root, 10000);
  Cycle();
  auto* error = Ew::Cast<AutoTuningErrorDialog>(host->Focus);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(host->SetupStep, 5);
  EXPECT_EQ(ShownHelp(), (Help{0x40204, "Select,Enter,Back"}));
  int32_t mode = 0, major = 0, minor = 0;
  XPMSIM_GetFrontDisplay(&mode, &major, &minor);
  EXPECT_EQ(mode, 1) << "the front display shows no channel";
  // Set by hand so that the new start has a flag to clear. Otherwise the check for false below
  // would hold without any reset.
  host->BothTuners = true;
  Press(Core::Ok);
  EXPECT_TRUE(Showing<TunerSelectDialog>());
  EXPECT_FALSE(host->BothTuners);
  EXPECT_FALSE(Completed());

  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
  };
  // The two ways out are the Exit button, one step right of the focused one, and the Exit key
  // pressed directly.
  for (const Case& c : {Case{"Exit", {Core::Right, Core::Ok}}, Case{"the Exit key", {Core::Exit}}}) {
    SCOPED_TRACE(c.name);
    // Completed() searches everything recorded, so the first case's entry would make the second
    // pass without a key.
    recorder->Seen.clear();
    ASSERT_NE(Step<AutoTuningErrorDialog>(), nullptr);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_TRUE(Completed());
  }
}

TEST_F(ScanStepsTest, ClosingTheSetUpInTheMiddleOfAScanGivesTheSetBack) {
  ASSERT_NE(Step<AutoTuningConfirmDialog>(), nullptr);
  ASSERT_NE(StartScan(), nullptr);
  reports.Deliver(root, 500);
  // Checked in the middle of the scan, so that the false after closing shows a real release and
  // not a section that was never entered.
  ASSERT_TRUE(device->InCriticalSection);
  // The group is closed, not the scan screen. The close has to reach the running scan inside it,
  // stop it and release the device.
  host->Close();
  EXPECT_FALSE(device->InCriticalSection);
  EXPECT_EQ(XPMSIM_ScanState(), 0);
}

// Centred by the set-up group, above its help bar.
TEST_F(ScanStepsTest, ScreensLookAsDesigned) {
  struct Case {
    const char* reference;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"setup_medium", [this] { Step<WyrAntennaCableDialog>(); }},
      {"setup_both_media", [this] { Step<BothMediumSelectDialog>(); }},
      {"setup_scan_confirm", [this] { Step<AutoTuningConfirmDialog>(); }},
      {"setup_scan_progress",
       [this] {
         Step<AutoTuningConfirmDialog>();
         StartScan();
         // Stops part way through the scan, so the picture shows progress and not the result,
         // which the next case reaches with 10000.
         reports.Deliver(root, 2800);
         Cycle();
       }},
      {"setup_scan_result",
       [this] {
         Step<AutoTuningConfirmDialog>();
         StartScan();
         reports.Deliver(root, 10000);
         Cycle();
       }},
      {"setup_scan_error", [this] { Step<AutoTuningErrorDialog>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    char error[256] = "";
    // Each picture starts from a freshly loaded line-up, so what an earlier case's scan left
    // behind does not show in it.
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    c.open();
    root->Update();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, c.reference));
  }
}

}  // namespace
}  // namespace SetupTest
