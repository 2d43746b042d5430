// The guide data scan: the channel range it asks for, its percentage, and
// how it ends: quietly after guide data came in or the viewer stopped it,
// with the no-signal dialog when no channel could be visited.
#include "platform/xpm_channels.h"
#include "platform/xpm_sources.h"
#include "tests/units/Channels/channels_fixture.h"
#include "units/Events/PowerEvents.h"

namespace ChannelsTest {
namespace {

using Channels::FullEPGScanConfirmDialog;
using Channels::FullEPGScanDialog;
using Channels::FullEPGScanErrorDialog;

class GuideScanTest : public ChannelsFixture {
 protected:
  FullEPGScanDialog* Scan() { return Shown<FullEPGScanDialog>(WinIDs::WIN_ID_AutoTuningDialog); }
  FullEPGScanErrorDialog* Error() { return Shown<FullEPGScanErrorDialog>(WinIDs::WIN_ID_AutoTuningErrorDialog); }
  // Builds a report as the middleware would send it. The channel is fixed at 13-2, which the
  // dialog's channel text is checked against.
  static Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS* Progress(int32_t scanned, int32_t total) {
    auto* event = Ew::New<Events::XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>();
    event->Scanned = scanned;
    event->Total = total;
    event->Channel = Ew::New<Structures::VirtualChannel>();
    event->Channel->Major = 13;
    event->Channel->Minor = 2;
    return event;
  }
};

TEST_F(GuideScanTest, EachMediumAsksForItsPhysicalChannels) {
  struct Case {
    int medium;
    const char* caption;
    const char* call;
  };
  // The second and third arguments are the first and last physical channel: 2 to 69 for the
  // antenna, 1 to 135 for cable. The fourth changes with the medium as well.
  const Case cases[] = {{0, "Auto Tuning (Antenna) - Tuner1", "XPM_EPG_FullChannelScan(0, 2, 69, 0, 0)"},
                        {1, "Auto Tuning (Cable) - Tuner1", "XPM_EPG_FullChannelScan(0, 1, 135, 1, 0)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    ASSERT_EQ(0, XPM_SetMedium(c.medium));
    // Cleared after the medium is set and before the dialog opens, so the log holds what the
    // dialog asks for. The comparison with a list of one also fails if the scan is started twice.
    XPMSIM_ClearCalls();
    FullEPGScanDialog* scan = Open<FullEPGScanDialog>();
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(A(scan->Caption), c.caption);
    EXPECT_EQ(A(scan->CountLabel.String), "Scanned");
    Cycle();
    EXPECT_EQ(Calls("XPM_EPG_FullChannelScan"), std::vector<std::string>{c.call});
    popups->ClearAll(nullptr);
    Cycle();
    EXPECT_EQ(XPMSIM_ScanState(), 0) << "closing stops the scan";
  }
}

TEST_F(GuideScanTest, ProgressShowsScannedChannelsAndTheirShare) {
  FullEPGScanDialog* scan = Open<FullEPGScanDialog>();
  ASSERT_NE(scan, nullptr);
  Cycle();
  // DispatchEvent returns the object that took the event, so this also checks that the report ends
  // at the dialog.
  EXPECT_EQ(root->DispatchEvent(Progress(3, 68)), scan);
  Cycle();
  EXPECT_EQ(A(scan->PercentText.String), "4%") << "3 x 100 / 68, rounded down";
  EXPECT_EQ(A(scan->CountText.String), "3");
  EXPECT_EQ(A(scan->ChannelText.String), "Channel: 13-2");
  EXPECT_EQ(scan->TotalChannels, 68);
  // A report without a total leaves the share as it was.
  root->DispatchEvent(Progress(5, 0));
  Cycle();
  // The same report moves the count from 3 to 5. Only the share is held back, as a total of 0
  // gives nothing to divide by.
  EXPECT_EQ(A(scan->PercentText.String), "4%");
  EXPECT_EQ(A(scan->CountText.String), "5");
  for (uint16_t key : {Core::Ok, Core::Down, Core::Return, Core::Menu}) EXPECT_EQ(Press(key), scan);
  EXPECT_EQ(Scan(), scan) << "only Exit stops it";
}

TEST_F(GuideScanTest, AScanEndsQuietlyOrWithTheNoSignalDialog) {
  struct Case {
    const char* name;
    bool plugged;
    uint16_t key;  // pressed before the first report; 0 for none
    bool errorShown;
  };
  const Case cases[] = {
      {"completed", true, 0, false},
      // Nothing was visited but the viewer asked for that.
      {"Exit before the first report", true, Core::Exit, false},
      {"no signal", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_SetMediumPlugged(0, c.plugged ? 1 : 0);
    ASSERT_NE(Open<FullEPGScanConfirmDialog>(Constants::MSG_FROM_MENUSYSTEM), nullptr);
    Press(Core::Ok);
    ASSERT_NE(Scan(), nullptr);
    Cycle();
    if (c.key) Press(c.key);
    // Ten seconds are enough for a whole scan, as the completed case shows by closing without a
    // key. After Exit, the same wait shows that no late report brings up the no-signal dialog.
    Deliver(10000);
    EXPECT_EQ(Scan(), nullptr);
    EXPECT_EQ(Error() != nullptr, c.errorShown);
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AutoTuningConfirmDialog), nullptr);
    EXPECT_EQ(XPMSIM_ScanState(), 0);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(GuideScanTest, TheNoSignalDialogGoesBackToTheConfirmationOrCloses) {
  FullEPGScanErrorDialog* error = Open<FullEPGScanErrorDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Focus.get(), &error->OkButton);
  Press(Core::Ok);
  auto* confirm = Shown<FullEPGScanConfirmDialog>(WinIDs::WIN_ID_AutoTuningConfirmDialog);
  ASSERT_NE(confirm, nullptr) << "to start again";
  EXPECT_EQ(A(confirm->Caption), "Full EPG Scan");
  // The no-signal dialog was opened in menu mode and hands this on, so the confirmation behaves as
  // if the menu had opened it.
  EXPECT_TRUE(confirm->MenuTriggered);
  popups->ClearAll(nullptr);
  Cycle();
  ASSERT_NE(Open<FullEPGScanErrorDialog>(), nullptr);
  // Moves from the Ok button, which has the focus at the start, to the other one, so the same Ok
  // key now closes without a confirmation.
  Press(Core::Right);
  Press(Core::Ok);
  EXPECT_EQ(Error(), nullptr);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AutoTuningConfirmDialog), nullptr);
}

TEST_F(GuideScanTest, StandbyStopsTheScanAndGoesOn) {
  ASSERT_NE(Open<FullEPGScanDialog>(), nullptr);
  Cycle();
  // Lets some guide data come in, in far less time than the 10000 given to a whole scan. The
  // missing no-signal dialog at the end depends on it.
  Deliver(600);
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  // The dialog has to stop its scan without keeping the event, which must still reach the
  // application behind it.
  root->DispatchEvent(standby);
  EXPECT_EQ(app->Seen.get(), standby) << "the set still goes to standby";
  Cycle();
  Deliver(1000);
  EXPECT_EQ(XPMSIM_ScanState(), 0);
  EXPECT_EQ(Scan(), nullptr);
  EXPECT_EQ(Error(), nullptr) << "guide data came in before";
}

}  // namespace
}  // namespace ChannelsTest
