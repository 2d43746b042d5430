// The network status screens over the simulated set: the wireless
// information page, the connection test (its dialog and its page with the
// success and failure pages) on the GUI's clock, and the streaming
// service's device identifier. Test results are handed to the screens as
// the middleware reports them; the simulated test itself is checked with
// the device interface.
#include <array>
#include <functional>

#include "network_fixture.h"
#include "platform/control.h"
#include "tests/support/screen_checks.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Events/NetworkEvents.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/NetworkMenus/ConnectionTest.h"
#include "units/NetworkMenus/DeviceIdentifier.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/SkinControls/SkinArt.h"

namespace NetworkScreens {
namespace {

using Info = Network::WirelessInformationMenu;

// An access point of the simulated radio that the set joins.
struct Link {
  // The defaults describe a WPA2 network together with its key, so a test that just needs the set
  // on wireless passes {}.
  int security = 3;  // 0 open, 1 WEP, 2 WPA, 3 WPA2
  // Given both to the access point and to the join, so the two always agree.
  const char* key = "tulip-garden-42";
  // Texts of the form "name=value", applied to the access point once it exists. With none, the
  // simulated radio keeps its own settings.
  std::vector<const char*> options;
};

// A test calls Start first, then sets up the link with Wireless where it needs one, opens a page
// or pop-up, and feeds it results through Deliver. The outcome is read from the screen's own
// texts, from the pop-up in front and from the logged middleware calls.
class StatusScreensTest : public NetworkScreenTest {
 protected:
  // An error code of 0 lifts the failure that the identifier test sets on this call, so it cannot
  // reach the next test. It is done before the base class takes the set down.
  void TearDown() override {
    for (const char* call : {"XPM_NetFlixGetESN"}) XPMSIM_FailCall(call, 0);
    NetworkScreenTest::TearDown();
  }
  // The set on the wireless network, joined to "Home" unless `join` is false.
  void Wireless(const Link& link, bool join = true) {
    // Leaves "Home" as the only network, however often a test calls this. The options follow the
    // access point they name and precede the join, so the link comes up with them. A failed ASSERT
    // ends this helper but not the calling test.
    XPMSIM_ClearAccessPoints();
    XPMSIM_AddAccessPoint("Home", "00:24:a5:11:20:09", link.security, link.key, 1, 0);
    for (const char* option : link.options) ASSERT_EQ(XPMSIM_SetAccessPointOption("Home", option), 0) << option;
    device->OnSetNetworkType(1);
    if (!join) return;
    auto* connection = Ew::New<Structures::WLAN_Connection>();
    connection->NetworkName = MenuTests::S("Home");
    connection->Key = MenuTests::S(link.key);
    connection->SecurityMethod = -1;
    ASSERT_TRUE(device->Network.WLAN_JoinNetwork(connection));
    // The join goes on after the call has returned, so the radio gets 2000 ms before it is asked
    // for the network.
    XPMSIM_Pump(2000);
    char joined[40] = "";
    ASSERT_EQ(XPMSIM_JoinedNetwork(joined, sizeof joined), 1);
  }
  Info* OpenInformation() { return OpenPage<Info>(); }
  static std::string Value(Info* page, int row) { return A(page->Rows[row]->ValueString); }
  // A report of the connection test as the GUI task hands it on, down the
  // focus path of the pop-ups or of the whole application.
  void Deliver(int32_t dns, int32_t ntp, int32_t throughput, bool toPopups = true) {
    // In these reports 0 stands for failed, 1 for passed and 2 for no answer yet, and a speed of 0
    // means none has been measured. One report carries the state of all three tests, so a later
    // report repeats what an earlier one said.
    auto* results = Ew::New<Events::NetworkTestResultsEvent>();
    results->FirstResult = dns;
    results->SecondResult = ntp;
    results->SpeedKbps = throughput;
    if (toPopups)
      popups->DispatchEvent(results);
    else
      root->DispatchEvent(results);
    // Lets the screens act on the report, which may change the pop-up in front, before the test
    // looks.
    Settle();
  }
  // The pop-up in front; the help bar is none.
  std::string FrontPopup() {
    // Copes with there being no pop-up group and with a group that has no focus; both read as
    // "none".
    XObject* focus = popups ? popups->Focus.get() : nullptr;
    return focus && !Ew::Cast<NonMenuSystem::HelpBar>(focus) ? EwClassOf(focus)->Name : "none";
  }
  // In the order DNS, NTP, throughput, the same as the arguments of Deliver.
  static std::vector<std::string> Buttons(Network::ConnectionTestDialog* dialog) {
    return {A(dialog->DNSButton.Text), A(dialog->NTPButton.Text), A(dialog->ThroughputButton.Text)};
  }
  // The starts and stops of the middleware's test, in order.
  static std::vector<std::string> TestCalls() { return TestSupport::MiddlewareCalls("XPM_LAN_Test_Network"); }
};

TEST_F(StatusScreensTest, WirelessInformationShowsTheLinkAndNeverTheKey) {
  struct Case {
    const char* name;
    Link link;
    bool join;
    // Pairs of row index and expected text. Rows that a case leaves out are not compared, though
    // the search for the key still covers them.
    std::vector<std::pair<int, std::string>> rows;
  };
  // The page halves the radio's rate in whole numbers: 108 reads "54 Mbps" and 1 reads "0 Mbps".
  // The modes are bits: 6 is 2 + 4 and reads "11b/g", while 10 is 2 + 8, b with n, a mix without a
  // text of its own. The key row shows the same nine stars for an open network and without a link,
  // so it gives away neither the key's length nor whether there is one.
  const Case cases[] = {
      {"a WPA2-AES link",
       {3, "tulip-garden-42", {"rate=108", "modes=6"}},
       true,
       {{Info::StatusRow, "Connected"}, {Info::SignalRow, "MEDIUM"}, {Info::SpeedRow, "54 Mbps"},
        {Info::ModeRow, "11b/g"}, {Info::ChannelRow, "6"}, {Info::NetworkNameRow, "Home"},
        {Info::AuthenticationRow, "WPA2-PSK"}, {Info::EncryptionRow, "AES"}, {Info::SecurityKeyRow, "*********"},
        {Info::APMACAddressRow, "00:24:A5:11:20:09"}, {Info::TVMACAddressRow, "00:1A:7D:21:0C:4F"},
        {Info::DHCPRow, "Enabled"}, {Info::IPAddressRow, "192.168.1.21"}, {Info::SubnetMaskRow, "255.255.255.0"},
        {Info::DefaultGatewayRow, "192.168.1.1"}, {Info::DNSRow, "192.168.1.1"}}},
      {"a WPA link with TKIP", {2, "hiddenkey88", {"cipher=tkip"}}, true,
       {{Info::AuthenticationRow, "WPA-PSK"}, {Info::EncryptionRow, "TKIP"}}},
      {"an open network", {0, "", {}}, true,
       {{Info::AuthenticationRow, "Open/Shared"}, {Info::EncryptionRow, "None"}, {Info::SecurityKeyRow, "*********"}}},
      {"a rate of 1 and a mode of b and n", {3, "tulip-garden-42", {"rate=1", "modes=10"}}, true,
       {{Info::SpeedRow, "0 Mbps"}, {Info::ModeRow, "Unsupported"}}},
      {"not connected, automatic addresses", {}, false,
       {{Info::StatusRow, "Disconnected"}, {Info::SignalRow, ""}, {Info::SpeedRow, ""}, {Info::ModeRow, ""},
        {Info::ChannelRow, ""}, {Info::APMACAddressRow, ""}, {Info::NetworkNameRow, ""},
        {Info::SecurityKeyRow, "*********"}, {Info::DHCPRow, "Enabled"}, {Info::IPAddressRow, ""},
        {Info::SubnetMaskRow, ""}, {Info::DefaultGatewayRow, ""}, {Info::DNSRow, ""}}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the link of the case before. Without this the last case, which does not join, could
    // still find the set connected.
    XPMSIM_ResetNetwork();
    Wireless(c.link, c.join);
    Info* page = OpenInformation();
    ASSERT_NE(page, nullptr);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(Value(page, row), text) << A(page->Rows[row]->Text);
    // Goes through the whole page and not just the rows the case lists, so a key that turned up in
    // an unexpected row would be caught. A link without a key is skipped, because an empty text is
    // found at position 0 of any value and the check would fail.
    for (int row = 0; row < Info::RowCount; ++row)
      if (*c.link.key) {
        EXPECT_EQ(Value(page, row).find(c.link.key), std::string::npos) << "the key shows";
      }
    EXPECT_EQ(A(page->Rows[Info::TVMACAddressRow]->Text), "TV MAC Address");
    // Closes the page, so the next case opens a new one on its own link.
    Press(Core::Exit);
    Settle();
  }
}

// Manual addresses show even without a link, and the name-server row shows
// the first server only.
TEST_F(StatusScreensTest, WirelessInformationShowsManualAddressesWithoutALink) {
  Start();
  Wireless({}, false);
  XPM_IFConfig manual{0, {10, 0, 0, 9}, {255, 0, 0, 0}, {10, 0, 0, 1}, {10, 0, 0, 2}, {10, 0, 0, 3}};
  ASSERT_EQ(XPM_LAN_SetIFConfig(1, &manual), 0);
  Info* page = OpenInformation();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Value(page, Info::DHCPRow), "Disabled");
  EXPECT_EQ(Value(page, Info::IPAddressRow), "10.0.0.9");
  EXPECT_EQ(Value(page, Info::SubnetMaskRow), "255.0.0.0");
  EXPECT_EQ(Value(page, Info::DefaultGatewayRow), "10.0.0.1");
  EXPECT_EQ(Value(page, Info::DNSRow), "10.0.0.2");
}

// A security method out of the table reads as unsupported; signal and mode
// values out of range as the strongest and none.
TEST_F(StatusScreensTest, WirelessValuesOutOfRange) {
  Start();
  Wireless({}, false);
  Info* page = OpenInformation();
  ASSERT_NE(page, nullptr);
  // 6 is the first value past the table and 200 lies far beyond it, so the test covers both the
  // edge and a wild value.
  for (uint8_t method : {6, 7, 200}) {
    page->OnSetSecurityMethod(method);
    EXPECT_EQ(page->Authentication, 3) << int(method);
    EXPECT_EQ(page->Encryption, 4) << int(method);
  }
  // The last method inside the table. Coming after the bad values, it also shows that
  // "unsupported" does not stick to the page.
  page->OnSetSecurityMethod(5);
  EXPECT_EQ(page->Authentication, 2);
  EXPECT_EQ(page->Encryption, 2);
  // 9 lies above the known strengths and takes the top text, not an empty one. For the modes, 15
  // sets all four bits and is the last value with a text; 16 is one past it.
  EXPECT_EQ(A(Network::WirelessSignalText(9)), "STRONG");
  EXPECT_EQ(A(Network::WirelessSignalText(1)), "WEAK");
  EXPECT_EQ(A(Network::WirelessSignalText(2)), "MEDIUM");
  EXPECT_EQ(A(Network::WirelessProtocolText(16)), "None");
  EXPECT_EQ(A(Network::WirelessProtocolText(15)), "11a/b/g/n");
}

// Up and Down scroll the page a line at a time and no row takes the focus;
// a finished connection test brings the speed it measured.
TEST_F(StatusScreensTest, WirelessInformationScrollsAndTakesTheMeasuredSpeed) {
  Start();
  Wireless({3, "tulip-garden-42", {"rate=108"}});
  Info* page = OpenInformation();
  ASSERT_NE(page, nullptr);
  // With no row in focus, the Up and Down keys are left for the page to scroll with.
  EXPECT_EQ(page->Focus.get(), nullptr);
  EXPECT_TRUE(page->DownArrow.Visible);
  EXPECT_FALSE(page->UpArrow.Visible);
  for (int i = 0; i < 3; ++i) Press(Core::Down);
  EXPECT_EQ(page->ScrollPos.Y, 3 * Info::LinePixels);
  EXPECT_TRUE(page->UpArrow.Visible);
  Press(Core::Up);
  EXPECT_EQ(page->ScrollPos.Y, 2 * Info::LinePixels);
  // Far more presses than the page has lines left, so the scroll position must stop at the end by
  // itself.
  for (int i = 0; i < 20; ++i) Press(Core::Down);
  EXPECT_FALSE(page->DownArrow.Visible) << "scrolled to the end";
  EXPECT_EQ(page->Focus.get(), nullptr);
  // The report goes down from the root because the page is no pop-up. The speed is divided by
  // 1024: 5000 * 1024 kbit/s reads "5000 Mbps" and replaces the 54 that came from the radio's
  // rate.
  Deliver(1, 1, 5000 * 1024, false);
  EXPECT_EQ(Value(page, Info::SpeedRow), "5000 Mbps");
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu), page) << "the result does not close it";
}

