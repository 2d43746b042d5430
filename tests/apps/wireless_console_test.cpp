// A wireless network joined in the running application, as a new viewer
// does it at `make run`: MENU, Settings, Networking, the network type set to
// wireless, "Wireless Setup", "Scan for Access Points", a secured network,
// its key typed on the keyboard with the remote's digits, the status dialog,
// and the console's status line naming the network joined. A join given up
// leaves the set on its network, and the network joined is joined again
// after a restart.
#include <string>
#include <vector>

#include "menu_console_fixture.h"
#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/Network/NetworkDialogs.h"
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

// A network that hides its name, joined by the name and key typed in
// "Wireless Advance".
TEST_F(WirelessConsoleTest, AHiddenNetworkSetUpByHandInTheAdvancedDialogIsJoined) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // A network whose name and key the remote's digits can type.
  type("ap add 7788 02:00:00:00:00:0a 6 90 3 0 1 20261216 hidden\n");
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

// On the GUI thread: the status dialog in front, as "<circle or not> / <its
// message> / <its button>", "none" without one.
std::string StatusDialog() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i) {
    auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data);
    auto* dialog = popups ? Ew::Cast<Network::NetworkStatusDialog>(popups->Focus.get()) : nullptr;
    if (!dialog) continue;
    bool circle = popups->Circle && popups->Circle->Visible;
    return std::string(circle ? "circle" : "no circle") + " / " + TestSupport::A(dialog->WarningInfo) + " / " +
           TestSupport::A(dialog->YesButtonLabel);
  }
  return "none";
}

// MENU's push-button join: the status dialog waits with the circle, then
// says whether the set joined; Done goes back to the wireless set-up.
TEST_F(WirelessConsoleTest, TheMenusStatusDialogSaysWhetherThePushButtonJoinWorked) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  type_when_still("ok\nd\nl\n");
  type_when_still("d\nok\n");
  type_when_still("d\nd\n");
  ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Wireless Setup / WPS - Push Button"));

  // No router answers: the circle, and Cancel goes back to the question.
  type("wps silent\nok\n");
  ASSERT_TRUE(Shows("Network::WPSPBCDialog"));
  type("l\nok\n");
  EXPECT_TRUE(ShowsOn(StatusDialog, "circle /  / Cancel"));
  type("ok\n");
  ASSERT_TRUE(Shows("Network::WPSPBCDialog"));

  const struct {
    const char* answer;
    const char* says;
    const char* joined;
  } cases[] = {
      {"refuse", "no circle / Unable to complete network connection. Please check your network settings. / Done", "none"},
      {"join", "no circle / Wireless configuration is complete. / Done", "HomeNet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    type(std::string("wps ") + c.answer + " 300\nl\nok\n");
    EXPECT_TRUE(ShowsOn(StatusDialog, c.says));
    EXPECT_EQ(WirelessInStatus(), c.joined);
    type("ok\n");
    EXPECT_TRUE(ShowsOn(FrontPopup, "none"));
    EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Wireless Setup / WPS - Push Button"));
    type("ok\n");
    ASSERT_TRUE(Shows("Network::WPSPBCDialog"));
  }
  type("exit\n");
  stop();
}

}  // namespace

namespace {

// On the GUI thread: the network menu page in front, by its class and its
// focused row, "none" without one.
std::string NetworkPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* page = Ew::Cast<MenuSystem::ThirdMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
  if (!page) return "none";
  auto* row = Ew::Cast<MenuSystem::SubMenuItem>(page->Focus.get());
  return std::string(EwClassOf(page)->Name) + " / " + (row ? TestSupport::A(row->Text) : std::string("-"));
}

// The main menu family's wireless set-up, which asks before it cancels a
// push-button join: given up with Yes, or left with Exit on the question, the
// join ends and the set stays on the network it was on.
class EasySetupConsoleTest : public WirelessConsoleTest {
 protected:
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    WirelessConsoleTest::TearDown();
  }
  // The "Easy Setup" page in front, on whichever row it remembered.
  static std::string EasySetupRow() {
    std::string page;
    const std::string prefix = "Network::EasySetupMenu / ";
    if (!eventually([&] { return (page = ask_gui(NetworkPage)).rfind(prefix, 0) == 0; })) return "not open: " + page;
    return page.substr(prefix.size());
  }
  // What `status` says is on screen.
  static std::string ShownScreens() {
    std::string line = shell::status_line();
    size_t at = line.find(" screens=");
    return at == std::string::npos ? "missing" : line.substr(at + 9);
  }
  // "Start Scan" of "Easy Setup" with push button: the waiting page.
  static void StartPushButton() {
    std::string row = EasySetupRow();
    ASSERT_TRUE(row == "WPS Configuration" || row == "Start Scan") << row;
    type(row == "Start Scan" ? "ok\n" : "d\nok\n");
    ASSERT_TRUE(ShowsOn(FrontPopup, "Network::EasySetupPBC"));
  }
};

