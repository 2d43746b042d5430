// The framed family's scan dialog over the simulated radio: its scan and
// list, the next dialog for a secured, an open and a WPS PIN choice, the
// question before an open network is joined, and what the viewer sees.
#include <string>
#include <vector>

#include "radio_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/Texts.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/Network/WpsDialogs.h"

namespace NetworkScreens {
namespace {

// The helpers build on one another: OpenScan stops where the scan has just begun, ScannedDialog
// lets the clock run until the list is filled, and Choose then acts on that list. The tests judge
// the outcome twice, by the class of the dialog in front and by the middleware calls logged since
// the last XPMSIM_ClearCalls.
class ScanDialogTest : public RadioScreenTest {
 protected:
  // "Scan for Access Points", or the WPS PIN menu's "Start Scan".
  Network::WirelessScanDialog* OpenScan(bool wpsPin = false) {
    MenuSystem::DornSubMenu* page = nullptr;
    if (wpsPin)
      page = OpenPage<MenuSystem::DornWPSPinMenu>();
    else
      page = OpenPage<MenuSystem::DornWirelessSetup>();
    // A page that did not open gives null here, which the tests catch with ASSERT_NE before they
    // touch the dialog.
    if (!page) return nullptr;
    DownToRow(page, A(EwGetVariantOfString(wpsPin ? &MenuSystem::WPSPinStartScan : &MenuSystem::WirelessScan)));
    // The log is emptied after the menu has been walked and before Ok, so later counts hold just
    // what the dialog itself calls, such as the single stop expected when Exit ends a scan.
    XPMSIM_ClearCalls();
    Press(Core::Ok);
    Settle();
    return FrontPage<Network::WirelessScanDialog>();
  }
  // Runs the clock 3000 ms on, by which time the simulated scan has answered. A dialog that failed
  // to open comes back as null, so callers check it.
  Network::WirelessScanDialog* ScannedDialog(bool wpsPin = false) {
    Network::WirelessScanDialog* dialog = OpenScan(wpsPin);
    Run(3000);
    return dialog;
  }
  // The table index serves as the number of Down presses, so the focus must be on the first row
  // and the list must follow the table's order: row 0 takes no press, row 2 takes two. The first
  // match wins. An unknown name records a failure without pressing a key, and the test carries on.
  void Choose(const std::string& name) {
    for (int32_t row = 0; row < table->AccessPointCount; ++row)
      if (A(table->AccessPoints[row]->NetworkName) == name) {
        for (int32_t down = 0; down < row; ++down) Press(Core::Down);
        Press(Core::Ok);
        Settle();
        return;
      }
    ADD_FAILURE() << name << " not scanned";
  }
  // Sums the three ways onto a network, by key, by WPS PIN and by WPS button, so a test that
  // expects 0 rules out a join by any of them.
  size_t Joins() {
    size_t joins = 0;
    for (const char* call : {"XPM_WLAN_JoinNetwork", "XPM_WLAN_WPSJoinByPinEx", "XPM_WLAN_WPSJoinByPb"})
      joins += TestSupport::MiddlewareCalls(call).size();
    return joins;
  }
  // Pairs a picture name with a function that brings the screen up when it is called. One case
  // empties the radio and the next needs CafeGuest on it, so the radio has to be filled again
  // between them.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"wireless_scan_dialog", [this] { return ScannedDialog(); }},
            {"wireless_scan_no_ap", [this]() -> Core::Group* {
               // Must come before the scan, whose result is what brings up the dialog without
               // access points.
               XPMSIM_ClearAccessPoints();
               return ScannedDialog();
             }},
            {"wireless_scan_open_question", [this]() -> Core::Group* {
               ScannedDialog();
               Choose("CafeGuest");
               return FrontPage<Network::CheckNoEncryption>();
             }}};
  }
};

TEST_F(ScanDialogTest, ScansListsAndOpensTheKeyDialogForASecuredNetwork) {
  Network::WirelessScanDialog* dialog = OpenScan();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  EXPECT_EQ(dialog->ScanMode, Network::WirelessScanDialog::JoinScanMode);
  EXPECT_EQ(dialog->ShowWaiting, Network::WaitingBusy);
  EXPECT_FALSE(dialog->List.Enabled) << "no rows while the scan runs";
  Run(3000);
  EXPECT_EQ(dialog->ShowWaiting, Network::WaitingIdle);
  EXPECT_EQ(table->AccessPointCount, 3) << "the hidden network is not listed";
  Choose("HomeNet");
  EXPECT_EQ(Joins(), 0u) << "a secured network waits for its key";
  auto* entry = FrontPage<Network::PinEnterDialog>();
  ASSERT_NE(entry, nullptr) << FrontClass();
  // The same dialog class also takes the WPS PIN in RegisterMode, so its class alone does not show
  // that it asks for a key here.
  EXPECT_NE(entry->Mode, Network::PinEnterDialog::RegisterMode);
  EXPECT_EQ(A(entry->NetworkName), "HomeNet");

  // The key, then the status dialog, then the set is on the network.
  ASSERT_TRUE(TypeOnKeyboard("tulip-garden-42")) << FrontClass();
  // Down from KB reaches OK, as the remote moves there.
  Press(Core::Down);
  EXPECT_EQ(entry->Focus.get(), &entry->FirstButton);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
  // Gives the simulated radio time to finish the join; asked earlier, it could still report no
  // network.
  Run(2100);
  char joined[40] = "";
  EXPECT_EQ(XPMSIM_JoinedNetwork(joined, sizeof joined), 1);
  EXPECT_STREQ(joined, "HomeNet");
}