// The quick menu of a widget application offers the page on a wireless
// network, and not on a wired one.
TEST_F(StatusScreensTest, TheQuickMenuOpensWirelessInformation) {
  // The widget application has to be active, and the device told of it, before the screens start,
  // since the quick menu's items depend on it.
  TVCTL_AddActiveApp(2, "widgets", 0);
  device->RefreshActiveAppStatus();
  Start();
  // Wired comes first because Wireless changes the set and nothing in the loop changes it back.
  for (bool wireless : {false, true}) {
    SCOPED_TRACE(wireless ? "wireless" : "wired");
    if (wireless) Wireless({});
    Press(Core::Quick);
    auto* quick = Ew::Cast<QuickMenu::QuickMenu>(popups->Focus.get());
    ASSERT_NE(quick, nullptr);
    // Stays -1 when the menu has no such item, which is what the wired pass expects. On wireless
    // it is the index the focus is then moved to.
    int found = -1;
    for (int32_t i = 0; i < quick->ItemCount; ++i)
      if (auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(quick->GetCtrlAt(i)); item && A(item->Text) == "Wireless Information")
        found = i;
    EXPECT_EQ(found >= 0, wireless);
    if (!wireless) {
      Press(Core::Exit);
      Settle();
      continue;
    }
    while (quick->GetIndexOf(Forms::AsCtrl(quick->Focus)) != found) Press(Core::Down);
    Press(Core::Ok);
    Settle();
    auto* page = Ew::Cast<Info>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Value(page, Info::NetworkNameRow), "Home");
    // Return steps back to the menu that opened the page, where Exit would leave.
    Press(Core::Return);
    Settle();
    EXPECT_NE(Ew::Cast<QuickMenu::QuickMenu>(popups->Focus.get()), nullptr) << "Back returns to the quick menu";
  }
}

