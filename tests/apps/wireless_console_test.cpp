// A wireless network joined in the running application, as a new viewer
// does it at `make run`: MENU, Settings, Networking, the network type set to
// wireless, "Wireless Setup", "Scan for Access Points", a secured network,
// its key typed on the keyboard with the remote's digits, the status dialog,
// and the console's status line naming the network joined.
#include "menu_console_fixture.h"
#include "platform/xpm_network.h"
#include "units/Network/WpsDialogs.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/AdvancedWireless.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace {

using shell_test::eventually;

// The pop-up in front of the pop-up subsystem by its class, "none" without
// one; the scan dialog adds whether its scan has ended.
std::string FrontPopup() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i) {
    auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data);
    if (!popups || !popups->Focus) continue;
    std::string text = EwClassOf(popups->Focus.get())->Name;
    if (auto* scan = Ew::Cast<Network::WirelessScanDialog>(popups->Focus.get()))
      text += scan->ShowWaiting == Network::WaitingBusy ? " / scanning" : " / scanned";
    return text;
  }
  return "none";
}

std::string WirelessInStatus() {
  std::string line = shell::status_line();
  size_t at = line.find(" wireless=");
  if (at == std::string::npos) return "missing";
  at += 10;
  return line.substr(at, line.find(' ', at) - at);
}

class WirelessConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    XPMSIM_ResetNetwork();
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    XPMSIM_ResetNetwork();
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(FrontPopup, expected); }
};

TEST_F(WirelessConsoleTest, ASecuredNetworkChosenInTheScanIsJoinedWithTheKeyTyped) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // A network whose key the remote's digits can type, last in the list.
  type("ap add Attic 02:00:00:00:00:09 6 90 3 0 1 20261216\n");
  EXPECT_EQ(WirelessInStatus(), "none");
  // MENU, Settings, Networking; the network type set to wireless.
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  // OK into the choices, Down to wireless, Left back to the page.
  type_when_still("ok\nd\nl\n");
  EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  // "Wireless Setup", then its first row, "Scan for Access Points".
  type_when_still("d\nok\n");
  type_when_still("ok\n");
  ASSERT_TRUE(Shows("Network::WirelessScanDialog / scanned"));
  // HomeNet, Neighbour5G, CafeGuest, then Attic.
  type("d\nd\nd\nok\n");
  ASSERT_TRUE(Shows("Network::PinEnterDialog"));
  type("ok\n");
  ASSERT_TRUE(Shows("NonMenuSystem::KeyPad"));
  type("2\n0\n2\n6\n1\n2\n1\n6\nblue\n");
  ASSERT_TRUE(Shows("Network::PinEnterDialog"));
  type("d\nok\n");
  EXPECT_TRUE(Shows("Network::NetworkStatusDialog"));
  EXPECT_TRUE(eventually([] { return WirelessInStatus() == "Attic"; })) << shell::status_line();
  type("exit\n");
  stop();
}

TEST_F(WirelessConsoleTest, ANetworkSetUpByHandInTheAdvancedDialogIsJoined) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // A network whose name and key the remote's digits can type.
  type("ap add 7788 02:00:00:00:00:0a 6 90 3 0 1 20261216\n");
  // MENU, Settings, Networking; the network type set to wireless.
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  type_when_still("ok\nd\nl\n");
  // "Wireless Setup", then its second row, "Wireless Advance".
  type_when_still("d\nok\n");
  type_when_still("d\nok\n");
  ASSERT_TRUE(Shows("Network::WirelessAdvancedDialog"));
  // In "Normal" mode Down passes the greyed security choices to the name.
  type("d\nok\n");
  ASSERT_TRUE(Shows("NonMenuSystem::KeyPad"));
  type("7\n7\n8\n8\nblue\n");
  ASSERT_TRUE(Shows("Network::WirelessAdvancedDialog"));
  type("d\nok\n");
  ASSERT_TRUE(Shows("NonMenuSystem::KeyPad"));
  type("2\n0\n2\n6\n1\n2\n1\n6\nblue\n");
  ASSERT_TRUE(Shows("Network::WirelessAdvancedDialog"));
  type("d\nok\n");
  EXPECT_TRUE(Shows("Network::NetworkStatusDialog"));
  EXPECT_TRUE(eventually([] { return WirelessInStatus() == "7788"; })) << shell::status_line();
  type("exit\n");
  stop();
}

}  // namespace