TEST_F(EasySetupConsoleTest, AJoinGivenUpOrLeftEndsAndTheSetStaysOnItsNetwork) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // The main menu's Network, its Network Setup; the type made wireless;
  // "Wireless Setup", "Easy Setup".
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  ASSERT_TRUE(ShowsOn(NetworkPage, "MenuSystem::NetworkSetupMenu / Network Type"));
  // The pages share their window id; `status` tells each apart.
  std::vector<std::string> pages{ShownScreens()};
  type("r\nd\n");
  ASSERT_TRUE(ShowsOn(NetworkPage, "MenuSystem::NetworkSetupMenu / Wireless Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(NetworkPage, "Network::WirelessSetupMenu / Easy Setup"));
  pages.push_back(ShownScreens());
  type("ok\n");
  // The router's button taken: HomeNet, the completion page, then OK.
  StartPushButton();
  pages.push_back(ShownScreens());
  EXPECT_EQ(pages, (std::vector<std::string>{"0x2000007/NonMenuSystem::HelpBar,0x1001542/MenuSystem::NetworkSetupMenu",
                                             "0x2000007/NonMenuSystem::HelpBar,0x1001542/Network::WirelessSetupMenu",
                                             "0x2000007/NonMenuSystem::HelpBar,0x2000027/Network::EasySetupPBC"}));
  ASSERT_TRUE(eventually([] { return WirelessInStatus() == "HomeNet"; })) << shell::status_line();
  ASSERT_TRUE(ShowsOn(FrontPopup, "Network::EasySetup_ApInfo"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(NetworkPage, "Network::WirelessSetupMenu / Easy Setup"));

  // Back on the completion page goes back to Easy Setup, where the first OK
  // on "Start Scan" starts the next join.
  type("ok\n");
  StartPushButton();
  ASSERT_TRUE(ShowsOn(FrontPopup, "Network::EasySetup_ApInfo"));
  type("return\n");
  EXPECT_EQ(EasySetupRow(), "Start Scan");
  StartPushButton();
  ASSERT_TRUE(ShowsOn(FrontPopup, "Network::EasySetup_ApInfo"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(NetworkPage, "Network::WirelessSetupMenu / Easy Setup"));

  // No router answers now. Back while waiting asks; Yes gives the join up.
  type("wps silent\nok\n");
  StartPushButton();
  type("return\n");
  ASSERT_TRUE(ShowsOn(FrontPopup, "Network::CancelDialog"));
  std::string line = shell::status_line();
  EXPECT_NE(line.substr(line.find(" screens=")).find("0x2000027/Network::CancelDialog"), std::string::npos)
      << "the question: " << line;
  type("l\nok\n");
  EXPECT_EQ(EasySetupRow(), "Start Scan") << "back where the join was started";
  EXPECT_EQ(WirelessInStatus(), "HomeNet") << "the network the set was on";

  // Exit on the question closes every pop-up and ends the join as well.
  type("wps join 3000\n");
  StartPushButton();
  type("return\n");
  ASSERT_TRUE(ShowsOn(FrontPopup, "Network::CancelDialog"));
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  type("exit\n");
  EXPECT_TRUE(ShowsOn(FrontPopup, "none"));
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 1u) << "the join ended";
  EXPECT_EQ(WirelessInStatus(), "HomeNet");
  stop();
}

// On a wired set "Wireless Setup" leaves MENU's networking page, whose Up and
// Down go round the three rows left. (The main family's page keeps it
// greyed: see the network console test.)
TEST_F(WirelessConsoleTest, WiredMenusNetworkingPagePassesTheWirelessRowOver) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  const struct {
    const char* key;
    const char* row;
  } moves[] = {{"d", "Network Setup"}, {"d", "Test Connection"}, {"d", "Network Type"}, {"u", "Test Connection"},
               {"u", "Network Setup"}, {"u", "Network Type"}};
  for (const auto& move : moves) {
    type_when_still(std::string(move.key) + "\n");
    EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, std::string("Settings - Networking / ") + move.row)) << move.key;
  }
  type("exit\n");
  stop();
}

// A wireless network joined is joined again when the application starts
// anew, as a television does after a power cut.
TEST_F(WirelessConsoleTest, TheNetworkJoinedIsJoinedAgainAfterARestart) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  // MENU, Settings, Networking; the network type set to wireless.
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\n");
  ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Network Type"));
  type_when_still("ok\nd\nl\n");
  // "Wireless Setup", "WPS - Push Button", its OK: the router takes the set.
  type_when_still("d\nok\n");
  type_when_still("d\nd\nok\n");
  ASSERT_TRUE(Shows("Network::WPSPBCDialog"));
  type("l\nok\n");
  ASSERT_TRUE(eventually([] { return WirelessInStatus() == "HomeNet"; })) << shell::status_line();
  type("exit\n");
  stop();
  ASSERT_EQ(XPMSIM_SaveState(), 0);

  // A new start: the set's families as a new process has them, then the kept state.
  TVCTL_ResetPlatform();
  EXPECT_EQ(WirelessInStatus(), "none");
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  start();
  ASSERT_TRUE(gui_up(1));
  EXPECT_EQ(setup_finished(), 0) << "no set-up again";
  EXPECT_EQ(WirelessInStatus(), "HomeNet");
  std::string line = shell::status_line();
  EXPECT_NE(line.find(" address=192.168.1.21 "), std::string::npos) << "the wireless device's: " << line;
  stop();
}

}  // namespace