TEST_F(StatusScreensTest, TheDialogShowsEachResultAndIsDoneWhenAllHaveAnswered) {
  struct Report {
    int32_t dns, ntp, throughput;
  };
  struct Case {
    const char* name;
    std::vector<Report> reports;
    std::vector<std::string> buttons;
    bool done;
  };
  // The text of a waiting button before its first dot, blank included. The cases compare it right
  // after the reports, before the clock has added a dot.
  const std::string testing = "Testing ";
  // The name service decides about the others. When it fails, as in {0, 1, 300}, all three buttons
  // read "Failed" although NTP passed and a speed came in. While it is unknown, as in {2, 1, 300},
  // the other two results are held back and the dialog is not done. Once it has passed, NTP and
  // throughput show on their own, and the dialog is done when both have answered.
  const Case cases[] = {
      {"DNS passed, NTP failed, 5000 kbit/s", {{1, 0, 5000}}, {"Passed", "Failed", "5000KBit/sec"}, true},
      {"each test as it is done", {{1, 2, 0}, {1, 1, 0}, {1, 1, 18000}}, {"Passed", "Passed", "18000KBit/sec"}, true},
      {"the name service alone so far", {{1, 2, 0}}, {"Passed", testing, testing}, false},
      {"no throughput yet", {{1, 1, 0}}, {"Passed", "Passed", testing}, false},
      {"the name service failed", {{0, 1, 300}}, {"Failed", "Failed", "Failed"}, true},
      {"a DNS result still unknown", {{2, 1, 300}}, {testing, testing, testing}, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ClearCalls();
    auto* dialog = OpenPopup<Network::ConnectionTestDialog>();
    ASSERT_NE(dialog, nullptr);
    // The count goes up while the dialog is open and must be back at 0 after it closes, or the
    // device would go on counting an animation nobody sees.
    EXPECT_EQ(device->AnimationCount, 1);
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"XPM_LAN_Test_Network(15)"});
    for (const Report& r : c.reports) Deliver(r.dns, r.ntp, r.throughput);
    EXPECT_EQ(Buttons(dialog), c.buttons);
    EXPECT_EQ(dialog->TestDone, c.done);
    EXPECT_EQ(A(dialog->OkButton.Text), c.done ? "Done" : "Cancel");
    // One call is the start and the second the stop. A finished dialog has already stopped the
    // test, so leaving it must not add a third call; an unfinished one stops it on Exit. Either
    // way the total ends at 2.
    EXPECT_EQ(TestCalls().size(), c.done ? 2u : 1u) << "the middleware's test stops once done";
    Press(Core::Exit);
    Settle();
    EXPECT_EQ(FrontPopup(), "none");
    EXPECT_EQ(TestCalls().size(), 2u) << "leaving stops a test under way, once";
    EXPECT_EQ(device->AnimationCount, 0);
  }
}