TEST_F(ScanDialogTest, AnOpenNetworkIsJoinedOnlyAfterTheQuestion) {
  struct Case {
    const char* what;
    bool yes;
  };
  for (const Case& c : {Case{"No", false}, Case{"Yes", true}}) {
    SCOPED_TRACE(c.what);
    Network::WirelessScanDialog* dialog = ScannedDialog();
    ASSERT_NE(dialog, nullptr);
    // Drops the calls made while opening and scanning, so the counts below belong to the choice
    // and the answer.
    XPMSIM_ClearCalls();
    Choose("CafeGuest");
    ASSERT_NE(FrontPage<Network::CheckNoEncryption>(), nullptr) << FrontClass();
    EXPECT_EQ(Joins(), 0u) << "nothing joined before the answer";
    // The question opens with No in focus: Ok alone declines, and Right followed by Ok accepts.
    if (c.yes) Press(Core::Right);
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").size(), c.yes ? 1u : 0u);
    if (c.yes) {
      EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
      Run(2100);
      EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 1);
    } else {
      // Compares the object and not just the class: after No the viewer is back in the very dialog
      // that was scanned, with its list, and not in a new one.
      EXPECT_EQ(FrontPage<Network::WirelessScanDialog>(), dialog) << FrontClass();
      EXPECT_TRUE(dialog->Visible);
    }
    // One Exit for the dialog in front and one for the menu page under it. The reset then drops
    // the network joined by Yes, and wireless is selected after it, so a further pass would start
    // as the first did.
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
  }
}

TEST_F(ScanDialogTest, InWpsPinModeThePinModeOptionAloneChoosesTheNextDialog) {
  struct Case {
    const char* what;
    int32_t pinMode;
    const char* network;
    const char* next;
  };
  // Crosses the two PIN modes with a secured and an open network. Within a mode both networks lead
  // to the same dialog, so even CafeGuest is taken without the question about missing encryption.
  const Case cases[] = {
      {"enroll, secured", 0, "HomeNet", "Network::WPSGeneratePinDialog"},
      {"enroll, open", 0, "CafeGuest", "Network::WPSGeneratePinDialog"},
      {"register, secured", 1, "HomeNet", "Network::PinEnterDialog"},
      {"register, open", 1, "CafeGuest", "Network::PinEnterDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->OnSetWPSPinMode(c.pinMode);
    Network::WirelessScanDialog* dialog = ScannedDialog(true);
    ASSERT_NE(dialog, nullptr) << FrontClass();
    EXPECT_EQ(dialog->ScanMode, Network::WirelessScanDialog::WpsPinScanMode);
    XPMSIM_ClearCalls();
    Choose(c.network);
    EXPECT_EQ(FrontClass(), c.next);
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").size(), 0u);
    // Only the two register cases get here with a dialog; for the enroll cases the cast gives null
    // and the block is skipped.
    if (auto* entry = FrontPage<Network::PinEnterDialog>()) {
      EXPECT_EQ(entry->Mode, Network::PinEnterDialog::RegisterMode);
    }
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(ScanDialogTest, AScanWithoutAnswerEndsInTheNoApBoxAndRedScansAgain) {
  XPMSIM_SetRadioAnswers(0);
  Network::WirelessScanDialog* dialog = OpenScan();
  ASSERT_NE(dialog, nullptr);
  // The two runs straddle the limit of 60,000 ms: at 59,900 the dialog still waits, at 60,100 it
  // has given up.
  Run(59900, 100);
  EXPECT_EQ(dialog->NoApBox.get(), nullptr) << "the menu's minute is not up";
  Run(200, 100);
  EXPECT_NE(dialog->NoApBox.get(), nullptr);
  EXPECT_EQ(dialog->ShowWaiting, Network::WaitingIdle);
  Press(Core::Down);
  Settle();
  EXPECT_NE(dialog->NoApBox.get(), nullptr) << "only a new scan removes the box";
  // The radio has to answer again before Red is pressed, or the new scan would wait out another
  // minute and the list would stay empty.
  XPMSIM_SetRadioAnswers(1);
  Press(Core::Red);
  Settle();
  EXPECT_EQ(dialog->NoApBox.get(), nullptr);
  EXPECT_EQ(dialog->ShowWaiting, Network::WaitingBusy);
  Run(3000);
  EXPECT_EQ(table->AccessPointCount, 3);
  EXPECT_TRUE(dialog->List.Enabled);
}

TEST_F(ScanDialogTest, ExitWhileScanningStopsTheScan) {
  ASSERT_NE(OpenScan(), nullptr);
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_StopScan").size(), 1u);
  EXPECT_EQ(FrontPage<Network::WirelessScanDialog>(), nullptr);
}

TEST_F(ScanDialogTest, EachDialogAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(ScanDialogTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
