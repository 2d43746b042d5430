// The network status screens in the running application, as a viewer
// reaches them at `make run`: the connection test's dialog from the MENU
// tree and its page from the animated main menu, with the results the
// console's nettest gives the simulated set; the wireless information and
// the streaming service's identifier from the animated main menu.
#include "menu_console_fixture.h"
#include "platform/xpm_network.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/NetworkMenus/ConnectionTest.h"
#include "units/NetworkMenus/DeviceIdentifier.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace {

using TestSupport::A;

// The pop-up that has the focus of the pop-up subsystem, null for none.
XObject* StatusFrontPopup() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) return popups->Focus.get();
  return nullptr;
}

// The network pop-up of the connection test's page by its class, "none"
// without one.
std::string StatusPopup() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  XObject* popup = widgets->FindForm(WinIDs::WIN_ID_NetworkWidget);
  return popup ? EwClassOf(popup)->Name : "none";
}

// The connection test dialog's three results and its button.
std::string ConnectionTestState() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* dialog = Ew::Cast<Network::ConnectionTestDialog>(widgets->FindForm(WinIDs::WIN_ID_ConfirmOneOptionDialog));
  if (!dialog) return "none";
  return A(dialog->DNSButton.Text) + " / " + A(dialog->NTPButton.Text) + " / " + A(dialog->ThroughputButton.Text) +
         " / " + A(dialog->OkButton.Text);
}

// The option page of the menus by its class, "none" without one.
std::string StatusMenuPage() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  for (int32_t id : {WinIDs::WIN_ID_NetworkSetupMenu, WinIDs::WIN_ID_NetflixSetupMenu, WinIDs::WIN_ID_PreferencesMenu})
    if (XObject* page = widgets->FindForm(id)) return EwClassOf(page)->Name;
  return "none";
}

std::string WirelessLinkStatus() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* page = Ew::Cast<Network::WirelessInformationMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
  return page ? A(page->Rows[Network::WirelessInformationMenu::StatusRow]->ValueString) : "none";
}

std::string IdentifierShown() {
  auto* dialog = Ew::Cast<Network::ESNDialog>(StatusFrontPopup());
  return dialog ? A(dialog->Label.String) + " " + A(dialog->Value.String) : "none";
}

// Whether the animated main menu is open and its carousel and arc stand
// still: a key pressed while they turn, or before the menu is there, is
// lost.
bool MainMenuStill() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::MainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  return main && !main->OnGetAnimating() && !(main->OpenSecondaryMenu && main->OpenSecondaryMenu->OnGetAnimating());
}

class NetworkStatusConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    XPMSIM_ResetNetwork();
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    XPMSIM_ResetNetwork();
  }
  // The animated main menu's network set-up page.
  static void OpenNetworkSetup() {
    type("mainmenu\n");
    type_when(&MainMenuStill, "r\nu\nr\nok\n");
    ASSERT_TRUE(ShowsOn(StatusMenuPage, "MenuSystem::NetworkSetupMenu"));
  }
};

// MENU, Settings, Networking, Test Connection: the dialog shows each result
// of the set's test and is done once the last one came.
TEST_F(NetworkStatusConsoleTest, TheNetworkingMenusConnectionTest) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  type("nettest 1 0 5000\n");
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\nd\nd\nok\n");
  EXPECT_TRUE(ShowsOn(ConnectionTestState, "Passed / Failed / 5000KBit/sec / Done"));
  // Done goes back to the networking menu, which shows again.
  type("ok\n");
  EXPECT_TRUE(ShowsOn(ConnectionTestState, "none"));
  EXPECT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "Settings - Networking / Test Connection"));
  type("exit\n");
  stop();
}

// The network set-up page's Network Connection Test: a failed name service
// fails the test whatever throughput came with it; a failed time service,
// which this test does not ask for, does not.
TEST_F(NetworkStatusConsoleTest, TheNetworkSetupPagesConnectionTest) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  type("nettest 0 1 300\n");
  OpenNetworkSetup();
  type("d\nd\nd\nok\n");
  EXPECT_TRUE(ShowsOn(StatusPopup, "Network::NetworkTestFail"));
  // Back on the set-up page 4 s later, on the same row.
  EXPECT_TRUE(ShowsOn(StatusMenuPage, "MenuSystem::NetworkSetupMenu"));
  EXPECT_TRUE(ShowsOn(StatusPopup, "none"));
  type("nettest 1 0 300\nok\n");
  EXPECT_TRUE(ShowsOn(StatusPopup, "Network::NetworkTestSuccess"));
  EXPECT_TRUE(ShowsOn(StatusPopup, "none"));
  type("exit\n");
  stop();
}

// On a wireless network the network menu's Wireless Information opens the
// page; the set has joined no network yet.
TEST_F(NetworkStatusConsoleTest, TheNetworkMenusWirelessInformation) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  OpenNetworkSetup();
  // Network Type: Wireless, then back to the arc and on to its last entry.
  type("r\nreturn\n");
  type_when(&MainMenuStill, "r\nok\n");
  EXPECT_TRUE(ShowsOn(StatusMenuPage, "Network::WirelessInformationMenu"));
  EXPECT_TRUE(ShowsOn(WirelessLinkStatus, "Disconnected"));
  type("exit\n");
  stop();
}

// Settings, Preferences, Netflix Setup, ESN.
TEST_F(NetworkStatusConsoleTest, TheStreamingServicesIdentifier) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("mainmenu\n");
  type_when(&MainMenuStill, "u\nr\nr\nr\nok\n");
  EXPECT_TRUE(ShowsOn(StatusMenuPage, "MenuSystem::PreferencesMenu"));
  type("d\nd\nd\nok\n");
  EXPECT_TRUE(ShowsOn(StatusMenuPage, "MenuSystem::NetflixSetupMenu"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(IdentifierShown, "Streaming service ESN: RKTV-ESN-000417-7731-C2"));
  type("ok\n");
  EXPECT_TRUE(ShowsOn(StatusMenuPage, "MenuSystem::NetflixSetupMenu"));
  type("exit\n");
  stop();
}

}  // namespace