// On the GUI's clock: the buttons count their dots while they wait; a
// test that never ends fails what has not answered after 120 s, and a done
// dialog goes back to the menu 6 s later.
TEST_F(StatusScreensTest, TheDialogTimesOutAndLeavesWhenDone) {
  Start();
  auto* dialog = OpenPopup<Network::ConnectionTestDialog>();
  ASSERT_NE(dialog, nullptr);
  std::vector<std::string> texts;
  // Reads the text every 500 ms: none, one, two and three dots, then none again, a cycle of 2 s.
  for (int i = 0; i < 5; ++i) {
    texts.push_back(A(dialog->NTPButton.Text));
    Wait(500);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Testing ", "Testing .", "Testing ..", "Testing ...", "Testing "}));
  // DNS and NTP have passed and only the throughput is missing, so the time-out has one test left
  // to fail.
  Deliver(1, 1, 0);
  // With the 2,500 ms spent on the dots this makes about 119,500 ms, just short of the limit. The
  // next second crosses 120,000.
  Wait(117000);
  EXPECT_FALSE(dialog->TestDone);
  Wait(1000);
  EXPECT_TRUE(dialog->TestDone);
  // The time-out fails only the test without an answer; the two results that came in stay as they
  // were.
  EXPECT_EQ(Buttons(dialog), (std::vector<std::string>{"Passed", "Passed", "Failed"}));
  EXPECT_EQ(FrontPopup(), "Network::ConnectionTestDialog");
  // The dialog was done at about 120,000 ms and leaves at about 126,000. This wait ends near
  // 126,300.
  Wait(5800);
  EXPECT_EQ(FrontPopup(), "none") << "6 s after it was done";
}

TEST_F(StatusScreensTest, ThePageMovesOnBySuccessOrFailure) {
  struct Case {
    const char* name;
    std::vector<std::array<int32_t, 3>> reports;  // DNS, NTP, throughput
    uint32_t wait;
    // Looked at only when the case has a wait; the cases that move on at once leave it empty.
    std::string before;  // the front pop-up just before the wait ends
    std::string after;
  };
  // A failed name service leads to the failure page at once, with or without a speed. NTP has no
  // say: both 0 and 2 end in success as long as DNS passed and a speed arrived. Success waits 2 s
  // before it moves on, and a speed that never comes counts as failure after 120 s.
  const Case cases[] = {
      {"DNS failed with throughput", {{0, 2, 300}}, 0, "", "Network::NetworkTestFail"},
      {"DNS failed without throughput", {{0, 2, 0}}, 0, "", "Network::NetworkTestFail"},
      {"DNS passed, NTP failed, throughput", {{1, 0, 300}}, 2000, "Network::NetworkConnectionTest",
       "Network::NetworkTestSuccess"},
      {"the throughput comes later", {{1, 2, 0}, {1, 2, 300}}, 2000, "Network::NetworkConnectionTest",
       "Network::NetworkTestSuccess"},
      {"no throughput ever", {{1, 2, 0}}, 120000, "Network::NetworkConnectionTest", "Network::NetworkTestFail"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ClearCalls();
    auto* page = OpenPopup<Network::NetworkConnectionTest>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TestCalls(), std::vector<std::string>{"XPM_LAN_Test_Network(5)"});
    for (const auto& r : c.reports) Deliver(r[0], r[1], r[2]);
    if (c.wait) {
      // Checks both sides of the moment: for a wait of 2000 the page must still be in front at
      // 1,800 ms and be gone by 2,200.
      Wait(c.wait - 200);
      EXPECT_EQ(FrontPopup(), c.before);
      Wait(400);
    }
    EXPECT_EQ(FrontPopup(), c.after);
    // The result page has taken over, so the test page must have ended its animation by now,
    // without waiting for Exit.
    EXPECT_EQ(device->AnimationCount, 0);
    // The result page goes back to the network set-up page after 4 s.
    Wait(4200);
    EXPECT_EQ(FrontPopup(), "none");
    // The set-up page is opened by the result page and not by the test, so it has to be closed
    // before the next case.
    EXPECT_NE(Ew::Cast<MenuSystem::NetworkSetupMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu)), nullptr);
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(StatusScreensTest, ExitOnThePageStopsTheTest) {
  Start();
  XPMSIM_ClearCalls();
  ASSERT_NE(OpenPopup<Network::NetworkConnectionTest>(), nullptr);
  Press(Core::Exit);
  Settle();
  // Compares the whole list in order: one start and one stop, with no second stop as the page
  // closes.
  EXPECT_EQ(TestCalls(), (std::vector<std::string>{"XPM_LAN_Test_Network(5)", "XPM_LAN_Test_Network_Quit()"}));
  EXPECT_EQ(FrontPopup(), "none");
  EXPECT_EQ(device->AnimationCount, 0);
}

// The image follows the active device.
TEST_F(StatusScreensTest, ThePageAnimatesTheActiveDevice) {
  Start();
  // 0 is the wired device and 1 the wireless one. The type is set before the page opens, and a new
  // page is opened for each.
  for (int type : {0, 1}) {
    device->OnSetNetworkType(type);
    auto* page = OpenPopup<Network::NetworkConnectionTest>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Animation.Bitmap.get(),
              SkinBin::Art::Bitmap(type ? Bitmaps::AnimationWireless : Bitmaps::AnimationWired));
    Press(Core::Exit);
    Settle();
  }
}

// The identifier shows on this dialog alone: nothing traces or logs it.
TEST_F(StatusScreensTest, TheIdentifierDialogShowsTheSetsIdentifier) {
  Start();
  // Capturing begins after Start, so the output belongs to the opening of the dialog. Both streams
  // are collected before the first ASSERT, so a dialog that fails to open cannot leave the capture
  // running.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto* dialog = OpenPopup<Network::ESNDialog>();
  std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Label.String), "Streaming service ESN:");
  EXPECT_EQ(A(dialog->Value.String), "RKTV-ESN-000417-7731-C2");
  EXPECT_EQ(output.find("RKTV-ESN"), std::string::npos) << output;
  std::string calls;
  char line[512];
  // Reads the log from its first call until there is no further one. The lines are joined without
  // a break, which is enough for a plain search.
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) calls += line;
  EXPECT_EQ(calls.find("RKTV-ESN"), std::string::npos) << calls;
  // A longer identifier widens the auto-sized text.
  dialog->Value.OnSetString(MenuTests::S("RKTV-ESN-000417-7731-C2-EXTENDED-SERIAL"));
  EXPECT_GT(Core::RectWidth(dialog->Value.Bounds), 100);
  EXPECT_EQ(dialog->PrevState, &MenuSystem::NetflixSetupMenu::EwClass);
  Press(Core::Exit);
  Settle();
  // Set only once the first dialog is closed, so the second one has to read the identifier again
  // and meets the error. TearDown lifts the failure.
  XPMSIM_FailCall("XPM_NetFlixGetESN", 3);
  dialog = OpenPopup<Network::ESNDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Value.String), "") << "an identifier that cannot be read stays empty";
}

// OK goes back to the streaming-service page; without a page to go back to
// it closes every pop-up.
TEST_F(StatusScreensTest, OkOnTheIdentifierDialog) {
  Start();
  auto* dialog = OpenPopup<Network::ESNDialog>();
  ASSERT_NE(dialog, nullptr);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(FrontPopup(), "none");
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_NetflixSetupMenu), nullptr);
  // Closes the streaming-service page that OK brought back; left open, it would spoil the last
  // check, which expects no such page.
  Press(Core::Exit);
  Settle();
  dialog = OpenPopup<Network::ESNDialog>();
  ASSERT_NE(dialog, nullptr);
  // The opened dialog already names the page to return to, so the link is cut afterwards to reach
  // the other branch of OK.
  dialog->PrevState = nullptr;
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(FrontPopup(), "none");
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_NetflixSetupMenu), nullptr);
}

// Each opener's row leads to its screen.
TEST_F(StatusScreensTest, TheMenusOpenTheStatusScreens) {
  Start();
  // The screens are entered in this table by class, and the rows below must carry the same classes
  // as their next state. The classes are compared by address; none of the four screens is opened
  // here.
  const MenuSystem::NetworkPageClasses& pages = MenuSystem::GetNetworkPageClasses();
  EXPECT_EQ(pages.WirelessInformation, &Network::WirelessInformationMenu::EwClass);
  EXPECT_EQ(pages.ConnectionTestPage, &Network::NetworkConnectionTest::EwClass);
  EXPECT_EQ(pages.ConnectionTestDialog, &Network::ConnectionTestDialog::EwClass);
  EXPECT_EQ(pages.DeviceIdentifier, &Network::ESNDialog::EwClass);
  auto* setup = OpenPage<MenuSystem::NetworkSetupMenu>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->Rows[MenuSystem::NetworkSetupMenu::NetworkConnectionTest]->NextState,
            &Network::NetworkConnectionTest::EwClass);
  Press(Core::Exit);
  auto* netflix = OpenPage<MenuSystem::NetflixSetupMenu>();
  ASSERT_NE(netflix, nullptr);
  EXPECT_EQ(netflix->Rows[MenuSystem::NetflixSetupMenu::ESN]->NextState, &Network::ESNDialog::EwClass);
}

// Adds openers that bring the screens into states a plain opening does not reach: a finished test,
// either result page and a scrolled page. They return null when the screen did not open.
class StatusScreenPicturesTest : public StatusScreensTest {
 protected:
  // DNS passed, NTP failed and a speed of 5000 finish the dialog at once, with both a good and a
  // bad result in the picture. It leaves by itself 6 s later, so the picture has to be taken
  // before that.
  Core::Group* DoneDialog() {
    auto* dialog = OpenPopup<Network::ConnectionTestDialog>();
    if (dialog) Deliver(1, 0, 5000);
    return dialog;
  }
  // Success reports {1, 2, 300} and has to wait out the 2 s before the page changes; failure
  // reports {0, 2, 0} and changes at once. The result page is another object than the one opened
  // here, so it is fetched from the front of the pop-ups. It closes after 4 s.
  Core::Group* ResultPage(bool success) {
    auto* page = OpenPopup<Network::NetworkConnectionTest>();
    if (!page) return nullptr;
    Deliver(success ? 1 : 0, 2, success ? 300 : 0);
    if (success) Wait(2100);
    return Ew::Cast<Core::Group>(popups->Focus.get());
  }
  Core::Group* ScrolledInformation() {
    Info* page = OpenInformation();
    // The loop tests the page too, so no key is pressed when it did not open. Eight lines down
    // shows rows that the unscrolled picture leaves out.
    for (int i = 0; page && i < 8; ++i) Press(Core::Down);
    return page;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"wireless_information", [this] { return OpenInformation(); }},
        {"wireless_information_scrolled", [this] { return ScrolledInformation(); }},
        {"connection_test_dialog", [this] { return OpenPopup<Network::ConnectionTestDialog>(); }},
        {"connection_test_dialog_done", [this] { return DoneDialog(); }},
        {"connection_test_page", [this] { return OpenPopup<Network::NetworkConnectionTest>(); }},
        {"connection_test_success", [this] { return ResultPage(true); }},
        {"connection_test_failure", [this] { return ResultPage(false); }},
        {"device_identifier", [this] { return OpenPopup<Network::ESNDialog>(); }},
    };
  }
  TestSupport::ScreenTour Tour() { return ExitTour(); }
};

TEST_F(StatusScreenPicturesTest, EachScreenAsTheViewerSeesIt) {
  Start();
  // The pictures need a link with fixed values, since the information page shows its rate, mode
  // and addresses.
  Wireless({3, "tulip-garden-42", {"rate=108", "modes=6"}});
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(StatusScreenPicturesTest, EveryTextFitsInEachLanguage) {
  Start();
  // The same link as for the pictures, so the information page is measured with its rows filled
  // and not with the blanks of a set without a link.
  Wireless({3, "tulip-garden-42", {"rate=108", "modes=6"}});
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
